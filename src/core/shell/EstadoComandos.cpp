#include "core/shell/EstadoComandos.h"

namespace {
constexpr Cambio S = Cambio::Activa, N = Cambio::Desactiva, _ = Cambio::Igual;

// Columns: Nuevo, Abrir, Cerrar, Guardar, Guardar como, Imprimir, Ventana, the menu
// "&Cálculos", its computing commands, the menu "&Edición" (which follows the study
// window: on while one exists).
constexpr std::array<std::array<Cambio, NumGrupos>, NumEventos> Tabla = {{
    /* AlInicio              */ {S, S, N, N, N, N, N, N, N, N},
    /* DespuesDeNuevo        */ {N, N, S, N, N, _, _, _, _, S},
    /* EstudioLeido          */ {N, N, S, N, N, S, S, _, S, S},
    /* EntradaRejilla        */ {_, _, _, S, S, _, _, S, _, _},
    /* TeclaUltimaCelda      */ {_, _, _, _, _, S, _, _, S, _},
    /* VentanaEstudioCerrada */ {_, _, _, N, N, N, _, _, N, N},
    /* UltimaVentanaCerrada  */ {S, S, N, N, N, N, N, _, _, N},
    /* ComandoCerrarEstudio  */ {S, S, N, N, N, N, N, _, N, N},
}};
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
