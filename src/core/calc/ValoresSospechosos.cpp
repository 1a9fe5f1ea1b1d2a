/*
 * Finds captured values that look mistyped and words the reasons for the user. ValoresDeRejilla
 * turns the grid's texts into a TValoresCaptura, holding each number with the step it was typed
 * to. ValoresSospechosos works on that alone: it checks percentages of time zero against the band,
 * then adds what ResiduosEstudentizados puts beyond its bound, merging both marks by cell. The
 * text functions go back to the grid for names and typed texts, so they need the same grid the
 * suspects came from.
 */
#include "core/calc/ValoresSospechosos.h"
#include "core/rtl/Conversiones.h"
#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <QSettings>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The outlier test's level, shared among all N * R values (Bonferroni).
constexpr double Nivel = 0.01;

std::optional<double> Numero(const QVariant &v)
{
    bool ok = false;
    const double x = v.toDouble(&ok);
    // Text such as "inf" or "nan" can convert successfully, so finiteness is tested apart.
    return ok && std::isfinite(x) ? std::optional(x) : std::nullopt;
}
} // namespace

TBandaPlausible BandaDelLaboratorio()
{
    // This constructor takes the organization and application names from QCoreApplication, which
    // must be set before the call.
    QSettings ajustes(QSettings::SystemScope);
    ajustes.beginGroup(QStringLiteral("Captura"));
    const auto minima = Numero(ajustes.value(QStringLiteral("banda_minima")));
    const auto maxima = Numero(ajustes.value(QStringLiteral("banda_maxima")));
    TBandaPlausible banda;
    const double m = minima.value_or(banda.minima), x = maxima.value_or(banda.maxima);
    // Each missing key takes its default first, then the pair is judged together: a lone minimum
    // of 80 gives 80 to 150, while a lone minimum of 160 is not below 150 and leaves both
    // defaults.
    if (m >= 0 && m < x) {
        banda.minima = m;
        banda.maxima = x;
    }
    return banda;
}

// Row 0 holds time zero, hence the extra row: 3 conditions and 2 replicates take 8 cells. The
// sizes use the clamped members, which must stay declared before the lists because members are
// initialised in declaration order.
TValoresCaptura::TValoresCaptura(int condiciones, int replicaciones)
    : condiciones_(std::max(condiciones, 0)), replicaciones_(std::max(replicaciones, 0)),
      valores_((condiciones_ + 1) * replicaciones_), resoluciones_((condiciones_ + 1) * replicaciones_, 0)
{
}

std::optional<double> TValoresCaptura::valor(int condicion, int replicacion) const
{
    // Without this check a wrong index could land on another cell: with 3 replicates, condition 1
    // and replicate 0 give 1 * 3 + 0 - 1 = 2, which is time zero of replicate 3.
    if (condicion < 0 || condicion > condiciones_ || replicacion < 1 || replicacion > replicaciones_)
        return std::nullopt;
    return valores_[condicion * replicaciones_ + replicacion - 1];
}

double TValoresCaptura::resolucion(int condicion, int replicacion) const
{
    if (condicion < 0 || condicion > condiciones_ || replicacion < 1 || replicacion > replicaciones_)
        return 0;
    return resoluciones_[condicion * replicaciones_ + replicacion - 1];
}

// A position outside the table is ignored silently. Value and resolution share one index and are
// written together, so a new value does not keep the old one's step.
void TValoresCaptura::fija(int condicion, int replicacion, std::optional<double> valor, double resolucion)
{
    if (condicion >= 0 && condicion <= condiciones_ && replicacion >= 1 && replicacion <= replicaciones_) {
        valores_[condicion * replicaciones_ + replicacion - 1] = valor;
        resoluciones_[condicion * replicaciones_ + replicacion - 1] = resolucion;
    }
}

double ResolucionDeTexto(const QString &texto, QChar separador)
{
    const QString t = texto.trimmed();
    qsizetype fin = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    int exponente = 0;
    if (fin >= 0) {
        bool ok = false;
        // An "e" with no whole number after it fails here and gives 0, the mark of an unknown
        // step.
        exponente = t.mid(fin + 1).toInt(&ok);
        if (!ok)
            return 0;
    } else {
        fin = t.size();
    }
    const QString mantisa = t.left(fin);
    const qsizetype punto = mantisa.indexOf(separador);
    int decimales = 0;
    // Counts the digits after the separator; with no separator the loop starts at the end and
    // counts none. "1.5E2" has exponent 2 and one decimal, so the step is 10^(2 - 1) = 10.
    for (qsizetype k = punto < 0 ? mantisa.size() : punto + 1; k < mantisa.size(); ++k) {
        if (!mantisa[k].isDigit())
            return 0;
        ++decimales;
    }
    return std::pow(10.0, exponente - decimales);
}

