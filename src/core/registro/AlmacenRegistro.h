// Where the record lives: one interface, two engines (AlmacenSqlite, AlmacenPostgres).
// Nothing written is ever updated or deleted; a change is a new entry. Appending is
// one transaction under the record's lock, so several processes or workstations keep
// one unbroken chain. Every failure is an ErrorRegistro whose message names the
// record and the cause.
#pragma once

#include "core/registro/Anclaje.h"
#include "core/registro/ClavesRegistro.h"
#include "core/registro/DireccionRegistro.h"
#include "core/registro/Entrada.h"
#include "core/registro/ErrorRegistro.h"
#include "core/registro/VerificaCadena.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QByteArray>
#include <functional>
#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

// An entry to append: what the caller decides. The store fills in the sequence
// number, the time, the user, the workstation and the hashes.
struct TEntradaNueva {
    Accion accion = Accion::Guardado;
    QString contenidoAnterior; // SHA-256 (hex), or empty
    QString contenido;         // SHA-256 (hex), or empty
    QByteArray bytes;          // the content's bytes, kept once if the record lacks them
    QString detalles;          // a compact JSON object
    QList<TCambio> cambios;
    // Left out, inside the same transaction, when contenido is already a recorded
    // state (an incorporation or a save), so two writers never incorporate it twice.
    bool soloSiEstadoNuevo = false;
    // Where the server keeps the passwords (PostgreSQL): the account's new password as a
    // SCRAM verifier, for the login it creates or sets. Never part of the entry.
    QString verificador;
};

class AlmacenPostgres;

class AlmacenRegistro;

// The server refused the password of a login (ServidorDeCuentas::comoCuenta).
class ContrasenaRechazada : public ErrorAplicacion {
public:
    using ErrorAplicacion::ErrorAplicacion;
};

// A record whose accounts are the server's logins, which checks their passwords itself
// (PostgreSQL). Where the record checks them (SQLite) there is none.
class ServidorDeCuentas {
public:
    virtual ~ServidorDeCuentas() = default;
    // The record reached through a connection of its own as that login with that
    // password, which the server checked: ContrasenaRechazada when it refused it,
    // ErrorAplicacion when it would take any.
    virtual std::unique_ptr<AlmacenRegistro> comoCuenta(const QString &login, const QString &contrasena) = 0;
    // The password as the server keeps it (a SCRAM-SHA-256 verifier), made here.
    virtual QString verificador(const QString &login, const QString &contrasena) = 0;
};

class AlmacenRegistro {
public:
    // The schema this program writes and reads; a newer one is refused.
    static constexpr int VersionEsquema = 1;

    virtual ~AlmacenRegistro() = default;

    // The record's address as messages show it.
    virtual QString direccion() const = 0;
    // Appends the entries in order, in one transaction; returns those appended.
    virtual QList<TEntrada> anexa(const QList<TEntradaNueva> &nuevas) = 0;
    // The same for the entries that decide returns, asked inside the transaction under the
    // record's lock with the time the entries will carry: what it reads from the store
    // cannot change before they are in. An exception from decide appends nothing. The
    // engines override it; this default decides before a plain anexa.
    using Decision = std::function<QList<TEntradaNueva>(const QString &instante)>;
    virtual QList<TEntrada> anexaSegun(const Decision &decide);
    virtual qint64 cuentaEntradas() = 0;
    virtual std::optional<TEntrada> entrada(qint64 secuencia) = 0;
    // The entries whose content or previous content is this one, ascending.
    virtual QList<TEntrada> entradasDeContenido(const QString &huella) = 0;
    // The entries of an action, ascending. This default reads every entry; the engines
    // override it with a query.
    virtual QList<TEntrada> entradasDeAccion(Accion accion);
    // The states' entries (incorporations, saves, changes found outside the program) whose
    // details name that file as their "ruta", ascending. This default reads them by action.
    virtual QList<TEntrada> entradasDeRuta(const QString &ruta);
    // Every entry from that number on, ascending (the record's whole history). This default
    // reads them one at a time; the engines override it with a query.
    virtual QList<TEntrada> entradasDesde(qint64 primera);
    virtual std::optional<QByteArray> contenido(const QString &huella) = 0;
    // The same, many at once (a file's check reads a whole lineage): the entries with
    // these numbers, ascending; the entries whose content or previous content is one of
    // these; the kept contents by key. The defaults ask one at a time.
    virtual QList<TEntrada> entradas(const QList<qint64> &secuencias);
    virtual QList<TEntrada> entradasDeContenidos(const QStringList &huellas);
    virtual QHash<QString, QByteArray> contenidos(const QStringList &huellas);
    // Every content a chain of entries leads back from this one through their previous
    // contents (this one included): a superset of a study's lineage, in one question.
    virtual QStringList contenidosAnteriores(const QString &huella);
    // Feeds every row of every table to the check.
    virtual void recorre(VerificaCadena &verificador) = 0;
    // The owner's own entries, which the server's functions never take (a restoration),
    // decided as anexaSegun's and written by the owner as the record's creation is. This
    // default appends them as any other.
    virtual QList<TEntrada> anexaPropias(const Decision &decide) { return anexaSegun(decide); }
    // A consistent copy of the whole record in a new SQLite file at the path (which must not
    // exist), read in one view while others may be appending; returns the record's identity
    // and head in that view, which the copy holds. Only an SQLite record copies itself:
    // ErrorAplicacion elsewhere.
    virtual TAnclaRegistro copiaEn(const QString &ruta);
    // The server that checks the accounts' passwords; none where the record does.
    virtual ServidorDeCuentas *cuentasEnServidor() { return nullptr; }
    // The PostgreSQL engine's store, for the validation's look at the server; none elsewhere.
    virtual AlmacenPostgres *postgres() { return nullptr; }

