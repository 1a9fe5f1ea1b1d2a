// The baseline of the start-up benchmarks: a bare main window with the program's menu
// bar (the same menus, items, separators, sub-menus, shortcuts and hidden items) and
// nothing else, so a comparison with it measures what the program adds to a Qt window of
// its kind. The rows come from the program's own window at build time (vuelca_menus).
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <iterator>

struct FilaMenuBase {
    int nivel;          // 0: a menu of the bar; 1: its item; 2: an item of a sub-menu
    const char *titulo; // null: a separator
    const char *atajos; // QKeySequence's portable text, several separated by "; "
    bool visible;
};

inline constexpr FilaMenuBase MenusPrograma[] = {
#include "MenusPrograma.inc"
};

inline void CreaMenusBase(QMainWindow &ventana)
{
    QMenu *menus[4] = {};
    for (const FilaMenuBase &f : MenusPrograma) {
        const QString titulo = QString::fromUtf8(f.titulo);
        if (f.nivel == 0) {
            menus[1] = ventana.menuBar()->addMenu(titulo);
            menus[1]->menuAction()->setVisible(f.visible);
            continue;
        }
        QMenu *menu = menus[f.nivel];
        if (!f.titulo) {
            menu->addSeparator()->setVisible(f.visible);
            continue;
        }
        // An item followed by deeper rows is a sub-menu.
        const FilaMenuBase *siguiente = &f + 1;
        QAction *a;
        if (siguiente != std::end(MenusPrograma) && siguiente->nivel > f.nivel) {
            menus[f.nivel + 1] = menu->addMenu(titulo);
            a = menus[f.nivel + 1]->menuAction();
        } else {
            a = menu->addAction(titulo);
        }
        a->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(f.atajos), QKeySequence::PortableText));
        a->setVisible(f.visible);
    }
}
