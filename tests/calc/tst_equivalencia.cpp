// The equivalence verdict, the dependent-samples model, "estable hasta" and the one-sided
// Dunnett distribution, against values computed apart (tests/fixtures/
// equivalencia-referencia.csv and dunnett-unilateral-referencia.csv, written by
// tools/equivalencia_referencia.py); the reading of storage times from names; the
// criterion's checks; and the refusals.
#include "core/calc/CriterioEquivalencia.h"
#include "core/calc/DistribucionDunnettUnilateral.h"
#include "core/calc/Equivalencia.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/calc/TiempoCondicion.h"
#include "core/rtl/Conversiones.h"

#include "Prueba.h"

#include <QFile>
#include <QMap>
#include <QTest>
#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <limits>

// Checks the equivalence calculation from its pieces up to whole studies, in data-driven Qt tests
// whose tables come from literals or from CSV fixtures. A fixture case becomes a study and a
// criterion, passes through CalculaEstudio and then CalculaEquivalencia, and a Comparador gathers
// every figure that differs so that one run reports them together. Smaller tests feed the
// one-sided distribution, the criterion's check, the time reader and the unit conversion directly.
// The process-wide decimal separator is shared state: it is set to a point before the first test,
// and a test that changes it must put the point back. The type registered here is what lets an
// optional time travel in a test table.
Q_DECLARE_METATYPE(std::optional<TTiempoCondicion>)

namespace {
// Ordered comparisons with NaN are false, so it slips through a range check that merely looks for
// values too low or too high; the tests pass it to prove that it is refused.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Lines of a fixture that are neither comments nor its header, split at commas.
QList<QStringList> leeFilas(const QString &archivo, const QString &encabezado)
{
    // FIXTURES_DIR must be a string literal defined by the build, because the preprocessor joins
    // it to the slash.
    QFile f(QStringLiteral(FIXTURES_DIR "/") + archivo);
    // A fixture that cannot be opened gives an empty list and no error, so the callers have to
    // check how many rows they received.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> filas;
    while (!f.atEnd()) {
        // Drops the line's final character, taken to be the newline, so the last line of a fixture
        // must end in one too: without it "0.25" would be read as "0.2".
        const QString linea = QString::fromUtf8(f.readLine()).chopped(1);
        if (!linea.isEmpty() && !linea.startsWith(QLatin1Char('#')) && linea != encabezado)
            filas << linea.split(QLatin1Char(','));
    }
    return filas;
}

// One case of the equivalence fixture: its values by key and index ("lic/2", "valor/0/3").
using Caso = QMap<QString, QString>;

// Groups the rows by case name, then by key. If a case repeats a key, the later row replaces the
// earlier one.
QMap<QString, Caso> leeCasos()
{
    QMap<QString, Caso> casos;
    for (const QStringList &f : leeFilas(QStringLiteral("equivalencia-referencia.csv"), QStringLiteral("caso,clave,i,j,valor"))) {
        QString clave = f.value(1);
        // An index is appended when its field is filled in: "lic" with i = 2 becomes "lic/2", and
        // "valor" with 0 and 3 becomes "valor/0/3". A key without indexes, such as "margen", stays
        // bare.
        if (!f.value(2).isEmpty())
            clave += QLatin1Char('/') + f.value(2);
        if (!f.value(3).isEmpty())
            clave += QLatin1Char('/') + f.value(3);
        // The value is whatever follows the fourth comma, joined again because a text may contain
        // commas: fields "3" and "5 meses" come back as "3,5 meses".
        casos[f.value(0)][clave] = f.mid(4).join(QLatin1Char(','));
    }
    return casos;
}

// Rebuilds the grid as a user would type it: the values stay as text, so the calculation's own
// reading of cells is exercised as well.
TEstudio estudioDelCaso(const Caso &c)
{
    const int N = c.value(QStringLiteral("N")).toInt(), R = c.value(QStringLiteral("R")).toInt();
    // One column more than there are conditions, because column 0 holds time zero. Replicates, in
    // contrast, are numbered from 1 in the fixture.
    QList<QStringList> columnas(N + 1);
    for (int col = 0; col <= N; ++col)
        for (int j = 1; j <= R; ++j)
            columnas[col] << c.value(QStringLiteral("valor/%1/%2").arg(col).arg(j));
    TEstudio e = EstudioDePrueba(columnas);
    // Starts at 1 because the names belong to the conditions; the time-zero heading stays as
    // EstudioDePrueba left it.
    for (int i = 1; i <= N; ++i)
        e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(i), TRejilla::FilaEncabezados,
                             c.value(QStringLiteral("nombre/%1").arg(i)));
    return e;
}

