// "Registro › Revisar historial...": the reviewer reads the history of the current study as
// it was saved, its exceptions first (an annulled signature, an incorporation, a change
// made outside the program, a save without its reason), and signs "historial revisado" up
// to its latest entry with the account's ID and password. The core decides
// (RevisaHistorial: the role, no part taken in the history) and its refusal is shown in one
// line; a password to replace first opens the new one's boxes, as the signing dialog does.
//
// Not modal, as the signing dialog: what it reviews is fixed when it opens.
#pragma once

#include "core/comun/FilaHistorial.h"
#include "core/comun/Firma.h"

#include <QByteArray>
#include <QDialog>
#include <memory>

class AnfitrionRegistro;
class CamposCredencial;
class QLabel;
class QTableWidget;

class DialogoRevision : public QDialog {
    Q_OBJECT
public:
    // contenido: the study's bytes as saved; archivo: its file; filas: its history as a
    // reviewer reads it (FilasParaRevision).
    DialogoRevision(AnfitrionRegistro &anfitrion, const QByteArray &contenido, const QString &archivo,
                    const QList<TFilaHistorial> &filas, QWidget *parent = nullptr);
    ~DialogoRevision() override;

    // "&Firmar «historial revisado»": the review, or the refusal in the message line.
    void revisaClick();
    QString mensaje() const;
    bool pideNueva() const;
    // The history as shown, a line per row, its columns separated by tabs: the exception,
    // then the record's history's other columns.
    QStringList filas() const;

signals:
    void revisado(const TRevision &revision);

protected:
    void done(int resultado) override;

private:
    AnfitrionRegistro &anfitrion_;
    QByteArray contenido_;
    QString archivo_;
    QTableWidget *stgrevision;
    std::unique_ptr<CamposCredencial> credencial_;
    QLabel *Lmensaje;
};
