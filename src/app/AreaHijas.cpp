#include "app/AreaHijas.h"
#include "ui/comun/VentanaHija.h"

#include <QAbstractButton>
#include <QEvent>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace {
// The windows that take part in an arrangement, in the order they were opened.
QList<QMdiSubWindow *> Arreglables(const QMdiArea &area)
{
    QList<QMdiSubWindow *> lista;
    for (QMdiSubWindow *sub : area.subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            lista << sub;
    return lista;
}

// A child's designed size with its frame around it.
QSize TamanoConMarco(const QMdiSubWindow *sub)
{
    const QWidget *ventana = sub->widget();
    const auto *hija = qobject_cast<const VentanaHija *>(ventana);
    return (hija ? hija->tamanoDisenado() : ventana->size()) + sub->size() - ventana->size();
}

// The height below which a tiled window is no longer usable: its caption and a few lines.
constexpr int AltoMinimoMosaico = 200;

// A sub-window smaller than its designed size because the area was.
constexpr char Recortada[] = "estabilidad_recortada";
} // namespace

AreaHijas::AreaHijas(QMdiArea &area) : area_(area)
{
    area_.viewport()->installEventFilter(this);
}

void AreaHijas::redimensiona(QMdiSubWindow *sub, const QSize &tamano)
{
    const QSize cabe = tamano.boundedTo(area_.viewport()->size());
    redimensionando_ = true;
    sub->resize(cabe);
    redimensionando_ = false;
    sub->setProperty(Recortada, cabe != tamano);
}

bool AreaHijas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::Resize)
        return false;
    if (objeto == area_.viewport()) {
        // The area grew (the frame maximised after a study opened with it, say): a child cut
        // to the smaller area gets back what it can of its designed size, where it stands.
        for (QMdiSubWindow *sub : area_.subWindowList())
            if (sub->property(Recortada).toBool() && !sub->isMaximized() && !sub->isMinimized()) {
                redimensiona(sub, TamanoConMarco(sub));
                QRect r = sub->geometry();
                const QRect area = area_.viewport()->rect();
                r.moveRight(std::min(r.right(), area.right()));
                r.moveBottom(std::min(r.bottom(), area.bottom()));
                r.moveTopLeft(QPoint(std::max(r.left(), 0), std::max(r.top(), 0)));
                redimensionando_ = true;
                sub->move(r.topLeft());
                redimensionando_ = false;
            }
    } else if (!redimensionando_) {
        // The analyst's own size stays.
        objeto->setProperty(Recortada, false);
    }
    return false;
}

QMdiSubWindow *AreaHijas::agrega(VentanaHija *ventana, const std::function<void()> &antesDeMostrar)
{
    ventana->fijaTamanoDisenado(ventana->size());
    const QSize tamano = ventana->size();
    QObject::connect(ventana, &VentanaHija::tamanoDisenadoCambiado, &area_, [this, ventana] { ajusta(ventana); });
    QMdiSubWindow *activa = area_.activeSubWindow();
    const bool maximizada = activa && activa->isMaximized();
    QMdiSubWindow *sub = area_.addSubWindow(ventana);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 is the frame's "Cerrar", whatever the child: the sub-window keeps its menu
    // item without the key, so the two never compete for it.
    if (QMenu *sistema = sub->systemMenu())
        for (QAction *a : sistema->actions()) {
            QList<QKeySequence> atajos = a->shortcuts();
            if (atajos.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0)
                a->setShortcuts(atajos);
        }
    antesDeMostrar();
    if (maximizada) {
        // The usual rule of a multiple-document frame: a new child opens maximised when
        // the active one is; placing it by hand would break the maximised state.
        sub->showMaximized();
        area_.setActiveSubWindow(sub);
        return sub;
    }
    sub->show();
    // The window's own size is its client area; the frame comes around it. A window
    // larger than the frame's area takes the area, and its contents scroll.
    const QSize area = area_.viewport()->size();
    redimensiona(sub, tamano + sub->size() - ventana->size());
    sub->installEventFilter(this);
    const QSize libre = area - sub->size();
    if (ventana->colocacion() == VentanaHija::Colocacion::Centrada) {
        // Centred in the frame's client area.
        sub->move(std::max(0, libre.width() / 2), std::max(0, libre.height() / 2));
    } else {
        // Cascaded from the corner, one caption lower per window, never beyond the area.
        const int paso = sub->size().height() - ventana->size().height();
        const int n = static_cast<int>(area_.subWindowList().size()) - 1;
        QPoint esquina(n * paso, n * paso);
        if (esquina.x() > libre.width() || esquina.y() > libre.height())
            esquina = QPoint(0, 0);
        sub->move(esquina);
    }
    area_.setActiveSubWindow(sub);
    return sub;
}

