/*
 * Decides whether a stability criterion can be used, words its verdict, and turns its three
 * choices into fixed keys or readable words and keys back into choices. Each choice has a constant
 * table whose rows join the enum value, its key and its word, and small templates search those
 * tables by value or by key. A new choice needs both a row in its table and a place in
 * DefectoCriterio's test, or it would be named but refused.
 */
#include "core/calc/CriterioEquivalencia.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/FormatoGeneral.h"

std::optional<QString> DefectoCriterio(const TCriterioEquivalencia &c)
{
    // The negated form is what refuses NaN, which fails both comparisons; margen <= 0 || margen >=
    // 100 would let it through.
    if (!(c.margen > 0 && c.margen < 100))
        return MensajesEquivalencia::MargenFueraDeRango;
    // Both ends are excluded: 0.95 passes, while 0.5, 1 and a confidence given as a percentage,
    // such as 95, are refused.
    if (!(c.confianza > 0.5 && c.confianza < 1))
        return MensajesEquivalencia::ConfianzaFueraDeRango;
    // A criterion read from settings may hold any number in its fields.
    if (c.regla != ReglaEquivalencia::Simultanea && c.regla != ReglaEquivalencia::PorCondicion)
        return MensajesEquivalencia::ReglaDesconocida;
    if (c.lados != LadosEquivalencia::Bilateral && c.lados != LadosEquivalencia::SoloPerdida)
        return MensajesEquivalencia::LadosDesconocidos;
    if (c.modelo != ModeloEquivalencia::MuestrasDependientes && c.modelo != ModeloEquivalencia::MetodoOriginal)
        return MensajesEquivalencia::ModeloDesconocido;
    return std::nullopt;
}

QString VeredictoEquivalencia(const TCriterioEquivalencia &c, bool demostrada)
{
    if (!demostrada)
        return TextosEquivalencia::NoDemostrada;
    // Any value but SoloPerdida takes the bilateral text, so an unknown one goes unnoticed here:
    // DefectoCriterio has to come first.
    const QString &texto = c.lados == LadosEquivalencia::SoloPerdida ? TextosEquivalencia::DemostradaPerdida
                                                                      : TextosEquivalencia::DemostradaBilateral;
    return texto.arg(FormatoGeneral(c.margen));
}

namespace {
// A choice's key and its word, in one row.
template <typename T>
struct TEleccion {
    T valor;
    const char *clave;
    // A reference, so the string it names must outlive the table.
    const QString &palabra;
};

// Searches stop at the first match, so no value or key may appear twice in a table; the order of
// its rows does not matter.
const TEleccion<ReglaEquivalencia> Reglas[] = {
    {ReglaEquivalencia::Simultanea, "simultanea", TextosEquivalencia::ReglaSimultanea},
    {ReglaEquivalencia::PorCondicion, "por-condicion", TextosEquivalencia::ReglaPorCondicion},
};
const TEleccion<LadosEquivalencia> Lados[] = {
    {LadosEquivalencia::Bilateral, "dos", TextosEquivalencia::LadosBilateral},
    {LadosEquivalencia::SoloPerdida, "perdida", TextosEquivalencia::LadosPerdida},
};
const TEleccion<ModeloEquivalencia> Modelos[] = {
    {ModeloEquivalencia::MuestrasDependientes, "bloques", TextosEquivalencia::ModeloBloques},
    {ModeloEquivalencia::MetodoOriginal, "original", TextosEquivalencia::ModeloOriginal},
};

// N is deduced from the array, so the loop covers the whole table however many rows it gains. Null
// means that the value has no row.
template <typename T, std::size_t N>
const TEleccion<T> *filaDe(const TEleccion<T> (&tabla)[N], T valor)
{
    for (const TEleccion<T> &f : tabla)
        if (f.valor == valor)
            return &f;
    return nullptr;
}

template <typename T, std::size_t N>
QString claveDe(const TEleccion<T> (&tabla)[N], T valor)
{
    const TEleccion<T> *f = filaDe(tabla, valor);
    return f ? QLatin1String(f->clave) : QString();
}

template <typename T, std::size_t N>
QString palabraDe(const TEleccion<T> (&tabla)[N], T valor)
{
    const TEleccion<T> *f = filaDe(tabla, valor);
    return f ? f->palabra : QString();
}

// The match is exact, case included: "dos" gives Bilateral, "Dos" gives none.
template <typename T, std::size_t N>
std::optional<T> deClave(const TEleccion<T> (&tabla)[N], const QString &clave)
{
    for (const TEleccion<T> &f : tabla)
        if (clave == QLatin1String(f.clave))
            return f.valor;
    return std::nullopt;
}
} // namespace

QString ClaveRegla(ReglaEquivalencia regla) { return claveDe(Reglas, regla); }
QString ClaveLados(LadosEquivalencia lados) { return claveDe(Lados, lados); }
QString ClaveModelo(ModeloEquivalencia modelo) { return claveDe(Modelos, modelo); }
std::optional<ReglaEquivalencia> ReglaDeClave(const QString &clave) { return deClave(Reglas, clave); }
std::optional<LadosEquivalencia> LadosDeClave(const QString &clave) { return deClave(Lados, clave); }
std::optional<ModeloEquivalencia> ModeloDeClave(const QString &clave) { return deClave(Modelos, clave); }
QString PalabraRegla(ReglaEquivalencia regla) { return palabraDe(Reglas, regla); }
QString PalabraLados(LadosEquivalencia lados) { return palabraDe(Lados, lados); }
QString PalabraModelo(ModeloEquivalencia modelo) { return palabraDe(Modelos, modelo); }

QString DescripcionCriterio(const TCriterioEquivalencia &c)
{
    const QString signo = c.lados == LadosEquivalencia::SoloPerdida ? QStringLiteral("-") : QStringLiteral("±");
    // A single arg call fills the markers in one pass, so an inserted text is not itself searched
    // for markers.
    return TextosEquivalencia::Descripcion.arg(signo + FormatoGeneral(c.margen), FormatoGeneral(100 * c.confianza),
                                               PalabraRegla(c.regla), PalabraLados(c.lados), PalabraModelo(c.modelo));
}
