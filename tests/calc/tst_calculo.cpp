// The stability calculation and its verdict rule.
#include "core/calc/CalculoEstabilidad.h"
#include "core/calc/EstudioCalculado.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/study/NumerosEstudio.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

// Checks the stability calculation on small studies whose figures can be worked out by hand. Each
// study is built from columns of typed text, time zero first, then goes either through the
// calculation alone or through CalculaEstudio, which also gives what the report and the JSON need.
// The tests compare figures, verdicts or, where a study must fail, the message and the grid cell
// carried by the ErrorAplicacion. The decimal separator is set once, before the first test, and
// the reading of every typed value depends on it. The verdict rule is also tested by itself, from
// a pair of limits.
class TstCalculo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ejemploResuelto();
    void ejemploComoTexto();
    void porcentajesIgualesEnCadaCondicion();
    void todoIgualAlTiempoCero();
    void fallas();
    // Qt Test calls the _data slot first to build the rows, then runs the slot of the same name
    // once per row, so the two names must stay paired.
    void fallas_data();
    void ordenDeLasFallas();
    void ordenDeLasFallas_data();
    void variosHilos();
    void tiempoCeroDobleMismoPeso();
    void celdaVaciaDeLaTabla();
    void interpretacion();
    void interpretacion_data();
};

namespace {
// A study of N conditions and R replicates; columna[0] is time zero.
TEstudio estudio(const QList<QStringList> &columnas)
{
    TEstudio e;
    // The columns include time zero, so N is one less than their number; R is taken from the first
    // column, and the others must be at least as long.
    const int n = int(columnas.size()) - 1, r = int(columnas.front().size());
    e.econdicion = QString::number(n);
    e.ereplica = QString::number(r);
    // The grid has one column and one row more than the data because index 0 is not used for
    // values: time zero goes in column 1, condition i in column i + 1, and replicate j in row j.
    // The size must be set before the cells are filled.
    e.stgdatos.disena(n + 2, r + 1);
    for (int c = 0; c <= n; ++c)
        for (int j = 0; j < r; ++j)
            e.stgdatos.fijaCelda(c + 1, j + 1, columnas[c][j]);
    return e;
}

// With 100 at time zero each value is its own percentage, which keeps the figures easy to follow:
// the means are 99 and 96, and both variances are 1.
TEstudio ejemplo()
{
    return estudio({{"100", "100", "100"}, {"98", "99", "100"}, {"95", "96", "97"}});
}

// The tolerance is absolute, which suits figures of the order of 100 or less; it would be too
// strict for very large ones.
bool cerca(double a, double b) { return std::abs(a - b) < 1e-9; }

// The calculation alone, on the counts as typed: no completeness check before it.
void Calcula(const TEstudio &e, TResultados &r)
{
    // The counts are converted before any cell is read, so a count that is not a number fails here
    // whatever the grid holds.
    CalculaEstabilidad(LeeNumeros(e, StrToInt(e.econdicion), StrToInt(e.ereplica)), r);
}
} // namespace

void TstCalculo::initTestCase()
{
    // With the point as separator "4.1" can be read, and "1,500" is refused, which one of the
    // failure rows relies on.
    FijaSeparadorDecimal(QLatin1Char('.'));
}

