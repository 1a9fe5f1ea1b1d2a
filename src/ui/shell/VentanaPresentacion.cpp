/*
 * Builds a fixed-size, frameless splash out of nested panels, labels and a drawing, and later
 * takes it off the screen. The constructor lays everything out and prepares the timer without
 * starting it. activaTimer starts the count, and its timeout reaches Timer1Timer, which hides the
 * window. A WindowBlocked event hides it sooner without touching the timer, so a running count
 * then ends on a window already hidden.
 */
#include "ui/shell/VentanaPresentacion.h"

#include "ui/shell/Identidad.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int IntervaloTimer1 = 3000;
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);
}

VentanaPresentacion::VentanaPresentacion(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus)
{
    // The splash never takes the activation from the main window, and an open
    // splash does not keep the application alive once the main window closes.
    setObjectName(QStringLiteral("TFshow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(500, 428);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(rect());
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Label1 = CreaEtiqueta(Panel1, Textos::NombreProducto, 88, 24, 302, 36,
                          FuenteIdentidad({QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")},
                                          27, true, true),
                          Navy, true);

    Panel2 = new QFrame(Panel1);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(2);
    Panel2->setGeometry(56, 64, 377, 289);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Image1 = CreaDibujo(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Panel2 measures 377 by 289 with a frame 2 pixels wide, so a drawing at (2, 2) of 373 by 285
    // leaves the sunken edge visible on all four sides.
    Image1->setGeometry(2, 2, 373, 285);

    Label2 = CreaEtiqueta(Panel1, QStringLiteral("Desarrollado por el Área de Sistemas"),
                          113, 360, 261, 16,
                          FuenteIdentidad({QStringLiteral("Liberation Sans")}, 13, true), Maroon, true);
    Label4 = CreaEtiqueta(Panel1, TextoControlCalidad, 152, 400, 153, 22,
                          FuenteIdentidad({QStringLiteral("Liberation Serif")}, 19, true, true),
                          Qt::black, true);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4->setObjectName(QStringLiteral("Label4"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(IntervaloTimer1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &VentanaPresentacion::Timer1Timer);

    // Without a primary screen the window keeps its default position. On a 1920 by 1080 screen at
    // the origin the centres are (959, 539) and (249, 213), so the window goes to (710, 326).
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->geometry().center() - rect().center());
}

void VentanaPresentacion::activaTimer()
{
    if (!Timer1->isActive())
        Timer1->start();
}

void VentanaPresentacion::Timer1Timer()
{
    // The slot is public: stopping here also cancels a count still running when it is called
    // directly.
    Timer1->stop();
    hide();
}

bool VentanaPresentacion::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowBlocked && isVisible())
        hide();
    return QWidget::event(evento);
}
