/*
 * Judges a computed study against one criterion and words that criterion's origin; an
 * ErrorAplicacion from the calculation becomes text in the returned value.
 */
#include "core/calc/EquivalenciaEstudio.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/ErrorAplicacion.h"

TEquivalenciaEstudio EquivalenciaDelEstudio(const TEstudioCalculado &calculado, const TCriterioVigente &vigente)
{
    TEquivalenciaEstudio e;
    e.vigente = vigente;
    try {
        // When this throws, resultado stays empty while vigente, set beforehand, still tells which
        // criterion was tried.
        e.resultado = CalculaEquivalencia(calculado, vigente.criterio);
    } catch (const ErrorAplicacion &error) {
        e.error = MensajeConPunto(error.mensaje());
    }
    return e;
}

QString OrigenCriterio(const TCriterioVigente &v)
{
    return v.delRegistro() ? TextosEquivalencia::OrigenRegistro.arg(CitaEnMensaje(v.metodo)).arg(v.version)
                           : TextosEquivalencia::OrigenLinea;
}