void TstCalculo::ejemploResuelto()
{
    TResultados r;
    r.Media[3] = 7; // beyond N: left as the caller had it
    Calcula(ejemplo(), r);
    QCOMPARE(r.ValorCritico, 3.03);
    QVERIFY(cerca(r.Media[1], 99));
    QVERIFY(cerca(r.Media[2], 96));
    QVERIFY(cerca(r.DifAbs[1], 1));
    QVERIFY(cerca(r.DifAbs[2], 4));
    // Half width of the interval: critical value times sqrt(2 * s2 / R), where s2 is the mean of
    // the conditions' variances, here (1 + 1) / 2 = 1, and R = 3. The limits are the mean minus
    // 100, less and plus this: -1 - 2.474 = -3.474 and -1 + 2.474 = 1.474.
    const double h = 3.03 * std::sqrt(2.0 / 3.0); // 2.473984...
    QVERIFY(cerca(r.LIC[1], -3.4739846402110));
    QVERIFY(cerca(r.LSC[1], 1.4739846402110));
    QVERIFY(cerca(r.LIC[2], -1 - 3 - h));
    QVERIFY(cerca(r.LSC[2], -1.5260153597890));
    QVERIFY(cerca(r.DesvEst[1], 1));
    QVERIFY(cerca(r.DesvEst[2], 1));
    QVERIFY(cerca(r.CoefVar[1], 100.0 / 99));
    QVERIFY(cerca(r.CoefVar[2], 100.0 / 96));
    // The totals run over the six condition values and leave time zero out: the squared deviations
    // from 97.5 add up to 17.5, and 17.5 / 5 = 3.5, whose root is 1.8708.
    QVERIFY(cerca(r.PromedioTotal, 97.5));
    QVERIFY(cerca(r.DesvEstTotal, 1.8708286933869707));
    QVERIFY(cerca(r.CoefVarTotal, 1.9187986598840725));
    // The first interval, -3.47 to 1.47, contains 0; the second, -6.47 to -1.53, lies wholly below
    // it.
    QCOMPARE(Interpretacion(r.Veredicto[1]), QStringLiteral("LA MUESTRA ES ESTABLE"));
    QCOMPARE(Interpretacion(r.Veredicto[2]), QStringLiteral("LA MUESTRA ES INESTABLE"));
    QCOMPARE(r.Media[3], 7.0);
}

// The figures as every view writes them.
void TstCalculo::ejemploComoTexto()
{
    TResultados r;
    Calcula(ejemplo(), r);
    // Six significant digits with trailing zeros dropped: 1.010101... becomes 1.0101, and
    // 1.918798... rounds to 1.91880 and is written 1.9188.
    const QStringList textos = {
        FormatoGeneral(r.Media[1]),   FormatoGeneral(r.DifAbs[1]),     FormatoGeneral(r.LIC[1]),
        FormatoGeneral(r.LSC[1]),     FormatoGeneral(r.Media[2]),      FormatoGeneral(r.DifAbs[2]),
        FormatoGeneral(r.LIC[2]),     FormatoGeneral(r.LSC[2]),        FormatoGeneral(r.DesvEst[1]),
        FormatoGeneral(r.CoefVar[1]), FormatoGeneral(r.CoefVar[2]),    FormatoGeneral(r.PromedioTotal),
        FormatoGeneral(r.DesvEstTotal), FormatoGeneral(r.CoefVarTotal), FormatoGeneral(r.ValorCritico)};
    const QStringList esperados = {"99",     "1",       "-3.47398", "1.47398", "96",
                                   "4",      "-6.47398", "-1.52602", "1",       "1.0101",
                                   "1.04167", "97.5",    "1.87083", "1.9188",  "3.03"};
    QCOMPARE(textos, esperados);
}

// Rounding leaves the variance of equal percentages a little below 0: it counts as 0.
void TstCalculo::porcentajesIgualesEnCadaCondicion()
{
    // The operations follow the order value / time zero * 100, since another order could round
    // differently and lose the case.
    const double p = 4.1 / 3 * 100;
    const double s = p + p + p, q = p * p + p * p + p * p;
    // Guards the test's own premise: if these inputs stopped giving a negative variance, the
    // checks below would pass without proving anything.
    QVERIFY(3 * q - s * s < 0); // the case the calculation has to absorb

    TResultados r;
    Calcula(estudio({{"3", "3", "3"}, {"4.1", "4.1", "4.1"}, {"10", "10", "10"}}), r);
    // The leading 0 only fills index 0, so that i matches the results, which count conditions from
    // 1.
    const double porcentajes[] = {0, p, 10.0 / 3 * 100};
    for (int i = 1; i <= 2; ++i) {
        // A root taken of the negative variance would be NaN, and every comparison with NaN is
        // false, so these checks would catch it.
        QVERIFY(r.DesvEst[i] < 1e-5);
        QVERIFY(r.CoefVar[i] < 1e-5);
        // With almost no spread both limits fall on the difference from 100, about 36.67 and
        // 233.33. Both are above 0, hence the unstable verdict.
        QVERIFY(std::abs(r.LIC[i] - (porcentajes[i] - 100)) < 1e-4);
        QVERIFY(std::abs(r.LSC[i] - (porcentajes[i] - 100)) < 1e-4);
        QCOMPARE(Interpretacion(r.Veredicto[i]), QStringLiteral("LA MUESTRA ES INESTABLE"));
    }

    // The same percentage everywhere: the totals' variance too.
    Calcula(estudio({{"3", "3", "3"}, {"4.1", "4.1", "4.1"}, {"4.1", "4.1", "4.1"}}), r);
    // All six percentages are now equal, so the rounding that affected one condition's variance
    // can also affect the variance over all of them.
    QVERIFY(r.DesvEstTotal < 1e-5);
    QVERIFY(r.CoefVarTotal < 1e-5);
}

