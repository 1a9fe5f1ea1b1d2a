// The record's accounts: the people who sign studies and the administrators who manage
// them. An account is never a changed row: it is the entries that concern it, read in
// order. Every entry of an account names the account's own content, a short text built
// from its ID (CuentaClave) that its creation keeps, so the record finds an account's
// entries by the same index as a study's, an ID once used stays used, and the chain check
// covers accounts as it covers studies. The password lifetime is the entries of another
// such content (VigenciaClave).
//
// Rules: a unique ID (letters without accents, digits, ".", "-", "_"; case does not
// tell two apart), never reused; a printed name; roles among analista, revisor, aprobador
// (a person may hold several) and administrador (manages accounts, never signs, so it
// holds no other role); a password that meets the policy (PoliticaContrasenas.h) and is
// none of the account's last five, kept only as its Argon2id hash (on PostgreSQL, where
// the server keeps only the current one, only the current one typed can be compared). Three wrong passwords in a row lock the account until an
// administrator unlocks it. The first account of an empty record is an administrator's
// and needs no other (on PostgreSQL the record's owner names it, CreaRegistro); every later
// change is made by an administrator with the password. On PostgreSQL an account is a
// login of the server, which keeps and checks its password: no hash is in the record, and
// every operation that needs a password runs through a connection of its own as the login.
// A password an administrator set (a new account's, a reset) and one older than the
// lifetime must be replaced before the account signs.
//
// Checks and writes run under the record's lock (AlmacenRegistro::anexaSegun); a
// password's hash is checked before, outside it, since it takes a tenth of a second.
// Every refusal is an ErrorAplicacion with its one-line message.
#pragma once

#include "core/registro/AlmacenRegistro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QStringList>
#include <functional>
#include <optional>

struct TCredencial {
    QString usuario;    // the account's ID
    QString contrasena; // in clear, only in memory
};

struct TAltaCuenta {
    QString id;
    QString nombre;     // the printed name signatures carry
    QList<Rol> roles;
    QString contrasena;
};

struct TCuenta {
    QString id;     // as created
    QString nombre;
    QList<Rol> roles;            // those this program knows, in the order created
    QString hash;                // the current password's Argon2id hash (none where the server keeps it)
    QStringList hashes;          // the last five passwords' hashes, the current one last
    QString instanteContrasena;  // when it was set (UTC, as entries hold it)
    bool provisional = false;    // set by an administrator: the account replaces it before it signs
    bool bloqueada = false;
    bool activa = true;          // false once given up ("baja"): for good
    int fallos = 0;              // wrong passwords in a row
    qint64 alta = 0;             // the entry that created it
    QString restablecidaPor;     // the administrator of the last reset of its password
    qint64 restablecidaEn = 0;   // that reset's entry
    // When its pending security events happened, as people read them (FechaHoraLocal):
    // the lock in force (bloqueadaPor: the administrator; empty for three wrong passwords),
    // the last wrong password of those in a row, the reset not replaced yet.
    QString fechaBloqueo, bloqueadaPor, fechaFallo, fechaRestablecida;

    bool tieneRol(Rol rol) const { return roles.contains(rol); }
};

// A refusal that asks for a new password first (expired or set by an administrator):
// the caller asks for one and tries again with it.
class ContrasenaVencida : public ErrorAplicacion {
public:
    using ErrorAplicacion::ErrorAplicacion;
};

// A new password as the record's engine keeps it: its Argon2id hash in the record
// (SQLite), or the SCRAM verifier the server keeps for the login (PostgreSQL).
struct TContrasenaNueva {
    QString hash;
    QString verificador;
};

// The rules of an account's ID; ErrorAplicacion otherwise.
void CompruebaIdCuenta(const QString &id);

// The content an account's entries name, and the lifetime's.
QByteArray CuentaContenido(const QString &id);
QString CuentaClave(const QString &id);
QString VigenciaClave();

// The password lifetime a new record starts with, in days, and the key of its creation
// entry's details that holds it; a record made before has none (no lifetime).
inline constexpr int VigenciaInicial = 180;
inline const QString ClaveVigenciaInicial = QStringLiteral("vigencia_contrasenas");

// The roles as given, by their words ("analista,revisor"): checked (known, at least one,
// an administrator's alone); ErrorAplicacion otherwise.
QList<Rol> LeeRoles(const QString &texto);

class Cuentas;

// An account's state as the list of accounts shows it ("activa", "bloqueada", "dada de
// baja", with "contraseña por cambiar" when it must replace its password at that instant).
QString EstadoCuenta(Cuentas &cuentas, const TCuenta &cuenta, const QString &instante);

// What an administrator must look at, a line per event still standing among the active
// accounts: a lock, wrong passwords in a row, a reset the account has not replaced.
QStringList SucesosPendientes(const QList<TCuenta> &cuentas);

