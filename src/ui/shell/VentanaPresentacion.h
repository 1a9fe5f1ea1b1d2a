// The splash window: the product's name and picture, shown at start-up above the
// application's windows and hidden by its timer 3 s after the main window first
// becomes active. It takes no input and never blocks the main window.
#pragma once

#include <QWidget>

class QLabel;
class QFrame;
class QTimer;

class VentanaPresentacion : public QWidget {
    Q_OBJECT
public:
    // Created hidden and centred on the screen; the caller shows it.
    explicit VentanaPresentacion(QWidget *parent = nullptr);

    // The main window's activation handler calls this. It starts Timer1 only when
    // it is not running, so a running count is never restarted.
    void activaTimer();

protected:
    // A modal box opened while the splash is up would be hidden under it: the splash
    // steps aside at once.
    bool event(QEvent *evento) override;

public slots:
    // First tick: stop the timer and hide the splash (it is not destroyed).
    void Timer1Timer();

private:
    QFrame *Panel1;
    QLabel *Label1;
    QFrame *Panel2;
    QWidget *Image1;
    QLabel *Label2;
    QLabel *Label4;
    QTimer *Timer1;
};