void TstCalculo::todoIgualAlTiempoCero()
{
    TResultados r;
    Calcula(estudio({{"98.7", "101.3", "99.9"}, {"98.7", "101.3", "99.9"}, {"98.7", "101.3", "99.9"},
                                {"98.7", "101.3", "99.9"}}), r);
    // Each value is divided by itself, which gives exactly 1 and so exactly 100 %, and the sums
    // stay whole numbers. That is why the zeros can be compared without a tolerance: QCOMPARE
    // against 0.0 accepts nothing but 0.
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(r.Media[i], 100.0);
        QCOMPARE(r.DifAbs[i], 0.0);
        QCOMPARE(r.DesvEst[i], 0.0);
        QCOMPARE(r.CoefVar[i], 0.0);
        QCOMPARE(r.LIC[i], 0.0);
        QCOMPARE(r.LSC[i], 0.0);
        // Both limits are 0 here, and a limit that touches 0 still counts as stable.
        QCOMPARE(Interpretacion(r.Veredicto[i]), QStringLiteral("LA MUESTRA ES ESTABLE"));
    }
    QCOMPARE(r.PromedioTotal, 100.0);
    QCOMPARE(r.DesvEstTotal, 0.0);
    QCOMPARE(r.CoefVarTotal, 0.0);
}

void TstCalculo::fallas_data()
{
    // An empty count keeps the one derived from the columns; any other text replaces it.
    QTest::addColumn<QString>("condiciones");
    QTest::addColumn<QString>("replicas");
    QTest::addColumn<QList<QStringList>>("columnas");
    QTest::addColumn<QString>("mensaje");
    // The grid cell the error names (column, row); none for the counts and the totals.
    QTest::addColumn<QPoint>("celda");
    // A default QPoint is (0, 0), which can stand for no cell because the data cells start at (1,
    // 1).
    const QStringList cero = {"100", "100", "100"};
    const QStringList bien = {"98", "99", "100"};
    QTest::newRow("text in a condition") << "" << "" << QList<QStringList>{cero, bien, {"95", "abc", "97"}}
                                         << "'abc' is not a valid floating point value" << QPoint(3, 2);
    QTest::newRow("text at time zero") << "" << "" << QList<QStringList>{{"100", "1,500", "100"}, bien, bien}
                                       << "'1,500' is not a valid floating point value" << QPoint(1, 2);
    // 99 / 0 is a division by zero, while 0 / 0 in the next row is an invalid operation. Both name
    // the time-zero cell, the divisor, and not the condition's value.
    QTest::newRow("time zero 0") << "" << "" << QList<QStringList>{{"100", "0", "100"}, bien, bien}
                                 << "Floating point division by zero" << QPoint(1, 2);
    QTest::newRow("time zero 0 and value 0") << "" << "" << QList<QStringList>{{"100", "0", "100"}, {"98", "0", "100"}, bien}
                                             << "Invalid floating point operation" << QPoint(1, 2);
    // The values cancel out, so the coefficient of variation divides a deviation above 0 by a mean
    // of 0. With all zeros, in the next row, it is 0 / 0. A fault of a whole condition names its
    // first replicate.
    QTest::newRow("condition mean 0") << "" << "" << QList<QStringList>{cero, bien, {"50", "-50", "0"}}
                                      << "Floating point division by zero" << QPoint(3, 1);
    QTest::newRow("condition all 0") << "" << "" << QList<QStringList>{cero, bien, {"0", "0", "0"}}
                                     << "Invalid floating point operation" << QPoint(3, 1);
    // Neither condition has a mean of 0, but the six values add up to 0, so only the total
    // coefficient fails, and it belongs to no cell.
    QTest::newRow("total mean 0") << "" << "" << QList<QStringList>{cero, {"10", "11", "12"}, {"-10", "-11", "-12"}}
                                  << "Floating point division by zero" << QPoint();
    // 1e300 / 1e-10 is 1e310, beyond the largest double of about 1.8e308. The error names the
    // condition's cell, not the divisor's.
    QTest::newRow("percentage too large") << "" << "" << QList<QStringList>{{"1e-10", "100", "100"}, {"1e300", "99", "98"}, bien}
                                          << "Floating point overflow" << QPoint(2, 1);
    // The percentage, 1e200, still fits in a double; its square, 1e400, does not.
    QTest::newRow("square too large") << "" << "" << QList<QStringList>{cero, {"1e200", "99", "98"}, bien}
                                      << "Floating point overflow" << QPoint(2, 1);
    QTest::newRow("N not a number") << "x" << "" << QList<QStringList>{cero, bien, bien}
                                    << "'x' is not a valid integer value" << QPoint();
    const QString rango = QStringLiteral("No se puede calcular: se requieren de 2 a 10 condiciones de "
                                         "almacenaje-tiempo y de 2 a 10 valoraciones replicaciones.");
    // The count no longer agrees with the grid, which still holds two conditions, yet the range
    // message is the one that must come out.
    QTest::newRow("N 11") << "11" << "" << QList<QStringList>{cero, bien, bien} << rango << QPoint();
    QTest::newRow("N 1") << "1" << "" << QList<QStringList>{cero, bien, bien} << rango << QPoint();
    QTest::newRow("R 1") << "" << "1" << QList<QStringList>{cero, bien, bien} << rango << QPoint();
    QTest::newRow("R 11") << "" << "11" << QList<QStringList>{cero, bien, bien} << rango << QPoint();
}

