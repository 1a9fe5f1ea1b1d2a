#include "core/registro/AlmacenPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/CausasRegistro.h"
#include "core/registro/ErrorRegistro.h"

#include <QSqlError>

namespace {
const QString Prefijo = QStringLiteral("estabilidad.");

// A libpq connection-string value in quotes.
QString citaValor(const QString &valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QStringList definiciones()
{
    const QString cerrojo = QString::number(AlmacenPostgres::CerrojoAnexo);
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

void AlmacenPostgres::conecta()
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
    for (const auto &[clave, valor] : limites)
        if (!dadas.contains(QLatin1String(clave)))
            opciones << QStringLiteral("%1=%2").arg(QLatin1String(clave)).arg(valor);
    opciones << QStringLiteral("application_name='estabilidad'");
    b.setConnectOptions(opciones.join(QLatin1Char(';')));
    if (!b.open())
        throw ErrorRegistro(MensajesRegistro::NoConecta.arg(
            direccion(), CausaPostgres(b.lastError().databaseText().trimmed(), EsperaConexion)));
    // Each statement's answer: on the server, and on the client for a server that stopped.
    vigia_ = std::make_unique<VigiaPostgres>(EsperaRespuesta);
    vigia_->vigila(b);
    ejecutaDirecto(QStringLiteral("SET statement_timeout = '%1s'").arg(EsperaRespuesta));
    ejecutaDirecto(QStringLiteral("SET lock_timeout = '%1s'").arg(EsperaBloqueo));
}

std::optional<QString> AlmacenPostgres::dueno()
{
    // The login that owns the database, which created the record in it.
    QSqlQuery q = ejecutaDirecto(QStringLiteral(
        "SELECT session_user::text, pg_catalog.pg_get_userbyid(d.datdba) = session_user"
        " FROM pg_catalog.pg_database d WHERE d.datname = pg_catalog.current_database()"));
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
    if (vigia_)
        vigia_->empieza();
}

void AlmacenPostgres::terminaConsulta()
{
    if (vigia_)
        vigia_->termina();
}

bool AlmacenPostgres::creado()
{
    QSqlQuery q = ejecutaDirecto(QStringLiteral("SELECT to_regclass('estabilidad.esquema') IS NOT NULL"));
    return q.next() && q.value(0).toBool();
}

std::unique_ptr<AlmacenPostgres> AlmacenPostgres::abre(const TDireccionRegistro &direccion, bool creaSiFalta)
{
    std::unique_ptr<AlmacenPostgres> almacen(new AlmacenPostgres(direccion));
    almacen->conecta();
    if (!almacen->creado()) {
        if (!creaSiFalta)
            return nullptr;
        throw ErrorRegistro(MensajesRegistro::NoCreado.arg(almacen->direccion()));
    }
    almacen->compruebaVersion();
    return almacen;
}

bool AlmacenPostgres::crea(const TDireccionRegistro &direccion)
{
    AlmacenPostgres almacen(direccion);
    almacen.conecta();
    if (almacen.creado()) {
        almacen.compruebaVersion();
        return false;
    }
    QSqlDatabase b = almacen.bd();
    if (!b.transaction())
        almacen.falla(b.lastError());
    try {
        for (const QString &d : definiciones())
            almacen.ejecutaDirecto(d);
        almacen.anexaCreacion();
        if (!b.commit())
            almacen.falla(b.lastError());
    } catch (...) {
        b.rollback();
        throw;
    }
    return true;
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
    ejecutaDirecto(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(CerrojoAnexo));
}

AlmacenSql::TSello AlmacenPostgres::sello()
{
    QSqlQuery q = ejecutaDirecto(QStringLiteral(
        "SELECT session_user::text, to_char(date_trunc('milliseconds', clock_timestamp()) AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"));
    if (!q.next())
        falla(q.lastError());
    return TSello{q.value(1).toString(), q.value(0).toString()};
}

bool AlmacenPostgres::esBloqueo(const QSqlError &error) const
{
    // lock_not_available: the lock was not had within lock_timeout.
    return error.nativeErrorCode() == QLatin1String("55P03");
}
