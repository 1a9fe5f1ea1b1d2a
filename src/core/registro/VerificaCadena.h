// The chain check: fed every row of the record as stored, it names the first entry
// (the lowest sequence number) that does not match. Entries must be linked one after
// another from 1 with no gap, each holding the previous one's hash and its own hash
// over its canonical form (changes included); every change row must belong to an entry;
// every kept content must hash to its key and be kept by the first entry that cites
// it; every schema row must agree with the entry that recorded it; no entry may be earlier
// than the one before it (a workstation's clock set back); and a save's changes must be
// those between its two contents (ComparaEstudios, on the contents' pages' bytes), so
// change rows rewritten and chained again show.
#pragma once

#include "core/registro/Entrada.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <future>
#include <optional>

struct TAlteracion {
    qint64 entrada = 0;
    QString causa;
    QString mensaje() const; // "Registro alterado en la entrada N: causa"
    bool operator==(const TAlteracion &) const = default;
};

class VerificaCadena {
public:
    VerificaCadena() = default;
    VerificaCadena(const VerificaCadena &) = delete;
    VerificaCadena &operator=(const VerificaCadena &) = delete;
    ~VerificaCadena();

    // Entries in ascending sequence, each with its changes.
    void entrada(const TEntrada &entrada);
    // The same for a page of entries and one of kept contents (key, entry, bytes): their
    // hashes are taken on another thread while the caller reads the next pages.
    struct TContenido {
        QString clave;
        qint64 entrada = 0;
        QByteArray bytes;
    };
    void pagina(QList<TEntrada> entradas, QList<TContenido> contenidos = {});
    // A change row whose entry was not among the entries read.
    void cambioSinEntrada(qint64 entrada);
    // A kept content: its key, the entry it names, and the SHA-256 of its bytes.
    void contenido(const QString &clave, qint64 entrada, const QString &huellaBytes);
    // A schema version row and the entry it names.
    void esquema(int version, qint64 entrada);

    // After every row: the first entry that does not match, if any.
    std::optional<TAlteracion> resultado();
    // The entries taken in so far (all of them once resultado has run).
    qint64 entradas() const { return leidas_; }
    // The last entry taken in (its number and hash), if any.
    std::optional<TEntrada> cabeza() const;

private:
    void falla(qint64 entrada, const QString &causa);
    void entradaConHuella(const TEntrada &entrada, const QString &huella);
    // Takes in the page whose hashes are being computed, if any.
    void recoge();

    struct TLote {
        QList<TEntrada> entradas;
        QStringList huellas;
        QList<TContenido> contenidos;
        QStringList huellasContenidos;
    };
    std::future<TLote> pendiente_;
    // A save's changes are derived from its two contents as the contents' pages bring
    // them: each save waits for its contents, kept (shared, not copied) only while a save
    // still waits for them; the saves ready are derived a batch at a time on other threads.
    struct TGuardado {
        qint64 entrada = 0;
        QString anterior; // empty for a study's first save
        QString nuevo;
        QByteArray cambios; // the digest of its changes as stored
    };
    struct TDerivacion {
        TGuardado guardado;
        QByteArray bytesAnterior, bytesNuevo;
    };
    void retiene(const TContenido &contenido);
    void deriva(bool todo);
    // Takes in the batches derived until at most pendientes are left.
    void recogeDerivaciones(std::size_t pendientes = 0);
    QHash<qint64, TGuardado> porDerivar_;            // saves waiting for a content
    QMultiHash<QString, qint64> esperan_;            // content key -> the saves waiting for it
    QHash<QString, QByteArray> retenidos_;           // contents a save still waits for
    QList<TDerivacion> listos_;
    std::deque<std::future<QList<qint64>>> derivando_; // each batch's saves whose changes differ
    QList<qint64> cambiosDistintos_;
    QString instantePrevio_;
    int desplazamientoPrevio_ = 0;

    qint64 leidas_ = 0;
    qint64 esperada_ = 1;
    QString huellaPrevia_ = HuellaInicial();
    // Each content key: the first entry that cites it, and whether it cites it as its own.
    struct Cita {
        qint64 entrada;
        bool propia;
    };
    QHash<QString, Cita> primeraCita_;
    QHash<QString, qint64> guardados_;       // content key -> the entry its row names
    QHash<qint64, int> versionesEsquema_;    // entry -> the schema version its details give
    QList<QPair<int, qint64>> filasEsquema_;
    QList<qint64> cambiosSueltos_;
    std::optional<TAlteracion> primera_;
};

// A digest of a list of changes, for comparing two lists without keeping them.
QByteArray HuellaCambios(const QList<TCambio> &cambios);

// The schema version an entry's details give (the record's creation or an upgrade), or 0.
int VersionEsquemaDe(const TEntrada &entrada);
