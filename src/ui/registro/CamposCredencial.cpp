/*
 * Builds the account fields in a form layout the caller supplies: user and password, and a new
 * password typed twice that starts hidden. Whether that pair is hidden is the only state:
 * muestraNueva shows it, and nueva compares the two texts only then.
 */
#include "ui/registro/CamposCredencial.h"
#include "ui/comun/Pistas.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit *campoContrasena(QWidget *padre, const char *nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

QLabel *CreaLineaMensaje(QWidget *padre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QStringLiteral("Lmensaje"));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

CamposCredencial::CamposCredencial(QWidget *padre, QFormLayout *forma)
{
    usuario_ = new QLineEdit(padre);
    usuario_->setObjectName(QStringLiteral("eusuario"));
    FijaPista(usuario_, QStringLiteral("Usuario|El identificador de su cuenta del registro"));
    contrasena_ = campoContrasena(padre, "econtrasena");
    FijaPista(contrasena_, QStringLiteral("Contraseña|La contraseña de su cuenta; no se guarda"));
    forma->addRow(QStringLiteral("&Usuario:"), usuario_);
    forma->addRow(QStringLiteral("&Contraseña:"), contrasena_);
    nueva_ = campoContrasena(padre, "enueva");
    repite_ = campoContrasena(padre, "erepite");
    Lnueva_ = new QLabel(QStringLiteral("Contraseña &nueva:"), padre);
    // Unlike a row added with a plain text, a row given its own label gets no buddy, and the Alt
    // shortcut would not reach the field.
    Lnueva_->setBuddy(nueva_);
    Lrepite_ = new QLabel(QStringLiteral("&Repita la nueva:"), padre);
    Lrepite_->setBuddy(repite_);
    forma->addRow(Lnueva_, nueva_);
    forma->addRow(Lrepite_, repite_);
    for (QWidget *w : {static_cast<QWidget *>(Lnueva_), static_cast<QWidget *>(nueva_), static_cast<QWidget *>(Lrepite_),
                       static_cast<QWidget *>(repite_)})
        w->hide();
}

TCredencial CamposCredencial::credencial() const
{
    // Only the user name is trimmed; spaces in a password count.
    return TCredencial{usuario_->text().trimmed(), contrasena_->text()};
}

bool CamposCredencial::pideNueva() const
{
    // isHidden tells the field's own setting; isVisible would also be false while the window
    // around it is not shown.
    return !nueva_->isHidden();
}

void CamposCredencial::muestraNueva()
{
    nueva_->clear();
    repite_->clear();
    for (QWidget *w : {static_cast<QWidget *>(Lnueva_), static_cast<QWidget *>(nueva_), static_cast<QWidget *>(Lrepite_),
                       static_cast<QWidget *>(repite_)})
        w->show();
    nueva_->setFocus();
}

// An empty text means no new password was asked for, and no value means the two differ; two fields
// left empty match and also give an empty text.
std::optional<QString> CamposCredencial::nueva()
{
    if (!pideNueva())
        return QString();
    if (nueva_->text() != repite_->text()) {
        // After a mismatch only the new pair is typed again; the user and current password stay.
        nueva_->clear();
        repite_->clear();
        nueva_->setFocus();
        return std::nullopt;
    }
    return nueva_->text();
}

void CamposCredencial::vacia(bool conActual)
{
    if (conActual)
        contrasena_->clear();
    nueva_->clear();
    repite_->clear();
}
