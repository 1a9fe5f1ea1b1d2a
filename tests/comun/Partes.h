// The windows' controls as the tests reach them: by their short names (objectName),
// as a user's tools would, since the windows keep their parts to themselves.
#pragma once

#include "app/VentanaPrincipal.h"
#include "ui/study/VentanaEstudio.h"
#include "ui/study/RejillaDatos.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// The child of that name and type; a missing one ends the program with its name, since
// the test itself is then wrong.
template <class T>
T *Hijo(const QObject *padre, const char *nombre)
{
    // A null parent gives a null child without any search. That lets Principal and Estudio be
    // built from a null window, for example when CreaPrincipal could not make its window active.
    // Otherwise findChild looks through the whole tree below the parent, not just its direct
    // children.
    T *hijo = padre ? padre->findChild<T *>(QLatin1String(nombre)) : nullptr;
    // Ends the program only when there was a parent to search. The message gives the name and the
    // Qt class, since a child of the right name but another type counts as missing too.
    if (padre && !hijo)
        qFatal("No child named %s of type %s", nombre, T::staticMetaObject.className());
    return hijo;
}

// The main window with its menu items, speed buttons and status panels.
struct Principal {
    // Not owned: the wrapper has no destructor and frees nothing, so the window must be deleted
    // elsewhere, and every pointer below is dangling once it is.
    VentanaPrincipal *ventana = nullptr;
    QAction *FileNewItem, *FileOpenItem, *mnuclose, *FileSaveItem, *FileSaveAsItem, *FilePrintItem,
        *PrintLasser, *FileExitItem, *mnudunet, *mnuinforme, *WindowTileItem, *WindowCascadeItem,
        *HelpContentsItem, *HelpSearchItem, *HelpAboutItem;
    QMenu *FileMenu, *mnucalculos, *WindowMenu, *HelpMenu;
    QToolButton *spdnuevo, *spdabrir, *spdguardar, *spdprint, *spdclose, *spdexit, *spdmosaico, *spdcascada,
        *spdcontenido;
    QLabel *StatusLine, *Paneld, *estado;

    // Looks up each control once, so the window must already have built them all. With the default
    // null every lookup returns null, which lets a test hold an empty Principal and assign a real
    // one later.
    Principal(VentanaPrincipal *m = nullptr) : ventana(m) // NOLINT: converts like the pointer it wraps
    {
        FileNewItem = Hijo<QAction>(m, "FileNewItem");
        FileOpenItem = Hijo<QAction>(m, "FileOpenItem");
        mnuclose = Hijo<QAction>(m, "mnuclose");
        FileSaveItem = Hijo<QAction>(m, "FileSaveItem");
        FileSaveAsItem = Hijo<QAction>(m, "FileSaveAsItem");
        FilePrintItem = Hijo<QAction>(m, "FilePrintItem");
        PrintLasser = Hijo<QAction>(m, "PrintLasser");
        FileExitItem = Hijo<QAction>(m, "FileExitItem");
        mnudunet = Hijo<QAction>(m, "mnudunet");
        mnuinforme = Hijo<QAction>(m, "mnuinforme");
        WindowTileItem = Hijo<QAction>(m, "WindowTileItem");
        WindowCascadeItem = Hijo<QAction>(m, "WindowCascadeItem");
        HelpContentsItem = Hijo<QAction>(m, "HelpContentsItem");
        HelpSearchItem = Hijo<QAction>(m, "HelpSearchItem");
        HelpAboutItem = Hijo<QAction>(m, "HelpAboutItem");
        FileMenu = Hijo<QMenu>(m, "FileMenu");
        mnucalculos = Hijo<QMenu>(m, "mnucalculos");
        WindowMenu = Hijo<QMenu>(m, "WindowMenu");
        HelpMenu = Hijo<QMenu>(m, "HelpMenu");
        spdnuevo = Hijo<QToolButton>(m, "spdnuevo");
        spdabrir = Hijo<QToolButton>(m, "spdabrir");
        spdguardar = Hijo<QToolButton>(m, "spdguardar");
        spdprint = Hijo<QToolButton>(m, "spdprint");
        spdclose = Hijo<QToolButton>(m, "spdclose");
        spdexit = Hijo<QToolButton>(m, "spdexit");
        spdmosaico = Hijo<QToolButton>(m, "spdmosaico");
        spdcascada = Hijo<QToolButton>(m, "spdcascada");
        spdcontenido = Hijo<QToolButton>(m, "spdcontenido");
        StatusLine = Hijo<QLabel>(m, "StatusLine");
        Paneld = Hijo<QLabel>(m, "Paneld");
        estado = Hijo<QLabel>(m, "estado");
    }
    // Reaches the window's own methods through the wrapper; the wrapper must not be empty then.
    VentanaPrincipal *operator->() const { return ventana; }
    // Lets a Principal go wherever the bare pointer is expected, such as DestruyePrincipal or a
    // null check.
    operator VentanaPrincipal *() const { return ventana; }
};

// The study window with its controls.
struct Estudio {
    // Borrowed in the same way as in Principal: whoever closes the study window makes this
    // wrapper's pointers invalid.
    VentanaEstudio *ventana = nullptr;
    QTabWidget *Thojas;
    QLineEdit *emetodo, *eanalista, *efecha, *econdicion, *ereplica;
    QLabel *Lmetodo, *Lanalista, *Lfecha, *Lcondicion, *Lreplica;
    RejillaDatos *stgdatos;
    QPushButton *botonok;
    QMenu *pmenu;
    QAction *pmnudunet;

    // Takes its controls from the one window given, so each study window needs an Estudio of its
    // own. A null window leaves every control null and is no error, while a window lacking any one
    // of these names ends the program.
    Estudio(VentanaEstudio *f = nullptr) : ventana(f) // NOLINT: converts like the pointer it wraps
    {
        Thojas = Hijo<QTabWidget>(f, "Thojas");
        emetodo = Hijo<QLineEdit>(f, "emetodo");
        eanalista = Hijo<QLineEdit>(f, "eanalista");
        efecha = Hijo<QLineEdit>(f, "efecha");
        econdicion = Hijo<QLineEdit>(f, "econdicion");
        ereplica = Hijo<QLineEdit>(f, "ereplica");
        Lmetodo = Hijo<QLabel>(f, "Lmetodo");
        Lanalista = Hijo<QLabel>(f, "Lanalista");
        Lfecha = Hijo<QLabel>(f, "Lfecha");
        Lcondicion = Hijo<QLabel>(f, "Lcondicion");
        Lreplica = Hijo<QLabel>(f, "Lreplica");
        stgdatos = Hijo<RejillaDatos>(f, "stgdatos");
        botonok = Hijo<QPushButton>(f, "botonok");
        pmenu = Hijo<QMenu>(f, "pmenu");
        pmnudunet = Hijo<QAction>(f, "pmnudunet");
    }
    // As in Principal, this and the conversion below make the wrapper usable as the window pointer
    // itself.
    VentanaEstudio *operator->() const { return ventana; }
    operator VentanaEstudio *() const { return ventana; }
};
