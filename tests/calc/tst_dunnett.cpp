// The printed Dunnett table, and the exact distribution behind the critical values computed
// for its empty cells, against reference values computed independently
// (tests/fixtures/dunnett-referencia.csv, written by tools/dunnett_referencia.cpp).
#include "core/calc/ColaConocidaDunnett.h"
#include "core/calc/DistribucionDunnett.h"
#include "core/calc/TablaDunnett.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QtTest>
#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

class TstDunnett : public QObject {
    Q_OBJECT

private slots:
    void tablaConLasCeldasListadas();
    void celdasListadas();
    void celdasListadas_data();
    void celdasDeDosDecimales();
    void unaComparacionEsTdeStudent();
    void unaComparacionEsTdeStudent_data();
    void cuantilExacto();
    void cuantilExacto_data();
    void referenciaCompleta();
    void cuantilDeReferencia();
    void cuantilDeReferencia_data();
    void distribucionDeReferencia();
    void distribucionDeReferencia_data();
    void colaLejanaConFormaCerrada();
    void colaLejanaConFormaCerrada_data();
    void cuantilInvierteLaDistribucion();
    void cuantilInvierteLaDistribucion_data();
    void extremosDeLaDistribucion();
    void mismosBitsEnCadaLlamada();
    void tablasCalculadasSonElCalculo();
    void kSinColaCalculada();
    void redondeoReproduceLaTabla();
    void celdaVaciaUsaElValorExacto();
    void celdaVaciaUsaElValorExacto_data();
    void argumentosImposibles();
};

namespace {
// How many cells hold a value, a row and a column beyond the table on every side included.
int celdasLlenas()
{
    int llenas = 0;
    for (int k = -1; k <= DunnettMaxComparaciones + 1; ++k)
        for (int df = -1; df <= DunnettMaxGrados + 1; ++df)
            llenas += ValorTablaDunnett(k, df).has_value();
    return llenas;
}

// One row of the reference file: clase is "cuantil" (d is the quantile of p) or
// "distribucion" (p = P(max |T_i| <= d) and q = 1 - p, to q's own relative precision).
struct Referencia {
    QString clase;
    int k = 0;
    int gl = 0;
    double d = 0;
    double p = 0;
    double q = 0;
};

QList<Referencia> leeReferencia()
{
    QFile archivo(QStringLiteral(FIXTURES_DIR "/dunnett-referencia.csv"));
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Referencia> filas;
    while (!archivo.atEnd()) {
        const QString linea = QString::fromLatin1(archivo.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')) || linea.startsWith(QLatin1String("clase")))
            continue;
        const QStringList campos = linea.split(QLatin1Char(','));
        if (campos.size() != 6)
            return {}; // a damaged file fails referenciaCompleta
        filas.append({campos[0], campos[1].toInt(), campos[2].toInt(), campos[3].toDouble(), campos[4].toDouble(),
                      campos[5].toDouble()});
    }
    return filas;
}

// The published rows of the table: df 5 to 20, 24, 30, 40, 60, 120. A df between two rows
// holds the lower row's value and a df below 5 the value for 5.
int filaPublicada(int df)
{
    int fila = 5;
    for (int publicada : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 30, 40, 60, 120})
        if (publicada <= df)
            fila = publicada;
    return fila;
}
} // namespace

// The listed cells and no other hold a value.
void TstDunnett::tablaConLasCeldasListadas()
{
    QCOMPARE(celdasLlenas(), 134);
    QVERIFY(!ValorTablaDunnett(0, 0));
}

// An empty cell (0 in the rows) has no value at all, never 0.
void TstDunnett::celdasListadas_data()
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

void TstDunnett::celdasListadas()
{
    QFETCH(int, k);
    QFETCH(int, df);
    QFETCH(double, valor);
    if (valor == 0)
        QVERIFY(!ValorTablaDunnett(k, df));
    else
        QCOMPARE(ValorTablaDunnett(k, df), std::optional(valor));
}