TValoresCaptura ValoresDeRejilla(const TRejilla &rejilla, int condiciones, int replicaciones)
{
    TValoresCaptura valores(condiciones, replicaciones);
    for (int i = 0; i <= condiciones; ++i)
        for (int j = 1; j <= replicaciones; ++j) {
            const QString texto = i == 0 ? rejilla.valorInicial(j) : rejilla.valor(i, j);
            if (texto.trimmed().isEmpty())
                continue;
            try {
                // If StrToFloat throws, fija is not called and the cell keeps no value and
                // resolution 0.
                valores.fija(i, j, StrToFloat(texto), ResolucionDeTexto(texto, SeparadorDecimal()));
            } catch (const ErrorAplicacion &) {
                // Not a number: the completeness check and the calculation say so.
            }
        }
    return valores;
}

namespace {
// P(i, j), or none when the value, its time zero or their quotient is not usable.
std::optional<double> Porcentaje(const TValoresCaptura &v, int condicion, int replicacion)
{
    const auto valor = v.valor(condicion, replicacion), inicial = v.valor(0, replicacion);
    if (!valor || !inicial || *inicial == 0)
        return std::nullopt;
    const double p = *valor / *inicial * 100;
    // Only NaN is dropped. A quotient that overflows to infinity is kept, so the band check can
    // still flag it; ResiduosEstudentizados asks for finite values itself.
    return std::isnan(p) ? std::nullopt : std::optional(p);
}

// The variance the percentages carry from typing their values to their last digit alone,
// averaged over the conditions' values: a rounding error is uniform over one step.
double VarianzaDeRedondeo(const TValoresCaptura &v)
{
    double suma = 0;
    int cuantos = 0;
    for (int i = 1; i <= v.condiciones(); ++i)
        for (int j = 1; j <= v.replicaciones(); ++j) {
            const double x = v.valor(i, j).value_or(0), x0 = v.valor(0, j).value_or(0);
            if (x0 == 0)
                continue;
            // First-order propagation through 100 * x / x0: the step of time zero counts in
            // proportion to x / x0, and a uniform error over a step q has variance q² / 12. For 98
            // over 100, both typed as whole numbers, this adds (1 + 0.98²) / 12, about 0.163. An
            // unknown step, 0, adds nothing.
            const double q = v.resolucion(i, j), q0 = v.resolucion(0, j) * x / x0;
            suma += 100.0 * 100.0 / (x0 * x0) * (q * q + q0 * q0) / 12.0;
            ++cuantos;
        }
    return cuantos ? suma / cuantos : 0;
}
// The residuals of the additive fit: value - condition mean - replicate mean + grand mean.
QList<QList<double>> Residuos(const QList<QList<double>> &p)
{
    // Needs at least one row, and rows of equal length. For the rows 100, 102 and 90, 96 the
    // condition means are 101 and 93, the replicate means 95 and 99 and the grand mean 97, leaving
    // residuals 1, -1 and -1, 1.
    const qsizetype n = p.size(), r = p.front().size();
    QList<double> mediaCondicion(n, 0), mediaReplica(r, 0);
    double media = 0;
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < r; ++j) {
            mediaCondicion[i] += p[i][j] / double(r);
            mediaReplica[j] += p[i][j] / double(n);
            media += p[i][j] / double(n * r);
        }
    QList<QList<double>> e(n, QList<double>(r));
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < r; ++j)
            e[i][j] = p[i][j] - mediaCondicion[i] - mediaReplica[j] + media;
    return e;
}

double SumaDeCuadrados(const QList<QList<double>> &p)
{
    double suma = 0;
    for (const QList<double> &fila : Residuos(p))
        for (double x : fila)
            suma += x * x;
    return suma;
}
} // namespace

