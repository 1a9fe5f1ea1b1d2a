/*
 * Keeps the record in a PostgreSQL schema whose triggers and functions enforce the chain on the
 * server. abre and comoCuenta connect a store and read its schema version before handing it over,
 * and escribe relies on that version. crea makes or upgrades the schema, its first administrator
 * included, in one transaction. An append needs the advisory lock from empiezaAnexo and the
 * server's user and time from sello; escribe then sends the batch as JSON and rebuilds the entries
 * from the answer, checking their hashes.
 */
#include "core/registro/AlmacenPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Cuentas.h"
#include "core/registro/CausasRegistro.h"
#include "core/registro/ErrorRegistro.h"
#include "core/registro/FuncionesPostgres.h"
#include "core/registro/LibPq.h"
#include "core/registro/PoliticaContrasenas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <sodium.h>

namespace {
const QString Prefijo = QStringLiteral("estabilidad.");

// A libpq connection-string value in quotes.
QString citaValor(const QString &valor)
{
    // Backslashes are doubled first: the other way round, the one put before a quote would itself
    // be doubled. The value O'B\1 becomes 'O\'B\\1'.
    QString v = valor;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The expression entradas_ruta covers, as the lookup writes it. Every entry's details are
// JSON (the functions take them as jsonb).
const char *const ExpresionRuta = "(detalles::jsonb ->> 'ruta')";

// The entries' indexes beyond the first schema's: a file's entries and an action's, made
// again where missing. A row whose details are not JSON leaves the record without the
// first; its lookup then reads by a pattern, as before.
QStringList indices()
{
    // The first index is made inside a block with its own handler, so details that fail the cast
    // undo that block alone; a plain error would abort the whole transaction crea runs in.
    return {QStringLiteral("DO $$ BEGIN CREATE INDEX IF NOT EXISTS entradas_ruta ON estabilidad.entradas (%1);"
                           " EXCEPTION WHEN invalid_text_representation THEN NULL; END $$")
                .arg(QLatin1String(ExpresionRuta)),
            QStringLiteral("CREATE INDEX IF NOT EXISTS entradas_accion ON estabilidad.entradas (accion)")};
}

// Gives the first schema's statements in the order crea must run them: the schema before its
// tables, the functions before their triggers, the role before the grants to it.
QStringList definiciones()
{
    // The insert trigger takes the same advisory lock as empiezaAnexo. A session that already
    // holds such a lock gets it again without waiting, so an append does not block itself.
    const QString cerrojo = QString::number(AlmacenPostgres::CerrojoAnexo);
    // In comprueba_entrada the first entry must be number 1 and carry 64 zeros as the previous
    // hash; after entry 7 only number 8 with 7's hash gets in. The lower time bound is cut to
    // milliseconds because the entry's time has no finer digits: in a transaction begun at .1234
    // s, a stamp of .123 would otherwise count as too early.
    QStringList d{
        QStringLiteral("CREATE SCHEMA estabilidad"),
        QStringLiteral("REVOKE ALL ON SCHEMA estabilidad FROM PUBLIC"),
        QStringLiteral("CREATE TABLE estabilidad.esquema (version integer PRIMARY KEY, entrada bigint NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE estabilidad.entradas (secuencia bigint PRIMARY KEY, instante text NOT NULL,"
            " desplazamiento integer NOT NULL, usuario text NOT NULL, estacion text NOT NULL, accion text NOT NULL,"
            " contenido_anterior text NOT NULL, contenido text NOT NULL, detalles text NOT NULL,"
            " huella_anterior text NOT NULL, huella text NOT NULL)"),
        QStringLiteral("CREATE INDEX entradas_contenido ON estabilidad.entradas (contenido)"),
        QStringLiteral("CREATE INDEX entradas_contenido_anterior ON estabilidad.entradas (contenido_anterior)"),
        QStringLiteral("CREATE TABLE estabilidad.cambios (entrada bigint NOT NULL, orden integer NOT NULL,"
                       " lugar text NOT NULL, anterior text NOT NULL, nuevo text NOT NULL, PRIMARY KEY (entrada, orden))"),
        QStringLiteral("CREATE TABLE estabilidad.contenidos (huella text PRIMARY KEY, entrada bigint NOT NULL,"
                       " bytes bytea NOT NULL)"),
        QStringLiteral("CREATE INDEX contenidos_entrada ON estabilidad.contenidos (entrada, huella)"),
        // Nobody changes or removes a row, the owner included, while the triggers stand.
        QStringLiteral("CREATE FUNCTION estabilidad.sin_cambios() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " RAISE EXCEPTION '%1'; END $$")
            .arg(MensajesRegistro::SinCambiosNiBorrados),
        // A new entry follows the last one, carries the session's user and a time of
        // this transaction on the server's clock.
        QStringLiteral(
            "CREATE FUNCTION estabilidad.comprueba_entrada() RETURNS trigger LANGUAGE plpgsql"
            " SET search_path = pg_catalog, pg_temp AS $$"
            " DECLARE ultima bigint; previa text; instante timestamptz;"
            " BEGIN"
            "  PERFORM pg_advisory_xact_lock(%1);"
            "  SELECT secuencia, huella INTO ultima, previa FROM estabilidad.entradas ORDER BY secuencia DESC LIMIT 1;"
            "  IF NEW.secuencia IS DISTINCT FROM coalesce(ultima, 0) + 1"
            "     OR NEW.huella_anterior IS DISTINCT FROM coalesce(previa, repeat('0', 64)) THEN"
            "   RAISE EXCEPTION 'la entrada % no sigue a la última del registro', NEW.secuencia;"
            "  END IF;"
            "  IF NEW.usuario IS DISTINCT FROM session_user::text THEN"
            "   RAISE EXCEPTION 'el usuario de la entrada no es el de la sesión';"
            "  END IF;"
            "  IF NEW.instante !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3}Z$' THEN"
            "   RAISE EXCEPTION 'la hora de la entrada no es la del servidor';"
            "  END IF;"
            "  instante := NEW.instante::timestamptz;"
            "  IF instante < date_trunc('milliseconds', transaction_timestamp()) OR instante > clock_timestamp() THEN"
            "   RAISE EXCEPTION 'la hora de la entrada no es la del servidor';"
            "  END IF;"
            "  RETURN NEW;"
            " END $$")
            .arg(cerrojo),
        QStringLiteral("CREATE TRIGGER comprueba_entrada BEFORE INSERT ON estabilidad.entradas"
                       " FOR EACH ROW EXECUTE FUNCTION estabilidad.comprueba_entrada()"),
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = '%1') THEN"
                       " CREATE ROLE %1 NOLOGIN; END IF; END $$")
            .arg(AlmacenPostgres::RolUsuarios),
        QStringLiteral("GRANT USAGE ON SCHEMA estabilidad TO %1").arg(AlmacenPostgres::RolUsuarios),
        QStringLiteral("GRANT SELECT, INSERT ON estabilidad.entradas, estabilidad.cambios, estabilidad.contenidos TO %1")
            .arg(AlmacenPostgres::RolUsuarios),
        QStringLiteral("GRANT SELECT ON estabilidad.esquema TO %1").arg(AlmacenPostgres::RolUsuarios),
    };
    // These triggers work per statement because TRUNCATE fires no row triggers; an UPDATE or
    // DELETE that matches no row is refused as well.
    for (const char *t : {"esquema", "entradas", "cambios", "contenidos"})
        d << QStringLiteral("CREATE TRIGGER sin_cambios BEFORE UPDATE OR DELETE OR TRUNCATE ON estabilidad.%1"
                            " FOR EACH STATEMENT EXECUTE FUNCTION estabilidad.sin_cambios()")
                 .arg(QLatin1String(t));
    return d;
}
} // namespace

