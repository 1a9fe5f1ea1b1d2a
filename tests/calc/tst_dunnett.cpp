// The printed Dunnett table and the exact critical values computed for its empty cells.
#include "core/calc/helpcons.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QtTest>
#include <boost/math/distributions/students_t.hpp>

class TstDunnett : public QObject {
    Q_OBJECT

private slots:
    void tablaVaciaHastaLlenarla();
    void llenaCeldasListadas();
    void llenaCeldasListadas_data();
    void llenarDosVecesNoCambiaNada();
    void unaComparacionEsTdeStudent();
    void unaComparacionEsTdeStudent_data();
    void cuantilExacto();
    void cuantilExacto_data();
    void redondeoReproduceLaTabla();
    void celdaVaciaUsaElValorExacto();
    void celdaVaciaUsaElValorExacto_data();
    void argumentosImposibles();
};

namespace {
int celdasLlenas()
{
    int llenas = 0;
    for (int k = 0; k <= DunnettMaxComparaciones; ++k)
        for (int df = 0; df <= DunnettMaxGrados; ++df)
            llenas += TablaDunnett[k][df] != 0;
    return llenas;
}
} // namespace

// Runs first: nothing has filled the table yet.
void TstDunnett::tablaVaciaHastaLlenarla()
{
    QCOMPARE(celdasLlenas(), 0);
    LlenaTablaDunnett();
    QCOMPARE(celdasLlenas(), 134);
    QCOMPARE(TablaDunnett[0][0], 0.0);
}

void TstDunnett::llenaCeldasListadas_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("valor");
    // Three conditions with three replicates: df 6.
    QTest::newRow("N3 R3") << 3 << 6 << 3.10;
    // df below 5 repeats the value for 5 (the worked example relies on 3.03).
    QTest::newRow("N2 R3") << 2 << 4 << 3.03;
    QTest::newRow("N4 R2") << 4 << 4 << 3.48;
    QTest::newRow("N5 R2") << 5 << 5 << 3.62;
    QTest::newRow("N6 R3") << 6 << 12 << 2.98;
    QTest::newRow("N9 R5") << 9 << 36 << 2.86;
    QTest::newRow("N10 R9") << 10 << 80 << 2.80;
    QTest::newRow("k1 df2 is the df 5 value") << 1 << 2 << 2.57;
    QTest::newRow("between rows takes the lower row") << 3 << 21 << 2.54;
    QTest::newRow("k6 df36") << 6 << 36 << 2.72;
    QTest::newRow("k12 df96") << 12 << 96 << 2.86;
    QTest::newRow("k1 df14 empty") << 1 << 14 << 0.0;
    QTest::newRow("k2 df12 empty") << 2 << 12 << 0.0;
    QTest::newRow("k2 df2 empty") << 2 << 2 << 0.0;
    QTest::newRow("k10 df90 empty") << 10 << 90 << 0.0;
    QTest::newRow("k6 df6 empty") << 6 << 6 << 0.0;
}

void TstDunnett::llenaCeldasListadas()
{
    QFETCH(int, k);
    QFETCH(int, df);
    QFETCH(double, valor);
    LlenaTablaDunnett();
    QCOMPARE(TablaDunnett[k][df], valor);
}

void TstDunnett::llenarDosVecesNoCambiaNada()
{
    LlenaTablaDunnett();
    const auto primera = TablaDunnett;
    LlenaTablaDunnett();
    QVERIFY(TablaDunnett == primera);
    // Every value is the double nearest to its two-decimal number.
    for (int k = 1; k <= DunnettMaxComparaciones; ++k)
        for (int df = 1; df <= DunnettMaxGrados; ++df)
            QCOMPARE(RedondeaDosDecimales(TablaDunnett[k][df]), TablaDunnett[k][df]);
}

void TstDunnett::unaComparacionEsTdeStudent_data()
{
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("p");
    for (int df : {1, 2, 3, 5, 10, 30, 90, 104})
        QTest::addRow("df %d", df) << df << 0.95;
    QTest::newRow("df 10, 99 %") << 10 << 0.99;
}

