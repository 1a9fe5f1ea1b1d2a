// Which study a file is, in the record. A study has an identity of its own, its lineage:
// the states it was recorded in, from the first (its incorporation, its first save, or
// the copy it started as) to the last, all at the one file it lives at. Every state's
// entry written now names its study ("estudio": a token made when the study starts) and
// its file ("ruta", absolute); a study that starts as a copy of another's state names
// that study too ("copia_de"). A byte copy of a study's file at another path is
// therefore not that study: it is a copy of the state it holds until it is saved or
// incorporated, and then a study of its own; changing one never touches the other.
//
// Entries recorded before studies had an identity carry none: such a study is named
// by its first state's entry ("e" and its number), reached by following each state's
// previous content back as the record always did, and it is bound to no file, so its
// states are found wherever the file is now, as before. Its first save from now on
// names it and its file, and from then on it lives there.
#pragma once

#include "core/comun/Firma.h"
#include "core/registro/AlmacenRegistro.h"

#include <QHash>
#include <limits>
#include <optional>
#include <unordered_map>

// What the record says of a file's content at its path.
enum class Situacion {
    Registrado,      // the current state of the study at this file
    VersionAnterior, // an earlier state of it: a later save replaced it
    NoRegistrado,    // neither the content nor the file is known
    Copia,           // the content is a state of a study that lives at another file
    ModificadoFuera, // the content is not recorded, but the file is: changed outside the program
    Interrumpido,    // the file holds the state before a save whose file was never replaced
};

struct TEstadoArchivo {
    Situacion situacion = Situacion::NoRegistrado;
    // Registrado: the entry that recorded the state last; VersionAnterior: the save that
    // replaced it; Copia: the state copied; ModificadoFuera: the state recorded last at
    // the file; Interrumpido: the save that never reached the file.
    std::optional<TEntrada> entrada;
    // The first entry of its history (and the links and contents it rests on) that
    // does not match.
    std::optional<TAlteracion> alteracion;
    // Registrado and Copia: the signatures of this state, in the order made. A content
    // recorded again after a change (back to earlier numbers) starts without any.
    QList<TFirma> firmas;
    // Registrado and Copia: the reviews of its history since it was recorded, and the last
    // entry that recorded or changed it (its state, or its file not replaced), which a
    // review must reach before "Revisado por" and "Aprobado por".
    QList<TRevision> revisiones;
    qint64 ultimoCambio = 0;
    QString estudio;      // the study's identity; empty when NoRegistrado
    QString rutaEstudio;  // Copia: the file of the study copied, as its entry names it
    // ModificadoFuera: what changed from the state recorded last at the file to the file.
    QList<TCambio> cambios;
    // ModificadoFuera: that state's content (SHA-256), the one the changes start from.
    QString huellaBase;
};

// The path as the record names files: absolute, without "." or "..".
QString RutaNormal(const QString &ruta);
// A new study's identity.
QString NuevoEstudio();
// The identity an entry names itself; empty for one recorded before studies had one.
QString EstudioNombrado(const TEntrada &entrada);
// The file a state's entry names, when it names its study too; empty otherwise (bound
// to no file).
QString RutaDeEstudio(const TEntrada &entrada);

// A study that started as a copy, as its first state's entry says ("copia_de"): the
// study copied, its file, and the entry of the state copied when it was known (0: made
// in the same step).
struct TCopia {
    QString estudio;
    QString ruta;
    qint64 entrada = 0;
};
// Reads what the record holds about contents and files, each content's entries once
// (one object per question, so what it read is never older than the question).
class Linajes {
public:
    explicit Linajes(AlmacenRegistro &almacen) : almacen_(almacen) {}

    // The entries whose content or previous content is this one, ascending.
    const QList<TEntrada> &deContenido(const QString &huella);
    // Every content a chain of entries leads back from this one, read in one go.
    void precarga(const QString &huella);

    // The study a state's entry belongs to (derived for entries that name none).
    QString estudioDe(const TEntrada &estado);
    // Whether a save or an outside change has been undone by a replacement that failed.
    bool deshecho(const TEntrada &guardado);

    // The situation of a content at a file (empty: the content alone, in whichever study
    // holds it, current first). enArchivo: the content is what the file holds now, so a
    // save that never reached it can be told (and no save of it is running). bytes, when
    // given, is that content: the changes of a file changed outside are taken from it.
    // The signatures of a state (Registrado, Copia) come with it; the alteration is left
    // to the caller.
    TEstadoArchivo situacion(const QString &huella, const QString &ruta, bool enArchivo,
                             const QByteArray *bytes = nullptr);
    // The signatures and reviews of a study's state (its entry), and its last change, up
    // to hasta (the save that replaced it; 0: none), into estado.
    void firmas(TEstadoArchivo &estado, const QString &estudio, const TEntrada &entrada, qint64 hasta);

    // The entries a state's history holds within its study, newest first: its states back
    // to the study's first, and the issues, signatures and failed replacements of those
    // states that belong to it.
    QList<TEntrada> linaje(const QString &huella, const QString &estudio);

    // The study's current state at its file: its latest state's entry there whose file was
    // replaced (none when the record has none at that file).
    std::optional<TEntrada> actualEn(const QString &estudio, const QString &ruta);
    // The latest state's entry of the content in the study, at or before limite.
    const TEntrada *estadoEn(const QString &huella, const QString &estudio,
                             qint64 limite = std::numeric_limits<qint64>::max());

private:
    // Whether an entry other than a state (an issue, a signature, a failed replacement)
    // belongs to the study.
    bool perteneceA(const TEntrada &entrada, const QString &estudio);
    // What an entry's details name, read once per entry: a lineage asks it many times.
    struct TNombres {
        QString estudio;     // EstudioNombrado
        QString rutaEstudio; // RutaDeEstudio
        QString ruta;        // "ruta" as written
        QString rutaNormal;  // that file made absolute, when it was absolute
        std::optional<TCopia> copia;
    };
    const TNombres &nombres(const TEntrada &entrada);

    AlmacenRegistro &almacen_;
    QHash<QString, QList<TEntrada>> contenidos_;
    QHash<qint64, QString> estudios_; // derived identities by entry
    std::unordered_map<qint64, TNombres> nombres_; // its references stay valid as it grows
};

std::optional<TCopia> CopiaDe(const TEntrada &entrada);
