// The record through the window program: a recorded study changed and saved with a
// reason, its history on the command line and in its window, an earlier state opened
// as a new study, a draft's save recorded as any other, and a record that cannot be used
// refusing the save with nothing lost.
#include "PrincipalDePrueba.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/TextosRegistro.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/registro/VentanaHistorial.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

namespace {
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

QByteArray contenidoDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --historial on the record the window uses (ESTABILIDAD_REGISTRO, set by the harness).
QStringList historial(const QString &ruta)
{
    QProcess p;
    p.start(QStringLiteral(PROGRAMA), {QStringLiteral("--historial"), ruta});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The text of a PDF; pdftotext must be installed.
QString textoPdf(const QString &ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString usuario()
{
    const passwd *p = getpwuid(geteuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(geteuid());
}
} // namespace

class TstVentanas : public QObject {
    Q_OBJECT

    Principal m;
    DialogosGrabados *d = nullptr;
    QTemporaryDir dir;

    // Types a value into a data cell through the grid's editor and leaves the cell.
    void teclea(Estudio f, int columna, int fila, const QString &texto)
    {
        f.Thojas->setCurrentIndex(1);
        f.stgdatos->setFocus();
        f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(fila, columna));
        auto *editor = f.stgdatos->editorAbierto();
        QVERIFY(editor);
        editor->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, texto);
        f.stgdatos->confirmaEdicion();
    }

    // As typed: the line edit's own editing, which marks the study modified.
    static void escribe(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        campo->insert(texto);
    }

private slots:
    void init()
    {
        VigilaAvisos();
        m = CreaPrincipal(d);
        QVERIFY(m);
    }
    void cleanup()
    {
        DestruyePrincipal(m);
        m = nullptr;
    }

    void guardaConMotivoYAbreLaVersionAnterior()
    {
        const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        const TEstudio antes = AbreW07(ruta);
        const QString celdaAntes = antes.stgdatos.celda(2, 1);
        const QString celdaNueva = QStringLiteral("97.25");
        QVERIFY(celdaAntes != celdaNueva);

        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        teclea(f, 2, 1, celdaNueva);
        escribe(f.emetodo, QStringLiteral("Valoración por HPLC, corregido"));
        d->motivos.enqueue(QStringLiteral("Error de transcripción"));
        QVERIFY(m->FileSave());
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(m->estado(), QString());

        // The dialog showed both changes before anything was written.
        QCOMPARE(d->cambiosMostrados.size(), 1);
        QStringList mostrados;
        for (const TCambio &c : d->cambiosMostrados.front())
            mostrados << c.lugar + QLatin1Char('|') + c.anterior + QLatin1Char('|') + c.nuevo;
        QVERIFY2(mostrados.contains(LugaresCambio::Metodo + QLatin1Char('|') + antes.emetodo
                                    + QStringLiteral("|Valoración por HPLC, corregido")),
                 qPrintable(mostrados.join(QLatin1Char('\n'))));
        QVERIFY2(mostrados.contains(LugaresCambio::Celda.arg(2).arg(1) + QLatin1Char('|') + celdaAntes
                                    + QLatin1Char('|') + celdaNueva),
                 qPrintable(mostrados.join(QLatin1Char('\n'))));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), celdaNueva);

        // The command line tells the same: both changes, who and why.
        const QStringList lineas = historial(ruta);
        QVERIFY(!lineas.isEmpty());
        const auto linea = [&](const QString &lugar) {
            for (const QString &l : lineas)
                if (l.contains(QLatin1Char('\t') + lugar + QLatin1Char('\t')))
                    return l.split(QLatin1Char('\t'));
            return QStringList();
        };
        const QStringList metodo = linea(LugaresCambio::Metodo);
        const QStringList celda = linea(LugaresCambio::Celda.arg(2).arg(1));
        QCOMPARE(metodo.mid(1), (QStringList{usuario(), Acciones::Guardado, LugaresCambio::Metodo, antes.emetodo,
                                             QStringLiteral("Valoración por HPLC, corregido"),
                                             QStringLiteral("Error de transcripción")}));
        QCOMPARE(celda.mid(1), (QStringList{usuario(), Acciones::Guardado, LugaresCambio::Celda.arg(2).arg(1),
                                            celdaAntes, celdaNueva, QStringLiteral("Error de transcripción")}));
        QVERIFY(lineas.last().contains(Acciones::Incorporacion));