AlmacenPostgres::AlmacenPostgres(const TDireccionRegistro &direccion)
    : AlmacenSql(direccion, QStringLiteral("QPSQL"), Prefijo)
{
}

void AlmacenPostgres::conecta(const QString &contrasena)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw ErrorRegistro(MensajesRegistro::SinControlador.arg(direccion(), QStringLiteral("PostgreSQL"),
                                                                   QStringLiteral("libqt6sql6-psql")));
    QSqlDatabase b = bd();
    b.setHostName(direccion_.anfitrion);
    if (direccion_.puerto > 0)
        b.setPort(direccion_.puerto);
    b.setDatabaseName(direccion_.baseDatos);
    b.setUserName(direccion_.usuario);
    QStringList opciones;
    // Remembers which keys the address gives, so that the defaults are added only for the others:
    // with connect_timeout=30 in the address, EsperaConexion is not used.
    QStringList dadas;
    for (const auto &[clave, valor] : direccion_.opciones) {
        opciones << clave + QLatin1Char('=') + citaValor(valor);
        dadas << clave;
    }
    // Every exchange with the server is given up in bounded time, unless the address says
    // otherwise: connecting, and a line that goes silent (keep-alives after 5 s, three
    // unanswered 2 s apart; data unacknowledged for 15 s).
    const std::pair<const char *, int> limites[] = {{"connect_timeout", EsperaConexion},
                                                    {"keepalives", 1},
                                                    {"keepalives_idle", 5},
                                                    {"keepalives_interval", 2},
                                                    {"keepalives_count", 3},
                                                    {"tcp_user_timeout", EsperaRespuesta * 1000}};
    // tcp_user_timeout counts in milliseconds, while the connection and keep-alive times are in
    // seconds, hence its factor of 1000.
    for (const auto &[clave, valor] : limites)
        if (!dadas.contains(QLatin1String(clave)))
            opciones << QStringLiteral("%1=%2").arg(QLatin1String(clave)).arg(valor);
    opciones << QStringLiteral("application_name='estabilidad'");
    b.setConnectOptions(opciones.join(QLatin1Char(';')));
    b.setPassword(contrasena);
    const bool abierta = b.open();
    // Cleared whether or not the connection opened, and before the throw, so the QSqlDatabase does
    // not go on holding the password.
    b.setPassword(QString());
    if (!abierta)
        throw ErrorRegistro(MensajesRegistro::NoConecta.arg(
            direccion(), CausaPostgres(b.lastError().databaseText().trimmed(), EsperaConexion)));
    // Each statement's answer: on the server, and on the client for a server that stopped.
    vigia_ = std::make_unique<VigiaPostgres>(EsperaRespuesta);
    vigia_->vigila(b);
    // These settings last for the session. Running out of lock_timeout gives the error code that
    // esBloqueo looks for, so a wait for a lock can be told from a slow statement.
    ejecutaDirecto(QStringLiteral("SET statement_timeout = '%1s'").arg(EsperaRespuesta));
    ejecutaDirecto(QStringLiteral("SET lock_timeout = '%1s'").arg(EsperaBloqueo));
}

