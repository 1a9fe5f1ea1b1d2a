// One entry of the laboratory record and the hash that chains it to the one before.
// Every row the program writes belongs to an entry: the entry's own fields, its
// changes (TCambio) and the contents it keeps (by their SHA-256). The entry's hash is
// the SHA-256 of its canonical form, which holds every field, every change and the
// previous entry's hash, so changing, removing or reordering any of them shows.
#pragma once

#include "core/comun/FechaHora.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QJsonObject;

// A field or cell of a study with its value before and after a save.
struct TCambio {
    int orden = 0; // 1, 2, ... within its entry, as stored
    QString lugar;
    QString anterior;
    QString nuevo;
    bool operator==(const TCambio &) const = default;
};

struct TEntrada {
    qint64 secuencia = 0;
    QString instante;       // UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ"
    int desplazamiento = 0; // the workstation's offset from UTC at that instant, in seconds
    QString usuario;
    QString estacion;       // the workstation's name
    QString accion;         // one of Acciones (or a later kind)
    QString contenidoAnterior; // SHA-256 (hex) of the study before, or empty
    QString contenido;         // SHA-256 (hex) of the study the entry names, or empty
    QString detalles;          // a compact JSON object, hashed as stored
    QList<TCambio> cambios;
    QString huellaAnterior; // the previous entry's hash; HuellaInicial for the first
    QString huella;
    bool operator==(const TEntrada &) const = default;
};

// The form the hash is taken over: a version line, then every field as
// "name length:value\n" (length in UTF-8 bytes), so no two entries share one.
QByteArray FormaCanonica(const TEntrada &entrada);

// The canonical form written field by field from texts already in UTF-8 (an entry as its
// row stores it, which the chain's check reads): the version line first, then each field in
// FormaCanonica's order. Each text's place in the form is returned, for the checks to read it there.
class EscritorForma {
public:
    struct Tramo {
        qsizetype inicio = 0;
        qsizetype largo = 0;
    };
    explicit EscritorForma(QByteArray &forma);
    Tramo texto(const char *nombre, QByteArrayView valor);
    void numero(const char *nombre, qint64 valor);

private:
    QByteArray &forma_;
};

// The SHA-256 of the canonical form, 64 lower-case hexadecimal digits.
QString HuellaDe(const TEntrada &entrada);

// The previous hash of the first entry.
QString HuellaInicial();

// The SHA-256 of any bytes (a study's content), as HuellaDe writes it.
QString Sha256(const QByteArray &bytes);

// An entry's details as they are stored and hashed: compact JSON, keys in order.
QString DetallesJson(const QJsonObject &detalles);

// An instant as entries hold it (read with FechaHoraLocal).
QString InstanteUtc(qint64 msDesdeEpoca);