// Each choice tests for one word and takes the other option for anything else, so a misspelt word
// in the fixture does not fail here. A missing margin or confidence is read as 0, which the
// criterion's check refuses.
TCriterioEquivalencia criterioDelCaso(const Caso &c)
{
    TCriterioEquivalencia k;
    k.margen = c.value(QStringLiteral("margen")).toDouble();
    k.confianza = c.value(QStringLiteral("confianza")).toDouble();
    k.regla = c.value(QStringLiteral("regla")) == QLatin1String("simultanea") ? ReglaEquivalencia::Simultanea
                                                                              : ReglaEquivalencia::PorCondicion;
    k.lados = c.value(QStringLiteral("lados")) == QLatin1String("bilateral") ? LadosEquivalencia::Bilateral
                                                                             : LadosEquivalencia::SoloPerdida;
    k.modelo = c.value(QStringLiteral("modelo")) == QLatin1String("dependiente") ? ModeloEquivalencia::MuestrasDependientes
                                                                                 : ModeloEquivalencia::MetodoOriginal;
    return k;
}

// Relative to the expected value, or absolute below 1 (a limit or a p-value near 0).
constexpr double Tolerancia = 1e-9;

// With relativa an expected 1e-4 allows an error of 1e-13, and an expected 0 demands an exact
// match. Without it the same 1e-4 allows 1e-9, which suits figures that come out near 0 by
// cancellation.
bool cerca(double obtenido, double esperado, bool relativa)
{
    const double escala = relativa ? std::fabs(esperado) : std::max(1.0, std::fabs(esperado));
    // Written as "within tolerance" so that a NaN result makes the comparison false and counts as
    // a difference.
    return std::fabs(obtenido - esperado) <= Tolerancia * escala;
}

// Compares one figure with the case's, naming it when it differs.
class Comparador {
public:
    explicit Comparador(const Caso &caso)
        : caso_(caso)
    {
    }
    // Records a difference and carries on, so the caller must look at fallos() at the end or the
    // differences go unnoticed.
    void numero(const QString &clave, double obtenido, bool relativa = false)
    {
        // Without this check a missing key would be read as 0, and a computed 0 would match it.
        if (!caso_.contains(clave)) {
            fallos_ << clave + QStringLiteral(": not in the fixture");
            return;
        }
        const double esperado = caso_.value(clave).toDouble();
        // The message gives 17 significant digits, enough to identify a double exactly, beside the
        // fixture's own text.
        if (!cerca(obtenido, esperado, relativa))
            fallos_ << QStringLiteral("%1: got %2, want %3").arg(clave, QString::number(obtenido, 'g', 17), caso_.value(clave));
    }
    void opcional(const QString &clave, const std::optional<double> &obtenido)
    {
        // "NA" is the fixture's way of saying that no figure should exist. A missing key is not
        // the same: it fails, either here as a missing result or in numero() as an unknown key.
        if (caso_.value(clave) == QLatin1String("NA")) {
            if (obtenido)
                fallos_ << QStringLiteral("%1: got %2, want none").arg(clave).arg(*obtenido);
        } else if (!obtenido) {
            fallos_ << QStringLiteral("%1: got none, want %2").arg(clave, caso_.value(clave));
        } else {
            numero(clave, *obtenido);
        }
    }
    void texto(const QString &clave, const QString &obtenido)
    {
        // A missing key reads as an empty text, so it differs from any result that is not empty
        // itself.
        if (caso_.value(clave) != obtenido)
            fallos_ << QStringLiteral("%1: got [%2], want [%3]").arg(clave, obtenido, caso_.value(clave));
    }
    // Compares the written digits, so the fixture must hold "3" and not "3.0". Booleans may be
    // passed too and are compared as "1" or "0".
    void entero(const QString &clave, long long obtenido) { texto(clave, QString::number(obtenido)); }
    const QStringList &fallos() const { return fallos_; }

private:
    // A reference, not a copy: the case must outlive the comparator.
    const Caso &caso_;
    QStringList fallos_;
};

TCriterioEquivalencia conModelo(ModeloEquivalencia modelo)
{
    TCriterioEquivalencia c;
    c.modelo = modelo;
    return c;
}

