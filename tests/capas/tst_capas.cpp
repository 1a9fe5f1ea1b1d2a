// The layers hold: the core includes no window, printing or other non-core Qt header in
// any spelling, the views (the report and the printed pages) take the record's values
// from the shared folder and never the record itself, a window folder reaches only the
// core, the shared window helpers and itself, nothing outside the app folder includes it,
// and the folders depend on each other without a loop; and no file outside the calculation
// decides a verdict. The checkers are tested on planted lines too, so they keep their teeth.
#include "Prueba.h"

#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>

namespace {
// Qt modules a core file may not reach.
const QStringList ModulosProhibidos{
    QStringLiteral("QtGui"),      QStringLiteral("QtWidgets"), QStringLiteral("QtPrintSupport"),
    QStringLiteral("QtSvg"),      QStringLiteral("QtSvgWidgets"), QStringLiteral("QtOpenGL"),
    QStringLiteral("QtOpenGLWidgets"), QStringLiteral("QtTest"),  QStringLiteral("QtNetwork"),
};

// Every header name of those modules, in lower case, that QtCore does not also have.
const QSet<QString> &CabecerasProhibidas()
{
    // Built once, on the first call, because it walks the Qt header folders on disk; later calls
    // return the same set. A module folder that is not there adds no names instead of stopping the
    // walk, which is why initTestCase checks that known headers did get in.
    static const QSet<QString> cabeceras = [] {
        const QString raiz = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        const auto nombres = [&](const QString &modulo) {
            QSet<QString> s;
            for (QDirIterator it(raiz + QLatin1Char('/') + modulo, QDir::Files, QDirIterator::Subdirectories);
                 it.hasNext();)
                s.insert(QFileInfo(it.next()).fileName().toLower());
            return s;
        };
        QSet<QString> s;
        for (const QString &m : ModulosProhibidos)
            s.unite(nombres(m));
        // A name that QtCore shares must not condemn a core file that means the QtCore one. If
        // such a header is included through its module folder, the check on the parts of the path
        // in Violaciones still catches it.
        return s.subtract(nombres(QStringLiteral("QtCore")));
    }();
    return cabeceras;
}

// The folder a source file belongs to for the layer rules: "core", "ui/comun",
// "ui/<subsystem>", "app"; empty for anything else.
QString Capa(const QString &ruta)
{
    const QStringList partes = ruta.split(QLatin1Char('/'));
    // A bare file name has no folder to judge by, so it gets no layer and the rules that look at
    // the destination pass over it. The main window is therefore also matched by file name in
    // Violaciones.
    if (partes.size() < 2)
        return {};
    if (partes[0] == QLatin1String("core") || partes[0] == QLatin1String("app"))
        return partes[0];
    // Three parts are needed for a subsystem: "ui/print/DialogoImpresion.cpp" gives "ui/print",
    // while a file directly in ui would have its own name taken for a folder.
    if (partes[0] == QLatin1String("ui") && partes.size() >= 3)
        return QStringLiteral("ui/") + partes[1];
    return {};
}

// The folder of a project include ("core/study/TEstudio.h" is in "core").
QString CapaIncluida(const QString &incluida)
{
    // Project includes are written relative to src/, as are the paths of the source files, so one
    // function serves both and the two results can be compared directly.
    return Capa(incluida);
}

const QRegularExpression &Inclusion()
{
    // An ordinary literal: moc misreads a raw string that holds an include.
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                       QRegularExpression::MultilineOption);
    // Capture 1 is the text between the brackets or quotes. MultilineOption makes ^ match at the
    // start of each line, so a whole file can be searched in one pass, and an include behind // is
    // not matched.
    return re;
}

