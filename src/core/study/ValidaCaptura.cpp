/*
 * Checks a study's counts, grid layout and cell texts, stopping at the first fault instead of
 * collecting them. Revisa holds the completeness check once; PrimerFalloCaptura, EsBorrador and
 * CuentasComprobadas run it and differ in what they make of the outcome: the fault, a yes or no,
 * or the counts with an exception on a fault. The remaining functions serve single moments of
 * typing and look only at the texts and grid handed to them.
 */
#include "core/study/ValidaCaptura.h"
#include "core/comun/Textos.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"

namespace {
using C = ControlEstudio;

std::optional<FalloCaptura> FalloRejilla(int condiciones, int replicaciones, const TRejilla &rejilla)
{
    if (rejilla.columnas() != TRejilla::ColumnasPara(condiciones))
        return FalloCaptura{Mensajes::ColumnasNoCoinciden, 0, C::econdicion};
    if (rejilla.filas() != TRejilla::FilasPara(replicaciones))
        return FalloCaptura{Mensajes::FilasNoCoinciden, 0, C::ereplica};
    return std::nullopt;
}

// The check's steps in order; the counts, once read, go to `cuentas`.
std::optional<FalloCaptura> Revisa(const TEstudio &e, TCuentasEstudio &cuentas)
{
    using namespace Limites;
    if (e.econdicion.isEmpty())
        return FalloCaptura{Mensajes::FaltaCondiciones, 0, C::econdicion};
    const int n = StrToInt(e.econdicion);
    if (n < MinCondiciones || n > MaxCondiciones)
        return FalloCaptura{Mensajes::CondicionesFueraDeRango, 0, C::econdicion};
    if (e.ereplica.isEmpty())
        return FalloCaptura{Mensajes::FaltaReplicaciones, 0, C::ereplica};
    const int r = StrToInt(e.ereplica);
    if (r < MinReplicaciones || r > MaxReplicaciones)
        return FalloCaptura{Mensajes::ReplicacionesFueraDeRango, 0, C::ereplica};
    // The layout is compared before any cell is read: n = 3 and r = 3 need 5 columns by 4 rows, so
    // the cells visited below all lie inside the grid.
    if (auto fallo = FalloRejilla(n, r, e.stgdatos))
        return fallo;
    // Column n + 1 is the last condition, so counts of 3 and 3 visit 12 cells, column by column.
    // Of the faults in this check only this one carries C::stgdatos, which is how FaltanDatos
    // tells a draft.
    for (int c = TRejilla::ColumnaInicial; c <= TRejilla::ColumnaCondicion(n); ++c)
        for (int f = 1; f <= r; ++f)
            if (e.stgdatos.celda(c, f).isEmpty())
                return FalloCaptura{Mensajes::FaltaMuestra(f, CitaEnMensaje(e.stgdatos.celda(c, TRejilla::FilaEncabezados))), 1,
                                    C::stgdatos};
    // The counts are handed over only here, so after a fault cuentas still holds what the caller
    // put in.
    cuentas = {n, r};
    return std::nullopt;
}
} // namespace

std::optional<FalloCaptura> PrimerFalloCaptura(const TEstudio &e)
{
    TCuentasEstudio cuentas;
    return Revisa(e, cuentas);
}

bool EsBorrador(const TEstudio &e)
{
    try {
        // A complete study gives no fault and is therefore no draft either; a count that StrToInt
        // cannot convert lands in the handler below.
        const auto fallo = PrimerFalloCaptura(e);
        return fallo && FaltanDatos(*fallo);
    } catch (const ErrorAplicacion &) {
        return false;
    }
}

TCuentasEstudio CuentasComprobadas(const TEstudio &e)
{
    TCuentasEstudio cuentas;
    if (auto fallo = Revisa(e, cuentas))
        throw CapturaIncompleta(std::move(*fallo));
    return cuentas;
}

std::optional<QString> FalloSalidaCampo(ControlEstudio campo, const QString &texto)
{
    using namespace Limites;
    const bool condiciones = campo == C::econdicion;
    if (!condiciones && campo != C::ereplica)
        return std::nullopt;
    if (texto.isEmpty())
        return condiciones ? Mensajes::FaltaCondicionesCampo : Mensajes::FaltaReplicacionesCampo;
    // LeeEntero gives an empty result for text that is no integer, so the user gets a message here
    // where StrToInt would throw.
    const auto valor = LeeEntero(texto);
    if (!valor)
        return Mensajes::CuentaNoNumerica;
    if (condiciones && (*valor < MinCondiciones || *valor > MaxCondiciones))
        return Mensajes::CondicionesFueraDeRenfo;
    if (!condiciones && (*valor < MinReplicacionesCaptura || *valor > MaxReplicaciones))
        return Mensajes::ReplicacionesFueraDeRenfo;
    return std::nullopt;
}

std::optional<FalloCaptura> FalloEntradaRejilla(const QString &condiciones, const QString &replicaciones,
                                               const TRejilla &rejilla)
{
    // Each count is read only when its comparison is reached.
    const int n = StrToInt(condiciones);
    // FalloRejilla makes this comparison again; making it first returns a column mismatch before
    // replicaciones is converted, which may throw.
    if (rejilla.columnas() != TRejilla::ColumnasPara(n))
        return FalloCaptura{Mensajes::ColumnasNoCoinciden, 0, C::econdicion};
    return FalloRejilla(n, StrToInt(replicaciones), rejilla);
}

std::optional<QString> FalloSalidaRejilla(const TRejilla &rejilla)
{
    for (int c = 1; c < rejilla.columnas(); ++c)
        for (int f = 1; f < rejilla.filas(); ++f) {
            const QString texto = rejilla.celda(c, f);
            if (!texto.isEmpty() && !LeeFlotante(texto))
                return Mensajes::DatoNoNumerico;
        }
    return std::nullopt;
}

std::optional<QString> FalloNombre(const TRejilla &rejilla, int columna, int fila, const QString &texto)
{
    const bool condicion = fila == TRejilla::FilaEncabezados;
    const QString nombre = texto.trimmed();
    if (nombre.isEmpty())
        return condicion ? Mensajes::CondicionSinNombre : Mensajes::MuestraSinNombre;
    const int fin = condicion ? rejilla.columnas() : rejilla.filas();
    // Index 0, the corner, is never compared. Stored names are trimmed too, so " Lote A" repeats
    // "Lote A", while "lote a" does not; blank stored names cannot match, as nombre is not empty
    // here.
    for (int i = 1; i < fin; ++i) {
        const int c = condicion ? i : TRejilla::ColumnaEtiquetas;
        const int f = condicion ? TRejilla::FilaEncabezados : i;
        if ((c != columna || f != fila) && rejilla.celda(c, f).trimmed() == nombre)
            return (condicion ? Mensajes::CondicionRepetida : Mensajes::MuestraRepetida).arg(nombre);
    }
    return std::nullopt;
}