// Every value is the double nearest to its two-decimal number.
void TstDunnett::celdasDeDosDecimales()
{
    for (int k = 1; k <= DunnettMaxComparaciones; ++k)
        for (int df = 1; df <= DunnettMaxGrados; ++df)
            if (const auto celda = ValorTablaDunnett(k, df))
                QCOMPARE(RedondeaDosDecimales(*celda), *celda);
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

// The reference file is whole: every k from 1 to 12 with the quantile at the degrees of
// freedom that matter, and the distribution from the bulk to d = 50.
void TstDunnett::referenciaCompleta()
{
    const QList<Referencia> filas = leeReferencia();
    QVERIFY2(!filas.isEmpty(), "tests/fixtures/dunnett-referencia.csv: falta o está dañado");
    std::set<std::pair<int, int>> cuantiles, distribuciones;
    std::set<double> puntos;
    for (const Referencia &f : filas) {
        if (f.clase == QLatin1String("cuantil")) {
            QCOMPARE(f.p, 0.95);
            cuantiles.insert({f.k, f.gl});
        } else {
            QCOMPARE(f.clase, QStringLiteral("distribucion"));
            distribuciones.insert({f.k, f.gl});
            puntos.insert(f.d);
        }
    }
    for (int k = 1; k <= 12; ++k) {
        for (int gl : {1, 2, 3, 5, 10, 20, 60, 120})
            QVERIFY2(cuantiles.count({k, gl}), qPrintable(QStringLiteral("cuantil k %1 gl %2").arg(k).arg(gl)));
        for (int gl : {1, 3, 10, 120})
            QVERIFY2(distribuciones.count({k, gl}), qPrintable(QStringLiteral("distribución k %1 gl %2").arg(k).arg(gl)));
    }
    QVERIFY(puntos.count(0.3) && puntos.count(3) && puntos.count(50));
}

void TstDunnett::cuantilDeReferencia_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("gl");
    QTest::addColumn<double>("d");
    for (const Referencia &f : leeReferencia())
        if (f.clase == QLatin1String("cuantil"))
            QTest::addRow("k%d gl%d", f.k, f.gl) << f.k << f.gl << f.d;
    if (leeReferencia().isEmpty())
        QTest::newRow("sin referencia") << 0 << 0 << 0.0; // reported by referenciaCompleta
}

void TstDunnett::cuantilDeReferencia()
{
    QFETCH(int, k);
    QFETCH(int, gl);
    QFETCH(double, d);
    if (k == 0)
        QSKIP("sin valores de referencia");
    const double cuantil = CuantilDunnett(k, gl);
    QVERIFY2(std::abs(cuantil - d) <= 1e-9, qPrintable(QString::number(cuantil - d, 'g', 3)));
    QVERIFY(std::abs(ProbabilidadDunnett(k, gl, d) - 0.95) <= 1e-9);
}

void TstDunnett::distribucionDeReferencia_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("gl");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("q");
    for (const Referencia &f : leeReferencia())
        if (f.clase == QLatin1String("distribucion"))
            QTest::addRow("k%d gl%d d%g", f.k, f.gl, f.d) << f.k << f.gl << f.d << f.p << f.q;
    if (leeReferencia().isEmpty())
        QTest::newRow("sin referencia") << 0 << 0 << 0.0 << 0.0 << 0.0; // reported by referenciaCompleta
}

// The distribution function to 1e-9, and the tail to 1e-9 of itself: adjusted p-values far
// out (down to 1e-82 here) keep their digits.
void TstDunnett::distribucionDeReferencia()
{
    QFETCH(int, k);
    QFETCH(int, gl);
    QFETCH(double, d);
    if (k == 0)
        QSKIP("sin valores de referencia");
    QFETCH(double, p);
    QFETCH(double, q);
    const double probabilidad = ProbabilidadDunnett(k, gl, d), cola = ColaDunnett(k, gl, d);
    QVERIFY2(std::abs(probabilidad - p) <= 1e-9, qPrintable(QString::number(probabilidad - p, 'g', 3)));
    QVERIFY2(std::abs(cola - q) <= 1e-9 * q, qPrintable(QString::number((cola - q) / q, 'g', 3)));
    QVERIFY(std::abs(probabilidad + cola - 1) <= 1e-15);
}

