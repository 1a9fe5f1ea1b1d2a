/*
 * Checks the study's counts before reading its numbers, then calculates on those numbers.
 */
#include "core/calc/EstudioCalculado.h"
#include "core/study/ValidaCaptura.h"

TEstudioComprobado CompruebaEstudio(const TEstudio &estudio)
{
    const TCuentasEstudio cuentas = CuentasComprobadas(estudio);
    return {estudio, LeeNumeros(estudio, cuentas.condiciones, cuentas.replicaciones)};
}

TEstudioCalculado CalculaEstudio(TEstudioComprobado comprobado)
{
    TEstudioCalculado c{std::move(comprobado), {}, {}};
    CalculaEstabilidad(c.numeros, c.resultados);
    // Needs the results already filled by the line above; the detail is built from them.
    c.detalle = DetalleEstadistico(c.estudio, c.resultados);
    return c;
}

TEstudioCalculado CalculaEstudio(const TEstudio &estudio)
{
    return CalculaEstudio(CompruebaEstudio(estudio));
}
