// "Registro › Usuarios...": the record's accounts, for an administrator. First the door:
// an administrator's ID and password (Cuentas::entraAdministrador), or, on a record
// without accounts, the first administrator's account. Then the list of accounts and the
// operations: create, lock, unlock, reset a password, deactivate, the password lifetime.
// Each operation is the core's, checked again with the administrator's password; a
// refusal is shown in one line. The administrator's password stays in memory while the
// dialog is open, and only there; every other password lives in its box until used.
//
// Once in, the security events still standing (locks, wrong passwords in a row, resets
// not replaced) are shown above the list, so the administrator sees them first.
//
// Not modal, as the print choice dialog: nothing blocks.
#pragma once

#include "core/registro/Cuentas.h"

#include <QDialog>
#include <functional>
#include <optional>

class AnfitrionRegistro;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

class DialogoUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit DialogoUsuarios(AnfitrionRegistro &anfitrion, QWidget *parent = nullptr);
    ~DialogoUsuarios() override;

    // The door: "&Entrar", or "&Crear administrador" on an empty record.
    void entraClick();
    // The operations, on the account chosen in the list (creation: the boxes' account).
    void creaClick();
    void bloqueaClick();
    void desbloqueaClick();
    void restableceClick();
    void bajaClick();
    void vigenciaClick();

    QString mensaje() const;
    // Whether the administrator is in (the list is shown).
    bool dentro() const;
    // The list as shown: a line per account, its columns separated by tabs.
    QStringList filas() const;
    // The pending security events as shown, a line each.
    QStringList sucesos() const;
    // Chooses the account in the list.
    void elige(const QString &id);

protected:
    void done(int resultado) override;

private:
    void avisa(const QString &texto);
    // The record's accounts into the list.
    void muestraCuentas();
    // Runs an operation on the record; its answer, or its refusal, in the message line.
    void opera(const std::function<QString(Cuentas &, const TCredencial &)> &operacion);
    // The account chosen in the list; a message when none.
    std::optional<QString> elegida();
    // The new password typed twice; a message when they differ.
    std::optional<QString> nuevaContrasena(QLineEdit *nueva, QLineEdit *repite);

    AnfitrionRegistro &anfitrion_;
    bool vacio_ = false;
    std::optional<TCredencial> administrador_;

    QStackedWidget *paginas;
    // The door.
    QLabel *Lpuerta;
    QLineEdit *eadmin;
    QLineEdit *eadminnombre;
    QLineEdit *eadminclave;
    QLineEdit *eadminrepite;
    QPushButton *botonEntrar;
    // The accounts.
    QLabel *Lsucesos;
    QTableWidget *stgusuarios;
    QLineEdit *eid;
    QLineEdit *enombre;
    QCheckBox *xanalista;
    QCheckBox *xrevisor;
    QCheckBox *xaprobador;
    QCheckBox *xadministrador;
    QLineEdit *eclave;
    QLineEdit *erepite;
    QSpinBox *svigencia;
    QLabel *Lmensaje;
};