// Three conditions at 1, 3 and 6 months (names given), three replicates.
TEstudio estudioConNombres(const QStringList &nombres, const QList<QStringList> &columnas = {})
{
    TEstudio e = EstudioDePrueba(columnas.isEmpty() ? QList<QStringList>{{"100", "101", "99"},
                                                                         {"99.8", "100.9", "98.7"},
                                                                         {"99.5", "100.2", "98.9"},
                                                                         {"98.9", "100.1", "98.2"}}
                                                    : columnas);
    // Name i - 1 goes to condition i, since the list starts at 0 and the conditions at 1.
    // Conditions beyond the end of the list keep their default headings.
    for (int i = 1; i <= int(nombres.size()); ++i)
        e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(i), TRejilla::FilaEncabezados, nombres[i - 1]);
    return e;
}
} // namespace

// Qt Test finds the tests by reflection: each private slot is a test, and a slot with the same
// name plus "_data" fills the table whose rows the test is run with, one run per row. Renaming one
// of a pair without the other breaks the link.
class TstEquivalencia : public QObject {
    Q_OBJECT

private slots:
    // The fixtures and the literals write decimals with a point, so the reading of cells must not
    // depend on the machine's locale.
    void initTestCase() { FijaSeparadorDecimal(QLatin1Char('.')); }
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    // Quantiles and probabilities of the one-sided distribution against the reference.
    void unilateralDeReferencia_data()
    {
        QTest::addColumn<QStringList>("fila");
        const QList<QStringList> filas =
            leeFilas(QStringLiteral("dunnett-unilateral-referencia.csv"), QStringLiteral("clase,k,gl,d,p,q"));
        // The added row is an empty list, which fails the size check at the start of the test.
        if (filas.size() < 20) // a damaged fixture fails, never passes empty
            QTest::newRow("fixture") << QStringList();
        // The row's label ends in the figure used as input: the probability p for a quantile, the
        // point d otherwise.
        for (const QStringList &f : filas)
            QTest::addRow("%s k%s gl%s %s", qPrintable(f[0]), qPrintable(f[1]), qPrintable(f[2]),
                          qPrintable(f[0] == QLatin1String("cuantil") ? f[4] : f[3]))
                << f;
    }

    void unilateralDeReferencia()
    {
        QFETCH(QStringList, fila);
        QCOMPARE(fila.size(), 6);
        const int k = fila[1].toInt(), gl = fila[2].toInt();
        const double d = fila[3].toDouble(), p = fila[4].toDouble(), q = fila[5].toDouble();
        // The same row layout serves both directions. A "cuantil" row goes from p to d, while the
        // others go from d to p; the unused one of the two is the expected value.
        if (fila[0] == QLatin1String("cuantil")) {
            const double obtenido = CuantilDunnettUnilateral(k, gl, p);
            QVERIFY2(std::fabs(obtenido - d) <= Tolerancia * d, qPrintable(QString::number(obtenido, 'g', 17)));
        } else {
            const double obtenido = ProbabilidadDunnettUnilateral(k, gl, d);
            // An absolute bound is enough for a probability, which cannot exceed 1; small upper
            // tails get their own, stricter check below.
            QVERIFY2(std::fabs(obtenido - p) <= 1e-13, qPrintable(QString::number(obtenido, 'g', 17)));
        }
        // The tail to its own relative precision, however small.
        const double cola = ColaDunnettUnilateral(k, gl, d);
        // The tail is checked for both kinds of row. Taking it as 1 - p would lose its digits when
        // p is close to 1, which is what the relative bound would reveal.
        QVERIFY2(std::fabs(cola - q) <= Tolerancia * q, qPrintable(QString::number(cola, 'g', 17)));
    }

    // One comparison is Student's t; at 0 every condition and the control are exchangeable.
    void unilateralConFormaCerrada_data()
    {
        QTest::addColumn<int>("gl");
        QTest::addColumn<double>("d");
        for (int gl : {1, 3, 10, 90})
            for (double d : {-2.0, 0.3, 2.5, 9.0})
                QTest::addRow("gl %d d %g", gl, d) << gl << d;
    }

