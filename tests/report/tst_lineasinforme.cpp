// The report's lines, compared one by one with the expected text.
#include "FirmasDePrueba.h"
#include "Prueba.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QtTest>

namespace {

// The gap between two columns of a table row. The expected rows put a fixed number of spaces after
// each value and don't pad to a column, so a longer heading or number shifts whatever follows it.
QString B(int n)
{
    return QString(n, QLatin1Char(' '));
}

const QString Estable = QStringLiteral("LA MUESTRA ES ESTABLE");
const QString Inestable = QStringLiteral("LA MUESTRA ES INESTABLE");

// The nine lines that open a report. The two counts are taken from the study as typed text, so a
// test that changes them gets matching expected lines; method, analyst and date are literals that
// the test studies must carry.
QStringList Cabecera(const TEstudio &e)
{
    return {QStringLiteral("ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES "),
            QStringLiteral(" "),
            QStringLiteral("Nombre del método: Valoración por HPLC"),
            QStringLiteral("Nombre del Analista: Ana Pérez"),
            QStringLiteral("Fecha: 15/12/2026"),
            QStringLiteral("Número de condiciones de almacenaje tiempo (sin el inicial):"),
            e.econdicion,
            QStringLiteral("Número de valoraciones (Replicaciones):"),
            e.ereplica};
}

} // namespace

