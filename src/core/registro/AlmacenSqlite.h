// The record in one SQLite file, for a single workstation: created on first use
// without any set-up. The file is marked as this program's (application_id) and
// carries its schema version (user_version), so any other file at its path, another
// database included, is refused before anything is written to it. A new record is made
// complete under a temporary name and linked into place, so the path never holds half
// a record. Triggers refuse UPDATE and DELETE on every table; writers take the file's
// write lock at the start of their transaction (BEGIN IMMEDIATE) and wait for it.
#pragma once

#include "core/registro/AlmacenSql.h"

class AlmacenSqlite final : public AlmacenSql {
public:
    // The marks in the file's header that make it a record of this program.
    static constexpr quint32 IdAplicacion = 0x45535452; // "ESTR"
    // How long a writer waits for another to finish, in milliseconds.
    static constexpr int EsperaBloqueo = 15000;

    // None when no file is at the path and creaSiFalta is false. soloLectura: opened
    // read-only, and where even that cannot be (a read-only mount, a full disk: the file's
    // shared-memory index cannot be made) as an immutable file, read as it stands.
    static std::unique_ptr<AlmacenSqlite> abre(const TDireccionRegistro &direccion, bool creaSiFalta,
                                               bool soloLectura = false);
    // True when the file was created now, false when it was already a record.
    static bool crea(const TDireccionRegistro &direccion);

private:
    explicit AlmacenSqlite(const TDireccionRegistro &direccion);
    enum class Modo { Escritura, Lectura, Inmutable };
    void conecta(const QString &ruta, Modo modo = Modo::Escritura);
    void creaEsquema();

    void empiezaAnexo() override;
    TSello sello() override;
    bool esBloqueo(const QSqlError &error) const override;
    QString causaDe(const QSqlError &error) const override;
    std::optional<QString> dueno() override;
};
