// The validation's look at a PostgreSQL record's authority (AlmacenPostgres.h).
#include "core/registro/AlmacenPostgres.h"

#include <QSqlError>
#include <QSqlQuery>

// Questions the server's own catalogs and turns each finding into one line: excess privileges go
// to privilegios, and missing or altered protections to guardas. Two empty lists mean nothing was
// found. The role names are taken from pg_roles because has_table_privilege raises an error for a
// role that does not exist; a missing role simply gives no rows. Privileges that a role inherits
// count too.
TAutoridadPostgres AlmacenPostgres::autoridad()
{
    TAutoridadPostgres a;
    // Beyond reading, on any table or view of the schema, for the users' and accounts' roles.
    QSqlQuery q = ejecutaDirecto(QStringLiteral(
        "SELECT r.rolname::text, p.privilegio, c.relname::text"
        " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        " CROSS JOIN (VALUES ('INSERT'), ('UPDATE'), ('DELETE'), ('TRUNCATE'), ('REFERENCES'), ('TRIGGER')) AS p(privilegio)"
        " CROSS JOIN (SELECT rolname FROM pg_catalog.pg_roles WHERE rolname IN ('estabilidad_usuarios', 'estabilidad_cuentas')) r"
        " WHERE n.nspname = 'estabilidad' AND c.relkind IN ('r', 'p', 'v', 'm')"
        " AND pg_catalog.has_table_privilege(r.rolname, c.oid, p.privilegio)"
        " ORDER BY 1, 3, 2"));
    while (q.next())
        a.privilegios << QStringLiteral("%1: %2 en estabilidad.%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                                         q.value(2).toString());
    // The functions that run as the owner with a search path of their own; the guards enabled.
    q = ejecutaDirecto(QStringLiteral(
        "SELECT p.proname::text FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
        " WHERE n.nspname = 'estabilidad' AND p.prosecdef"
        " AND NOT coalesce(pg_catalog.array_to_string(p.proconfig, ',') LIKE '%search_path=%', false) ORDER BY 1"));
    while (q.next())
        a.guardas << QStringLiteral("la función estabilidad.%1 corre como el dueño sin ruta de búsqueda propia")
                         .arg(q.value(0).toString());
    q = ejecutaDirecto(QStringLiteral(
        "SELECT count(*) FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
        " WHERE n.nspname = 'estabilidad' AND p.proname = 'anexa' AND p.prosecdef"));
    // Exactly one function is accepted: 0 means there is none that runs as the owner, and 2 means
    // an overload, which is reported by the same line.
    if (!q.next() || q.value(0).toInt() != 1)
        a.guardas << QStringLiteral("falta la función estabilidad.anexa que corre como el dueño");
    q = ejecutaDirecto(QStringLiteral(
        "SELECT e.tabla || ' ' || e.guarda FROM (VALUES ('entradas', 'comprueba_entrada'), ('esquema', 'sin_cambios'),"
        " ('entradas', 'sin_cambios'), ('cambios', 'sin_cambios'), ('contenidos', 'sin_cambios')) AS e(tabla, guarda)"
        " WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid"
        " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'estabilidad'"
        " AND c.relname = e.tabla AND t.tgname = e.guarda AND t.tgenabled <> 'D') ORDER BY 1"));
    while (q.next()) {
        // The row is table and guard joined by a space, so "entradas sin_cambios" splits into the
        // two names, and the message puts the guard first.
        const QStringList partes = q.value(0).toString().split(QLatin1Char(' '));
        a.guardas << QStringLiteral("la guarda %1 de estabilidad.%2 falta o está desactivada").arg(partes.value(1), partes.value(0));
    }
    // Entries stamped by the server are never later than its clock.
    q = ejecutaDirecto(QStringLiteral(
        "SELECT max(instante), to_char(date_trunc('milliseconds', clock_timestamp()) AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') FROM estabilidad.entradas"));
    // Compared as text: the clock is written in UTC with fixed-width fields from year to
    // milliseconds, so text order is time order provided instante keeps the same layout. An empty
    // table gives a null maximum, which reads as an empty string and is never later.
    if (q.next() && q.value(0).toString() > q.value(1).toString())
        a.guardas << QStringLiteral("la última entrada (%1) es posterior a la hora del servidor (%2)")
                         .arg(q.value(0).toString(), q.value(1).toString());
    return a;
}

// Tries to write each entry inside one transaction that is always rolled back, so none of them
// stays. The result has one item per entry in the same order: empty when the record took it,
// otherwise the reason it was refused.
QStringList AlmacenPostgres::ensayaRechazos(const QList<TEntradaNueva> &nuevas)
{
    QSqlDatabase b = bd();
    {
        EnConsulta enConsulta(*this);
        if (!b.transaction())
            falla(b.lastError());
    }
    QStringList rechazos;
    try {
        for (const TEntradaNueva &n : nuevas) {
            // PostgreSQL refuses every further statement after an error until a rollback, so each
            // attempt has its own savepoint to return to. An accepted entry is not undone here,
            // and the next one is tried on top of it.
            ejecutaDirecto(QStringLiteral("SAVEPOINT ensayo"));
            try {
                escribe({n}, sello());
                rechazos << QString();
            } catch (const ErrorAplicacion &e) {
                rechazos << e.mensaje();
                ejecutaDirecto(QStringLiteral("ROLLBACK TO SAVEPOINT ensayo"));
            }
        }
    } catch (...) {
        // Reached by what the inner handler does not catch, including a savepoint statement that
        // fails: the transaction must be closed before the error goes on, or the connection would
        // stay inside it.
        EnConsulta enConsulta(*this);
        b.rollback();
        throw;
    }
    EnConsulta enConsulta(*this);
    // A rollback that fails is raised as an error, because the caller counts on the attempts
    // having left no trace.
    if (!b.rollback())
        falla(b.lastError());
    return rechazos;
}
