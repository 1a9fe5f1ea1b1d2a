#include "core/shell/EstadoComandos.h"

namespace {
constexpr Cambio S = Cambio::Activa, N = Cambio::Desactiva, _ = Cambio::Igual;

// Columns: Nuevo, Abrir, Cerrar, Guardar, Guardar como, Imprimir, Ventana, the menu
// "&Cálculos", its computing commands.
constexpr std::array<std::array<Cambio, NumGrupos>, NumEventos> Tabla = {{
    /* AlInicio              */ {S, S, N, N, N, N, N, N, N},
    /* DespuesDeNuevo        */ {N, N, S, N, N, _, _, _, _},
    /* EstudioLeido          */ {N, N, S, N, N, S, S, _, S},
    /* EntradaRejilla        */ {_, _, _, S, S, _, _, S, _},
    /* TeclaUltimaCelda      */ {_, _, _, _, _, S, _, _, S},
    /* VentanaEstudioCerrada */ {_, _, _, N, N, N, _, _, N},
    /* UltimaVentanaCerrada  */ {S, S, N, N, N, N, N, _, _},
    /* ComandoCerrarEstudio  */ {S, S, N, N, N, N, N, _, N},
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