void TstCalculo::fallas()
{
    QFETCH(QString, condiciones);
    QFETCH(QString, replicas);
    QFETCH(QList<QStringList>, columnas);
    QFETCH(QString, mensaje);
    QFETCH(QPoint, celda);
    TEstudio e = estudio(columnas);
    if (!condiciones.isEmpty())
        e.econdicion = condiciones;
    if (!replicas.isEmpty())
        e.ereplica = replicas;
    TResultados r;
    try {
        Calcula(e, r);
        // Reached only when the calculation returned normally; without it a study that stopped
        // failing would pass unnoticed.
        QFAIL("no error");
    } catch (const ErrorAplicacion &error) {
        QCOMPARE(error.mensaje(), mensaje);
        const QPoint nombrada = error.celda() ? QPoint(error.celda()->columna, error.celda()->fila) : QPoint();
        QCOMPARE(nombrada, celda);
    }
}

// Studies that fail in two places, through the one road: the values are read once, but a
// fault comes out where the calculation reaches it (V(i, j), then V0(j), divided at once,
// for every i and j before any sum), so the first fault met is the one reported.
void TstCalculo::ordenDeLasFallas_data()
{
    QTest::addColumn<QList<QStringList>>("columnas");
    QTest::addColumn<QString>("mensaje");
    const QStringList bien = {"98", "99", "100"};
    // 98 / 0 fails at the first replicate, before the text of the second is reached.
    QTest::newRow("time zero 0 at (1, 1), then a text at (1, 2)")
        << QList<QStringList>{{"0", "100", "100"}, {"98", "abc", "100"}, bien} << "Floating point division by zero";
    QTest::newRow("a text at (1, 1), then time zero 0")
        << QList<QStringList>{{"0", "100", "100"}, {"abc", "99", "100"}, bien}
        << "'abc' is not a valid floating point value";
    QTest::newRow("the condition's text before time zero's")
        << QList<QStringList>{{"x1", "100", "100"}, {"abc", "99", "100"}, bien}
        << "'abc' is not a valid floating point value";
    // Time zero is read again for each condition, so its bad text already comes out with the first
    // condition, before the second one's text.
    QTest::newRow("time zero's text before a later condition's")
        << QList<QStringList>{{"x1", "100", "100"}, bien, {"abc", "99", "100"}}
        << "'x1' is not a valid floating point value";
    QTest::newRow("0 over 0, then a text")
        << QList<QStringList>{{"0", "100", "100"}, {"0", "abc", "100"}, bien} << "Invalid floating point operation";
    // The zeros of the first condition would fail only when its mean is used, and by then every
    // cell has been read, so the text comes first.
    QTest::newRow("a text in the last condition before a mean of 0 in the first")
        << QList<QStringList>{{"100", "100", "100"}, {"0", "0", "0"}, {"95", "abc", "97"}}
        << "'abc' is not a valid floating point value";
    QTest::newRow("an overflow, then a text")
        << QList<QStringList>{{"1e-300", "100", "100"}, {"1e300", "abc", "100"}, bien} << "Floating point overflow";
    // 1e999 does not fit in a double, so reading it is already an overflow, one replicate before
    // the division by 0.
    QTest::newRow("a value too large to read, then time zero 0")
        << QList<QStringList>{{"100", "0", "100"}, {"1e999", "99", "100"}, bien} << "Floating point overflow";
}