class Cuentas {
public:
    explicit Cuentas(AlmacenRegistro &almacen) : almacen_(almacen) {}

    // Every account, in the order they were created.
    QList<TCuenta> lista();
    std::optional<TCuenta> cuenta(const QString &id);
    // The password lifetime in days; 0: passwords do not expire.
    int vigencia();
    // Whether the account must replace its password before it signs, at that instant.
    bool vencida(const TCuenta &cuenta, const QString &instante);

    // A new account. Without an administrator only the first account of a record, which
    // must be an administrator's.
    TCuenta crea(const TAltaCuenta &alta, const std::optional<TCredencial> &administrador);
    void bloquea(const QString &id, const TCredencial &administrador);
    void desbloquea(const QString &id, const TCredencial &administrador);
    // The record's owner unlocking an administrator's account without an administrator's
    // password (the last one is never locked out for good); recorded with the owner's
    // login. Refused to anyone else.
    void desbloqueaComoDueno(const QString &id);
    // A new password set by an administrator: the account replaces it before it signs.
    void restablece(const QString &id, const QString &nueva, const TCredencial &administrador);
    void daDeBaja(const QString &id, const TCredencial &administrador);
    void fijaVigencia(int dias, const TCredencial &administrador);
    // The account's own new password.
    void cambiaContrasena(const TCredencial &propia, const QString &nueva);
    // An administrator's account once its password is checked (the users dialog's door).
    TCuenta entraAdministrador(const TCredencial &administrador);

    // What runs an operation that needs a password. The account must exist, be active and
    // unlocked, and the password must be right: a wrong one is recorded (the third in a
    // row also locks the account) and refused with the attempts left; an attempt on an
    // account that does not exist or is locked is recorded too, and refused. Then operacion runs
    // under the lock with the account as it stands and the entries' time, and returns the
    // entries to append (after a "contraseña correcta" when wrong ones came before), or
    // throws a refusal and nothing is appended.
    using Operacion = std::function<QList<TEntradaNueva>(const TCuenta &cuenta, const QString &instante)>;
    QList<TEntrada> conContrasena(const TCredencial &credencial, const Operacion &operacion);

    // A new password made ready for this record's engine (the slow part, outside the lock).
    TContrasenaNueva preparaContrasena(const QString &id, const QString &contrasena);
    // A new password for an existing account: the policy with its ID and printed name, and
    // none of its last five (where the record keeps their hashes). ErrorAplicacion otherwise.
    void compruebaNueva(const QString &id, const QString &contrasena);
    // For a signature or a review: the account's own new password, checked and made ready,
    // when one was given after a refusal with ContrasenaVencida; none otherwise.
    std::optional<TContrasenaNueva> nuevaPropia(const TCredencial &propia, const QString &nueva);
    // Inside the operation: the entry of that new password when the account must replace
    // its own at that instant (none when it need not); ContrasenaVencida when it must and
    // none was given.
    QList<TEntradaNueva> renovacion(const TCuenta &cuenta, const QString &instante,
                                    const std::optional<TContrasenaNueva> &nueva);
    // The entry of an account's own new password.
    static TEntradaNueva cambio(const TCuenta &cuenta, const TContrasenaNueva &nueva);
    // The entry that sets the password lifetime, by an administrator.
    static TEntradaNueva entradaVigencia(int dias, const QString &por);
    // The entry that creates an account, set up by por (an administrator, or a PostgreSQL
    // record's owner naming the first one).
    static TEntradaNueva entradaAlta(const TAltaCuenta &alta, const QString &por, const TContrasenaNueva &nueva);
    // The administrator who reset the account's password when the account has not signed
    // since: its next signature names them. Empty otherwise.
    QString restablecimientoPendiente(const TCuenta &cuenta);

private:
    std::optional<TCuenta> leeCuenta(const QString &id);
    // conContrasena where the server checks the password: through a connection as the login.
    QList<TEntrada> conContrasenaEnServidor(ServidorDeCuentas &servidor, const TCredencial &credencial,
                                            const Operacion &operacion);
    // An attempt on an account that does not exist or is locked, recorded through this
    // store, then refused; returns when the account, read again under the lock, can be used.
    void registraIntento(const QString &usuario);
    // A wrong password recorded (the third in a row also locks the account), then refused.
    [[noreturn]] void fallaContrasena(AlmacenRegistro &almacen, const QString &id);
    // The account's entries run by an administrator's password on another account.
    QList<TEntrada> administra(const TCredencial &administrador, const QString &id,
                               const std::function<QList<TEntradaNueva>(const TCuenta &administrador,
                                                                        const TCuenta &cuenta)> &operacion);

    AlmacenRegistro &almacen_;
};