std::optional<QString> AlmacenPostgres::dueno()
{
    // The login that owns the record's schema, who created it: the one the record's
    // functions take for its owner.
    QSqlQuery q = ejecutaDirecto(QStringLiteral(
        "SELECT session_user::text, pg_catalog.pg_get_userbyid(n.nspowner) = session_user"
        " FROM pg_catalog.pg_namespace n WHERE n.nspname = 'estabilidad'"));
    // No row means the schema does not exist; that and a login that does not own it both give
    // nullopt, so crea can use the result as a yes or no.
    if (q.next() && q.value(1).toBool())
        return q.value(0).toString();
    return std::nullopt;
}

QString AlmacenPostgres::causaDe(const QSqlError &error) const
{
    return CausaPostgres(error, EsperaRespuesta, vigia_ && vigia_->vencido());
}

void AlmacenPostgres::empiezaConsulta()
{
    // vigia_ exists only once conecta has opened the connection; before that there is nothing to
    // time.
    if (vigia_)
        vigia_->empieza();
}

void AlmacenPostgres::terminaConsulta()
{
    if (vigia_)
        vigia_->termina();
}

bool AlmacenPostgres::indexado()
{
    QSqlQuery q = ejecutaDirecto(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname ="
                                                " 'estabilidad' AND indexname IN ('entradas_ruta', 'entradas_accion')"));
    // With only one of the two present the count is 1, and crea runs indices() again, where IF NOT
    // EXISTS skips the one already there.
    return q.next() && q.value(0).toInt() == 2;
}

