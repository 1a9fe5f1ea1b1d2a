// The record on a PostgreSQL server, shared by a laboratory's workstations. The
// database's owner creates it (CreaAlmacen): the schema "estabilidad" with the record's
// tables, and the role estabilidad_usuarios, which may only read and add rows; the
// laboratory grants that role to each analyst's login. Entry times are the server's and
// the user is the server's authenticated login: the client reads both inside the
// appending transaction, and an insert trigger owned by the owner refuses an entry whose
// time is not within that transaction on the server's clock, whose user is not the
// session's, or that does not follow the chain's last entry. The hash stays the
// client's, so the one canonical form lives in one place; a forged hash is caught by the
// chain check. Writers serialise on one advisory lock, taken by the client and again by
// the trigger.
#pragma once

#include "core/registro/AlmacenSql.h"
#include "core/registro/VigiaPostgres.h"

class AlmacenPostgres final : public AlmacenSql {
public:
    // The role the analysts' logins are granted.
    static inline const QString RolUsuarios = QStringLiteral("estabilidad_usuarios");
    // The advisory lock every writer holds while it appends.
    static constexpr qint64 CerrojoAnexo = 0x4553544142494C; // "ESTABIL"
    // Seconds: connecting (unless the address says otherwise), each statement's answer
    // (on the server, and on the client against a server that stopped), keep-alives on a
    // silent line, and waiting for the lock.
    static constexpr int EsperaConexion = 15;
    static constexpr int EsperaRespuesta = 15;
    static constexpr int EsperaBloqueo = 15;

    // A database without the record's schema: NoCreado when creaSiFalta (only its owner
    // creates it), none otherwise.
    static std::unique_ptr<AlmacenPostgres> abre(const TDireccionRegistro &direccion, bool creaSiFalta);
    static bool crea(const TDireccionRegistro &direccion);
private:
    explicit AlmacenPostgres(const TDireccionRegistro &direccion);
    void conecta();
    bool creado();

    void empiezaAnexo() override;
    TSello sello() override;
    bool esBloqueo(const QSqlError &error) const override;
    QString causaDe(const QSqlError &error) const override;
    std::optional<QString> dueno() override;
    void empiezaConsulta() override;
    void terminaConsulta() override;

    std::unique_ptr<VigiaPostgres> vigia_; // the client's time limit, once connected
};
