// The open study as a document: its window, its content as last opened or saved (the
// record's "before" at its next save) and that file, whether it is signed, and the save
// plan: what a save decides before it writes (the reasons dialog for a change to a
// recorded state, the warning that a signed one loses its signatures). One per study
// window, made when the window is and dropped when it closes; the frame hears it through
// its signals. Reading a study file whole, before any window exists, is here too.
#pragma once

#include "core/comun/Firma.h"
#include "core/study/TEstudio.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class ConexionRegistro;
class Dialogos;
class QWidget;
class VentanaEstudio;

// A study file read whole: the study, its bytes, and the notice for a file that may be
// cut short (empty for none).
struct TEstudioLeido {
    TEstudio estudio;
    QByteArray bytes;
    QString aviso;
};

// What the study's signatures say where they show: after the window's file in its title,
// and in the status line's panel with its tooltip. Empty for an unsigned study.
struct TTextosFirmas {
    QString titulo;
    QString panel;
    QString detalle;
};

class DocumentoEstudio : public QObject {
    Q_OBJECT
public:
    // base: the content the study was read as (none for a new study), from rutaBase.
    DocumentoEstudio(VentanaEstudio &ventana, std::optional<QByteArray> base, QString rutaBase,
                     ConexionRegistro &registro);

    // The study file at ruta, read under the wait cursor; throws the file's error.
    static TEstudioLeido Lee(const QString &ruta);

    // The study window; null once it is destroyed.
    VentanaEstudio *ventana() const { return ventana_; }
    // The content as last opened or saved; none for a study never saved.
    const std::optional<QByteArray> &contenidoBase() const { return contenidoBase_; }
    // The file it was last opened from or saved to; empty for a study never saved.
    const QString &rutaBase() const { return rutaBase_; }

    // Writes the study to ruta through the record, with the reasons dialog when it changes
    // a recorded state; the window's mark is cleared only when the file is complete. False
    // when the reasons dialog was cancelled (nothing written). The record's refusal is
    // thrown as the save's message.
    bool escribe(const QString &ruta, Dialogos &dialogos, QWidget *padre);

    // Looks up the signatures of the content as saved (the record only read), then
    // firmasCambiadas.
    void buscaFirmas();
    // The signatures of the study as saved; none while it has changes, so a signature
    // never shows on other numbers.
    TFirmasEstudio firmasVigentes() const;
    TTextosFirmas textosFirmas() const;

signals:
    // A field or a cell changed (typing, a step of the history, an undo or a redo).
    void contenidoCambiado();
    // The study was written to ruta, and that is now its content as saved.
    void guardado(const QString &ruta);
    // The signatures were looked up again: what shows them must be redrawn.
    void firmasCambiadas();

private:
    QPointer<VentanaEstudio> ventana_;
    std::optional<QByteArray> contenidoBase_;
    QString rutaBase_;
    TFirmasEstudio firmas_; // the signatures of contenidoBase_
    ConexionRegistro &registro_;
};