QString AlmacenPostgres::rutaIndexada()
{
    // Asked once and kept for the life of the store, so an index that another connection makes
    // later is noticed only by a store opened after it.
    if (!rutaIndexada_) {
        QSqlQuery q = ejecutaDirecto(QStringLiteral("SELECT to_regclass('estabilidad.entradas_ruta') IS NOT NULL"));
        rutaIndexada_ = q.next() && q.value(0).toBool();
    }
    return *rutaIndexada_ ? QString::fromLatin1(ExpresionRuta) : QString();
}

bool AlmacenPostgres::creado()
{
    // to_regclass gives null for a missing table instead of an error, so the question can be put
    // to a database that holds no record yet.
    QSqlQuery q = ejecutaDirecto(QStringLiteral("SELECT to_regclass('estabilidad.esquema') IS NOT NULL"));
    return q.next() && q.value(0).toBool();
}

// Opens an existing record and creates nothing. Where the schema is missing, the result is nullptr
// if creaSiFalta is false and an ErrorRegistro if it is true, since making one is left to crea.
std::unique_ptr<AlmacenPostgres> AlmacenPostgres::abre(const TDireccionRegistro &direccion, bool creaSiFalta)
{
    std::unique_ptr<AlmacenPostgres> almacen(new AlmacenPostgres(direccion));
    almacen->conecta();
    if (!almacen->creado()) {
        if (!creaSiFalta)
            return nullptr;
        throw ErrorRegistro(MensajesRegistro::NoCreado.arg(almacen->direccion()));
    }
    almacen->version_ = almacen->compruebaVersion(VersionEsquema);
    return almacen;
}

// Does whichever of these is due: makes the record, upgrades it, adds missing indexes, names the
// first administrator. All of it shares one transaction, which PostgreSQL allows for CREATE, GRANT
// and role changes too, so a failure at any step leaves the database as it was.
TCreacion AlmacenPostgres::crea(const TDireccionRegistro &direccion,
                                const std::optional<TAdministradorInicial> &administrador, const QJsonObject &detalles)
{
    AlmacenPostgres almacen(direccion);
    almacen.conecta();
    TCreacion creacion;
    creacion.version = VersionEsquema;
    QSqlDatabase b = almacen.bd();
    const bool nuevo = !almacen.creado();
    // Version 0 stands for no schema at all, so a new record passes the antes < VersionEsquema
    // tests below together with an old one.
    const int antes = nuevo ? 0 : almacen.compruebaVersion(VersionEsquema);
    // A record of this schema is only given the indexes it lacks, by its owner.
    const bool indexa = nuevo || (!almacen.indexado() && almacen.dueno());
    // With the schema current, no administrator asked for and no index to add, no transaction is
    // opened.
    if (!nuevo && antes >= VersionEsquema && !administrador && !indexa)
        return creacion;
    bool empezada = false;
    {
        EnConsulta enConsulta(almacen);
        empezada = b.transaction();
    }
    if (!empezada)
        almacen.falla(b.lastError());
    try {
        // A login already in the roles it is granted is said by a notice, not an error.
        almacen.ejecutaDirecto(QStringLiteral("SET LOCAL client_min_messages = warning"));
        // A new record needs no lock at this point: other sessions cannot see its schema until the
        // commit.
        if (nuevo) {
            for (const QString &d : definiciones())
                almacen.ejecutaDirecto(d);
        } else {
            // No writer appends while the record changes schema.
            almacen.ejecutaDirecto(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(CerrojoAnexo));
        }
        if (indexa || antes < VersionEsquema)
            for (const QString &d : indices())
                almacen.ejecutaDirecto(d);
        if (antes < VersionEsquema) {
            for (const QString &d : DefinicionesFunciones(CerrojoAnexo, RolUsuarios))
                almacen.ejecutaDirecto(d);
            // A new record's first entry carries its identity; an upgrade keeps the one it has.
            almacen.anexaCreacion(VersionEsquema, nuevo ? Accion::CreacionRegistro : Accion::ActualizacionRegistro,
                                  nuevo ? detalles : QJsonObject());
            creacion.como = nuevo ? TCreacion::Como::Creado : TCreacion::Como::Actualizado;
            creacion.versionAnterior = antes;
            // Accounts became logins with schema 2.
            if (!nuevo && antes < VersionFunciones)
                creacion.sinLogin = almacen.adoptaLogins();
        }
        // From here on the store counts as up to date, which escribe demands before it sends a
        // batch.
        almacen.version_ = VersionEsquema;
        if (administrador)
            almacen.nombraAdministrador(*administrador, creacion);
        EnConsulta enConsulta(almacen);
        // Rolled back when nothing turned out to change, as when the administrator asked for
        // already had both account and login; otherwise the work is lost unless the commit
        // succeeds.
        if (creacion.como == TCreacion::Como::YaCreado && !creacion.administrador && !indexa)
            b.rollback();
        else if (!b.commit())
            almacen.falla(b.lastError());
    } catch (...) {
        EnConsulta enConsulta(almacen);
        b.rollback();
        throw;
    }
    return creacion;
}