std::optional<TResiduosEstudentizados> ResiduosEstudentizados(const TValoresCaptura &valores)
{
    const int n = valores.condiciones(), r = valores.replicaciones();
    const int grados = (n - 1) * (r - 1);
    // Leaving a value out costs one degree of freedom, and the t distribution needs at least one
    // left: 3 conditions by 2 replicates give 2 and pass, 2 by 2 give 1 and do not.
    if (n < 2 || r < 2 || grados < 2)
        return std::nullopt;
    QList<QList<double>> p(n, QList<double>(r));
    double escala = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < r; ++j) {
            const auto x = Porcentaje(valores, i + 1, j + 1);
            // One missing or infinite percentage stops the whole test, as the plain means in
            // Residuos hold only for a full table.
            if (!x || !std::isfinite(*x))
                return std::nullopt;
            p[i][j] = *x;
            escala = std::max(escala, std::abs(*x));
        }
    const QList<QList<double>> e = Residuos(p);
    const double suma = SumaDeCuadrados(p);
    // Every value has the same leverage h = 1/N + 1/R - 1/(NR), so 1 - h = grados / (NR).
    const double libre = double(grados) / (n * r);
    // Residuals within rounding of the percentages are no residuals.
    const double minimo = 1e-10 * escala;
    const double redondeo = VarianzaDeRedondeo(valores);
    TResiduosEstudentizados t;
    t.grados = grados - 1;
    // Half the level goes to each tail, divided among the values: 3 by 2 gives 0.01 / 12. The
    // complement asks for the upper tail directly, which keeps precision that 1 - p would lose for
    // so small a probability.
    t.limite = boost::math::quantile(boost::math::complement(boost::math::students_t_distribution<double>(t.grados),
                                                             Nivel / (2.0 * n * r)));
    t.residuos = QList<QList<double>>(n, QList<double>(r, 0));
    // The bound is the sum that residuals all equal to minimo would give. Below it the zeros
    // already filled in are returned, and none of them passes the limit.
    if (suma <= minimo * minimo * n * r)
        return t;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < r; ++j) {
            // The residual sum of squares with this value left out: that of the table with
            // the value replaced by what the others predict for it, summed afresh rather
            // than subtracted, since an outlier is most of the sum.
            QList<QList<double>> completa = p;
            // The residual divided by 1 - h is the value's distance from what the others predict.
            // With 3 by 2, libre is 1/3, so a residual of 2 means the value lies 6 above its
            // prediction.
            completa[i][j] -= e[i][j] / libre;
            const double sin = SumaDeCuadrados(completa);
            // A remainder this small beside the full sum is arithmetic noise and counts as zero;
            // the rounding variance is then the floor.
            const double varianza = std::max(sin <= 1e-12 * suma ? 0.0 : sin / t.grados, redondeo);
            // Reached only when the other values fit exactly and the rounding variance is 0 too.
            // Any real residual is then infinitely far out, and its sign is kept.
            if (varianza == 0)
                t.residuos[i][j] = std::abs(e[i][j]) > minimo ? std::copysign(std::numeric_limits<double>::infinity(), e[i][j]) : 0;
            else
                t.residuos[i][j] = e[i][j] / std::sqrt(varianza * libre);
        }
    return t;
}

