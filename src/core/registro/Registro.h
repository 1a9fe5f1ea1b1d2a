// The record as the program uses it: what a save records and when, the entries of
// printing, previewing and exporting, the incorporation of files as found, the
// verification of a file and of the whole chain, and a study's history. Works on any
// store (AlmacenRegistro); the store's failures are ErrorRegistro, naming the record.
//
// A study is its lineage at its file (Linajes.h). A save records, in one transaction:
// first what the file as opened needs (a save to it that never reached it marked "archivo
// no reemplazado"; its content incorporated when the record did not know it, so the
// original is never lost; or, for a file the record knows that was changed outside the
// program, that change from the state recorded last, with its reason), then the
// "guardado" with its field and cell changes and the SHA-256 of the content before and
// after. A save to the study's own file continues its study, and only from the study's
// current state: a save from a state another window or workstation has since replaced is
// refused (EstudioCambiado), so no change is ever lost unseen; a save to another file
// starts a study of its own there, a copy. A save whose content is already recorded and
// unchanged records nothing.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"
#include "core/comun/Textos.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Linajes.h"
#include "core/study/TEstudio.h"

#include <QSet>
#include <functional>
#include <optional>

struct TGuardado {
    std::optional<QByteArray> abierto; // the content as opened; none for a new study
    QString rutaAbierto;               // the file it was opened from, if any
    QByteArray nuevo;                  // the content being saved (the .w07 bytes)
    QString ruta;                      // the file saved to
    QString motivo;                    // the reason the user gave
    // A change of a recorded state is refused without a reason (the laboratory's
    // MotivoObligatorioEnLaboratorio); a signed one always is.
    bool motivoObligatorio = true;
    QString version = Textos::Version; // the program's version
    // The reason for the changes made outside the program to the file as opened, when it
    // was such a file: it may not be empty then.
    QString motivoExterno = {};
    // Tests: runs once the entries are committed, before the file replaces the old one.
    std::function<void()> trasConfirmar = {};
};

// What a save will record, for the reasons dialogs.
struct TPlanGuardado {
    QString huellaAntes;   // SHA-256 of the opened content; empty for a new study
    QString huellaDespues;
    TEstadoArchivo abierto;  // what the record says of the file as opened
    bool incorpora = false;  // the opened content is not recorded yet: incorporated first
    // The file as opened was changed outside the program: that change (from the state
    // recorded last at it) is recorded first, with its own reason.
    bool externo = false;
    QList<TCambio> cambiosExternos;
    // A save of the file as opened whose file never replaced it: marked so first.
    std::optional<TEntrada> interrumpido;
    bool cambia = false;    // the content changes (a new study always does)
    QList<TCambio> cambios; // the fields and cells whose text changes
    QString estudio;        // the study the new state belongs to
    bool estudioNuevo = false; // that study starts with this save (its token made for it)
    std::optional<TCopia> copia; // the new state starts a study of its own as this copy
    // The file's study moved on since it was opened (another window or workstation
    // saved): the save is refused.
    bool bifurca = false;
    // The signatures of the opened state: a change annuls them, and needs a reason.
    QList<TFirma> firmas;
    QString metodo; // the new content's method name, whose criterion in force the save records
    bool vacio() const { return !incorpora && !externo && !interrumpido && !cambia && !copia; }
    bool anulaFirmas() const { return cambia && !copia && !firmas.isEmpty(); }
};

// A save refused because the study changed since its window opened it: another window,
// workstation or program saved a newer state. Nothing was written.
class EstudioCambiado : public ErrorAplicacion {
public:
    using ErrorAplicacion::ErrorAplicacion;
};

// What --registrar found and did with one file.
struct TIncorporacion {
    TEstadoArchivo antes;            // what the record said of the file
    std::optional<TEntrada> entrada; // what was recorded; none when nothing was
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
    Accion accion = Accion::Impresion; // Impresion, ImpresionPdf, VistaPrevia or Exportacion
    QByteArray contenido;  // the study as issued (its .w07 bytes), kept in the record; empty
                           // when the study cannot be written as a file (a page printed unchecked)
    QString ruta;          // the study's file; empty for a study never saved
    QString emitido;       // what, as a key: ClaveEmitido, ClaveExportacion
    QString destino;       // where: the printer's name, the PDF or CSV file
    QStringList veredicto; // VeredictoDe: one line per condition
    QString version = Textos::Version;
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

    // A file as found (--registrar): its incorporation when the record knows neither it
    // nor its content, or as a copy of another study's state; for a file the record knows
    // that was changed outside the program, that change with its reason (refused without
    // one: MensajesRegistro::FaltaMotivoExterno); for a file whose last save never reached
    // it, that save marked not replaced. Nothing for a recorded state of its own study.
    // The bytes must read as a study; the reason holds no control character.
    TIncorporacion incorporaArchivo(const QByteArray &bytes, const QString &ruta, const QString &motivo = {});
    std::optional<TEntrada> incorpora(const QByteArray &bytes, const QString &ruta)
    {
        return incorporaArchivo(bytes, ruta).entrada;
    }

    // What the record says of a file's bytes at its path (empty: the content alone),
    // with the history it rests on checked. Each of these reads in one view of the record.
    TEstadoArchivo verificaArchivo(const QByteArray &bytes, const QString &ruta = {});
    // The same without checking the history's entries: the situation, its entry and
    // its signatures, read from the store (a signature asks it under the lock).
    TEstadoArchivo estadoDe(const QString &huella, const QString &ruta = {});
    // The whole chain; entradas receives the number of entries read. An intact chain moves
    // the workstation's head on (AlmacenRegistro::cadenaVerificada).
    std::optional<TAlteracion> verificaRegistro(qint64 &entradas);

    // The entries a content's history holds in its study (the one at that file, when
    // given), newest first: the states it comes from back to the study's first, and the
    // issues, signatures and failed replacements of those states. A file changed outside
    // the program has the history of the state recorded last at it.
    QList<TEntrada> linaje(const QString &huella, const QString &ruta = {});

    // A recorded content by its SHA-256 ("Abrir esta versión").
    std::optional<QByteArray> contenido(const QString &huella) { return almacen_.contenido(huella); }

private:
    QList<TEntradaNueva> entradasDe(const TGuardado &guardado, const TPlanGuardado &plan) const;
    // A change of a recorded state without a reason (always for a signed one, unless the
    // laboratory says otherwise for the rest), an outside change without its reason, a
    // reason with a control character: refused.
    static void exigeMotivo(const TGuardado &guardado, const TPlanGuardado &plan, const QList<TFirma> &firmas);
    // The save's entries, decided again under the lock: a plan the record no longer
    // agrees with is refused (EstudioCambiado); a signature made since the plan is
    // annulled too.
    QList<TEntrada> anexaGuardado(const TGuardado &guardado, const TPlanGuardado &plan);
    // The failed replacement of a save that changed the content, recorded after it.
    void anexaNoReemplazado(const TGuardado &guardado, const TPlanGuardado &plan, const std::exception &error,
                            QList<TEntrada> &anexadas);
    TEstadoArchivo verificaEnVista(const QByteArray &bytes, const QString &ruta);
    std::optional<TAlteracion> compruebaEntradas(const QList<TEntrada> &entradas, const QSet<QString> &contenidos);

    AlmacenRegistro &almacen_;
};

// A reason as the history takes it, one line: ErrorAplicacion when it holds a control
// character (a tab, a line end...).
void CompruebaMotivo(const QString &motivo);

// The verdict of each condition: "<heading>: LA MUESTRA ES ESTABLE" or "... INESTABLE".
QStringList VeredictoDe(const TEstudioCalculado &calculado);
