// The main window's command table: the menus of the bar, every command with its caption,
// keys, hint, help context and handler, the speed bar's buttons, and the actions each group
// of the command-state table switches, and the making of the menus and the speed bar from
// them. The frame's menus, speed bar and command groups come from these rows and nothing
// else; a new command is a row here.
#pragma once

#include "core/shell/ContextosAyuda.h"
#include "core/shell/EstadoComandos.h"

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <span>

class QAction;
class QFrame;
class QMenu;
class QWidget;
class VentanaPrincipal;

// A menu of the bar.
struct DefinicionMenu {
    const char *nombre;  // short name (objectName)
    const char *titulo;  // "&" marks the Alt letter
    const char *pista;   // null: the shared hint of core/comun/Textos.h (Pistas)
    int contexto;        // help context
};

// A command. An entry without caption is a separator; one without action is a sub-menu,
// named as the menu of the entries that follow it.
struct DefinicionComando {
    const char *menu;    // short name of the menu that holds it
    const char *nombre;  // short name (objectName) of its action
    const char *titulo = nullptr;
    QKeyCombination atajo = {}; // none: Qt::Key_unknown
    const char *pista = "";
    int contexto = ContextoAyuda::Ninguno;
    void (*accion)(VentanaPrincipal &) = nullptr;
    QKeySequence::StandardKey estandar = QKeySequence::UnknownKey; // the platform's keys, when set
};

// A speed button. Each button runs its command's action and follows its enabled state;
// its own hint differs from the menu item's. ("spdcontenido" follows "&Contenido", which
// stays enabled: there is help to show.)
struct DefinicionBoton {
    const char *nombre;
    int izquierda;
    int lado;
    const char *icono;
    const char *pista;
    const char *comando;    // the action it runs
};

// The menus of the bar, left to right.
std::span<const DefinicionMenu> MenusBarra();
// The commands, in the order of their menus.
std::span<const DefinicionComando> Comandos();
// The speed bar, left to right.
std::span<const DefinicionBoton> BotonesRapidos();

// The menus of the bar with their commands' actions and sub-menus, each action running
// its command inside the frame's ejecuta; every menu and action kept by its short name.
void CreaMenus(VentanaPrincipal &marco, QHash<QString, QMenu *> &menus, QHash<QString, QAction *> &acciones);
// The speed bar ("SpeedBar"): a button per row, over the actions made by CreaMenus.
QFrame *CreaBarraRapida(QWidget *padre, const QHash<QString, QAction *> &acciones);

// The actions each group of the command-state table switches, ending in null. The speed
// buttons follow their actions; the study window's pop-up item follows ComandosCalculo.
const char *const *AccionesDe(Grupo grupo);

// The editing commands' hints, shared with the study grid's pop-up menu.
QString PistaDeEdicion(const char *nombre);
