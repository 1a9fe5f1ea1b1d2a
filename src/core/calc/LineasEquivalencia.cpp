/*
 * Turns a judged study into display text in two stages: TablaEquivalencia fills a table of
 * strings, and LineasEquivalencia lays that table out as report lines. An empty criterion text is
 * the signal between them that the study was not judged. A judged study without a result still
 * gets its criterion and a note with the reason, but no figures or rows.
 */
#include "core/calc/LineasEquivalencia.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/FormatoGeneral.h"

namespace {
namespace T = TextosEquivalencia;

QString opcional(const std::optional<double> &v)
{
    return v ? FormatoGeneral(*v) : T::Ninguno;
}

QStringList notasDe(const TEquivalencia &e)
{
    QStringList notas;
    if (const std::optional<TEstableHasta> &h = e.estableHasta) {
        notas << h->texto;
        // The F figure is absent when the residual variance is 0, and the p value can be missing
        // on its own, which shows as a dash.
        notas << (h->faltaAjusteF ? T::FaltaDeAjuste.arg(FormatoGeneral(*h->faltaAjusteF))
                                        .arg(h->faltaAjusteGl1)
                                        .arg(h->faltaAjusteGl2)
                                        .arg(opcional(h->faltaAjusteP))
                                  : T::FaltaDeAjusteSinVarianza);
    } else {
        notas << T::SinEstableHasta.arg(e.sinEstableHasta);
    }
    const TPlanificacion &p = e.planificacion;
    // No replicate count means the search limit was passed, shown as "más de" that limit. The
    // power is a fraction, so 0.8 is printed as 80.
    notas << T::Planificacion.arg(p.replicaciones ? QString::number(*p.replicaciones)
                                                  : T::MasDe.arg(MaxReplicacionesPlan))
                 .arg(e.replicaciones)
                 .arg(FormatoGeneral(100 * p.potencia));
    return notas;
}
} // namespace

TTablaEquivalencia TablaEquivalencia(const TEstudioCalculado &calculado)
{
    TTablaEquivalencia t;
    if (!calculado.equivalencia)
        return t;
    const TEquivalenciaEstudio &eq = *calculado.equivalencia;
    // Both texts go in with a single arg call, so a "%2" typed inside a method name is not taken
    // for a placeholder.
    t.criterio = T::Criterio.arg(OrigenCriterio(eq.vigente), DescripcionCriterio(eq.vigente.criterio));
    if (!eq.resultado) {
        t.notas << T::SinEquivalencia.arg(eq.error);
        return t;
    }
    const TEquivalencia &e = *eq.resultado;
    // The model decides only the scale named beside the standard error: logarithms or percentage
    // points.
    const bool logaritmos = e.criterio.modelo == ModeloEquivalencia::MuestrasDependientes;
    t.estadisticos = T::Estadisticos.arg(e.grados)
                         .arg(FormatoGeneral(e.errorEstandar), logaritmos ? T::EscalaLogaritmos : T::EscalaPuntos,
                              FormatoGeneral(e.cuantil));
    t.condiciones << QStringList{T::Condicion, T::Diferencia, T::LimiteInferior, T::LimiteSuperior, T::P, T::Interpretacion};
    for (const TEquivalenciaCondicion &c : e.condiciones)
        t.condiciones << QStringList{c.condicion,         FormatoGeneral(c.diferencia), FormatoGeneral(c.lic),
                                     opcional(c.lsc),     FormatoGeneral(c.p),          c.veredicto};
    if (e.bloques) {
        t.bloques << QStringList{T::Condicion, T::Diferencia, T::Lic, T::Lsc, T::PAjustado, T::Interpretacion};
        for (const TComparacionBloques &b : e.bloques->filas)
            t.bloques << QStringList{b.condicion,          FormatoGeneral(b.diferencia), FormatoGeneral(b.lic),
                                     FormatoGeneral(b.lsc), opcional(b.pAjustado),       Interpretacion(b.veredicto)};
    }
    t.notas = notasDe(e);
    return t;
}

QStringList LineasEquivalencia(const TEstudioCalculado &calculado)
{
    const TTablaEquivalencia t = TablaEquivalencia(calculado);
    if (t.criterio.isEmpty())
        return {};
    QStringList l{QString(), T::Titulo, t.criterio};
    if (!t.estadisticos.isEmpty())
        l << t.estadisticos;
    if (!t.condiciones.isEmpty())
        l << QString() << Columnas(t.condiciones);
    if (!t.bloques.isEmpty())
        l << QString() << T::TituloBloques << Columnas(t.bloques);
    // The notes are never empty here: without a result the section is five lines, namely a blank,
    // the title, the criterion, a blank and the reason.
    return l << QString() << t.notas;
}
