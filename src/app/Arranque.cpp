#include "app/Arranque.h"
#include "app/VentanaPrincipal.h"
#include "ui/shell/VentanaPresentacion.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {
// Waits for the main window's first paint, then gives the windows their icon and shows the
// splash (once the paint is done).
class PresentacionTrasPintura final : public QObject {
public:
    explicit PresentacionTrasPintura(VentanaPrincipal &principal) : QObject(&principal), principal_(principal)
    {
        principal.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == &principal_ && evento->type() == QEvent::Paint && !pedida_) {
            pedida_ = true;
            // At the next pass of the event loop, once the paint has reached the screen.
            QTimer::singleShot(0, this, &PresentacionTrasPintura::muestra);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void muestra()
    {
        principal_.removeEventFilter(this);
        QApplication::setWindowIcon(IconoPrograma());
        // A study opened with the program came before the icon: its frame took Qt's own.
        for (QMdiSubWindow *sub : principal_.areaMdi()->subWindowList())
            sub->setWindowIcon(QApplication::windowIcon());
        auto *Fshow = new VentanaPresentacion(&principal_);
        Fshow->show();
        QObject::connect(&principal_, &VentanaPrincipal::activada, Fshow, &VentanaPresentacion::activaTimer);
        if (principal_.isActiveWindow())
            Fshow->activaTimer();
        deleteLater();
    }

    VentanaPrincipal &principal_;
    bool pedida_ = false;
};
} // namespace

void MuestraVentanaPrincipal(VentanaPrincipal &principal)
{
    new PresentacionTrasPintura(principal);
    principal.showMaximized();
    // Asked, not left to the window manager: the splash goes only after an activation.
    principal.activateWindow();
}

QIcon IconoPrograma()
{
    QIcon icono;
    for (const int lado : {16, 32, 48})
        icono.addFile(QStringLiteral(":/iconos/programa-%1.png").arg(lado), QSize(lado, lado));
    return icono;
}
