#include "core/calc/CriterioEquivalencia.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/FormatoGeneral.h"

std::optional<QString> DefectoCriterio(const TCriterioEquivalencia &c)
{
    if (!(c.margen > 0 && c.margen < 100))
        return MensajesEquivalencia::MargenFueraDeRango;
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
    const QString &texto = c.lados == LadosEquivalencia::SoloPerdida ? TextosEquivalencia::DemostradaPerdida
                                                                      : TextosEquivalencia::DemostradaBilateral;
    return texto.arg(FormatoGeneral(c.margen));
}
