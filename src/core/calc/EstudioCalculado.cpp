#include "core/calc/EstudioCalculado.h"
#include "core/study/ValidaCaptura.h"

TEstudioComprobado CompruebaEstudio(const TEstudio &estudio)
{
    const TCuentasEstudio cuentas = CuentasComprobadas(estudio);
    return {estudio, LeeNumeros(estudio, cuentas.condiciones, cuentas.replicaciones)};
}

TEstudioCalculado CalculaEstudio(TEstudioComprobado comprobado, const TBandaPlausible &banda)
{
    TEstudioCalculado c{std::move(comprobado), {}, {}};
    CalculaEstabilidad(c.numeros, c.resultados);
    c.detalle = DetalleEstadistico(c.estudio, c.resultados);
    // Every value is a number once the calculation has run.
    const TNumerosEstudio &n = c.numeros;
    TValoresCaptura valores(n.condiciones(), n.replicaciones());
    for (int j = 1; j <= n.replicaciones(); ++j) {
        valores.fija(0, j, n.valorInicial(j));
        for (int i = 1; i <= n.condiciones(); ++i)
            valores.fija(i, j, n.valor(i, j));
    }
    c.sospechosos = ValoresSospechosos(valores, banda);
    return c;
}

TEstudioCalculado CalculaEstudio(const TEstudio &estudio, const TBandaPlausible &banda)
{
    return CalculaEstudio(CompruebaEstudio(estudio), banda);
}