bool AlmacenPostgres::existeLogin(const QString &login)
{
    QSqlQuery &q = ejecuta(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), {login});
    const bool hay = q.next();
    // ejecuta returns a reference and not a query of the caller's own, so the row is read first
    // and the result then released for the next use.
    q.finish();
    return hay;
}

// Runs inside crea's transaction and completes whichever half is missing. With account and login
// both present it changes nothing; a login alone is granted the roles and gets an account; an
// account alone gets a login; with neither, both are made. creacion.administrador becomes true
// only when something was done, and crea commits on the strength of it.
void AlmacenPostgres::nombraAdministrador(const TAdministradorInicial &administrador, TCreacion &creacion)
{
    const QString &login = administrador.login;
    CompruebaIdCuenta(login);
    Cuentas cuentas(*this);
    const std::optional<TCuenta> propia = cuentas.cuenta(login);
    // An account already under this id will do only if it is active, has the administrator role
    // and its id equals the login to the letter.
    if (propia && (!propia->activa || !propia->tieneRol(Rol::Administrador) || propia->id != login))
        throw ErrorAplicacion(MensajesCuentas::IdUsado.arg(CitaEnMensaje(login)));
    // A record with an administrator who can log in has its first one already.
    for (const TCuenta &c : cuentas.lista())
        if (c.activa && c.tieneRol(Rol::Administrador) && c.id != login && existeLogin(c.id))
            throw ErrorAplicacion(MensajesRegistro::YaHayAdministrador);
    const bool hayLogin = existeLogin(login);
    if (propia && hayLogin)
        return;
    if (hayLogin) {
        // An existing login is taken over only if the server's own function agrees; otherwise the
        // exception makes crea undo everything, a newly made schema included.
        QSqlQuery &q = ejecuta(QStringLiteral("SELECT estabilidad.adoptable(?)"), {login});
        const bool adoptable = q.next() && q.value(0).toBool();
        q.finish();
        if (!adoptable)
            throw ErrorAplicacion(MensajesRegistro::Rechazada.arg(
                direccion(), QString(MensajesRegistro::Servidor::NoAdoptable).replace(QLatin1String("%s"), login)));
        // GRANT takes no bound parameters, so the login goes into the text, in double quotes
        // because PostgreSQL would fold an unquoted name to lower case.
        ejecutaDirecto(QStringLiteral("GRANT %1, %2 TO \"%3\"").arg(RolUsuarios, RolCuentas, login));
    } else {
        // The password is asked for through the callback only when a login has to be made, so a
        // run that finds one does not ask. Without a callback, an empty password goes to the check
        // below.
        const QString contrasena = administrador.contrasena ? administrador.contrasena() : QString();
        CompruebaContrasenaNueva(contrasena, login, administrador.nombre);
        // What travels to the server is the verifier computed here, not the password itself.
        ejecuta(QStringLiteral("SELECT estabilidad.prepara_login(?, ?)"), {login, verificador(login, contrasena)})
            .finish();
    }
    if (!propia) {
        TAltaCuenta alta{login, administrador.nombre, {Rol::Administrador}, {}};
        const TSello ahora = sello();
        // The qualified call goes to the base class and bypasses this class's own escribe, with
        // its call to estabilidad.anexa. The login is settled by now and only the account's entry
        // is missing.
        AlmacenSql::escribe({Cuentas::entradaAlta(alta, ahora.usuario, {})}, ahora);
    }
    creacion.administrador = true;
}