// What a file breaks, one line per include; ruta is relative to src/.
QStringList Violaciones(const QString &ruta, const QString &contenido)
{
    QStringList v;
    const QString capa = Capa(ruta);
    for (auto it = Inclusion().globalMatch(contenido); it.hasNext();) {
        const QString incluida = it.next().captured(1).trimmed();
        const QStringList partes = incluida.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString base = partes.isEmpty() ? QString() : partes.last().toLower();
        const QString destino = CapaIncluida(incluida);
        const auto falla = [&](const QString &regla) { v << QStringLiteral("%1: %2 (%3)").arg(ruta, incluida, regla); };

        if (base == QLatin1String("ventanaprincipal.h") && capa != QLatin1String("app"))
            falla(QStringLiteral("only the app folder includes the main window"));
        if (!destino.isEmpty() && destino == QLatin1String("app") && capa != QLatin1String("app"))
            falla(QStringLiteral("nothing outside app includes app"));
        if (capa == QLatin1String("core")) {
            bool qtProhibido = CabecerasProhibidas().contains(base);
            for (const QString &p : partes)
                for (const QString &m : ModulosProhibidos)
                    qtProhibido = qtProhibido || p.compare(m, Qt::CaseInsensitive) == 0;
            if (qtProhibido)
                falla(QStringLiteral("a core file includes a non-core Qt header"));
            if (destino.startsWith(QLatin1String("ui")))
                falla(QStringLiteral("the core includes no window"));
            const QString carpeta = ruta.section(QLatin1Char('/'), 0, 1);
            if ((carpeta == QLatin1String("core/report") || carpeta == QLatin1String("core/print"))
                && incluida.section(QLatin1Char('/'), 0, 1).compare(QLatin1String("core/registro"), Qt::CaseInsensitive) == 0)
                falla(QStringLiteral("the views never include the record"));
        }
        if (capa.startsWith(QLatin1String("ui/")) && destino.startsWith(QLatin1String("ui/")) && destino != capa
            && destino != QLatin1String("ui/comun"))
            falla(QStringLiteral("a window folder reaches the core, ui/comun and itself only"));
        if (capa == QLatin1String("ui/comun") && destino.startsWith(QLatin1String("ui/")) && destino != capa)
            falla(QStringLiteral("the shared window helpers reach the core and themselves only"));
    }
    return v;
}

// A place outside the calculation (core/calc) that decides a verdict itself: it names the
// rule's function, or compares a limit with 0. Views read the verdict the result carries.
QStringList VeredictosDecididos(const QString &ruta, const QString &contenido)
{
    if (ruta.startsWith(QLatin1String("core/calc/")))
        return {};
    static const QRegularExpression regla(QStringLiteral(
        "\\bVeredictoDeLimites\\b"
        "|\\b(?:lic|lsc|LIC|LSC)\\b(?:\\s*\\[[^\\]]*\\])?\\s*[<>]=?\\s*0\\b"
        "|\\b0\\s*[<>]=?\\s*[\\w.]*\\b(?:lic|lsc|LIC|LSC)\\b"));
    QStringList v;
    const QStringList lineas = contenido.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].contains(regla))
            v << QStringLiteral("%1:%2: %3 (the verdict is decided by the calculation only)")
                     .arg(ruta)
                     .arg(i + 1)
                     .arg(lineas[i].trimmed());
    return v;
}

QString Lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every source file under src/, relative to it, with its text.
QList<QPair<QString, QString>> Fuentes()
{
    // The final slash matters: its length is cut off below, leaving "core/..." with no leading
    // slash, which Capa needs to see the folder as the first part.
    const QString raiz = QStringLiteral(SOURCE_DIR "/src/");
    QList<QPair<QString, QString>> lista;
    for (QDirIterator it(raiz, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString ruta = it.next();
        lista.append({ruta.mid(raiz.size()), Lee(ruta)});
    }
    return lista;
}
} // namespace

