// Which commands are enabled: groups of controls switched by events. The table is
// data; one function applies a row to the current states.
#pragma once

#include <array>

enum class Grupo {
    Nuevo, Abrir, Cerrar, Guardar, GuardarComo, Imprimir, Ventana,
    MenuCalculos,     // the menu "&Cálculos" itself
    ComandosCalculo,  // "Intervalo de &Confianza", "&Informe", the grid's "&t de Dunnett", and the
                      // commands that compute the same way: the plot, the detail and the export
    Edicion,          // undo, redo, cut, paste and clear: they work on the study of the study window
    Copia,            // the menu "&Edición" and its "&Copiar": they work on the active child window
    MenuRegistro,     // the menu "Re&gistro", "&Verificar...", "&Usuarios...", "&Configuración...", the
                      // record's history, one's own password and the validation (menu "A&yuda"): need no study
    Historial,        // "&Historial del estudio", "&Revisar historial...", "&Firmar...", "&Expediente...": the
                      // study of the study window
};
// Historial is the last group: the table's rows have one column per group in this order.
constexpr int NumGrupos = static_cast<int>(Grupo::Historial) + 1;

enum class Evento {
    AlInicio,
    DespuesDeNuevo,
    EstudioLeido,          // a study was read from a file
    EntradaRejilla,        // the grid is entered
    TeclaUltimaCelda,      // a key in the bottom-right data cell
    VentanaEstudioCerrada, // the study window closes (any way)
    UltimaVentanaCerrada,  // the last child window closes
    ComandoCerrarEstudio,  // the command "C&errar" closed the study window
    EstudioCambiado,       // a field or a cell of the study changed (an undo or redo included)
    HijaAbierta,           // a results, report, plot or detail window opened
};
// HijaAbierta is the last event: the table has one row per event in this order.
constexpr int NumEventos = static_cast<int>(Evento::HijaAbierta) + 1;

enum class Cambio { Igual, Activa, Desactiva };

using EstadoGrupos = std::array<bool, NumGrupos>;

const std::array<Cambio, NumGrupos> &FilaEstados(Evento evento);
// The states after the event's row: marked groups set, the others as they were.
EstadoGrupos AplicaFila(EstadoGrupos estados, Evento evento);

inline bool &En(EstadoGrupos &e, Grupo g) { return e[static_cast<int>(g)]; }
inline bool En(const EstadoGrupos &e, Grupo g) { return e[static_cast<int>(g)]; }