// Grants both roles to the login of each active account that the server finds adoptable, and
// returns the ids of the other active ones, whether they have no login or one that cannot be
// adopted; crea passes them on in sinLogin. Inactive accounts are skipped and not reported.
QStringList AlmacenPostgres::adoptaLogins()
{
    QStringList sin;
    for (const TCuenta &c : Cuentas(*this).lista()) {
        if (!c.activa)
            continue;
        bool adoptable = false;
        if (existeLogin(c.id)) {
            QSqlQuery &q = ejecuta(QStringLiteral("SELECT estabilidad.adoptable(?)"), {c.id});
            adoptable = q.next() && q.value(0).toBool();
            q.finish();
        }
        if (adoptable)
            ejecutaDirecto(QStringLiteral("GRANT %1, %2 TO \"%3\"").arg(RolUsuarios, RolCuentas, c.id));
        else
            sin << c.id;
    }
    return sin;
}

// Opens a second store under the signer's own login. The password is first tried through LibPq,
// whose outcome tells a rejected password from a connection that failed for another reason; only
// an accepted one goes on to the lasting connection.
std::unique_ptr<AlmacenRegistro> AlmacenPostgres::comoCuenta(const QString &login, const QString &contrasena)
{
    TDireccionRegistro d = direccion_;
    d.usuario = login;
    QList<QPair<QByteArray, QByteArray>> parametros;
    if (!d.anfitrion.isEmpty())
        parametros.append({"host", d.anfitrion.toUtf8()});
    if (d.puerto > 0)
        parametros.append({"port", QByteArray::number(d.puerto)});
    parametros.append({"dbname", d.baseDatos.toUtf8()});
    parametros.append({"user", login.toUtf8()});
    bool conEspera = false;
    for (const auto &[clave, valor] : d.opciones) {
        // Names and values are passed as separate pairs here, so they need no quoting, unlike the
        // option string conecta builds.
        parametros.append({clave.toUtf8(), valor.toUtf8()});
        conEspera = conEspera || clave == QLatin1String("connect_timeout");
    }
    // Only the connection limit gets its default for this trial; conecta adds the keep-alive
    // limits to the connection that stays open.
    if (!conEspera)
        parametros.append({"connect_timeout", QByteArray::number(EsperaConexion)});
    parametros.append({"password", contrasena.toUtf8()});
    const LibPq::TAcceso acceso = LibPq::PruebaAcceso(parametros);
    // The password has to be the last pair appended, because back() is what gets zeroed. This
    // happens before the switch, whose cases may throw; contrasena itself is still needed by
    // conecta.
    sodium_memzero(parametros.back().second.data(), size_t(parametros.back().second.size()));
    switch (acceso.acceso) {
    case LibPq::Acceso::Aceptado: break;
    case LibPq::Acceso::ContrasenaRechazada: throw ContrasenaRechazada(login);
    // Without a password having been asked for, the trial says nothing about whether the one given
    // is right, so it does not count as accepted.
    case LibPq::Acceso::SinContrasena:
        throw ErrorAplicacion(MensajesCuentas::SinControlDeContrasena.arg(login));
    case LibPq::Acceso::Fallo:
        throw ErrorRegistro(MensajesRegistro::NoConecta.arg(direccion(), CausaPostgres(acceso.mensaje, EsperaConexion)));
    }
    std::unique_ptr<AlmacenPostgres> propio(new AlmacenPostgres(d));
    propio->conecta(contrasena);
    if (!propio->creado())
        throw ErrorRegistro(MensajesRegistro::NoCreado.arg(propio->direccion()));
    propio->version_ = propio->compruebaVersion(VersionEsquema);
    return propio;
}

