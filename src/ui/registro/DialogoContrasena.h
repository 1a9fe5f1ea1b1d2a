// "Registro › Cambiar mi contraseña...": an account replaces its own password, the
// current one first and the new one typed twice. The core decides (Cuentas::
// cambiaContrasena: the policy, the last five, a wrong current password recorded) and
// its refusal is shown in one line. Passwords live only in the boxes: emptied after
// each try and when the dialog closes.
//
// Not modal, as the print choice dialog: nothing blocks.
#pragma once

#include <QDialog>

class AnfitrionRegistro;
class QLabel;
class QLineEdit;

class DialogoContrasena : public QDialog {
    Q_OBJECT
public:
    explicit DialogoContrasena(AnfitrionRegistro &anfitrion, QWidget *parent = nullptr);

    // "&Cambiar": the change, or the refusal in the message line.
    void cambiaClick();
    QString mensaje() const;

protected:
    void done(int resultado) override;

private:
    void vacia();

    AnfitrionRegistro &anfitrion_;
    QLineEdit *eusuario;
    QLineEdit *eactual;
    QLineEdit *enueva;
    QLineEdit *erepite;
    QLabel *Lmensaje;
};