QList<TValorSospechoso> ValoresSospechosos(const TValoresCaptura &valores, const TBandaPlausible &banda)
{
    const int n = valores.condiciones(), r = valores.replicaciones();
    QList<TValorSospechoso> sospechosos;
    // Returns the cell's entry, adding it on first use, so that both checks mark the same one. The
    // reference points into the list and a later append may invalidate it: use it before calling
    // marca again.
    const auto marca = [&](int i, int j) -> TValorSospechoso & {
        for (TValorSospechoso &s : sospechosos)
            if (s.condicion == i && s.replicacion == j)
                return s;
        TValorSospechoso s;
        s.condicion = i;
        s.replicacion = j;
        s.valor = valores.valor(i, j).value_or(0);
        sospechosos.append(s);
        return sospechosos.last();
    };
    for (int j = 1; j <= r; ++j) {
        int debajo = 0, encima = 0;
        for (int i = 1; i <= n; ++i) {
            // A condition with no percentage raises neither counter, so time zero is blamed only
            // when the whole replicate can be judged.
            const auto p = Porcentaje(valores, i, j);
            if (p && *p < banda.minima)
                ++debajo;
            else if (p && *p > banda.maxima)
                ++encima;
        }
        // Every condition of the replicate off to the same side: its time zero is the suspect.
        if (n > 0 && (debajo == n || encima == n)) {
            marca(0, j).fueraDeBanda = true;
            // The conditions are not marked for the band as well, since their percentages are off
            // through the shared divisor.
            continue;
        }
        for (int i = 1; i <= n; ++i)
            if (const auto p = Porcentaje(valores, i, j); p && (*p < banda.minima || *p > banda.maxima)) {
                TValorSospechoso &s = marca(i, j);
                s.fueraDeBanda = true;
                s.porcentaje = *p;
            }
    }
    if (const auto t = ResiduosEstudentizados(valores))
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= r; ++j) {
                const double residuo = t->residuos[i - 1][j - 1];
                // Written as a negation so that a NaN residual is skipped as well.
                if (!(std::abs(residuo) > t->limite))
                    continue;
                TValorSospechoso &s = marca(i, j);
                s.atipico = true;
                s.residuo = residuo;
                s.limite = t->limite;
                // 3 - j swaps replicates 1 and 2, and 3 - i does the same for conditions. Both
                // sizes cannot be 2 here, because that table has too few degrees of freedom for
                // the test.
                if (r == 2)
                    s.pareja = std::pair{i, 3 - j};
                else if (n == 2)
                    s.pareja = std::pair{3 - i, j};
            }
    // Band suspects were added replicate by replicate and outliers after them, so grid order has
    // to be restored.
    std::sort(sospechosos.begin(), sospechosos.end(), [](const TValorSospechoso &a, const TValorSospechoso &b) {
        return std::pair{a.condicion, a.replicacion} < std::pair{b.condicion, b.replicacion};
    });
    return sospechosos;
}

QString LineaSospechosos(const QList<TValorSospechoso> &sospechosos, const TRejilla &rejilla)
{
    if (sospechosos.isEmpty())
        return {};
    QStringList celdas;
    // Shows the cell's text as typed rather than s.valor. Giving arg both strings at once fills
    // them in a single pass, so a "%1" inside a name is not replaced.
    for (const TValorSospechoso &s : sospechosos)
        celdas << Sospechas::CeldaYValor.arg(rejilla.nombreDeCelda(ColumnaDe(s), s.replicacion),
                                             rejilla.celda(ColumnaDe(s), s.replicacion).trimmed());
    return (sospechosos.size() == 1 ? Sospechas::UnValor : Sospechas::VariosValores).arg(celdas.join(Sospechas::Separador));
}

QString DetalleSospecha(const TValorSospechoso &s, const TRejilla &rejilla, const TBandaPlausible &banda)
{
    QStringList motivos;
    const QString minima = FormatoGeneral(banda.minima), maxima = FormatoGeneral(banda.maxima);
    if (s.fueraDeBanda)
        motivos << (s.condicion == 0
                        ? Sospechas::InicialFueraDeBanda.arg(rejilla.celda(TRejilla::ColumnaEtiquetas, s.replicacion).trimmed(),
                                                            minima, maxima)
                        : Sospechas::FueraDeBanda.arg(FormatoGeneral(s.porcentaje), minima, maxima));
    if (s.atipico) {
        // An infinite residual has no useful figure to show, so that text gives only the bound.
        motivos << (std::isinf(s.residuo) ? Sospechas::AtipicoExacto.arg(FormatoGeneral(s.limite))
                                          : Sospechas::Atipico.arg(FormatoGeneral(s.residuo), FormatoGeneral(s.limite)));
        if (s.pareja)
            motivos << Sospechas::Pareja.arg(rejilla.nombreDeCelda(TRejilla::ColumnaCondicion(s.pareja->first), s.pareja->second));
    }
    return Sospechas::Tooltip.arg(motivos.join(Sospechas::Separador));
}

QString MotivoSospecha(const TValorSospechoso &s)
{
    // Time zero can be marked only by the band, as the outlier loop starts at condition 1; it is
    // settled first, before the marks are looked at.
    if (s.condicion == 0)
        return Sospechas::MotivoInicial;
    if (s.atipico && s.fueraDeBanda)
        return Sospechas::MotivoAtipicoYFueraDeBanda;
    return s.atipico ? Sospechas::MotivoAtipico : Sospechas::MotivoFueraDeBanda;
}