void TstDunnett::unaComparacionEsTdeStudent()
{
    QFETCH(int, df);
    QFETCH(double, p);
    const boost::math::students_t_distribution<double> t(df);
    const double esperado = boost::math::quantile(t, (1 + p) / 2);
    QVERIFY2(std::abs(CuantilDunnett(1, df, p) - esperado) < 1e-8,
             qPrintable(QString::number(CuantilDunnett(1, df, p), 'g', 12)));
    if (df == 10 && p == 0.95)
        QVERIFY(std::abs(CuantilDunnett(1, 10) - 2.228139) < 1e-6);
}

void TstDunnett::cuantilExacto_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("exacto");
    // Reference values from adaptive quadrature in extended precision.
    QTest::newRow("k2 df2") << 2 << 2 << 5.417852786054;
    QTest::newRow("k2 df5") << 2 << 5 << 3.030235947;
    QTest::newRow("k2 df10") << 2 << 10 << 2.568338876;
    QTest::newRow("k2 df18") << 2 << 18 << 2.398566433089;
    QTest::newRow("k3 df24") << 3 << 24 << 2.506651434968;
    QTest::newRow("k5 df20") << 5 << 20 << 2.734677157429;
    QTest::newRow("k6 df6") << 6 << 6 << 3.488900782990;
    QTest::newRow("k9 df36") << 9 << 36 << 2.826248693667;
    QTest::newRow("k10 df90") << 10 << 90 << 2.772386921139;
    QTest::newRow("k12 df104") << 12 << 104 << 2.817980324229;
}

void TstDunnett::cuantilExacto()
{
    QFETCH(int, k);
    QFETCH(int, df);
    QFETCH(double, exacto);
    const double d = CuantilDunnett(k, df);
    QVERIFY2(std::abs(d - exacto) < 1e-7, qPrintable(QString::number(d, 'g', 12)));
    QVERIFY(std::abs(ProbabilidadDunnett(k, df, d) - 0.95) < 1e-9);
    QCOMPARE(CuantilDunnett(k, df), d); // the same value on every call
}

// The published rows df 6..20 for k = 1..5, wherever the table holds them.
void TstDunnett::redondeoReproduceLaTabla()
{
    LlenaTablaDunnett();
    int comparadas = 0;
    QStringList distintas;
    for (int k = 1; k <= 5; ++k)
        for (int df = 6; df <= 20; ++df) {
            const double celda = TablaDunnett[k][df];
            if (celda == 0)
                continue;
            ++comparadas;
            const double exacto = CuantilDunnett(k, df);
            if (RedondeaDosDecimales(exacto) != celda)
                distintas << QStringLiteral("k %1 df %2: %3 vs %4").arg(k).arg(df).arg(celda).arg(exacto, 0, 'f', 6);
        }
    QCOMPARE(comparadas, 13 + 6 + 15 + 15 + 15);
    QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(QStringLiteral("; "))));
}

void TstDunnett::celdaVaciaUsaElValorExacto_data()
{
    QTest::addColumn<int>("condiciones");
    QTest::addColumn<int>("replicas");
    QTest::addColumn<double>("valor");
    QTest::newRow("N2 R2") << 2 << 2 << 5.42;
    QTest::newRow("N2 R10") << 2 << 10 << 2.40;
    QTest::newRow("N6 R2") << 6 << 2 << 3.49;
    QTest::newRow("N10 R10") << 10 << 10 << 2.77;
    QTest::newRow("N2 R7") << 2 << 7 << 2.50;
    // A filled cell is read as it stands.
    QTest::newRow("N2 R3 filled") << 2 << 3 << 3.03;
    QTest::newRow("N10 R9 filled") << 10 << 9 << 2.80;
}

void TstDunnett::celdaVaciaUsaElValorExacto()
{
    QFETCH(int, condiciones);
    QFETCH(int, replicas);
    QFETCH(double, valor);
    LlenaTablaDunnett();
    QCOMPARE(ValorCriticoDunnett(condiciones, condiciones * (replicas - 1)), valor);
}

void TstDunnett::argumentosImposibles()
{
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(0, 10));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 0));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 10, 1.0));
}

QTEST_GUILESS_MAIN(TstDunnett)
#include "tst_dunnett.moc"
