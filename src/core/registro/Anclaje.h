// The record anchored outside itself. A record's identity is made at its creation and
// kept in its first entry's details, so the chain covers it; its head is its last entry.
// Each workstation remembers (Testigo), per identity, the last head it wrote or verified,
// and per address the identity it last used there: in the user's settings, and in the
// laboratory's witness file when the system-wide settings name one ([Registro]
// testigo=PATH). Opening a record compares: a chain that no longer holds that head (cut
// short, rolled back, rebuilt) or another record at the address is refused for saving
// and signing, with one line naming what was found and what was expected. The owner of
// an SQLite file can still rewrite it: the program cannot prevent that, so it makes it
// visible; the head printed on every output and kept elsewhere is what a rebuilt record
// cannot show.
#pragma once

#include "core/comun/AnclaRegistro.h"
#include "core/registro/DireccionRegistro.h"
#include "core/registro/Entrada.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

class AlmacenRegistro;

// A new random identity, "3f9a-12cd-88e0-b7a1".
QString IdentidadNueva();
// The identity a creation entry holds. A record made before identities has none there: it
// takes the first 16 digits of that entry's hash, grouped the same way, which is as stable
// as the entry and cannot be made again without making that entry again.
QString IdentidadDe(const TEntrada &creacion);

// The identity and head of the record now, read in one view.
TAnclaRegistro AnclaDe(AlmacenRegistro &almacen);

// A head as a workstation keeps it.
struct TCabezaConocida {
    qint64 secuencia = 0;
    QString huella;
    // The last restoration of the record (its entry) the source had taken: a head it keeps
    // that a later restoration at or before it gave up is taken for lost, not for a cut.
    qint64 restauracion = 0;
    bool operator==(const TCabezaConocida &) const = default;
};

// Where an address points, as the witness keys it: an SQLite file on this workstation
// (its name included, so a shared witness file tells workstations apart), or a
// PostgreSQL database whoever logs in.
QString LugarDe(const TDireccionRegistro &direccion);

// What a workstation remembers of the records it used.
class Testigo {
public:
    virtual ~Testigo() = default;
    // Every head kept for the identity (one per source).
    virtual QList<TCabezaConocida> cabezas(const QString &identidad) = 0;
    // Every identity kept for the place.
    virtual QStringList identidadesEn(const QString &lugar) = 0;
    // The record at the place has that identity and reached that head; a head behind the
    // one kept is not kept.
    virtual void anota(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) = 0;
    // The record was restored: that head (and restoration) replaces every one kept, behind or not.
    virtual void reancla(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) = 0;
};

// The workstation's: the user's settings and the laboratory's witness file, if named.
std::unique_ptr<Testigo> TestigoDeLaEstacion();

// A witness of its own in memory, for a record the program exercises apart from the
// workstation's (the validation's), so it never touches what the workstation remembers.
class TestigoEnMemoria final : public Testigo {
public:
    QList<TCabezaConocida> cabezas(const QString &identidad) override;
    QStringList identidadesEn(const QString &lugar) override;
    void anota(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) override;
    void reancla(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) override;

private:
    QHash<QString, TCabezaConocida> cabezas_;
    QHash<QString, QString> lugares_;
};

// Why this workstation refuses the record at the address, or empty. A head it knew that
// the record no longer holds is taken for lost when the record holds a restoration its
// source had not taken, at or before that head (Copias.h): restaurado is then the record's
// last restoration, for the witness to take (0 otherwise).
QString CompruebaAncla(AlmacenRegistro &almacen, const TDireccionRegistro &direccion, Testigo &testigo,
                       qint64 *restaurado = nullptr);

// What the workstation last knew of the record at the address: its identity and the
// furthest head kept; none when it never used one there.
struct TRegistroConocido {
    QString identidad;
    TCabezaConocida cabeza;
};
std::optional<TRegistroConocido> RegistroConocidoEn(const TDireccionRegistro &direccion, Testigo &testigo);

// A creation's details beyond the schema and version: a new identity, and the record it
// replaces at that address, if any.
QJsonObject DetallesCreacion(const std::optional<TRegistroConocido> &reemplazado = std::nullopt);

// The record in use moved from one address to another (the window's "Configuración..."):
// an entry in each record that is there and takes it, naming both addresses and both
// identities. Returns the message of each record that could not take it.
QStringList RegistraCambioDireccion(const TDireccionRegistro &desde, const TDireccionRegistro &hacia);
