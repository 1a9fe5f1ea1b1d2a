// The record as the program uses it: what a save records and when, the entries of
// printing, previewing and exporting, the incorporation of files as found, the
// verification of a file and of the whole chain, and a study's history. Works on any
// store (AlmacenRegistro); the store's failures are ErrorRegistro, naming the record.
//
// A save records, in one transaction: first an "incorporación" of the content as it
// was opened when that content is not a recorded state yet (so the original is never
// lost), then the "guardado" with its field and cell changes and the SHA-256 of the
// content before and after. A save whose content is already recorded and unchanged
// records nothing.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"
#include "core/comun/Textos.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/study/TEstudio.h"

#include <optional>

struct TGuardado {
    std::optional<QByteArray> abierto; // the content as opened; none for a new study
    QString rutaAbierto;               // the file it was opened from, if any
    QByteArray nuevo;                  // the content being saved (the .w07 bytes)
    QString ruta;                      // the file saved to
    QString motivo;                    // the reason the user gave, may be empty
    QString version = Textos::Version; // the program's version
};

// What a save will record, for the reasons dialog.
struct TPlanGuardado {
    QString huellaAntes;   // SHA-256 of the opened content; empty for a new study
    QString huellaDespues;
    bool incorpora = false; // the opened content is not a recorded state yet
    bool cambia = false;    // the content changes (a new study always does)
    QList<TCambio> cambios; // the fields and cells whose text changes
    // The signatures of the opened state: a change annuls them, and needs a reason.
    QList<TFirma> firmas;
    QString metodo; // the new content's method name, whose criterion in force the save records
    bool vacio() const { return !incorpora && !cambia; }
    bool anulaFirmas() const { return cambia && !firmas.isEmpty(); }
};

// The file side of a recorded save. The record calls escribeTemporal, commits its
// entries, then calls reemplaza; descarta runs when the record refuses or the
// replacement fails.
class PasoArchivo {
public:
    virtual ~PasoArchivo() = default;
    // The new bytes complete and on disk in a temporary file beside the target.
    virtual void escribeTemporal() = 0;
    // The temporary file renamed over the target, the folder synced.
    virtual void reemplaza() = 0;
    // Whatever is left of the temporary file removed; never throws.
    virtual void descarta() noexcept = 0;
};

// Something issued from a study: a printed page, a PDF preview, an export.
struct TEmision {
    Accion accion = Accion::Impresion; // Impresion, VistaPreviaPdf or Exportacion
    QByteArray contenido;  // the study as issued (its .w07 bytes), kept in the record; empty
                           // when the study cannot be written as a file (a page printed unchecked)
    QString ruta;          // the study's file; empty for a study never saved
    QString emitido;       // what, as a key: ClaveEmitido, ClaveExportacion
    QString destino;       // where: the printer's name, the PDF or CSV file
    QStringList veredicto; // VeredictoDe: one line per condition
    QString version = Textos::Version;
};

enum class Situacion { Registrado, VersionAnterior, NoRegistrado };

struct TEstadoArchivo {
    Situacion situacion = Situacion::NoRegistrado;
    // Registrado: the entry that recorded the state last; VersionAnterior: the save
    // that replaced it.
    std::optional<TEntrada> entrada;
    // The first entry of its history (and the links and contents it rests on) that
    // does not match.
    std::optional<TAlteracion> alteracion;
    // Registrado: the signatures of this state, in the order made. A content recorded
    // again after a change (back to earlier numbers) starts without any.
    QList<TFirma> firmas;
};

class Registro {
public:
    explicit Registro(AlmacenRegistro &almacen) : almacen_(almacen) {}
    AlmacenRegistro &almacen() { return almacen_; }

    TPlanGuardado planea(const TGuardado &guardado);
    // The save: the temporary file first, then the entries committed, then the file
    // replaced. A failure before the commit records nothing and leaves the old file;
    // a failed replacement after it is recorded too ("archivo no reemplazado") before
    // its error is thrown again. A change of a signed state needs a reason (refused
    // before the file is touched) and names the signatures it annuls. Returns the
    // entries recorded.
    QList<TEntrada> guarda(const TGuardado &guardado, PasoArchivo &archivo);
    // The same save of guardado.nuevo to guardado.ruta through the checked save
    // (GuardaBytes), the entries committed from its hook before the rename. A failure
    // after the commit leaves "archivo no reemplazado" unless the file holds the new
    // content. Signatures as guarda. aviso, when given, receives GuardaBytes's warning
    // (the file in place, the folder's sync not confirmed), or an empty text.
    QList<TEntrada> guardaArchivo(const TGuardado &guardado, QString *aviso = nullptr);

    TEntrada registraEmision(const TEmision &emision);

    // A file as found (--registrar): its incorporation, or none when its content is
    // already a recorded state. The bytes must read as a study.
    std::optional<TEntrada> incorpora(const QByteArray &bytes, const QString &ruta);

    TEstadoArchivo verificaArchivo(const QByteArray &bytes);
    // The same without checking the history's entries: the situation, its entry and
    // its signatures.
    TEstadoArchivo estadoDe(const QString &huella);
    // The whole chain; entradas receives the number of entries read.
    std::optional<TAlteracion> verificaRegistro(qint64 &entradas);

    // The entries a content's history holds, newest first: the states it comes from
    // back to its incorporation or first save, and the issues and failed replacements
    // of those states.
    QList<TEntrada> linaje(const QString &huella);

    // A recorded content by its SHA-256 ("Abrir esta versión").
    std::optional<QByteArray> contenido(const QString &huella) { return almacen_.contenido(huella); }

private:
    QList<TEntradaNueva> entradasDe(const TGuardado &guardado, const TPlanGuardado &plan) const;
    // A change of a signed state without a reason is refused.
    static void exigeMotivo(const TGuardado &guardado, const TPlanGuardado &plan, const QList<TFirma> &firmas);
    // The save's entries, committed with the signatures they annul as found under the lock.
    QList<TEntrada> anexaGuardado(const TGuardado &guardado, const TPlanGuardado &plan,
                                  const QList<TEntradaNueva> &nuevas);
    // The failed replacement of a save that changed the content, recorded after it.
    void anexaNoReemplazado(const TGuardado &guardado, const TPlanGuardado &plan, const std::exception &error,
                            QList<TEntrada> &anexadas);
    // Fills the cache with the entries of every content the lineage may pass through.
    void precargaLinaje(const QString &huella);
    QList<TEntrada> linajeDe(const QString &huella);
    QList<TEntrada> deContenido(const QString &huella);
    bool esEstado(const QString &huella);
    std::optional<TAlteracion> compruebaEntradas(const QList<TEntrada> &entradas, const QSet<QString> &contenidos);

    AlmacenRegistro &almacen_;
    QHash<QString, QList<TEntrada>> cache_; // within one call of linaje or verificaArchivo
};

// The verdict of each condition: "<heading>: LA MUESTRA ES ESTABLE" or "... INESTABLE".
QStringList VeredictoDe(const TEstudioCalculado &calculado);
