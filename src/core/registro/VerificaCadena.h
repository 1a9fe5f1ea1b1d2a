// The chain check: fed every row of the record as stored, it names the first entry
// (the lowest sequence number) that does not match. Entries must be linked one after
// another from 1 with no gap, each holding the previous one's hash and its own hash
// over its canonical form (changes included); every change row must belong to an entry;
// every kept content must hash to its key and be kept by the first entry that cites
// it; every schema row must agree with the entry that recorded it; no entry may be earlier
// than the one before it (a workstation's clock set back); and a save's changes must be
// those between its two contents (ComparaEstudios, on the contents' pages' bytes), so
// change rows rewritten and chained again show.
//
// It streams: the rows come in the record's order, a page at a time, and each entry is
// checked and forgotten. What it keeps of the contents already read is bounded (the
// latest ones); of an older content it asks the store (consulta), in the same snapshot.
#pragma once

#include "core/registro/Entrada.h"
#include "core/rtl/Sha256.h"

#include <QHash>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <unordered_map>

struct TAlteracion {
    qint64 entrada = 0;
    QString causa;
    QString mensaje() const; // "Registro alterado en la entrada N: causa"
    bool operator==(const TAlteracion &) const = default;
};

class VerificaCadena {
public:
    // What it keeps of the contents already given, when the store can be asked again
    // (consulta): the latest rows' entries, and the latest bytes (a save's previous content
    // is most often one of the latest).
    struct TLimites {
        std::size_t entradas = std::size_t(1) << 14;
        qint64 bytes = qint64(2) << 20;
    };
    VerificaCadena() = default;
    explicit VerificaCadena(TLimites limites) : limites_(limites) {}
    VerificaCadena(const VerificaCadena &) = delete;
    VerificaCadena &operator=(const VerificaCadena &) = delete;
    ~VerificaCadena();

    // What the store holds of a kept content, asked when the check no longer keeps it:
    // the entry its row names, and its bytes, until resultado returns (so in the same
    // snapshot as the rows). Without them every content given is kept.
    struct TConsulta {
        std::function<std::optional<qint64>(const QString &clave)> entradaDe;
        std::function<std::optional<QByteArray>(const QString &clave)> bytesDe;
    };
    void consulta(TConsulta consulta) { consulta_ = std::move(consulta); }

    // Kept contents (key, the entry its row names, bytes), in the order of the entry they
    // name: each given before the page of entries that reaches that entry; those naming
    // an entry after the last, given after the last page. Their hashes are taken on
    // another thread.
    struct TContenido {
        THuella clave; // ClaveDeContenido
        qint64 entrada = 0;
        QByteArray bytes;
    };
    void contenidos(QList<TContenido> contenidos);
    // Entries in ascending sequence, each with its changes: their hashes are taken on
    // another thread while the caller reads the next pages.
    void pagina(QList<TEntrada> entradas);
    // A change row whose entry was not among the entries read.
    void cambioSinEntrada(qint64 entrada);
    // A schema version row and the entry it names.
    void esquema(int version, qint64 entrada);

    // After every row: the first entry that does not match, if any.
    std::optional<TAlteracion> resultado();
    // The entries taken in so far (all of them once resultado has run).
    qint64 entradas() const { return leidas_; }
    // The last entry taken in (its number and hash), if any.
    std::optional<TEntrada> cabeza() const;

private:
    // A failure's kind, for two at the same entry: the one of the lower kind is named.
    enum Clase { DeEntrada, DeContenido, DeCita, DeFilaContenido, DeCambios };
    void falla(qint64 entrada, Clase clase, const QString &causa);
    void entradaConHuella(const TEntrada &entrada, const QString &huella);
    void cita(const TEntrada &entrada, const QString &texto, const THuella &clave);
    // The content rows that named an entry up to hasta and found none: kept by no entry.
    void filasSinEntrada(qint64 hasta);
    // Takes in the page whose hashes are being computed, if any.
    void recoge();
    std::optional<qint64> entradaDe(const QString &texto, const THuella &clave);
    std::optional<QByteArray> bytesDe(const QString &texto, const THuella &clave);

    struct HashHuella {
        std::size_t operator()(const THuella &h) const noexcept;
    };
    struct TLote {
        QList<TEntrada> entradas;
        QStringList huellas;
    };
    struct TLoteContenidos {
        QList<TContenido> contenidos;
        QList<THuella> huellas;
    };
    std::future<TLote> pendiente_;
    std::deque<std::future<TLoteContenidos>> contenidosPendientes_;

    // The saves whose changes are derived again, a batch at a time on other threads.
    struct TDerivacion {
        qint64 entrada = 0;
        bool primera = false; // a study's first save: from the empty study
        QString anterior, nuevo;
        QList<TCambio> cambios; // as stored
        QByteArray bytesAnterior, bytesNuevo;
    };
    void deriva(bool todo);
    // Takes in the batches derived until at most pendientes are left.
    void recogeDerivaciones(std::size_t pendientes = 0);
    QList<TDerivacion> listos_;
    std::deque<std::future<QList<qint64>>> derivando_; // each batch's saves whose changes differ
    QList<qint64> cambiosDistintos_;

    TLimites limites_;
    TConsulta consulta_;
    // The latest content rows given: the entry each names, and the bytes of the latest few.
    std::unordered_map<THuella, qint64, HashHuella> entradaDeContenido_;
    std::deque<THuella> ordenEntradas_;
    std::unordered_map<THuella, QByteArray, HashHuella> bytes_;
    std::deque<THuella> ordenBytes_;
    qint64 totalBytes_ = 0;
    // The rows given whose entry has not been taken in yet, by that entry.
    std::unordered_multimap<qint64, THuella> porEntrada_;

    QString instantePrevio_;
    int desplazamientoPrevio_ = 0;
    qint64 leidas_ = 0;
    qint64 esperada_ = 1;
    QString huellaPrevia_ = HuellaInicial();
    QHash<qint64, int> versionesEsquema_; // entry -> the schema version its details give
    QList<QPair<int, qint64>> filasEsquema_;
    QList<qint64> cambiosSueltos_;
    struct TFallo {
        TAlteracion alteracion;
        Clase clase;
    };
    std::optional<TFallo> primera_;
};

// A content's key as its 32 bytes; a key that is not 64 lower-case hexadecimal digits
// (only an altered row holds one) as the hash of its text, which no real key equals.
THuella ClaveDeContenido(QStringView clave);
THuella ClaveDeContenido(QByteArrayView clave); // its UTF-8

// The schema version an entry's details give (the record's creation or an upgrade), or 0.
int VersionEsquemaDe(const TEntrada &entrada);