    void unilateralConFormaCerrada()
    {
        QFETCH(int, gl);
        QFETCH(double, d);
        const boost::math::students_t_distribution<double> t(gl);
        QVERIFY(std::fabs(ProbabilidadDunnettUnilateral(1, gl, d) - boost::math::cdf(t, d)) < 1e-14);
        // The complement computes the upper tail directly. With 90 degrees of freedom and d = 9 it
        // is below 1e-13, so 1 - cdf would keep hardly any correct digits and could not serve as a
        // reference at 1e-12.
        const double cola = boost::math::cdf(boost::math::complement(t, d));
        QVERIFY(std::fabs(ColaDunnettUnilateral(1, gl, d) - cola) <= 1e-12 * cola);
        // The probability at 0 is that of one given group being the extreme one among k + 1 alike,
        // whatever the degrees of freedom: 1/3 for k = 2, 1/11 for k = 10.
        for (int k : {2, 5, 10})
            QVERIFY(std::fabs(ProbabilidadDunnettUnilateral(k, gl, 0) - 1.0 / (k + 1)) < 1e-14);
        // Of the four points only 2.5 gets here. The probability passed must lie above 0.5, and
        // near 1 a rounding error in it would move the quantile too far for this bound.
        if (d > 0.5 && d < 5) // the quantile inverts the distribution (p well away from 1)
            QVERIFY(std::fabs(CuantilDunnettUnilateral(1, gl, boost::math::cdf(t, d)) - d) < 1e-12 * d);
    }

    // The quantile needs at least one comparison, at least one degree of freedom and a probability
    // other than 0.5 or 1; both of those ends are refused.
    void unilateralArgumentosImposibles()
    {
        QVERIFY(!MensajeDeError([] { CuantilDunnettUnilateral(0, 5); }).isEmpty());
        QVERIFY(!MensajeDeError([] { CuantilDunnettUnilateral(3, 0); }).isEmpty());
        QVERIFY(!MensajeDeError([] { CuantilDunnettUnilateral(3, 5, 0.5); }).isEmpty());
        QVERIFY(!MensajeDeError([] { CuantilDunnettUnilateral(3, 5, 1); }).isEmpty());
        QVERIFY(!MensajeDeError([] { ColaDunnettUnilateral(3, 5, Nan); }).isEmpty());
        // Infinity is a legitimate argument with a known limit, unlike NaN, so it must give
        // exactly 0 and not an error.
        QCOMPARE(ColaDunnettUnilateral(3, 5, std::numeric_limits<double>::infinity()), 0.0);
        QCOMPARE(ProbabilidadDunnettUnilateral(3, 5, -std::numeric_limits<double>::infinity()), 0.0);
    }

    // An empty message marks a criterion that must be accepted. The limits themselves, 0 and 100
    // for the margin, 0.5 and 1 for the confidence, are on the refused side.
    void criterio_data()
    {
        QTest::addColumn<double>("margen");
        QTest::addColumn<double>("confianza");
        QTest::addColumn<int>("regla");
        QTest::addColumn<QString>("mensaje");
        const QString margen = MensajesEquivalencia::MargenFueraDeRango;
        const QString confianza = MensajesEquivalencia::ConfianzaFueraDeRango;
        QTest::newRow("by default") << 2.0 << 0.95 << 0 << QString();
        QTest::newRow("margin 99.9, confidence 0.999") << 99.9 << 0.999 << 0 << QString();
        QTest::newRow("margin 0") << 0.0 << 0.95 << 0 << margen;
        QTest::newRow("margin negative") << -2.0 << 0.95 << 0 << margen;
        QTest::newRow("margin 100") << 100.0 << 0.95 << 0 << margen;
        QTest::newRow("margin NaN") << Nan << 0.95 << 0 << margen;
        QTest::newRow("confidence 0.5") << 2.0 << 0.5 << 0 << confianza;
        QTest::newRow("confidence 1") << 2.0 << 1.0 << 0 << confianza;
        QTest::newRow("confidence 95 (a percentage)") << 2.0 << 95.0 << 0 << confianza;
        QTest::newRow("confidence NaN") << 2.0 << Nan << 0 << confianza;
        // The rule travels as an int so that the table can hold a value outside the enumeration.
        QTest::newRow("rule out of its values") << 2.0 << 0.95 << 7 << MensajesEquivalencia::ReglaDesconocida;
    }

    // A criterion that cannot be used names what is wrong, and the calculation refuses it.
    void criterio()
    {
        QFETCH(double, margen);
        QFETCH(double, confianza);
        QFETCH(int, regla);
        QFETCH(QString, mensaje);
        TCriterioEquivalencia c;
        c.margen = margen;
        c.confianza = confianza;
        c.regla = static_cast<ReglaEquivalencia>(regla);
        // No defect becomes an empty text, which lets the accepted and the refused rows share one
        // comparison.
        QCOMPARE(DefectoCriterio(c).value_or(QString()), mensaje);
        const TEstudioCalculado calculado = CalculaEstudio(EjemploResuelto());
        // The calculation must refuse with the very message the check gives, and must not throw
        // for an accepted criterion, where MensajeDeError returns an empty text.
        QCOMPARE(MensajeDeError([&] { CalculaEquivalencia(calculado, c); }), mensaje);
    }

