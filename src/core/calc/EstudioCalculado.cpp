/*
 * Takes a study through its check, its numbers and its calculation, each stage adding to one
 * value. Judging against a criterion is a separate, later step, because it needs the finished
 * results.
 */
#include "core/calc/EstudioCalculado.h"
#include "core/study/ValidaCaptura.h"

TEstudioComprobado CompruebaEstudio(const TEstudio &estudio)
{
    // The counts come first because reading the numbers needs them.
    const TCuentasEstudio cuentas = CuentasComprobadas(estudio);
    return {estudio, LeeNumeros(estudio, cuentas.condiciones, cuentas.replicaciones)};
}

TEstudioCalculado CalculaEstudio(TEstudioComprobado comprobado, const TBandaPlausible &banda)
{
    TEstudioCalculado c{std::move(comprobado), {}, {}};
    CalculaEstabilidad(c.numeros, c.resultados);
    // Needs the results filled in by the calculation just above.
    c.detalle = DetalleEstadistico(c.estudio, c.resultados);
    // Every value is a number once the calculation has run; the texts also say how many
    // digits each was typed with.
    const TNumerosEstudio &n = c.numeros;
    c.sospechosos = ValoresSospechosos(ValoresDeRejilla(c.estudio.stgdatos, n.condiciones(), n.replicaciones()), banda);
    return c;
}

TEstudioCalculado CalculaEstudio(const TEstudio &estudio, const TBandaPlausible &banda)
{
    return CalculaEstudio(CompruebaEstudio(estudio), banda);
}

void JuzgaConCriterio(TEstudioCalculado &calculado, const std::optional<TCriterioVigente> &criterio)
{
    // Without a criterion any earlier judgement is removed, so a value judged twice keeps only the
    // last outcome.
    if (criterio)
        calculado.equivalencia = EquivalenciaDelEstudio(calculado, *criterio);
    else
        calculado.equivalencia.reset();
}

QString MetodoDeCriterio(const TEstudio &estudio)
{
    return estudio.emetodo.trimmed();
}