    // The last entry; none in an empty store. This default asks for the one counted last.
    virtual std::optional<TEntrada> ultimaEntrada();
    // Runs the reading in one consistent view of the record: nothing another writer commits
    // meanwhile is seen, so a check never meets half of a save. A view inside another (or
    // inside an append) is that one. This default runs the reading as it is.
    virtual void enUnaVista(const std::function<void()> &lectura) { lectura(); }
    // An SQLite file, which its owner can rewrite.
    virtual bool esLocal() const { return false; }

    // What the workstation's anchoring adds (AlmacenAnclado); a bare store has none.
    // Why this workstation refuses to save or sign in the record, or empty.
    virtual QString rechazo() const { return {}; }
    // The whole chain was found intact up to that entry.
    virtual void cadenaVerificada(const TEntrada &cabeza) { Q_UNUSED(cabeza); }
    // The login of the record's owner when it is the one using the record now (the SQLite
    // file's owner on the system; on PostgreSQL the owner of the record's schema, who
    // created it); none otherwise.
    virtual std::optional<QString> dueno() { return std::nullopt; }
};

// How a record is opened when there is none at its address (no SQLite file there; a
// PostgreSQL database without the record's schema). Whatever stands there that is not a
// record, or a newer one, is refused and left as it was in every mode.
enum class Apertura {
    // What records on purpose (a save, an issue, --registrar, the first administrator):
    // an SQLite record is created; a PostgreSQL one must have been created by its owner.
    CreaSiFalta,
    // What looks at or works on a record that must be there (verification, history,
    // signing, the accounts, the dossier): ErrorAplicacion NoExiste, nothing created.
    Existente,
    // The same for what only reads it (--verificar, --verificar-registro, --historial): an
    // SQLite record is opened read-only, so one on a read-only mount or a full disk is
    // still checked.
    Consulta,
    // What shows only what a record may hold (the signatures of the modes that read
    // studies, the validation's entry): no store, nothing said, nothing created.
    SiExiste,
};

// Opens the record at the address in that mode; none only with SiExiste. The record is
// anchored to what the witness remembers (AlmacenAnclado): one it refuses opens for
// reading, and where the witness knew a record that is no longer there, every mode but
// SiExiste says so (MensajesAncla::Falta) and nothing is created. Without a witness (a
// record of the program's own, as the validation's) the engine's store is bare.
std::unique_ptr<AlmacenRegistro> AbreAlmacen(const TDireccionRegistro &direccion, Apertura apertura,
                                             std::unique_ptr<Testigo> testigo = TestigoDeLaEstacion());
// The same for the record in use, the address chosen by EligeDireccion for that use.
std::unique_ptr<AlmacenRegistro> AbreRegistroEnUso(const QString &deLineaDeOrdenes, Apertura apertura,
                                                   Uso uso = Uso::Escritura);

// Creates the record (PostgreSQL: the schema and the role estabilidad_usuarios, run by
// the database's owner). False when it was already created; nothing is changed then.
// The creation's entry carries a new identity, and the record it replaces at that address
// when this workstation knew one (--registro-crear).
bool CreaAlmacen(const TDireccionRegistro &direccion);

// The first administrator a PostgreSQL record's owner names when creating or upgrading it.
struct TAdministradorInicial {
    QString login;
    QString nombre; // the account's printed name
    // Asked only when the login must be made: its first password.
    std::function<QString()> contrasena;
};

struct TCreacion {
    enum class Como { Creado, Actualizado, YaCreado };
    Como como = Como::YaCreado;
    int version = 0;          // the schema the record has now
    int versionAnterior = 0;  // Actualizado: the schema it had
    bool administrador = false; // the first administrator's account was made
    QStringList sinLogin;     // accounts whose login the server lacks (an upgrade)
};

// CreaAlmacen with the outcome told, and (PostgreSQL only) the first administrator; a PostgreSQL
// record of an earlier schema is upgraded, its entries untouched.
TCreacion CreaRegistro(const TDireccionRegistro &direccion, const std::optional<TAdministradorInicial> &administrador);

// Whether an entry records a state of a study (an incorporation or a save).
bool EsAccionDeEstado(const TEntrada &entrada);
