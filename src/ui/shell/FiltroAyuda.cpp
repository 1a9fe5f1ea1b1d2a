#include "ui/shell/FiltroAyuda.h"

#include "ui/shell/Ayuda.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {
int ContextoDe(const QObject *objeto)
{
    if (!objeto)
        return 0;
    bool ok = false;
    const int n = objeto->property(PropiedadContextoAyuda).toInt(&ok);
    return ok ? n : 0;
}

// The menu whose items hold this menu's own action: the menu above it.
QMenu *MenuSuperior(QMenu *menu)
{
    if (QAction *propia = menu->menuAction()) {
        for (QObject *o : propia->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o); m && m != menu)
                return m;
    }
    return qobject_cast<QMenu *>(menu->parentWidget());
}

// A menu's context: its action's, else the menu widget's, else the menus above.
int ContextoDeMenu(QMenu *menu)
{
    for (int vueltas = 0; menu && vueltas < 32; ++vueltas) {
        if (int n = ContextoDe(menu->menuAction()); n > 0)
            return n;
        if (int n = ContextoDe(menu); n > 0)
            return n;
        menu = MenuSuperior(menu);
    }
    return 0;
}

int ContextoDeAccion(QAction *accion, QMenu *menu)
{
    if (int n = ContextoDe(accion); n > 0)
        return n;
    if (accion && accion->menu())
        if (int n = ContextoDeMenu(accion->menu()); n > 0)
            return n;
    return ContextoDeMenu(menu);
}

bool EsF1(const QKeyEvent *tecla)
{
    return tecla->key() == Qt::Key_F1 && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}

FiltroAyuda::FiltroAyuda(Ayuda *ayuda, QObject *parent) : QObject(parent), ayuda_(ayuda) {}

int FiltroAyuda::contextoActual(QObject *receptor)
{
    // An open menu: its highlighted item, or the menu itself.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return ContextoDeAccion(menu->activeAction(), menu);
    if (QApplication::activePopupWidget())
        return 0;

    // A key reaches the window first; its focus widget is the one meant.
    if (auto *ventana = qobject_cast<QWindow *>(receptor))
        receptor = ventana->focusObject();
    QWidget *w = qobject_cast<QWidget *>(receptor);
    if (!w)
        w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    // The menu bar with a highlighted title (Alt pressed, no menu open).
    if (auto *barra = qobject_cast<QMenuBar *>(w); barra && barra->activeAction())
        return ContextoDeAccion(barra->activeAction(), nullptr);
    QWidget *ventana = w ? w->window() : nullptr;
    for (; w; w = w->parentWidget())
        if (int n = ContextoDe(w); n > 0)
            return n;
    // A child window that takes no cursor (the plot) leaves it with the frame: its topic
    // is the active child's.
    if (ventana)
        for (const QMdiArea *area : ventana->findChildren<QMdiArea *>())
            if (const QMdiSubWindow *sub = area->activeSubWindow())
                if (int n = ContextoDe(sub->widget()); n > 0)
                    return n;
    return 0;
}

bool FiltroAyuda::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if ((tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride) || !ayuda_)
        return QObject::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (!EsF1(tecla))
        return QObject::eventFilter(objeto, evento);

    const int contexto = contextoActual(objeto);
    if (contexto <= 0)
        return QObject::eventFilter(objeto, evento);

    if (tipo == QEvent::ShortcutOverride) {
        // Keep F1 from the shortcuts: it comes back as the key press handled below.
        evento->accept();
        return true;
    }
    if (!tecla->isAutoRepeat()) {
        // Close the open menus first, as a help request ends menu navigation.
        for (int i = 0; i < 16; ++i) {
            QWidget *emergente = QApplication::activePopupWidget();
            if (!emergente || !emergente->close())
                break;
        }
        ayuda_->muestraTema(contexto);
    }
    return true;
}