void TstDunnett::colaLejanaConFormaCerrada_data()
{
    QTest::addColumn<int>("gl");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("cola");
    // One comparison is Student's t, whose tail has closed forms at 1 and 2 degrees of freedom:
    // 2 atan(1/d)/pi (Cauchy) and 1 - d / sqrt(2 + d^2).
    const double pi = 3.14159265358979323846;
    for (double d : {1e-3, 1.0, 1e3, 1e100, 1e250})
        QTest::addRow("gl1 d%g", d) << 1 << d << 2 * std::atan(1 / d) / pi;
    for (double d : {0.5, 10.0, 1e4, 1e100}) {
        const double r = std::sqrt(2 + d * d);
        QTest::addRow("gl2 d%g", d) << 2 << d << 2 / (r * (r + d));
    }
}

// Far beyond the reference file: the tail keeps its relative precision down to 1e-250.
void TstDunnett::colaLejanaConFormaCerrada()
{
    QFETCH(int, gl);
    QFETCH(double, d);
    QFETCH(double, cola);
    const double calculada = ColaDunnett(1, gl, d);
    QVERIFY2(std::abs(calculada - cola) <= 1e-12 * cola, qPrintable(QString::number((calculada - cola) / cola, 'g', 3)));
}

void TstDunnett::cuantilInvierteLaDistribucion_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("gl");
    QTest::addColumn<double>("p");
    for (int k : {1, 4, 12})
        for (int gl : {1, 7, 120})
            for (double p : {0.001, 0.5, 0.99, 1 - 1e-9})
                QTest::addRow("k%d gl%d p%g", k, gl, p) << k << gl << p;
}

// Below 1/2 the distribution function is inverted, above it the tail, each to its own digits.
void TstDunnett::cuantilInvierteLaDistribucion()
{
    QFETCH(int, k);
    QFETCH(int, gl);
    QFETCH(double, p);
    const double d = CuantilDunnett(k, gl, p);
    if (p < 0.5)
        QVERIFY2(std::abs(ProbabilidadDunnett(k, gl, d) - p) <= 1e-13, qPrintable(QString::number(d, 'g', 17)));
    else
        QVERIFY2(std::abs(ColaDunnett(k, gl, d) / (1 - p) - 1) <= 1e-12, qPrintable(QString::number(d, 'g', 17)));
}

void TstDunnett::extremosDeLaDistribucion()
{
    const double infinito = std::numeric_limits<double>::infinity();
    for (double d : {-1.0, 0.0}) {
        QCOMPARE(ProbabilidadDunnett(5, 10, d), 0.0);
        QCOMPARE(ColaDunnett(5, 10, d), 1.0);
    }
    QCOMPARE(ProbabilidadDunnett(5, 10, infinito), 1.0);
    QCOMPARE(ColaDunnett(5, 10, infinito), 0.0);
    // A tail below the smallest double is 0, not a fault.
    QCOMPARE(ColaDunnett(12, 120, 1e6), 0.0);
    QCOMPARE(ProbabilidadDunnett(12, 120, 1e6), 1.0);
    // The tail falls all the way out (near 1 within the last digit); the distribution function
    // never leaves [0, 1].
    double anterior = 1;
    for (double d = 0.01; d < 100; d *= 1.5) {
        const double cola = ColaDunnett(12, 3, d);
        QVERIFY2(cola <= anterior + 1e-15 && cola <= 1, qPrintable(QString::number(d)));
        anterior = cola;
        const double probabilidad = ProbabilidadDunnett(12, 3, d);
        QVERIFY(probabilidad >= 0 && probabilidad <= 1);
    }
}

