// A signature of a study's content as every view shows it, and what a content carries:
// its signatures in the order they were made and its verification code. These are plain
// values: the record finds them (core/registro/Firmas.h), the report, the printed results
// page and the JSON take them as an optional input, and an empty TFirmasEstudio leaves
// every output exactly as without a record. With the signatures goes the record they are
// in (its identity and head), so a paper copy names the chain it rests on.
#pragma once

#include "core/comun/AnclaRegistro.h"
#include "core/comun/FechaHora.h"

#include <QList>
#include <QString>
#include <optional>

// What a signature means, in the order a study is signed.
enum class Significado { Realizado, Revisado, Aprobado };

// "realizado", "revisado", "aprobado": as the command line takes it and the JSON gives it
// (the record stores a key of its own, ClaveSignificado).
QString PalabraSignificado(Significado significado);
std::optional<Significado> SignificadoDePalabra(const QString &palabra);
// "Realizado por", "Revisado por", "Aprobado por".
QString EtiquetaSignificado(Significado significado);

struct TFirma {
    qint64 entrada = 0; // the entry that records it
    Significado significado = Significado::Realizado;
    QString usuario;    // the account's ID
    QString nombre;     // its printed name
    QString instante;   // UTC, as the entry holds it
    int desplazamiento = 0;
    // The administrator who reset the account's password, on its first signature after it.
    QString restablecidaPor;
    bool operator==(const TFirma &) const = default;

    // Local date and time with the offset ("2026-12-15 10:31:02 -06:00"), and the date.
    QString fechaHora() const { return FechaHoraLocal(instante, desplazamiento); }
    QString fecha() const { return fechaHora().left(10); }
};

// A reviewer's signature that a study's history was read, up to which entry.
struct TRevision {
    qint64 entrada = 0; // the entry that records it
    QString usuario;    // the reviewer's account
    QString nombre;     // its printed name
    QString instante;   // UTC, as the entry holds it
    int desplazamiento = 0;
    qint64 hasta = 0;   // the last entry of the history it covers
    bool operator==(const TRevision &) const = default;
    QString fechaHora() const { return FechaHoraLocal(instante, desplazamiento); }
};

// "Historial revisado por: Eva Ruiz (eva), 2026-12-15 10:31:02 -06:00, hasta la entrada 7".
QString TextoRevision(const TRevision &revision);

struct TFirmasEstudio {
    QList<TFirma> firmas; // in the order they were made
    QString codigo;       // CodigoVerificacion of the content
    // The record the content is in and its head when the output is made; empty for a
    // content the record does not hold. Printed as the signature block's last line.
    TAnclaRegistro registro;
    // The content is a recorded state no change started from, its history intact: what
    // it is shows on the outputs that name a recorded study (its CSV).
    bool registrado = false;
    // The reviews of its history, in the order made (the dossier and --verificar show them).
    QList<TRevision> revisiones;
    bool vacio() const { return firmas.isEmpty(); }
    // The signature with that meaning, if the content carries it.
    const TFirma *con(Significado significado) const;
};

// The first 12 hexadecimal digits of the content's SHA-256.
QString CodigoVerificacion(const QString &huellaContenido);

// "Realizado por: Ana Pérez (ana), 2026-12-15 10:31:02 -06:00".
QString TextoFirma(const TFirma &firma);

// The signature block of a signed study's outputs (pages, windows): a line per signature
// (TextoFirma), the verification code, and the record with its head when known. None for
// an unsigned study.
QStringList LineasBloqueFirmas(const TFirmasEstudio &firmas);