QString AlmacenPostgres::verificador(const QString &login, const QString &contrasena)
{
    return LibPq::Verificador(bd(), login, contrasena);
}

// Splits the server's errors in two: a code that starts with ClaseRechazo means the request was
// refused and becomes an ErrorAplicacion with the server's reason, while the others go to falla.
void AlmacenPostgres::rechaza(const QSqlError &error) const
{
    if (!error.nativeErrorCode().startsWith(ClaseRechazo))
        falla(error);
    throw ErrorAplicacion(MensajesRegistro::Rechazada.arg(direccion(), causaDe(error)));
}

// Each returned entry joins what was sent with the number, time, user and hashes the server
// assigned. The result may be shorter than nuevas: the answer names by index the entries it speaks
// of, and the rest are left out.
QList<TEntrada> AlmacenPostgres::escribe(const QList<TEntradaNueva> &nuevas, const TSello &s)
{
    // An older record lacks this version's server functions until crea upgrades it, so nothing is
    // sent.
    if (version_ < VersionEsquema)
        throw ErrorRegistro(MensajesRegistro::PorActualizar.arg(direccion()).arg(version_));
    // The offset and the host name are read once and used both in the JSON and in the entries
    // rebuilt below, so the two cannot differ when hashes are compared.
    const int desplazamiento = DesplazamientoLocal(s.instante);
    const QString estacion = QSysInfo::machineHostName();
    QJsonArray lista;
    for (const TEntradaNueva &n : nuevas) {
        QJsonArray cambios;
        for (const TCambio &c : n.cambios)
            cambios.append(QJsonObject{{QStringLiteral("orden"), c.orden},
                                       {QStringLiteral("lugar"), c.lugar},
                                       {QStringLiteral("anterior"), c.anterior},
                                       {QStringLiteral("nuevo"), c.nuevo}});
        QJsonObject e{{QStringLiteral("accion"), ClaveAccion(n.accion)},
                      {QStringLiteral("contenido_anterior"), n.contenidoAnterior},
                      {QStringLiteral("contenido"), n.contenido},
                      {QStringLiteral("detalles"), n.detalles},
                      {QStringLiteral("cambios"), cambios},
                      {QStringLiteral("estacion"), estacion},
                      {QStringLiteral("desplazamiento"), desplazamiento},
                      {QStringLiteral("solo_si_nuevo"), n.soloSiEstadoNuevo}};
        // JSON has no binary type, so the bytes travel as base64; an entry without bytes has no
        // such key.
        if (!n.bytes.isEmpty())
            e.insert(QStringLiteral("bytes"), QString::fromLatin1(n.bytes.toBase64()));
        if (!n.verificador.isEmpty()) {
            // Checked first because the verifier goes into the text of ALTER ROLE below, which
            // takes no bound parameters.
            if (!LibPq::EsVerificador(n.verificador))
                throw ErrorAplicacion(MensajesCuentas::SinVerificador.arg(MensajesRegistro::Servidor::SinVerificador));
            // One's own password is set by the login itself, in this transaction.
            if (n.accion == Accion::CambioContrasena)
                ejecutaDirecto(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'").arg(n.verificador));
            else
                e.insert(QStringLiteral("verificador"), n.verificador);
        }
        lista.append(e);
    }
    // The whole batch in one call, its statement prepared once per connection.
    QSqlQuery &q = preparada(QStringLiteral("SELECT estabilidad.anexa(CAST(? AS jsonb))"),
                             {QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))});
    bool hecha = false;
    {
        EnConsulta enConsulta(*this);
        hecha = q.exec();
    }
    if (!hecha)
        rechaza(q.lastError());
    if (!q.next())
        falla(q.lastError());
    const QJsonArray respuesta = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
    // The statement is kept for the connection, so its result is released as soon as the answer
    // has been copied out.
    q.finish();
    // Trusted only once each entry hashes, as the program computes it, to what the server stored.
    QList<TEntrada> anexadas;
    for (const QJsonValue &v : respuesta) {
        const QJsonObject r = v.toObject();
        // The server counts from 1, so indice 3 means nuevas[2]. A missing or non-numeric indice
        // reads as 0, becomes -1 and is refused.
        const qsizetype i = qsizetype(r.value(QLatin1String("indice")).toInteger()) - 1;
        if (i < 0 || i >= nuevas.size())
            throw ErrorRegistro(MensajesRegistro::RespuestaAjena.arg(direccion()));
        const TEntradaNueva &n = nuevas[i];
        TEntrada e;
        e.secuencia = r.value(QLatin1String("secuencia")).toInteger();
        e.instante = r.value(QLatin1String("instante")).toString();
        e.desplazamiento = desplazamiento;
        e.usuario = r.value(QLatin1String("usuario")).toString();
        e.estacion = estacion;
        e.accion = ClaveAccion(n.accion);
        e.contenidoAnterior = n.contenidoAnterior;
        e.contenido = n.contenido;
        e.detalles = n.detalles;
        e.cambios = n.cambios;
        e.huellaAnterior = r.value(QLatin1String("huella_anterior")).toString();
        e.huella = r.value(QLatin1String("huella")).toString();
        // Links are compared within the batch only, as the first entry has no predecessor here: if
        // 41 comes first, the next must be 42 and carry 41's hash.
        const bool enlazada = anexadas.isEmpty() ? true : e.huellaAnterior == anexadas.back().huella
                                                              && e.secuencia == anexadas.back().secuencia + 1;
        // One entry that does not match discards the whole answer; the caller gets no partial
        // list.
        if (!enlazada || e.usuario != s.usuario || HuellaDe(e) != e.huella)
            throw ErrorRegistro(MensajesRegistro::RespuestaAjena.arg(direccion()));
        anexadas.append(e);
    }
    return anexadas;
}