// Values do not depend on what ran before, a k fitted on first use included.
void TstDunnett::mismosBitsEnCadaLlamada()
{
    const double cuantil = CuantilDunnett(7, 13), cola = ColaDunnett(7, 13, 4.5);
    const double ajustado = CuantilDunnett(15, 13); // k = 15 fitted here
    for (int k = 1; k <= 16; ++k)
        CuantilDunnett(k, 50, 0.99);
    QCOMPARE(CuantilDunnett(7, 13), cuantil);
    QCOMPARE(ColaDunnett(7, 13, 4.5), cola);
    QCOMPARE(CuantilDunnett(15, 13), ajustado);
}

namespace {
// Where two arrays of doubles first differ in their bits (-0 and NaN included), or nothing.
template <std::size_t N>
QString primeraDiferencia(const std::array<double, N> &calculado, const std::array<double, N> &guardado)
{
    for (std::size_t n = 0; n < N; ++n)
        if (std::memcmp(&calculado[n], &guardado[n], sizeof(double)) != 0)
            return QStringLiteral("[%1]: %2 contra %3").arg(n).arg(calculado[n], 0, 'g', 17).arg(guardado[n], 0, 'g', 17);
    return {};
}
} // namespace

// The tables the build compiled in are the computation itself, bit for bit: a changed fit,
// compiler or flag cannot leave stale values behind.
void TstDunnett::tablasCalculadasSonElCalculo()
{
    for (int k = 1; k <= ColaConocida::KCalculados; ++k) {
        const ColaConocida::Coeficientes ajuste = ColaConocida::Ajusta(k);
        for (std::size_t pieza = 0; pieza < ajuste.size(); ++pieza) {
            const QString diferencia = primeraDiferencia(ajuste[pieza], ColaConocida::Calculadas[k - 1][pieza]);
            QVERIFY2(diferencia.isEmpty(), qPrintable(QStringLiteral("k %1, pieza %2%3").arg(k).arg(pieza).arg(diferencia)));
        }
    }
    const ColaConocida::ReglaDeIntegral regla = ColaConocida::ReglaIntegral();
    const QString nodos = primeraDiferencia(regla.x, ColaConocida::ReglaIntegralCalculada.x);
    QVERIFY2(nodos.isEmpty(), qPrintable(QStringLiteral("nodo") + nodos));
    const QString pesos = primeraDiferencia(regla.w, ColaConocida::ReglaIntegralCalculada.w);
    QVERIFY2(pesos.isEmpty(), qPrintable(QStringLiteral("peso") + pesos));
}

// Past the stored tables, k is fitted when first asked for: its 5 % value lies between the
// one for k - 1 and Sidak's bound (P >= P1^k, P1 being Student's two-sided t), and it inverts
// the distribution.
void TstDunnett::kSinColaCalculada()
{
    const int k = ColaConocida::KCalculados + 1, df = 20;
    const double d = CuantilDunnett(k, df);
    const boost::math::students_t_distribution<double> t(df);
    const double sidak = boost::math::quantile(t, (1 + std::pow(0.95, 1.0 / k)) / 2);
    QVERIFY2(d > CuantilDunnett(k - 1, df) && d < sidak, qPrintable(QString::number(d, 'g', 17)));
    QVERIFY(std::abs(ProbabilidadDunnett(k, df, d) - 0.95) < 1e-12);
    QCOMPARE(CuantilDunnett(k, df), d);
}