void TstCalculo::ordenDeLasFallas()
{
    QFETCH(QList<QStringList>, columnas);
    QFETCH(QString, mensaje);
    try {
        CalculaEstudio(estudio(columnas));
        QFAIL("no error");
    } catch (const ErrorAplicacion &error) {
        QCOMPARE(error.mensaje(), mensaje);
    }
}

namespace {
// Everything a calculation gives, as bytes: every double's bits, the report, the JSON.
QByteArray Huella(const TEstudio &e)
{
    QByteArray h;
    try {
        const TEstudioCalculado c = CalculaEstudio(e);
        const TResultados &r = c.resultados;
        // Copies the object's own bytes, so it suits only values that hold their numbers directly;
        // a container that keeps them elsewhere would add a pointer, different on each run.
        // Comparing bytes also tells 0 from -0, which == does not.
        const auto bits = [&](const auto &valor) { h.append(reinterpret_cast<const char *>(&valor), sizeof valor); };
        for (const auto *campo : {&r.Media, &r.DifAbs, &r.LIC, &r.LSC, &r.DesvEst, &r.CoefVar})
            bits(*campo);
        for (double v : {r.ValorCritico, r.PromedioTotal, r.DesvEstTotal, r.CoefVarTotal, r.VarianzaComun,
                         r.ErrorEstandar, c.detalle.valorCriticoExacto})
            bits(v);
        bits(r.Porcentaje);
        h += LineasInforme(c).join(QLatin1Char('\n')).toUtf8();
        h += QJsonDocument(ResultadosJson(QStringLiteral("x"), c)).toJson();
    } catch (const ErrorAplicacion &error) {
        // Replaces whatever was gathered, so a study that fails is represented by its message
        // alone.
        h = error.mensaje().toUtf8();
    }
    return h;
}
} // namespace

// Calculations of different studies at once, in several threads and in shuffled orders,
// give each study the bits it gets alone: every count, table cell and value through the
// road, empty table cells (the exact quantile) and a failure included.
void TstCalculo::variosHilos()
{
    QList<TEstudio> estudios;
    // Twelve sizes between 2 and 10, the smallest and the largest count among them; the failing
    // study added below makes thirteen.
    for (const auto &[n, r] : {std::pair{2, 3}, {3, 3}, {2, 2}, {10, 2}, {4, 10}, {10, 10}, {7, 5}, {2, 7}, {6, 4},
                               {9, 9}, {5, 6}, {8, 3}})
        estudios << estudio([&, n = n, r = r] {
            QList<QStringList> columnas(n + 1);
            // The values fall with the square of the condition and rise with the replicate:
            // condition 10, replicate 1 gives 100 - 37 + 0.9 - 0.5 = 63.4. All stay well above 0,
            // so none of these studies divides by zero.
            for (int c = 0; c <= n; ++c)
                for (int j = 1; j <= r; ++j)
                    columnas[c] << QString::number(100 - 0.37 * c * c + 0.9 * j - 0.05 * c * j, 'g', 6);
            return columnas;
        }());
    estudios << estudio({{"100", "0", "100"}, {"98", "99", "100"}, {"95", "96", "97"}}); // division by zero
    // The reference results are taken one after another, before any thread starts.
    QList<QByteArray> solos;
    for (const TEstudio &e : estudios)
        solos << Huella(e);

    constexpr int Hilos = 4, Vueltas = 20;
    std::atomic<int> distintas = 0;
    std::vector<std::thread> hilos;
    for (int h = 0; h < Hilos; ++h)
        hilos.emplace_back([&, h] {
            std::vector<int> orden(estudios.size());
            for (std::size_t i = 0; i < orden.size(); ++i)
                orden[i] = int(i);
            // Seeded with the thread's number: each thread has its own sequence of orders, and it
            // repeats from run to run.
            std::mt19937 azar(h);
            for (int v = 0; v < Vueltas; ++v) {
                std::shuffle(orden.begin(), orden.end(), azar);
                // The threads only count the differences; the check itself is made after they end,
                // on the test's own thread. In all, 4 * 20 * 13 = 1040 calculations are compared.
                for (int i : orden)
                    distintas += Huella(estudios[i]) != solos[i];
            }
        });
    // The joins must come before the count and the studies go out of use; destroying a thread that
    // is still joinable ends the program.
    for (std::thread &h : hilos)
        h.join();
    QCOMPARE(distintas.load(), 0);
}

