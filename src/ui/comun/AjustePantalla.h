// Every top-level window within the available area of its screen, at any scale: when a
// window is shown, one larger than the area takes the area (its contents scroll or lay
// out smaller) and one placed beyond it is moved in, so its title bar can always be
// reached. Installed on the application, it sees every window and dialog, Qt's own
// included; it checks again once the window manager has put its frame around the window.
#pragma once

#include <QObject>

class QWidget;

class AjustePantalla : public QObject {
    Q_OBJECT
public:
    explicit AjustePantalla(QObject *parent = nullptr);

    // Fits one window now; a child widget, a popup or a maximised window is left alone.
    static void ajusta(QWidget *ventana);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