// Every printed cell is the exact value of its published row rounded to two decimals (a df
// between rows holds the lower row, a df below 5 the row for 5). The one exception is the
// row k = 10, df = 40, printed 2.85 where the exact value is 2.8449987, 1.3e-6 below the
// rounding point: the printed table rounded a slightly larger value. It also fills df = 50.
void TstDunnett::redondeoReproduceLaTabla()
{
    int comparadas = 0;
    QStringList distintas, alLimite;
    for (int k = 1; k <= DunnettMaxComparaciones; ++k)
        for (int df = 1; df <= DunnettMaxGrados; ++df) {
            if (!ValorTablaDunnett(k, df))
                continue;
            const double celda = *ValorTablaDunnett(k, df);
            ++comparadas;
            const int fila = filaPublicada(df);
            const double exacto = CuantilDunnett(k, fila);
            if (RedondeaDosDecimales(exacto) == celda)
                continue;
            const QString texto =
                QStringLiteral("k %1 df %2 (row %3): %4 vs %5").arg(k).arg(df).arg(fila).arg(celda).arg(exacto, 0, 'f', 9);
            if (std::abs(std::abs(celda - exacto) - 0.005) < 1e-5)
                alLimite << texto;
            else
                distintas << texto;
        }
    QCOMPARE(comparadas, 134);
    QVERIFY2(distintas.isEmpty(), qPrintable(distintas.join(QStringLiteral("; "))));
    QCOMPARE(alLimite.size(), 2);
    QVERIFY2(alLimite[0].startsWith(QLatin1String("k 10 df 40 ")) && alLimite[1].startsWith(QLatin1String("k 10 df 50 ")),
             qPrintable(alLimite.join(QStringLiteral("; "))));
}

void TstDunnett::celdaVaciaUsaElValorExacto_data()
{
    QTest::addColumn<int>("condiciones");
    QTest::addColumn<int>("replicas");
    QTest::addColumn<double>("valor");
    // Every empty cell that a study can reach: two replicates (df = N), ten replicates
    // (df = 9 N) and two conditions with seven to nine replicates.
    QTest::newRow("N2 R2") << 2 << 2 << 5.42;
    QTest::newRow("N3 R2") << 3 << 2 << 4.26;
    QTest::newRow("N6 R2") << 6 << 2 << 3.49;
    QTest::newRow("N7 R2") << 7 << 2 << 3.41;
    QTest::newRow("N8 R2") << 8 << 2 << 3.35;
    QTest::newRow("N9 R2") << 9 << 2 << 3.32;
    QTest::newRow("N10 R2") << 10 << 2 << 3.29;
    QTest::newRow("N2 R7") << 2 << 7 << 2.50;
    QTest::newRow("N2 R8") << 2 << 8 << 2.46;
    QTest::newRow("N2 R9") << 2 << 9 << 2.42;
    QTest::newRow("N2 R10") << 2 << 10 << 2.40;
    QTest::newRow("N3 R10") << 3 << 10 << 2.49;
    QTest::newRow("N4 R10") << 4 << 10 << 2.55;
    QTest::newRow("N5 R10") << 5 << 10 << 2.61;
    QTest::newRow("N6 R10") << 6 << 10 << 2.65;
    QTest::newRow("N7 R10") << 7 << 10 << 2.69;
    QTest::newRow("N8 R10") << 8 << 10 << 2.72;
    QTest::newRow("N9 R10") << 9 << 10 << 2.75;
    QTest::newRow("N10 R10") << 10 << 10 << 2.77;
    // A filled cell is read as it stands.
    QTest::newRow("N2 R3 filled") << 2 << 3 << 3.03;
    QTest::newRow("N10 R9 filled") << 10 << 9 << 2.80;
}

void TstDunnett::celdaVaciaUsaElValorExacto()
{
    QFETCH(int, condiciones);
    QFETCH(int, replicas);
    QFETCH(double, valor);
    QCOMPARE(ValorCriticoDunnett(condiciones, condiciones * (replicas - 1)), valor);
}

void TstDunnett::argumentosImposibles()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(0, 10));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 0));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 10, 1.0));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 10, 0.0));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 10, 1e-11)); // P cannot place it
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, CuantilDunnett(2, 10, nan));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, ProbabilidadDunnett(0, 10, 2.0));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, ColaDunnett(2, 0, 2.0));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, ProbabilidadDunnett(2, 10, nan));
    QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, ColaDunnett(2, 10, nan));
    try {
        ColaDunnett(2, 10, nan);
    } catch (const ErrorAplicacion &e) {
        QCOMPARE(e.mensaje(), QStringLiteral("Probabilidad de Dunnett imposible: valor nan."));
    }
}

QTEST_GUILESS_MAIN(TstDunnett)
#include "tst_dunnett.moc"