    // A name yields a time only if it can be read in one way: a single number directly followed by
    // a known unit, with free text allowed around them. Case and accents do not matter.
    void tiempos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<std::optional<TTiempoCondicion>>("tiempo");
        const auto t = [](double v, UnidadTiempo u) { return std::optional(TTiempoCondicion{v, u}); };
        const std::optional<TTiempoCondicion> ninguno;
        QTest::newRow("24 h") << "24 h" << t(24, UnidadTiempo::Horas);
        QTest::newRow("48horas") << "48horas" << t(48, UnidadTiempo::Horas);
        QTest::newRow("1 hora") << "1 hora" << t(1, UnidadTiempo::Horas);
        QTest::newRow("0,5 h") << "0,5 h" << t(0.5, UnidadTiempo::Horas);
        QTest::newRow("7 días") << "7 días" << t(7, UnidadTiempo::Dias);
        QTest::newRow("7 DIAS") << "7 DIAS" << t(7, UnidadTiempo::Dias);
        QTest::newRow("1 día") << "1 día" << t(1, UnidadTiempo::Dias);
        QTest::newRow("3 d") << "3 d" << t(3, UnidadTiempo::Dias);
        QTest::newRow("2 semanas") << "2 semanas" << t(2, UnidadTiempo::Semanas);
        QTest::newRow("1 mes") << "1 mes" << t(1, UnidadTiempo::Meses);
        QTest::newRow("Luz 3 meses") << "Luz 3 meses" << t(3, UnidadTiempo::Meses);
        QTest::newRow("3 meses (luz)") << "3 meses (luz)" << t(3, UnidadTiempo::Meses);
        QTest::newRow("1.5 meses.") << "1.5 meses." << t(1.5, UnidadTiempo::Meses);
        QTest::newRow("1 año") << "1 año" << t(1, UnidadTiempo::Anios);
        QTest::newRow("2 ANOS") << "2 ANOS" << t(2, UnidadTiempo::Anios);
        // The bytes are a combining acute accent after a plain "i", another spelling of "í". The
        // literal is split because "a" is a hexadecimal digit and would otherwise be taken into
        // the escape.
        QTest::newRow("decomposed accent") << QString::fromUtf8("7 di\xcc\x81" "as") << t(7, UnidadTiempo::Dias);
        // Zero is a valid reading here; it is the regression on time that turns it down later.
        QTest::newRow("0 h") << "0 h" << t(0, UnidadTiempo::Horas);
        QTest::newRow("no number") << "Luz" << ninguno;
        QTest::newRow("no unit") << "3" << ninguno;
        QTest::newRow("default heading") << "CondTiemp1" << ninguno;
        QTest::newRow("glued to a letter") << "T3 meses" << ninguno;
        QTest::newRow("a sign") << "-3 meses" << ninguno;
        // A second number spoils the name even when just one of them carries a time unit.
        QTest::newRow("two numbers") << "25 °C 3 meses" << ninguno;
        QTest::newRow("two numbers, comma") << "Lote 2, 3 meses" << ninguno;
        QTest::newRow("unit after the other number") << "3 meses 40" << ninguno;
        QTest::newRow("unit word longer") << "3 mesesx" << ninguno;
        QTest::newRow("minutes") << "30 min" << ninguno;
        // Could be one and a half or fifteen hundred, so it is not guessed. A leading 0, as in the
        // next row, rules out thousands and leaves a single reading.
        QTest::newRow("thousands or decimals") << "1,500 h" << ninguno;
        QTest::newRow("three decimals after 0") << "0,125 meses" << t(0.125, UnidadTiempo::Meses);
        QTest::newRow("unit before the number") << "meses 3" << ninguno;
    }

    void tiempos()
    {
        QFETCH(QString, nombre);
        QFETCH(std::optional<TTiempoCondicion>, tiempo);
        QCOMPARE(LeeTiempoCondicion(nombre), tiempo);
    }

    void tiemposEnUnaUnidad()
    {
        using U = UnidadTiempo;
        const auto comunes = [](const QList<TTiempoCondicion> &t) { return TiemposEnUnaUnidad(t); };
        auto r = comunes({{24, U::Horas}, {48, U::Horas}});
        QVERIFY(r && r->unidad == U::Horas && r->valores == (QList<double>{24, 48}));
        // Mixed hours, days and weeks are brought to days: 12 h / 24 = 0.5, and 2 weeks x 7 = 14.
        // Times that already share a unit, as in the case above, keep it.
        r = comunes({{12, U::Horas}, {3, U::Dias}, {2, U::Semanas}});
        QVERIFY(r && r->unidad == U::Dias && r->valores == (QList<double>{0.5, 3, 14}));
        // Years become months, 12 to the year, giving 6, 12 and 24.
        r = comunes({{6, U::Meses}, {1, U::Anios}, {2, U::Anios}});
        QVERIFY(r && r->unidad == U::Meses && r->valores == (QList<double>{6, 12, 24}));
        // A month has no fixed number of days, so the two families are never converted into each
        // other and no result is returned.
        QVERIFY(!comunes({{7, U::Dias}, {1, U::Meses}}));
        QCOMPARE(NombreUnidad(U::Meses, 1), QStringLiteral("mes"));
        // Only an exact 1 takes the singular; fractions, even those below 1, take the plural.
        QCOMPARE(NombreUnidad(U::Meses, 1.5), QStringLiteral("meses"));
        QCOMPARE(NombreUnidad(U::Dias, 0.5), QStringLiteral("días"));
    }

    // Every case of the reference: the verdict under its criterion, the block model, the
    // regression on time and the planning line.
    void referencia_data()
    {
        QTest::addColumn<QString>("caso");
        const QMap<QString, Caso> casos = leeCasos();
        // The row added for a short fixture has no case name, and the test fails when it looks
        // that name up.
        if (casos.size() < 10)
            QTest::newRow("fixture") << QString();
        for (const QString &caso : casos.keys())
            QTest::newRow(qPrintable(caso)) << caso;
    }

    void referencia()
    {
        QFETCH(QString, caso);
        // Static because the test body runs once per row: the fixture is parsed on the first run
        // and reused afterwards.
        static const QMap<QString, Caso> casos = leeCasos();
        QVERIFY(casos.contains(caso));
        const Caso &c = casos[caso];
        const TEquivalencia e = CalculaEquivalencia(CalculaEstudio(estudioDelCaso(c)), criterioDelCaso(c));
        Comparador comp(c);
        comp.entero(QStringLiteral("grados"), e.grados);
        comp.numero(QStringLiteral("error_estandar"), e.errorEstandar, true);
        comp.numero(QStringLiteral("cuantil"), e.cuantil, true);
        for (int i = 1; i <= e.condiciones.size(); ++i) {
            const TEquivalenciaCondicion &f = e.condiciones[i - 1];
            const QString n = QString::number(i);
            comp.texto(QStringLiteral("nombre/") + n, f.condicion);
            comp.numero(QStringLiteral("diferencia/") + n, f.diferencia);
            comp.numero(QStringLiteral("lic/") + n, f.lic);
            // The upper limit is compared if either side has one, so a limit missing from the
            // result and one the fixture does not know both fail. When neither has it, there is
            // nothing to compare.
            if (c.contains(QStringLiteral("lsc/") + n) || f.lsc)
                comp.opcional(QStringLiteral("lsc/") + n, f.lsc);
            comp.numero(QStringLiteral("p/") + n, f.p);
            comp.texto(QStringLiteral("veredicto/") + n, f.veredicto);
            // The flag and the verdict's text must agree, since a reader of the result may use
            // either.
            QCOMPARE(f.demostrada, f.veredicto != TextosEquivalencia::NoDemostrada);
        }

        // Must come before the block figures are read: it leaves the test when there is no block
        // model, where dereferencing the empty optional would be undefined.
        QVERIFY(e.bloques);
        comp.numero(QStringLiteral("bloques_varianza"), e.bloques->varianza, true);
        comp.numero(QStringLiteral("bloques_error_estandar"), e.bloques->errorEstandar, true);
        comp.numero(QStringLiteral("bloques_cuantil"), e.bloques->cuantil, true);
        for (int i = 1; i <= e.bloques->filas.size(); ++i) {
            const TComparacionBloques &f = e.bloques->filas[i - 1];
            const QString n = QString::number(i);
            comp.numero(QStringLiteral("bloques_diferencia/") + n, f.diferencia);
            comp.numero(QStringLiteral("bloques_lic/") + n, f.lic);
            comp.numero(QStringLiteral("bloques_lsc/") + n, f.lsc);
            comp.opcional(QStringLiteral("bloques_p/") + n, f.pAjustado);
            comp.entero(QStringLiteral("bloques_estable/") + n, f.veredicto == TVeredicto::Estable);
        }

        // Without an "estable hasta" time the result must say why; the text itself is checked in
        // sinEstableHasta().
        if (c.value(QStringLiteral("hasta")) == QLatin1String("NA")) {
            QVERIFY(!e.estableHasta);
            QVERIFY(!e.sinEstableHasta.isEmpty());
        } else {
            QVERIFY2(e.estableHasta, qPrintable(e.sinEstableHasta));
            const TEstableHasta &h = *e.estableHasta;
            comp.numero(QStringLiteral("hasta_pendiente"), h.pendiente, true);
            comp.numero(QStringLiteral("hasta_error_pendiente"), h.errorPendiente, true);
            comp.entero(QStringLiteral("hasta_grados"), h.grados);
            comp.numero(QStringLiteral("hasta_cuantil"), h.cuantil, true);
            comp.numero(QStringLiteral("hasta_tiempo"), h.tiempo, true);
            comp.entero(QStringLiteral("hasta_ultimo"), h.ultimoEstudiado);
            comp.texto(QStringLiteral("hasta_texto"), h.texto);
            comp.entero(QStringLiteral("falta_ajuste_gl1"), h.faltaAjusteGl1);
            comp.entero(QStringLiteral("falta_ajuste_gl2"), h.faltaAjusteGl2);
            comp.opcional(QStringLiteral("falta_ajuste_f"), h.faltaAjusteF);
            comp.opcional(QStringLiteral("falta_ajuste_p"), h.faltaAjusteP);
        }

        comp.numero(QStringLiteral("plan_cv"), e.planificacion.cv, true);
        comp.numero(QStringLiteral("plan_potencia"), e.planificacion.potencia);
        // A missing number of replicates is compared as -1, which no real count can be.
        comp.entero(QStringLiteral("plan_replicaciones"), e.planificacion.replicaciones.value_or(-1));
        // The differences collected above become a failure here, one per line; removing this line
        // would let wrong figures pass.
        QVERIFY2(comp.fallos().isEmpty(), qPrintable(comp.fallos().join(QLatin1Char('\n'))));
    }

    // "Strictly inside": a difference exactly on the margin with no spread is not shown.
    void enElMargenNoSeDemuestra()
    {
        TCriterioEquivalencia c = conModelo(ModeloEquivalencia::MetodoOriginal);
        c.regla = ReglaEquivalencia::PorCondicion;
        // Identical replicates leave no spread, so the standard error is 0 and the lower limit
        // equals the difference: (98 - 100) / 100 is -2 %, exactly on the default margin of 2, and
        // 99 gives -1 %, inside it.
        const TEstudio estudio = EstudioDePrueba({{"100", "100"}, {"98", "98"}, {"99", "99"}});
        const TEquivalencia e = CalculaEquivalencia(CalculaEstudio(estudio), c);
        QCOMPARE(e.errorEstandar, 0.0);
        QCOMPARE(e.condiciones[0].diferencia, -2.0);
        QCOMPARE(e.condiciones[0].lic, -2.0);
        QVERIFY(!e.condiciones[0].demostrada);
        // With a standard error of 0 the statistic would divide by zero, so the p-value takes its
        // limit: 1 on the margin, 0 inside it.
        QCOMPARE(e.condiciones[0].p, 1.0);
        QVERIFY(e.condiciones[1].demostrada);
        QCOMPARE(e.condiciones[1].p, 0.0);
        QCOMPARE(e.condiciones[1].veredicto, QStringLiteral("EQUIVALENCIA DEMOSTRADA (±2 %)"));
    }

    // The dependent-samples model has no logarithm for a value not above 0: the message names
    // the value and the error its cell. The original method takes it, without the block model.
    void valorNoPositivo_data()
    {
        // Column and row are grid positions: column 1 is time zero, so 3 and 4 are the second and
        // third conditions, and row j is replicate j.
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("texto");
        QTest::newRow("time zero 0") << 1 << 2 << "0";
        QTest::newRow("condition negative") << 3 << 3 << "-98.5";
        QTest::newRow("last value 0") << 4 << 3 << "0,0";
    }

    void valorNoPositivo()
    {
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(QString, texto);
        // The comma has to be in force while the cells are read, because one of the values is
        // typed "0,0".
        FijaSeparadorDecimal(QLatin1Char(','));
        TEstudio estudio = estudioConNombres({"1 mes", "3 meses", "6 meses"},
                                             {{"100", "101", "99"}, {"99", "100", "98"}, {"98", "99", "97"}, {"97", "98", "96"}});
        estudio.stgdatos.fijaCelda(columna, fila, texto);
        // The first condition's value in the same row becomes 0 as well, so that row sets 0
        // against 0.
        if (columna == 1) // a zero at time zero stops the original calculation itself
            estudio.stgdatos.fijaCelda(2, fila, QStringLiteral("0"));
        // Stays empty if the calculation throws, which is how the code below tells the two
        // outcomes apart.
        std::optional<TEstudioCalculado> calculado;
        const QString errorCalculo = MensajeDeError([&] { calculado = CalculaEstudio(estudio); });
        // Restored before the first comparison, because a failing QCOMPARE returns at once and
        // would leave the comma set for the following tests.
        FijaSeparadorDecimal(QLatin1Char('.'));
        if (!calculado) {
            QCOMPARE(errorCalculo, QStringLiteral("Invalid floating point operation"));
            return; // the program refuses such a study before any verdict
        }
        try {
            // The default criterion uses the dependent-samples model, the one that has to refuse
            // the value.
            CalculaEquivalencia(*calculado, TCriterioEquivalencia());
            QFAIL("no error");
        } catch (const ErrorAplicacion &error) {
            // The message must quote the cell as typed, "0,0" and not a reformatted 0, so that it
            // can be found in the grid.
            QCOMPARE(error.mensaje(), MensajesEquivalencia::ValorNoPositivo.arg(texto));
            QCOMPARE(error.celda(), std::optional(TCeldaError{columna, fila}));
        }
        // The same calculated study is accepted under the other model; what depends on logarithms
        // is left empty, with its reason.
        const TEquivalencia e = CalculaEquivalencia(*calculado, conModelo(ModeloEquivalencia::MetodoOriginal));
        QCOMPARE(e.condiciones.size(), 3);
        QVERIFY(!e.bloques);
        QVERIFY(!e.estableHasta);
        QCOMPARE(e.sinEstableHasta, MensajesEquivalencia::SinLogaritmos);
    }

    // Names that give no regression on time say why.
    void sinEstableHasta_data()
    {
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("one without time") << QStringList{"1 mes", "Luz", "6 meses"}
                                          << MensajesEquivalencia::SinTiempo.arg("Luz");
        QTest::newRow("time 0") << QStringList{"0 meses", "3 meses", "6 meses"}
                                << MensajesEquivalencia::TiempoCero.arg("0 meses");
        QTest::newRow("same time") << QStringList{"Luz 3 meses", "6 meses", "Oscuridad 3 meses"}
                                   << MensajesEquivalencia::TiempoRepetido.arg("Luz 3 meses", "Oscuridad 3 meses");
        // Repetition is judged after conversion: 1 week and 7 days are the same time although the
        // units differ. The message names the two conditions in grid order.
        QTest::newRow("same time, other unit") << QStringList{"1 semana", "7 días", "14 d"}
                                               << MensajesEquivalencia::TiempoRepetido.arg("1 semana", "7 días");
        QTest::newRow("days and months") << QStringList{"15 días", "1 mes", "3 meses"} << MensajesEquivalencia::UnidadesMezcladas;
        // The one row with an empty reason: these units convert to each other, so the regression
        // must exist.
        QTest::newRow("mixed, in days") << QStringList{"12 h", "3 días", "2 semanas"} << QString();
    }

    void sinEstableHasta()
    {
        QFETCH(QStringList, nombres);
        QFETCH(QString, motivo);
        const TEquivalencia e = CalculaEquivalencia(CalculaEstudio(estudioConNombres(nombres)), TCriterioEquivalencia());
        QCOMPARE(e.sinEstableHasta, motivo);
        // Result and reason exclude each other: a time is given exactly when there is no reason
        // against it.
        QCOMPARE(bool(e.estableHasta), motivo.isEmpty());
        if (e.estableHasta) {
            QCOMPARE(e.estableHasta->unidad, UnidadTiempo::Dias);
            // The times used by the regression are the converted ones: 12 h is 0.5 days and 2
            // weeks are 14.
            QCOMPARE(e.estableHasta->tiempos, (QList<double>{0.5, 3, 14}));
        }
    }
};

// A Q_OBJECT class defined in a source file needs its generated .moc included after it, as below;
// without that the meta-object code is not compiled in and linking fails.
ESTABILIDAD_PRUEBA_NUCLEO(TstEquivalencia)
#include "tst_equivalencia.moc"
