// The open study as a document: its window, its content as last opened or saved (the
// record's "before" at its next save) and that file, what the record says of it (signed,
// changed outside the program, a copy of another study, a save that never reached it),
// and the save plan: what a save decides before it writes (the file on disk compared
// with the content as this window knew it, so another window's, workstation's or
// editor's change is never overwritten unseen; the reasons dialogs; the warning that a
// signed study loses its signatures). One per study window, made when the window is and
// dropped when it closes; the frame hears it through its signals. Reading a study file
// whole, before any window exists, is here too.
#pragma once

#include "core/comun/Firma.h"
#include "core/registro/Linajes.h"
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

// A save refused because the file, or its study in the record, changed since this window
// opened or saved it: the message, the file's values against the window's, and whether
// the file can be read back into the window.
struct TArchivoCambiado {
    QString mensaje;
    QList<TCambio> cambios;
    bool recargable = false;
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

    enum class Escritura { Hecha, Cancelada, ArchivoCambiado };
    // Writes the study to ruta through the record, with the reasons dialogs when it
    // changes a recorded state or records a change made outside the program; the window's
    // mark is cleared only when the file is complete. Cancelada: a reasons dialog was
    // cancelled. ArchivoCambiado: nothing written, because ruta is the study's own file
    // and, with compruebaDisco, it no longer holds the content this window knew, or its
    // study in the record moved on since (cambio() tells). The record's other refusals
    // are thrown as the save's message.
    Escritura escribe(const QString &ruta, Dialogos &dialogos, QWidget *padre, bool compruebaDisco);
    const TArchivoCambiado &cambio() const { return cambio_; }
    // Reads the study's file into the window again, as it is now: its content as opened.
    void recarga();
    // A file whose last save never reached it (the program stopped between the record's
    // commit and the file's replacement): recorded so, said in a message, and the study
    // is its recorded state again. Nothing when the file was not left so.
    void reparaInterrumpido(Dialogos &dialogos, QWidget *padre);

    // Looks up the signatures of the content as saved (the record only read), then
    // firmasCambiadas.
    void buscaFirmas();
    // The signatures of the study as saved; none while it has changes, so a signature
    // never shows on other numbers.
    TFirmasEstudio firmasVigentes() const;
    TTextosFirmas textosFirmas() const;

signals:
    // A field or a cell changed (typing, a step of the history, an undo or a redo), or
    // the open cell's typing went away: the window's contenido() may differ.
    void contenidoCambiado();
    // The study was written to ruta, and that is now its content as saved.
    void guardado(const QString &ruta);
    // The signatures were looked up again: what shows them must be redrawn.
    void firmasCambiadas();

private:
    QPointer<VentanaEstudio> ventana_;
    std::optional<QByteArray> contenidoBase_;
    QString rutaBase_;
    TEstadoArchivo estado_; // what the record says of contenidoBase_ at rutaBase_
    TFirmasEstudio firmas_; // the signatures of contenidoBase_
    TArchivoCambiado cambio_;
    ConexionRegistro &registro_;
};