void AreaHijas::mosaico()
{
    const QList<QMdiSubWindow *> visibles = Arreglables(area_);
    if (visibles.isEmpty())
        return;
    QMdiSubWindow *activa = area_.activeSubWindow();
    // Each window as wide as the frame, one above the other; never smaller than usable,
    // and then the frame scrolls. The windows' own contents scroll inside them.
    const QRect area = area_.contentsRect();
    const int n = int(visibles.size());
    const int alto = std::min(std::max(area.height() / n, AltoMinimoMosaico), area.height());
    // Windows taller than the area in all leave room for the area's scroll bar.
    const int barra = area_.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int ancho = area.width() - (alto * n > area.height() ? barra : 0);
    for (int i = 0; i < n; ++i) {
        visibles[i]->showNormal();
        visibles[i]->setGeometry(0, i * alto, ancho, alto);
    }
    if (activa)
        area_.setActiveSubWindow(activa);
}

void AreaHijas::cascada()
{
    const QList<QMdiSubWindow *> visibles = Arreglables(area_);
    if (visibles.isEmpty())
        return;
    QMdiSubWindow *activa = area_.activeSubWindow();
    // Each window at its designed size, one caption lower and further right than the one
    // before; back to the corner when the next corner would leave the area. A window
    // larger than what is left of the area takes what is left, and its contents scroll.
    const QRect area = area_.viewport()->rect();
    QPoint esquina(0, 0);
    for (QMdiSubWindow *sub : visibles) {
        sub->showNormal();
        const QSize tamano = TamanoConMarco(sub);
        const int paso = sub->height() - sub->widget()->height(); // the caption and frame
        // Less than two thirds of the window's size left: start again at the corner.
        const QSize cabe = area.size() - QSize(esquina.x(), esquina.y());
        const QSize necesario = tamano.boundedTo(area.size()) * 2 / 3;
        if (esquina.x() > area.width() - paso || esquina.y() > area.height() - paso
            || cabe.width() < necesario.width() || cabe.height() < necesario.height())
            esquina = QPoint(0, 0);
        sub->setGeometry(QRect(esquina, tamano.boundedTo(area.size() - QSize(esquina.x(), esquina.y()))));
        sub->raise();
        esquina += QPoint(paso, paso);
    }
    if (activa)
        area_.setActiveSubWindow(activa);
}

void AreaHijas::ajusta(VentanaHija *ventana)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(ventana->parentWidget());
    if (!sub || sub->isMaximized() || sub->isMinimized())
        return;
    // The new size where the area allows, the window moved back inside it if it grew out.
    const QRect area = area_.viewport()->rect();
    const QSize pedido = TamanoConMarco(sub);
    const QSize tamano = pedido.boundedTo(area.size());
    QRect r(sub->pos(), tamano);
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    r.moveTopLeft(QPoint(std::max(r.left(), 0), std::max(r.top(), 0)));
    redimensionando_ = true;
    sub->setGeometry(r);
    redimensionando_ = false;
    sub->setProperty(Recortada, tamano != pedido);
}

void AreaHijas::pasaLetra(const QKeySequence &tecla)
{
    QMdiSubWindow *sub = area_.activeSubWindow();
    if (!sub)
        return;
    for (QLabel *l : sub->findChildren<QLabel *>())
        if (l->buddy() && l->isVisible() && l->buddy()->isEnabled() && QKeySequence::mnemonic(l->text()) == tecla) {
            l->buddy()->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    for (QAbstractButton *b : sub->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == tecla) {
            b->setFocus(Qt::ShortcutFocusReason);
            b->click();
            return;
        }
}
