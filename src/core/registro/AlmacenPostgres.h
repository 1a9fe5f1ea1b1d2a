// The record on a PostgreSQL server, shared by a laboratory's workstations. The
// database's owner creates it (CreaRegistro): the schema "estabilidad" with the record's
// tables, the roles estabilidad_usuarios (the analysts' logins: read, and write only through
// the record's functions) and estabilidad_cuentas (every account's login), and the
// functions (FuncionesPostgres.h) through which every entry goes in: the server takes the
// user and the time, chains and hashes the entry, and refuses what the login may not
// write. The client checks each entry the server returns with HuellaDe before trusting it.
// An account is a login of the server, which checks its password: signing and the
// administrators' work open a connection of their own as that login (comoCuenta). An
// insert trigger owned by the owner still checks the link, the user and the time of every
// row, the owner's own (the creation and upgrade entries) included. Writers serialise on
// one advisory lock, taken by the client, by the function and by the trigger.
#pragma once

#include "core/registro/AlmacenSql.h"
#include "core/registro/Anclaje.h"
#include "core/registro/VigiaPostgres.h"

// What the validation finds of the server's authority, one line each (AutoridadPostgres.cpp).
struct TAutoridadPostgres {
    QStringList privilegios; // beyond reading, held by the users' or the accounts' role
    QStringList guardas;     // a function or trigger missing, disabled or without its own search path
};

class AlmacenPostgres final : public AlmacenSql, public ServidorDeCuentas {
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
    // The schema this program writes on PostgreSQL: 2 puts every write behind the functions
    // (and makes accounts logins), 3 adds the issues of the preview and of PDF files, the
    // history's review and the laboratory's acceptance criteria. An older record is read,
    // never written, until its owner upgrades it.
    static constexpr int VersionEsquema = 3;
    static constexpr int VersionFunciones = 2;

    // A database without the record's schema: NoCreado when creaSiFalta (only its owner
    // creates it), none otherwise.
    static std::unique_ptr<AlmacenPostgres> abre(const TDireccionRegistro &direccion, bool creaSiFalta);
    static TCreacion crea(const TDireccionRegistro &direccion, const std::optional<TAdministradorInicial> &administrador,
                          const QJsonObject &detalles = DetallesCreacion());

    ServidorDeCuentas *cuentasEnServidor() override { return this; }
    AlmacenPostgres *postgres() override { return this; }

    // Read only: the roles' privileges on the schema's tables, the functions that run as the
    // owner, the guards' triggers and the last entry's time against the server's clock.
    TAutoridadPostgres autoridad();
    // Each entry given to the server's functions on its own, in one transaction always
    // undone: the refusal each gets, empty where it was taken.
    QStringList ensayaRechazos(const QList<TEntradaNueva> &nuevas);
    std::unique_ptr<AlmacenRegistro> comoCuenta(const QString &login, const QString &contrasena) override;
    QString verificador(const QString &login, const QString &contrasena) override;

private:
    explicit AlmacenPostgres(const TDireccionRegistro &direccion);
    void conecta(const QString &contrasena = {});
    bool creado();
    // Whether the record has every index indices() makes.
    bool indexado();
    QString rutaIndexada() override;
    bool existeLogin(const QString &login);
    // The owner's part of crea: the first administrator's login and account.
    void nombraAdministrador(const TAdministradorInicial &administrador, TCreacion &creacion);
    // An upgrade: the accounts' existing plain logins made accounts' logins; the IDs of those without one.
    QStringList adoptaLogins();
    [[noreturn]] void rechaza(const QSqlError &error) const;

    void empiezaAnexo() override;
    void empiezaLectura() override;
    TSello sello() override;
    bool esBloqueo(const QSqlError &error) const override;
    QList<TEntrada> escribe(const QList<TEntradaNueva> &nuevas, const TSello &sello) override;

    int version_ = 0;
    QString causaDe(const QSqlError &error) const override;
    std::optional<QString> dueno() override;
    void empiezaConsulta() override;
    void terminaConsulta() override;

    std::unique_ptr<VigiaPostgres> vigia_; // the client's time limit, once connected
    std::optional<bool> rutaIndexada_;     // whether the record has entradas_ruta
};