        // The history's window: newest first; its oldest row is the file as first opened.
        Hijo<QAction>(m, "mnuhistorial")->trigger();
        QCOMPARE(d->todo(), QStringList());
        VentanaHistorial *h = nullptr;
        for (QMdiSubWindow *s : m->areaMdi()->subWindowList())
            if (auto *w = qobject_cast<VentanaHistorial *>(s->widget()))
                h = w;
        QVERIFY(h);
        const QList<QStringList> filas = h->filasVisibles();
        QCOMPARE(filas.size(), lineas.size() - 1); // --historial's first line is the header
        QCOMPARE(filas.front().at(2), Acciones::Guardado);
        QCOMPARE(filas.back().at(2), Acciones::Incorporacion);
        // It prints and exports as shown.
        const QString pdf = dir.filePath(QStringLiteral("historial.pdf"));
        d->impresiones.enqueue(pdf);
        h->imprimeClick();
        QCOMPARE(d->todo(), QStringList());
        const QString impreso = textoPdf(pdf);
        QVERIFY2(impreso.contains(QStringLiteral("Error de transcripción")), qPrintable(impreso));
        const QString csv = dir.filePath(QStringLiteral("historial.csv"));
        d->archivos.enqueue(csv);
        h->exportaClick();
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(d->propuestos.last(), dir.filePath(QStringLiteral("estudio-historial.csv")));
        const QString exportado = QString::fromUtf8(contenidoDe(csv));
        QVERIFY2(exportado.contains(QStringLiteral("Error de transcripción")) && exportado.contains(celdaNueva),
                 qPrintable(exportado));

        auto *rejilla = Hijo<QTableView>(h, "stghistorial");
        rejilla->setCurrentIndex(rejilla->model()->index(int(filas.size()) - 1, 0));
        h->abreVersionClick();
        QCOMPARE(d->todo(), QStringList());

