// "Registro › Firmar...": a signature of the current study as it was saved. It shows first
// what is signed (the study's file, method, analyst and date, each condition's verdict and,
// where the exact critical value gives the other, that one too, and the code); then the
// meaning, which the signer chooses (none is chosen for them), the account's ID and its
// password, every time. The core decides (FirmaEstudio) and its refusal is shown in one
// line, as the command line writes it. A password the account must replace first
// (ContrasenaVencida) opens two more boxes for the new one, and the signature is tried
// again with it. Passwords live only in the boxes: emptied after each try and when the
// dialog closes.
//
// Under a criterion in force for the study's method, it shows the criterion and the
// equivalence verdicts the signature records with it.
//
// Not modal, as the print choice dialog: nothing blocks, and what it signs is fixed when
// it opens (the bytes it was given), whatever the study window does meanwhile.
#pragma once

#include "core/comun/Firma.h"

#include <QByteArray>
#include <QDialog>
#include <memory>

class AnfitrionRegistro;
class CamposCredencial;
class QComboBox;
class QLabel;

class DialogoFirma : public QDialog {
    Q_OBJECT
public:
    // contenido: the study's bytes as saved; archivo: its file, as messages name it;
    // firmas: the signatures the content carries now.
    DialogoFirma(AnfitrionRegistro &anfitrion, const QByteArray &contenido, const QString &archivo,
                 const TFirmasEstudio &firmas, QWidget *parent = nullptr);
    ~DialogoFirma() override;

    // "&Firmar": the signature, or the refusal in the message line.
    void firmaClick();
    // The message line as shown.
    QString mensaje() const;
    // Whether the boxes for a new password are shown.
    bool pideNueva() const;
    // What is signed, as shown: a line each.
    QStringList loFirmado() const;

signals:
    void firmado(const TFirma &firma);

protected:
    void done(int resultado) override;

private:
    // The criterion in force for the study's method and its equivalence verdicts; nothing
    // without one.
    QStringList lineasCriterio();
    void avisa(const QString &texto);

    AnfitrionRegistro &anfitrion_;
    QByteArray contenido_;
    QString archivo_;
    QLabel *Lfirmado;
    QComboBox *csignificado;
    std::unique_ptr<CamposCredencial> credencial_;
    QLabel *Lmensaje;
};
