#include "ui/comun/AjustePantalla.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// Marks a window shown whose frame the window manager has not reported yet.
constexpr char PropiedadMarcoPendiente[] = "ajustePantallaPendiente";

// The frame the window manager puts around the window; before it says, a generous guess
// (a title bar and thin borders), so the title bar never starts above the area.
QMargins Marco(const QWidget *ventana)
{
    if (const QWindow *w = ventana->windowHandle(); w && !w->frameMargins().isNull())
        return w->frameMargins();
    const int titulo = std::max(24, ventana->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    return {4, titulo, 4, 4};
}

bool SeAjusta(const QWidget *w)
{
    if (!w->isWindow() || w->isMaximized() || w->isFullScreen())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}
} // namespace

AjustePantalla::AjustePantalla(QObject *parent) : QObject(parent) {}

void AjustePantalla::ajusta(QWidget *ventana)
{
    if (!ventana || !SeAjusta(ventana))
        return;
    const QScreen *pantalla = ventana->screen();
    if (!pantalla)
        return;
    const QRect area = pantalla->availableGeometry();
    const QMargins marco = Marco(ventana);
    const QSize cabe = area.size().shrunkBy(marco);
    // A window whose layout asks for more than the screen holds is let be smaller.
    if (ventana->minimumWidth() > cabe.width() || ventana->minimumHeight() > cabe.height())
        ventana->setMinimumSize(ventana->minimumSize().boundedTo(cabe));
    const QSize tamano = ventana->size().boundedTo(cabe);
    QRect conMarco(ventana->geometry().topLeft() - QPoint(marco.left(), marco.top()), tamano.grownBy(marco));
    if (conMarco.right() > area.right())
        conMarco.moveRight(area.right());
    if (conMarco.bottom() > area.bottom())
        conMarco.moveBottom(area.bottom());
    if (conMarco.left() < area.left())
        conMarco.moveLeft(area.left());
    if (conMarco.top() < area.top())
        conMarco.moveTop(area.top());
    const QRect geometria = conMarco.marginsRemoved(marco);
    if (geometria != ventana->geometry())
        ventana->setGeometry(geometria);
}

bool AjustePantalla::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::Show && tipo != QEvent::Move && tipo != QEvent::Resize)
        return false;
    auto *ventana = qobject_cast<QWidget *>(objeto);
    if (!ventana || !ventana->isWindow())
        return false;
    if (tipo == QEvent::Show) {
        ajusta(ventana);
        ventana->setProperty(PropiedadMarcoPendiente, true);
        // The platform may still place the window as it was asked to once shown: once more
        // when the event loop comes back.
        QPointer<QWidget> mostrada(ventana);
        QMetaObject::invokeMethod(
            ventana, [mostrada] { ajusta(mostrada); }, Qt::QueuedConnection);
    } else if (ventana->property(PropiedadMarcoPendiente).toBool() && ventana->windowHandle()
               && !ventana->windowHandle()->frameMargins().isNull()) {
        // The window manager has framed it: once more with the real frame.
        ventana->setProperty(PropiedadMarcoPendiente, false);
        ajusta(ventana);
    }
    return false;
}