        // The old values as a new study, never saved: the file stays as saved.
        Estudio v = m->estudioActual();
        QVERIFY(v.ventana && v.ventana != f.ventana);
        QCOMPARE(v->estudio().emetodo, antes.emetodo);
        QCOMPARE(v->estudio().stgdatos.celda(2, 1), celdaAntes);
        QVERIFY(!v->estudio().archivo);
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), celdaNueva);
    }

    // Printing to a PDF and exporting from the window each leave an entry with what was
    // issued, where, and the verdict.
    void emisionesRegistradas()
    {
        const QString ruta = dir.filePath(QStringLiteral("emitido.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        m->abreArchivo(ruta);
        QVERIFY(m->FileSave()); // unchanged: only its incorporation
        const QString csv = dir.filePath(QStringLiteral("emitido.csv"));
        d->archivos.enqueue(csv);
        Hijo<QAction>(m, "mnuexportar")->trigger();
        DialogoImpresion *o = m->dialogoImpresion();
        m.PrintLasser->trigger();
        Hijo<QRadioButton>(o, "opcionResultados")->click();
        const QString pdf = dir.filePath(QStringLiteral("emitido.pdf"));
        d->impresiones.enqueue(pdf);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        Hijo<QPushButton>(o, "BitBtn2")->click();
        QCOMPARE(d->todo(), QStringList());
        QVERIFY(QFile::exists(csv) && QFile::exists(pdf));

        const QStringList lineas = historial(ruta);
        QCOMPARE(lineas.size(), 4); // the header, the two issues, the incorporation
        const QStringList pdfLinea = lineas[1].split(QLatin1Char('\t'));
        const QStringList csvLinea = lineas[2].split(QLatin1Char('\t'));
        QCOMPARE(pdfLinea.at(2), Acciones::VistaPreviaPdf);
        QCOMPARE(pdfLinea.at(3), Emitidos::PaginaResultados);
        QVERIFY2(pdfLinea.at(5).contains(QStringLiteral("LA MUESTRA ES")), qPrintable(lineas[1]));
        QCOMPARE(csvLinea.at(2), Acciones::Exportacion);
        QVERIFY2(csvLinea.at(5).contains(QStringLiteral("LA MUESTRA ES")), qPrintable(lineas[2]));
        QCOMPARE(lineas[3].split(QLatin1Char('\t')).at(2), Acciones::Incorporacion);
    }

    // A draft's save is a recorded state like any other: the cell it leaves empty, and its
    // value typed again later, are each a recorded change.
    void borradorRegistrado()
    {
        const QString ruta = dir.filePath(QStringLiteral("borrador.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        const QString valor = AbreW07(ruta).stgdatos.celda(2, 1);
        QVERIFY(!valor.isEmpty());
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        teclea(f, 2, 1, QString());
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        QVERIFY(m->FileSave());
        const QStringList preguntas = d->todo();
        QCOMPARE(preguntas.size(), 1);
        QVERIFY2(preguntas.front().startsWith(QStringLiteral("Guardar borrador?|")), qPrintable(preguntas.front()));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), QString());

        teclea(f, 2, 1, valor);
        QVERIFY(m->FileSave());
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(d->cambiosMostrados.size(), 2);

        const QString lugar = LugaresCambio::Celda.arg(2).arg(1);
        QStringList celda;
        for (const QString &l : historial(ruta)) {
            const QStringList c = l.split(QLatin1Char('\t'));
            if (c.value(3) == lugar)
                celda << c.mid(2, 4).join(QLatin1Char('|'));
        }
        QCOMPARE(celda, (QStringList{Acciones::Guardado + QStringLiteral("|%1||%2").arg(lugar, valor),
                                     Acciones::Guardado + QStringLiteral("|%1|%2|").arg(lugar, valor)}));
    }

    void registroInservibleNoPierdeNada()
    {
        // Not a record: a text file at its address, left as it was.
        const QString ruta = dir.filePath(QStringLiteral("otro.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        const QString texto = dir.filePath(QStringLiteral("notas.txt"));
        {
            QFile t(texto);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("notas del laboratorio\n");
        }
        m->fijaDireccionRegistro(QStringLiteral("sqlite:") + texto);
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        escribe(f.emetodo, QStringLiteral("Otro método"));
        m->ejecuta([this] { m->FileSave(); });
        const QStringList mensajes = d->todo();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes.front().startsWith(MensajesRegistro::GuardadoRechazado.arg(QString()).trimmed()),
                 qPrintable(mensajes.front()));
        QVERIFY2(mensajes.front().contains(texto), qPrintable(mensajes.front()));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QCOMPARE(f.emetodo->text(), QStringLiteral("Otro método"));
        QCOMPARE(contenidoDe(ruta), contenidoDe(Trabajado));
        QCOMPARE(contenidoDe(texto), QByteArray("notas del laboratorio\n"));
        QVERIFY(Hijo<QLabel>(m, "panelRegistro")->isVisibleTo(m));

        // The study still computes; a usable record brings the save back.
        const int hijas = int(m->areaMdi()->subWindowList().size());
        Hijo<QAction>(m, "mnudunet")->trigger();
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(m->areaMdi()->subWindowList().size(), hijas + 1);
        m->fijaDireccionRegistro({});
        QVERIFY(m->FileSave());
        QCOMPARE(AbreW07(ruta).emetodo, QStringLiteral("Otro método"));
        QVERIFY(!Hijo<QLabel>(m, "panelRegistro")->isVisibleTo(m));
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstVentanas)
#include "tst_ventanas.moc"
