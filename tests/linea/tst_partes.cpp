// What each mode loads: the modes that draw nothing map Qt Core (and Qt SQL) only, the
// modes that draw Qt Gui but no widgets, as the dynamic loader reports them (LD_DEBUG).
#include "Ejecucion.h"
#include "Prueba.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

// The Qt libraries the program loaded, by their short names ("Core", "Gui", ...).
QStringList BibliotecasQt(const QStringList &argumentos, const QString &registro)
{
    const TEjecucion e = Ejecuta(QStringLiteral(PROGRAMA), argumentos,
                                 EntornoCon({QStringLiteral("LD_DEBUG=libs"), QStringLiteral("ESTABILIDAD_REGISTRO=") + registro}));
    if (!e.terminado())
        return {};
    QStringList qt;
    static const QRegularExpression inicio(QStringLiteral("calling init: \\S*/libQt6(\\w+)\\.so"));
    for (auto it = inicio.globalMatch(QString::fromUtf8(e.errores)); it.hasNext();)
        qt << it.next().captured(1);
    return qt;
}
} // namespace

class TstPartes : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void bibliotecas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("dibuja");
        QTest::newRow("informe") << QStringList{"--informe", Trabajado} << false;
        QTest::newRow("json") << QStringList{"--json", Trabajado} << false;
        QTest::newRow("csv") << QStringList{"--csv", Trabajado} << false;
        QTest::newRow("informe con margen") << QStringList{"--informe", Trabajado, "--margen", "2"} << false;
        QTest::newRow("criterios") << QStringList{"--criterios"} << false;
        QTest::newRow("pdf-equivalencia") << QStringList{"--pdf-equivalencia", "-", Trabajado, "--margen", "2"} << true;
        QTest::newRow("verificar") << QStringList{"--verificar", Trabajado} << false;
        QTest::newRow("historial") << QStringList{"--historial", Trabajado} << false;
        QTest::newRow("pdf-resultados") << QStringList{"--pdf-resultados", "-", Trabajado} << true;
        QTest::newRow("svg-grafica") << QStringList{"--svg-grafica", "-", Trabajado} << true;
        QTest::newRow("validar") << QStringList{"--validar"} << false;
        QTest::newRow("validar-pdf") << QStringList{"--validar", "--pdf", dir.filePath("validacion.pdf")} << true;
    }

    void bibliotecas()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, dibuja);
        const QStringList qt =
            BibliotecasQt(argumentos, QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("registro.sqlite")));
        // The loader's report is there: Qt Core is always loaded.
        QVERIFY2(qt.contains(QLatin1String("Core")), qPrintable(qt.join(QLatin1Char(' '))));
        QCOMPARE(qt.contains(QLatin1String("Gui")), dibuja);
        QVERIFY2(!qt.contains(QLatin1String("Widgets")), qPrintable(qt.join(QLatin1Char(' '))));
        QVERIFY2(!qt.contains(QLatin1String("PrintSupport")), qPrintable(qt.join(QLatin1Char(' '))));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstPartes)
#include "tst_partes.moc"
