#include "core/shell/EstadoComandos.h"

#include <iterator>

namespace {
constexpr Cambio S = Cambio::Activa, N = Cambio::Desactiva, _ = Cambio::Igual;

// A row names every group, so a group added to Grupo without its column does not compile
// (a short brace list would leave the missing columns "unchanged" without a word).
template <typename... C>
constexpr std::array<Cambio, NumGrupos> Fila(C... cambios)
{
    static_assert(sizeof...(C) == NumGrupos, "a row of the command-state table names every group");
    return {cambios...};
}

// Columns: Nuevo, Abrir, Cerrar, Guardar, Guardar como, Imprimir, Ventana, the menu
// "&Cálculos", its computing commands, the study's editing commands (on while a study
// window exists), the menu "&Edición" with its "&Copiar" (on while any child window exists),
// the menu "Re&gistro" (on from the start: it verifies and configures without a study), and
// the study's history (follows the study window).
// "Cerrar", "Ventana" and "&Copiar" are on while any child window exists: every row that
// makes one turns them on, and only the last child's closing turns them off. The menu
// "&Cálculos" is on with a study window (the completeness check refuses an incomplete
// study), and a study can be saved once it was read or changed.
constexpr std::array<Cambio, NumGrupos> Tabla[] = {
    /* AlInicio              */ Fila(S, S, N, N, N, N, N, N, N, N, N, S, N),
    /* DespuesDeNuevo        */ Fila(N, N, S, N, N, _, S, S, _, S, S, _, S),
    /* EstudioLeido          */ Fila(N, N, S, S, S, S, S, S, S, S, S, _, S),
    /* EntradaRejilla        */ Fila(_, _, _, S, S, _, _, S, _, _, _, _, _),
    /* TeclaUltimaCelda      */ Fila(_, _, _, _, _, S, _, _, S, _, _, _, _),
    /* VentanaEstudioCerrada */ Fila(_, _, _, N, N, N, _, _, N, N, _, _, N),
    /* UltimaVentanaCerrada  */ Fila(S, S, N, N, N, N, N, _, _, N, N, _, N),
    /* ComandoCerrarEstudio  */ Fila(S, S, _, N, N, N, _, _, N, N, _, _, N),
    /* EstudioCambiado       */ Fila(_, _, _, S, S, _, _, _, _, _, _, _, _),
    /* HijaAbierta           */ Fila(_, _, S, _, _, _, S, _, _, _, S, _, _),
};
static_assert(std::size(Tabla) == NumEventos, "the command-state table has a row per event");
} // namespace

const std::array<Cambio, NumGrupos> &FilaEstados(Evento evento)
{
    return Tabla[static_cast<int>(evento)];
}

EstadoGrupos AplicaFila(EstadoGrupos estados, Evento evento)
{
    const auto &fila = FilaEstados(evento);
    for (int g = 0; g < NumGrupos; ++g) {
        if (fila[g] == Cambio::Activa)
            estados[g] = true;
        else if (fila[g] == Cambio::Desactiva)
            estados[g] = false;
    }
    return estados;
}
