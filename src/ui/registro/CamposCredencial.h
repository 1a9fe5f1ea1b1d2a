// The boxes of an account's own act in a dialog (a signature, a review): its ID and its
// password, and, once the core says the account must replace its password first
// (ContrasenaVencida), the new one typed twice. Passwords live only in the boxes.
#pragma once

#include "core/registro/Cuentas.h"

#include <QString>
#include <optional>

class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The one line a dialog of the record says its answer or the core's refusal in
// ("Lmensaje": wrapped, selectable).
QLabel *CreaLineaMensaje(QWidget *padre);

class CamposCredencial {
public:
    // The rows go into forma, the boxes' parent is padre.
    CamposCredencial(QWidget *padre, QFormLayout *forma);

    TCredencial credencial() const;
    // Whether the new password's boxes are shown.
    bool pideNueva() const;
    // Shows them, emptied, the cursor in the first.
    void muestraNueva();
    // The new password to try with: empty when none is asked; none when the two boxes differ
    // (both emptied).
    std::optional<QString> nueva();
    // Every password box emptied; the current one keeps its text when conActual is false.
    void vacia(bool conActual = true);

    QLineEdit *usuario() const { return usuario_; }
    QLineEdit *contrasena() const { return contrasena_; }

private:
    QLineEdit *usuario_;
    QLineEdit *contrasena_;
    QLabel *Lnueva_;
    QLineEdit *nueva_;
    QLabel *Lrepite_;
    QLineEdit *repite_;
};