// Most tests pair a study with results set by hand through ConResultados, so a failure there
// points at the layout or number format and not at the statistics; ejemploCalculado is the one
// that runs CalculaEstudio. QtTest runs a slot that has a _data partner once per row.
class TestLineasInforme : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and data row, so the comma set in separadorComa can't leak
    // into a later test and the expected points don't depend on the machine's locale.
    void init() { FijaSeparadorDecimal(QLatin1Char('.')); }
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    void encabezados()
    {
        const QString medias = EncabezadoMedias();
        QCOMPARE(medias.size(), 152);
        const QStringList titulos{"CONDICIÓN DE ALMACENAJE", "MEDIA ARITMÉTICA", "DIFERENCIA ABSOLUTA",
                                  "LIC", "LSC", "INTERPRETACIÓN"};
        // Offsets count characters, not UTF-8 bytes. Each title starts after the previous one plus
        // its gap: the first is 23 long and the next starts at 27, a gap of 4. The last starts at
        // 138 and is 14 long, which gives the 152 above, so nothing trails it.
        const QList<int> posiciones{0, 27, 57, 91, 115, 138};
        for (int i = 0; i < titulos.size(); ++i)
            QCOMPARE(medias.indexOf(titulos[i]), posiciones[i]);
        // Collapsing the spaces shows that the line holds these titles in this order and no other
        // text between them.
        QCOMPARE(medias.simplified(), titulos.join(QLatin1Char(' ')));

        const QString dispersion = EncabezadoDispersion();
        QCOMPARE(dispersion.size(), 80);
        QCOMPARE(dispersion.indexOf(QStringLiteral("DESVIACIÓN ESTÁNDAR")), 29);
        QCOMPARE(dispersion.indexOf(QStringLiteral("COEFICIENTE DE VARIACIÓN")), 56);
        QCOMPARE(dispersion.simplified(),
                 QStringLiteral("CONDICIÓN DE ALMACENAJE DESVIACIÓN ESTÁNDAR COEFICIENTE DE VARIACIÓN"));
    }

    // Three conditions: stable, unstable above zero, unstable below zero; values
    // keep their typed form, computed numbers take the general format.
    void tresCondicionesTresReplicas()
    {
        // The first row is time zero, the others the conditions in order. The leading space in "
        // 98" and the exponent in "1.02E2" are deliberate: both must come out as typed, hence the
        // two spaces in "Muestra 2 =  98" below.
        const TEstudio e = EstudioDePrueba({{"100.0", "99.50", "101"},
                                    {"99.8", "100.20", "99.5"},
                                    {"101.00", "1.02E2", "101.5"},
                                    {"97", " 98", "97.25"}});
        TResultados r;
        // Entry i belongs to condition i; entry 0 is a filler that no expected line shows. The
        // differences are taken from 100: the first condition averages 99.8333, so 0.166667.
        r.Media = {0, 99.833333333, 101.5, 97.4166666667};
        r.DifAbs = {0, 0.166666666667, 1.5, 2.58333333333};
        r.LIC = {0, -0.8, 0.4, -2.1};
        r.LSC = {0, 1.3, 2.1, -0.4};
        r.Veredicto = {TVeredicto::Inestable, TVeredicto::Estable, TVeredicto::Inestable, TVeredicto::Inestable};
        // These values probe the number format, not the statistics: 0.00004 turns into 4E-5 while
        // 0.000123456 stays plain, and 1234567 is cut to six digits as 1.23457E6. 100.0625 is
        // exact in binary, a true tie at six digits, and must round up to 100.063.
        r.DesvEst = {0, 0.00004, 0, 1234567};
        r.CoefVar = {0, 0.000123456, 1.5E-5, 100.0625};
        r.PromedioTotal = 99.5833333333;
        r.DesvEstTotal = 0.666666666667;
        r.CoefVarTotal = 0.669456066946;

        QStringList esperadas = Cabecera(e);
        esperadas << "Inicial" << "Muestra 1 = 100.0" << "Muestra 2 = 99.50" << "Muestra 3 = 101"
                  << "CondTiemp1" << "Muestra 1 = 99.8" << "Muestra 2 = 100.20" << "Muestra 3 = 99.5"
                  << "CondTiemp2" << "Muestra 1 = 101.00" << "Muestra 2 = 1.02E2" << "Muestra 3 = 101.5"
                  << "CondTiemp3" << "Muestra 1 = 97" << "Muestra 2 =  98" << "Muestra 3 = 97.25"
                  << " " << EncabezadoMedias() << "TIEMPO CERO" + B(36) + "100"
                  << "CondTiemp1" + B(34) + "99.8333" + B(41) + "0.166667" + B(23) + "-0.8" + B(11) + "1.3" + B(13) + Estable
                  << "CondTiemp2" + B(34) + "101.5" + B(41) + "1.5" + B(23) + "0.4" + B(11) + "2.1" + B(13) + Inestable
                  << "CondTiemp3" + B(34) + "97.4167" + B(41) + "2.58333" + B(23) + "-2.1" + B(11) + "-0.4" + B(13) + Inestable
                  << " " << EncabezadoDispersion()
                  << " " << "CondTiemp1" + B(40) + "4E-5" + B(38) + "0.000123456"
                  << " " << "CondTiemp2" + B(40) + "0" + B(38) + "1.5E-5"
                  << " " << "CondTiemp3" + B(40) + "1.23457E6" + B(38) + "100.063"
                  << "" << "PROMEDIO TOTAL = 99.5833" << "DESVIACIÓN ESTÁNDAR = 0.666667"
                  << "COEFICIENTE DE VARIACIÓN TOTAL = 0.669456";
        // 25 data lines (9 of heading, then 4 blocks of a title and 3 values) and 18 of results: 6
        // for the means, 8 for the dispersion and 4 for the totals. The split at 25 below rests on
        // this count.
        QCOMPARE(esperadas.size(), 43);
        COMPARA_LISTAS(LineasInforme(ConResultados(e, r)), esperadas);

        // The window shows sections 1 and 2 before the calculation runs.
        QCOMPARE(LineasDatos(CompruebaEstudio(e)), esperadas.mid(0, 25));
        QCOMPARE(LineasResultados(ConResultados(e, r)), esperadas.mid(25));
    }

    void ejemploResuelto()
    {
        const TEstudio e = EjemploResuelto();
        QStringList esperadas = Cabecera(e);
        esperadas << "Inicial" << "Muestra 1 = 100" << "Muestra 2 = 100" << "Muestra 3 = 100"
                  << "CondTiemp1" << "Muestra 1 = 98" << "Muestra 2 = 99" << "Muestra 3 = 100"
                  << "CondTiemp2" << "Muestra 1 = 95" << "Muestra 2 = 96" << "Muestra 3 = 97"
                  << " " << EncabezadoMedias() << "TIEMPO CERO" + B(36) + "100"
                  << "CondTiemp1" + B(34) + "99" + B(41) + "1" + B(23) + "-3.47398" + B(11) + "1.47398" + B(13) + Estable
                  << "CondTiemp2" + B(34) + "96" + B(41) + "4" + B(23) + "-6.47398" + B(11) + "-1.52602" + B(13) + Inestable
                  << " " << EncabezadoDispersion()
                  << " " << "CondTiemp1" + B(40) + "1" + B(38) + "1.0101"
                  << " " << "CondTiemp2" + B(40) + "1" + B(38) + "1.04167"
                  << "" << "PROMEDIO TOTAL = 97.5" << "DESVIACIÓN ESTÁNDAR = 1.87083"
                  << "COEFICIENTE DE VARIACIÓN TOTAL = 1.9188";
        // 18 fixed lines, 4 for each of the 3 data blocks, and 3 for each of the 2 conditions: one
        // in the means table and two in the dispersion table.
        QCOMPARE(esperadas.size(), 18 + 3 * 4 + 3 * 2);
        COMPARA_LISTAS(LineasInforme(ConResultados(e, ResultadosEjemplo())), esperadas);
    }

    // A signed study's report ends with its block; without signatures it is the same
    // report as ever.
    void firmas_data()
    {
        QTest::addColumn<int>("firmas");
        QTest::addColumn<QStringList>("bloque");
        const QString ana = "Realizado por: Ana Pérez (ana), 2026-12-15 10:31:02 -06:00";
        const QString eva = "Revisado por: Eva Ruiz (eva), 2026-12-15 11:05:40 -06:00";
        const QString jon = "Aprobado por: Jon Díaz (jon), 2026-12-15 12:40:09 -06:00";
        // One code serves both signed rows, so it must not change as signatures are added to the
        // same study.
        const QString codigo = "Código de verificación: c22138682a85";
        QTest::newRow("sin firmas") << 0 << QStringList{};
        QTest::newRow("realizado") << 1 << QStringList{"", "Firmas", ana, codigo};
        QTest::newRow("las tres") << 3 << QStringList{"", "Firmas", ana, eva, jon, codigo};
    }
    void firmas()
    {
        QFETCH(int, firmas);
        QFETCH(QStringList, bloque);
        const TEstudioCalculado c = ConResultados(EjemploResuelto(), ResultadosEjemplo());
        // The unsigned report is the baseline, so only the added tail is checked here;
        // ejemploResuelto checks the rest.
        COMPARA_LISTAS(LineasInforme(c, FirmasDePrueba(firmas)), LineasInforme(c) + bloque);
    }

    // The worked example through the calculation gives the same results lines.
    void ejemploCalculado()
    {
        const TEstudio e = EjemploResuelto();
        QCOMPARE(LineasResultados(CalculaEstudio(e)), LineasResultados(ConResultados(e, ResultadosEjemplo())));
    }

    // Headings read from a file are used unchanged in the data and both tables;
    // the data lines number the rows, whatever the label column says.
    void encabezadosCambiados()
    {
        TEstudio e = EjemploResuelto();
        // Cells are addressed column first, then row: row 0 holds the condition headings and
        // column 0 the sample labels.
        e.stgdatos.fijaCelda(1, 0, QStringLiteral("T0"));
        e.stgdatos.fijaCelda(2, 0, QStringLiteral("40 °C 3 meses"));
        e.stgdatos.fijaCelda(3, 0, QString());
        e.stgdatos.fijaCelda(0, 2, QStringLiteral("Réplica B"));
        const QStringList l = LineasInforme(ConResultados(e, ResultadosEjemplo()));
        QCOMPARE(l.size(), 36);
        QCOMPARE(l[9], QStringLiteral("T0"));
        QCOMPARE(l[11], QStringLiteral("Muestra 2 = 100"));
        QCOMPARE(l[13], QStringLiteral("40 °C 3 meses"));
        QCOMPARE(l[17], QString());
        QVERIFY(l[24].startsWith(QStringLiteral("40 °C 3 meses") + B(34) + "99" + B(41) + "1" + B(23)));
        QVERIFY(l[25].startsWith(B(34) + "96" + B(41)));
        QCOMPARE(l[29], "40 °C 3 meses" + B(40) + "1" + B(38) + "1.0101");
        QCOMPARE(l[31], B(40) + "1" + B(38) + "1.04167");
    }

    // The line shows the verdict the results carry, whatever the limits beside it.
    void veredicto_data()
    {
        QTest::addColumn<double>("lic");
        QTest::addColumn<double>("lsc");
        QTest::addColumn<bool>("estable");
        QTest::addColumn<QString>("veredicto");
        QTest::newRow("contiene cero") << -0.8 << 1.3 << true << Estable;
        QTest::newRow("sobre cero") << 0.4 << 2.1 << false << Inestable;
        // In this row and the next the limits contradict the verdict on purpose; a report that
        // worked the verdict out again from LIC and LSC would fail them.
        QTest::newRow("estable, límites aparte") << 0.4 << 2.1 << true << Estable;
        QTest::newRow("inestable, límites aparte") << -0.8 << 1.3 << false << Inestable;
    }
    void veredicto()
    {
        QFETCH(double, lic);
        QFETCH(double, lsc);
        QFETCH(bool, estable);
        QFETCH(QString, veredicto);
        TResultados r = ResultadosEjemplo();
        r.LIC[2] = lic;
        r.LSC[2] = lsc;
        r.Veredicto[2] = estable ? TVeredicto::Estable : TVeredicto::Inestable;
        const QStringList l = LineasResultados(ConResultados(EjemploResuelto(), r));
        // Condition 1 is left alone and must stay stable, which shows that each row reads its own
        // entry. The gap before the text anchors the match to the whole last column.
        QVERIFY(l[3].endsWith(B(13) + Estable));
        QVERIFY2(l[4].endsWith(B(13) + veredicto), qPrintable(l[4]));
    }

    void separadorComa()
    {
        FijaSeparadorDecimal(QLatin1Char(','));
        TEstudio e = EjemploResuelto();
        // Typed with two decimals to show that the data line keeps the text, while computed
        // numbers such as 97,5 are formatted with the separator in force.
        e.stgdatos.fijaCelda(1, 1, QStringLiteral("100,00"));
        const QStringList l = LineasInforme(ConResultados(e, ResultadosEjemplo()));
        QCOMPARE(l[10], QStringLiteral("Muestra 1 = 100,00"));
        QVERIFY(l[24].contains(B(23) + "-3,47398" + B(11) + "1,47398" + B(13)));
        QCOMPARE(l[33], QStringLiteral("PROMEDIO TOTAL = 97,5"));
    }

    void cuentasInvalidas()
    {
        TEstudio e = EjemploResuelto();
        e.ereplica = QStringLiteral("3.0");
        QCOMPARE(MensajeDeError([&] { LineasDatos(CompruebaEstudio(e)); }), QStringLiteral("'3.0' is not a valid integer value"));
        // More conditions than the record holds never reach it.
        e = EjemploResuelto();
        // One above the limit of 10. The study is rebuilt first so that the bad replicate count
        // from the previous check can't raise its own message instead.
        e.econdicion = QStringLiteral("11");
        QCOMPARE(MensajeDeError([&] { LineasResultados(ConResultados(e, ResultadosEjemplo())); }),
                 QStringLiteral("Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo."));
    }
};

// The .moc include has to follow the class, because Q_OBJECT is used in a .cpp and its generated
// code needs the full definition.
ESTABILIDAD_PRUEBA_NUCLEO(TestLineasInforme)
#include "tst_lineasinforme.moc"