// Only the ratio to the replicate's own time-zero value enters.
void TstCalculo::tiempoCeroDobleMismoPeso()
{
    TResultados a, b;
    Calcula(ejemplo(), a);
    // Only the second replicate is doubled: 198 / 200 and 99 / 100 round to the same double, as do
    // 192 / 200 and 96 / 100, so the results can be compared for equality.
    Calcula(estudio({{"100", "200", "100"}, {"98", "198", "100"}, {"95", "192", "97"}}), b);
    QCOMPARE(b.Media, a.Media);
    QCOMPARE(b.LIC, a.LIC);
    QCOMPARE(b.LSC, a.LSC);
    QCOMPARE(b.Veredicto, a.Veredicto);
    QCOMPARE(b.DesvEst, a.DesvEst);
    QCOMPARE(b.CoefVar, a.CoefVar);
    QCOMPARE(b.DesvEstTotal, a.DesvEstTotal);
}

// Two conditions with two replicates reach an empty cell: the exact 5.42, not 0.
void TstCalculo::celdaVaciaDeLaTabla()
{
    TResultados r;
    Calcula(estudio({{"100", "100"}, {"98", "100"}, {"95", "97"}}), r);
    QCOMPARE(r.ValorCritico, 5.42);
    // 5.42 * 1.41421 is about 7.665, so the first interval goes from -8.665 to 6.665.
    const double h = 5.42 * std::sqrt(2.0 * 2.0 / 2); // s2 = (2 + 2) / 2
    QVERIFY(cerca(r.LIC[1], -1 - h));
    QVERIFY(cerca(r.LSC[1], -1 + h));
    // The mean is 4 below 100, as in the worked example, but the interval, about -11.67 to 3.67,
    // now contains 0. A critical value of 0 would shrink it to -4 and turn the verdict.
    QCOMPARE(Interpretacion(r.Veredicto[2]), QStringLiteral("LA MUESTRA ES ESTABLE"));
}

void TstCalculo::interpretacion_data()
{
    QTest::addColumn<double>("lic");
    QTest::addColumn<double>("lsc");
    QTest::addColumn<bool>("estable");
    QTest::newRow("around 0") << -1.0 << 1.0 << true;
    QTest::newRow("above") << 0.5 << 2.0 << false;
    QTest::newRow("below") << -3.0 << -0.1 << false;
    QTest::newRow("both limits 0") << 0.0 << 0.0 << true;
    QTest::newRow("lower limit 0") << 0.0 << 1.0 << true;
    QTest::newRow("upper limit 0") << -1.0 << 0.0 << true;
    // The smallest step above 0 already makes the sample unstable: the rule compares with 0 itself
    // and has no tolerance.
    QTest::newRow("just above") << 1e-300 << 1.0 << false;
}

void TstCalculo::interpretacion()
{
    QFETCH(double, lic);
    QFETCH(double, lsc);
    QFETCH(bool, estable);
    // The limits go straight to the rule, which allows cases that would be hard to reach from
    // typed values.
    const TVeredicto veredicto = VeredictoDeLimites(lic, lsc);
    QCOMPARE(veredicto == TVeredicto::Estable, estable);
    QCOMPARE(Interpretacion(veredicto),
             estable ? QStringLiteral("LA MUESTRA ES ESTABLE") : QStringLiteral("LA MUESTRA ES INESTABLE"));
}

// Runs on a core application without a window system, since nothing here shows a widget.
QTEST_GUILESS_MAIN(TstCalculo)
#include "tst_calculo.moc"
