/*
 * Builds the form in which an account replaces its own password and runs one attempt per click of
 * the change button. An attempt copies the boxes, empties the three password ones, compares the
 * two copies of the new password and only then calls the core through conRegistro. A mismatch, a
 * refusal and a success each end as a text in Lmensaje, and none of them closes the dialog.
 * Closing goes through done, which empties the boxes once more.
 */
#include "ui/registro/DialogoContrasena.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Registro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"
#include "ui/registro/CamposCredencial.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *campo(QWidget *padre, const char *nombre, bool contrasena, const QString &pista)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    if (contrasena)
        e->setEchoMode(QLineEdit::Password);
    FijaPista(e, pista);
    return e;
}
} // namespace

DialogoContrasena::DialogoContrasena(AnfitrionRegistro &anfitrion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("DialogoContrasena"));
    setWindowTitle(QStringLiteral("Cambiar mi contraseña"));
    setFont(FuenteSistema());
    setProperty(PropiedadContextoAyuda, ContextoAyuda::CambiarContrasena);
    // The dialog is deleted when it closes, so it has to be created with new, and a pointer kept
    // to it is dangling from then on.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *columna = new QVBoxLayout(this);
    auto *forma = new QFormLayout;
    eusuario = campo(this, "eusuario", false, QStringLiteral("Usuario|El identificador de su cuenta del registro"));
    eactual = campo(this, "eactual", true, QStringLiteral("Contraseña actual|La que usa ahora; no se guarda"));
    enueva = campo(this, "enueva", true,
                   QStringLiteral("Contraseña nueva|Al menos 10 caracteres, que no sean una palabra del diccionario ni"
                                  " contengan su identificador o su nombre, y distinta de sus cinco últimas"));
    erepite = campo(this, "erepite", true, QStringLiteral("Repetición|La contraseña nueva otra vez"));
    forma->addRow(QStringLiteral("&Usuario:"), eusuario);
    forma->addRow(QStringLiteral("Contraseña &actual:"), eactual);
    forma->addRow(QStringLiteral("Contraseña &nueva:"), enueva);
    forma->addRow(QStringLiteral("&Repita la nueva:"), erepite);
    columna->addLayout(forma);

    Lmensaje = CreaLineaMensaje(this);
    columna->addWidget(Lmensaje);

    auto *botones = new QDialogButtonBox(this);
    // ActionRole makes the button box emit neither accepted nor rejected for this button, so a
    // click only runs cambiaClick and the dialog stays open to show the answer.
    QPushButton *cambiar = botones->addButton(QStringLiteral("&Cambiar"), QDialogButtonBox::ActionRole);
    cambiar->setObjectName(QStringLiteral("botonCambiar"));
    cambiar->setDefault(true);
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    connect(cambiar, &QPushButton::clicked, this, [this] { cambiaClick(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columna->addWidget(botones);
    resize(460, sizeHint().height());
    eusuario->setFocus();
}

// The order matters: the texts are copied and compared before vacia(), because afterwards the
// boxes are blank. Emptying them ahead of the checks covers every way out, including the early
// returns. Only the ID is trimmed; spaces in a password count as part of it.
void DialogoContrasena::cambiaClick()
{
    const TCredencial propia{eusuario->text().trimmed(), eactual->text()};
    const QString nueva = enueva->text();
    const bool iguales = nueva == erepite->text();
    vacia();
    if (!iguales) {
        Lmensaje->setText(MensajesCuentas::NoCoinciden);
        enueva->setFocus();
        return;
    }
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::Existente,
                               [&](Registro &r) { Cuentas(r.almacen()).cambiaContrasena(propia, nueva); });
    } catch (const ErrorAplicacion &e) {
        Lmensaje->setText(MensajeConPunto(e.mensaje()));
        eactual->setFocus();
        return;
    }
    Lmensaje->setText(MensajesCuentas::HechoCambio.arg(propia.usuario));
}

QString DialogoContrasena::mensaje() const
{
    return Lmensaje->text();
}

void DialogoContrasena::vacia()
{
    eactual->clear();
    enueva->clear();
    erepite->clear();
}

// accept() and reject() both end here, so this one override covers the Cerrar button, Escape and
// the window's close button.
void DialogoContrasena::done(int resultado)
{
    vacia();
    QDialog::done(resultado);
}