class TstCapas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The checker knows the modules' headers, or it proves nothing.
        QVERIFY(CabecerasProhibidas().contains(QStringLiteral("qwidget")));
        QVERIFY(CabecerasProhibidas().contains(QStringLiteral("qprinter.h")));
        QVERIFY(!CabecerasProhibidas().contains(QStringLiteral("qstring")));
        // A wrong source folder would give an empty list, and both tests over the tree would then
        // pass without having read anything.
        QVERIFY(Fuentes().size() > 50);
    }

    void lineasPlantadas_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<bool>("falla");
        const QString nucleo = QStringLiteral("core/calc/CalculoEstabilidad.cpp");
        QTest::newRow("core: QWidget") << nucleo << "#include <QWidget>" << true;
        QTest::newRow("core: QtWidgets/QWidget") << nucleo << "#include <QtWidgets/QWidget>" << true;
        QTest::newRow("core: qwidget.h") << nucleo << "#include <qwidget.h>" << true;
        QTest::newRow("core: QtWidgets/qwidget.h") << nucleo << "#  include \"QtWidgets/qwidget.h\"" << true;
        QTest::newRow("core: qtwidgets/QWidget") << nucleo << "#include <qtwidgets/QWidget>" << true;
        QTest::newRow("core: QtWidgets") << nucleo << "#include <QtWidgets>" << true;
        QTest::newRow("core: QFont") << nucleo << "#include <QFont>" << true;
        QTest::newRow("core: QtGui/QPainter") << nucleo << "#include <QtGui/QPainter>" << true;
        QTest::newRow("core: QPrinter") << nucleo << "#include <QPrinter>" << true;
        QTest::newRow("core: window") << nucleo << "#include \"ui/study/VentanaEstudio.h\"" << true;
        QTest::newRow("core: QString") << nucleo << "#include <QString>" << false;
        QTest::newRow("core: QtCore/QHash") << nucleo << "#include <QtCore/QHash>" << false;
        QTest::newRow("core: core") << nucleo << "#include \"core/rtl/Conversiones.h\"" << false;
        QTest::newRow("report: record") << "core/report/LineasInforme.h" << "#include \"core/registro/Firmas.h\"" << true;
        QTest::newRow("print: record") << "core/print/Expediente.cpp" << "#include \"core/registro/Registro.h\"" << true;
        QTest::newRow("print: Record") << "core/print/PaginaHistorial.h" << "# include <core/Registro/Entrada.h>" << true;
        QTest::newRow("report: shared values") << "core/report/Exportacion.h" << "#include \"core/comun/Firma.h\"" << false;
        QTest::newRow("record: print") << "core/registro/Expedientes.h" << "#include \"core/print/Expediente.h\"" << false;
        QTest::newRow("print: VentanaPrincipal.h") << "ui/print/DialogoImpresion.cpp" << "#include \"app/VentanaPrincipal.h\"" << true;
        QTest::newRow("print: ventanaprincipal.h") << "ui/print/DialogoImpresion.cpp" << "#include \"ventanaprincipal.h\"" << true;
        QTest::newRow("print: study window") << "ui/print/DialogoImpresion.cpp" << "#include \"ui/study/VentanaEstudio.h\"" << true;
        QTest::newRow("print: comun") << "ui/print/DialogoImpresion.cpp" << "#include \"ui/comun/Dialogos.h\"" << false;
        QTest::newRow("comun: study window") << "ui/comun/Dialogos.cpp" << "#include \"ui/study/VentanaEstudio.h\"" << true;
        QTest::newRow("app: VentanaPrincipal.h") << "app/programa.cpp" << "#include \"app/VentanaPrincipal.h\"" << false;
        QTest::newRow("app: anything") << "app/VentanaPrincipal.cpp" << "#include \"ui/print/DialogoImpresion.h\"" << false;
    }
    void lineasPlantadas()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, linea);
        QFETCH(bool, falla);
        QCOMPARE(!Violaciones(ruta, linea + QLatin1Char('\n')).isEmpty(), falla);
    }

    void veredictosPlantados_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<bool>("falla");
        QTest::newRow("report: the rule") << "core/report/LineasInforme.cpp" << "Interpretacion(VeredictoDeLimites(res.LIC[i], res.LSC[i]))" << true;
        QTest::newRow("print: by hand") << "core/print/Grafica.cpp" << "const bool estable = iv.lic <= 0 && 0 <= iv.lsc;" << true;
        QTest::newRow("registro: LIC[c] <= 0") << "core/registro/Registro.cpp" << "if (res.LIC[c] <= 0 && res.LSC[c] >= 0)" << true;
        QTest::newRow("ui: 0 <= LSC") << "ui/calc/VentanaResultados.cpp" << "return 0 <= r.LSC[i];" << true;
        QTest::newRow("calc: the calculation") << "core/calc/CalculoEstabilidad.cpp" << "Veredicto[i] = VeredictoDeLimites(LIC[i], LSC[i]);" << false;
        QTest::newRow("report: reads it") << "core/report/LineasInforme.cpp" << "Interpretacion(res.Veredicto[i])" << false;
        QTest::newRow("print: the axis") << "core/print/Grafica.cpp" << "menor = std::min({menor, i.lic, i.lsc, i.diferencia});" << false;
    }
    void veredictosPlantados()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, linea);
        QFETCH(bool, falla);
        QCOMPARE(!VeredictosDecididos(ruta, linea).isEmpty(), falla);
    }

    // The verdict rule is applied in the calculation only; everything else reads its result.
    void veredictoSoloEnElCalculo()
    {
        QStringList todas;
        for (const auto &[ruta, contenido] : Fuentes())
            todas << VeredictosDecididos(ruta, contenido);
        QVERIFY2(todas.isEmpty(), qPrintable(todas.join(QLatin1Char('\n'))));
    }

    void arbolRespetaLasCapas()
    {
        // Violations are gathered from the whole tree before the check, so one failure lists them
        // together.
        QStringList todas;
        for (const auto &[ruta, contenido] : Fuentes())
            todas << Violaciones(ruta, contenido);
        QVERIFY2(todas.isEmpty(), qPrintable(todas.join(QLatin1Char('\n'))));
    }

    // Folder to folder (src/core/study, src/ui/print, ...): no two folders include each other,
    // however far round.
    void carpetasSinCiclos()
    {
        // From a folder to the folders it includes, leaving out itself. Folders are kept in full
        // here, so core/study and core/calc are separate nodes although Capa puts both in "core".
        QHash<QString, QSet<QString>> aristas;
        for (const auto &[ruta, contenido] : Fuentes()) {
            const QString desde = ruta.section(QLatin1Char('/'), 0, -2);
            for (auto it = Inclusion().globalMatch(contenido); it.hasNext();) {
                const QString incluida = it.next().captured(1);
                if (!QFile::exists(QStringLiteral(SOURCE_DIR "/src/") + incluida))
                    continue; // not a project header
                const QString hacia = incluida.section(QLatin1Char('/'), 0, -2);
                if (hacia != desde)
                    aristas[desde].insert(hacia);
            }
        }
        // A folder not yet in the hash reads as 0, which stands for not visited.
        QHash<QString, int> estado; // 1 visiting, 2 done
        QStringList camino;
        // Depth-first search; camino holds the folders from the start to the current one. It is a
        // std::function so that the lambda can call itself by name.
        std::function<bool(const QString &)> visita = [&](const QString &n) {
            estado[n] = 1;
            camino << n;
            for (const QString &m : aristas.value(n)) {
                // Meeting a folder still being visited closes a loop. The path is left as it
                // stands for the message: if a includes b and b includes a, it reads a -> b -> a.
                // Folders before the first appearance of the last name only lead to the loop.
                if (estado.value(m) == 1) {
                    camino << m;
                    return false;
                }
                // A finished folder is not entered again: reaching it by two routes, as when a and
                // b both include c, is no loop.
                if (estado.value(m) == 0 && !visita(m))
                    return false;
            }
            camino.removeLast();
            estado[n] = 2;
            return true;
        };
        // One start may not reach the whole graph, so the search starts again from any folder
        // still unvisited. Folders that include no other have no key here and cannot be part of a
        // loop.
        for (auto it = aristas.cbegin(); it != aristas.cend(); ++it)
            if (estado.value(it.key()) == 0)
                QVERIFY2(visita(it.key()), qPrintable(QStringLiteral("loop: ") + camino.join(QStringLiteral(" -> "))));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstCapas)
#include "tst_capas.moc"
