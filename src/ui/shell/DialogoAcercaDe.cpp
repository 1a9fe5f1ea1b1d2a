/*
 * Builds a fixed-size about box from widgets at pixel coordinates, with no layout. The constructor
 * does nearly all the work: window flags and size first, then the bevelled panel, the picture and
 * labels inside it, the button below it, and last the object names and the position on the screen.
 * Fonts, labels and the picture come from the helpers in Identidad, which may widen a label beyond
 * the box given here.
 */
#include "ui/shell/DialogoAcercaDe.h"

#include "ui/shell/Ayuda.h"
#include "ui/shell/Identidad.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <utility>

namespace {
const QStringList SansSerif{QStringLiteral("Liberation Sans")};
}

DialogoAcercaDe::DialogoAcercaDe(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("Acerca de"));
    setModal(false);
    setFixedSize(364, 258);
    // FiltroAyuda climbs from the focus widget through its parents and finds this property on the
    // dialog, so F1 on the button opens the about topic.
    setProperty(PropiedadContextoAyuda, ContextoAyuda::AcercaDe);
    // Set before the labels are made, because Label7 takes its font from font().
    setFont(FuenteIdentidad(SansSerif, 13, false));

    // Raised inner and lowered outer bevel: two nested frames.
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 353, 209);
    // The second frame lies one pixel inside the first on each side: 353 - 2 = 351 wide and 209 -
    // 2 = 207 high. It is created before the picture and the labels, so these, as later siblings,
    // are stacked above it.
    auto *bisel = new QFrame(Panel1);
    bisel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bisel->setLineWidth(1);
    bisel->setGeometry(1, 1, 351, 207);

    ProgramIcon = CreaDibujo(Panel1);
    ProgramIcon->setGeometry(8, 8, 81, 73);

    const QFont sans11b = FuenteIdentidad(SansSerif, 11, true);
    const QFont sans11 = FuenteIdentidad(SansSerif, 11, false);
    // Label coordinates count from the corner of Panel1, not of the dialog. The last argument
    // centres the text, and then a box too narrow for it grows on both sides.
    ProductName = CreaEtiqueta(Panel1, Textos::NombreProducto, 104, 16, 164, 24,
                               FuenteIdentidad(SansSerif, 19, true), Qt::blue, true);
    CreaEtiqueta(Panel1, QStringLiteral("Módulo DAXL"), 128, 48, 90, 13, sans11b, Qt::black, true);
    CreaEtiqueta(Panel1, QStringLiteral("Estabilidad Analítica"), 104, 64, 153, 13, sans11b, Qt::black, true);
    Comments = CreaEtiqueta(Panel1, QStringLiteral("Desarrollado por el Área de Sistemas para:"),
                            8, 88, 236, 13, sans11b, QColor(128, 0, 0));
    Label1 = CreaEtiqueta(Panel1, QStringLiteral("Laboratorio de Control de Calidad"), 8, 112, 341, 16,
                          FuenteIdentidad(SansSerif, 13, true), Qt::black);
    Label7 = CreaEtiqueta(Panel1, TextoControlCalidad, 8, 136, 119, 16, font(), Qt::black);
    Label3 = CreaEtiqueta(Panel1, QStringLiteral("AUTOR:"), 8, 160, 39, 14, sans11, Qt::black);
    Label4 = CreaEtiqueta(Panel1, QStringLiteral("Área de Control de Calidad"), 72, 160, 161, 14, sans11, Qt::black);
    Label6 = CreaEtiqueta(Panel1, QStringLiteral("PROGRAMÓ:"), 8, 176, 63, 14, sans11, Qt::black);
    Label5 = CreaEtiqueta(Panel1, QStringLiteral("Área de Sistemas"), 88, 176, 134, 14, sans11, Qt::black);

    OKButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    OKButton->setFont(sans11b);
    OKButton->setGeometry(120, 226, 129, 27);
    // As the default button, it is pressed by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &DialogoAcercaDe::OKButtonClick);

    // Names the widgets after their members, so that findChild() and style sheets can reach them
    // by name.
    const std::pair<QObject *, const char *> nombres[] = {
        {Panel1, "Panel1"}, {ProgramIcon, "ProgramIcon"}, {ProductName, "ProductName"}, {Comments, "Comments"},
        {Label1, "Label1"}, {Label7, "Label7"}, {Label3, "Label3"}, {Label4, "Label4"},
        {Label6, "Label6"}, {Label5, "Label5"}, {OKButton, "OKButton"}};
    for (const auto &[objeto, nombre] : nombres)
        objeto->setObjectName(QLatin1String(nombre));

    // Uses the size fixed above. On a 1920 x 1080 screen at the origin the centre is (959, 539)
    // and that of the dialog (181, 128), so it moves to (778, 411). With no screen the position is
    // left to the window system.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->geometry().center() - rect().center());
}

void DialogoAcercaDe::OKButtonClick()
{
    // Hides without going through accept(), so no accepted or finished signal is sent.
    hide();
}