void AlmacenPostgres::empiezaAnexo()
{
    QSqlDatabase b = bd();
    bool empezada = false;
    {
        EnConsulta enConsulta(*this);
        empezada = b.transaction();
    }
    if (!empezada)
        falla(b.lastError());
    // Held until the transaction ends, so two writers cannot both read the same last entry and
    // number theirs after it. It must follow transaction(): taken outside one, the lock would be
    // released as soon as its own statement ended.
    ejecutaDirecto(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(CerrojoAnexo));
}

// PostgreSQL accepts a change of isolation level only before the transaction's first query, so
// nothing may run between transaction() and the SET. READ ONLY makes the server refuse changes to
// the record's tables during the reading.
void AlmacenPostgres::empiezaLectura()
{
    QSqlDatabase b = bd();
    bool empezada = false;
    {
        EnConsulta enConsulta(*this);
        empezada = b.transaction();
    }
    if (!empezada)
        falla(b.lastError());
    // One snapshot for every statement of the reading, not one per statement.
    ejecutaDirecto(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
}

AlmacenSql::TSello AlmacenPostgres::sello()
{
    // clock_timestamp() moves on within a transaction, whereas the transaction's start time could
    // precede an entry written while this one waited for the lock. Cutting to milliseconds rounds
    // down, .4567 to .456, so the stamp is not ahead of the clock when comprueba_entrada compares
    // them.
    QSqlQuery q = ejecutaDirecto(QStringLiteral(
        "SELECT session_user::text, to_char(date_trunc('milliseconds', clock_timestamp()) AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"));
    if (!q.next())
        falla(q.lastError());
    // TSello takes the time first and the user second, the reverse of the query's columns.
    return TSello{q.value(1).toString(), q.value(0).toString()};
}

bool AlmacenPostgres::esBloqueo(const QSqlError &error) const
{
    // lock_not_available: the lock was not had within lock_timeout.
    return error.nativeErrorCode() == QLatin1String("55P03");
}
