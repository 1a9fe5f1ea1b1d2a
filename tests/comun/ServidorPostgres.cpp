/*
 * Starts a throwaway PostgreSQL server and gives tests addresses and SQL access to it. arranca
 * finds the programs, creates the cluster, writes its access rules and starts it, in that order,
 * stopping at the first failure with its reason; corre runs each server program, under another
 * account when one is set. ServidorDeRegistros builds on this: prepara must succeed before
 * nuevoRegistro, since the latter uses the roles it creates.
 */
#include "ServidorPostgres.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/DireccionRegistro.h"

#include <QTest>

ServidorPostgres::~ServidorPostgres()
{
    // Runs before carpeta_ is destroyed, and -w waits for the stop, so the folder is not removed
    // under a running server. An immediate stop skips the final checkpoint, which is no loss as
    // the data goes too.
    if (arrancado_)
        corre(binario("pg_ctl"), {"-D", datos(), "-m", "immediate", "-w", "stop"});
}

QString ServidorPostgres::arranca(bool &sinProgramas)
{
    sinProgramas = false;
    const QStringList versiones =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The loop has no break, so the last folder in name order that has initdb wins: of 15 and 16,
    // 16.
    for (const QString &v : versiones)
        if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(v)))
            bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
    if (bin_.isEmpty()) {
        sinProgramas = true;
        return QStringLiteral("faltan initdb y pg_ctl del servidor PostgreSQL (paquete Debian postgresql)");
    }
    if (!carpeta_.isValid())
        return QStringLiteral("no se pudo crear la carpeta temporal");
    // The server refuses to run as root: the folder goes to an unprivileged account.
    if (geteuid() == 0) {
        const passwd *p = getpwnam("nobody");
        if (!p)
            return QStringLiteral("no existe la cuenta nobody");
        if (::chown(QFile::encodeName(carpeta_.path()).constData(), p->pw_uid, p->pw_gid) != 0)
            return QStringLiteral("no se pudo ceder la carpeta a nobody");
        // corre puts these words before each command; "--" ends runuser's own options, so the "-D"
        // that follows reaches the server's program.
        comoUsuario_ = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
    }
    QString salida;
    // Creates the cluster in datos() with administrador as superuser; -N skips the flush to disk,
    // which saves time on data that will be thrown away.
    if (!corre(binario("initdb"), {"-D", datos(), "-U", "administrador", "-A", "trust", "-E", "UTF8", "--locale=C",
                                   "-N"},
               &salida))
        return QStringLiteral("initdb falló: ") + salida;
    // As a laboratory's server: the accounts' logins give their password (the server checks
    // it when they sign); the superuser, the owner and the workstations' logins get in.
    {
        QFile hba(datos() + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("no se pudo escribir pg_hba.conf");
        // PostgreSQL applies the first line that matches, so the order matters: with the last line
        // first, the members of estabilidad_cuentas (the "+" means members of the role) would get
        // in without a password.
        hba.write("local all administrador,dueno trust\n"
                  "local all +estabilidad_cuentas scram-sha-256\n"
                  "local all all trust\n");
    }
    if (geteuid() == 0) {
        const passwd *p = getpwnam("nobody");
        if (!p || ::chown(QFile::encodeName(datos() + QStringLiteral("/pg_hba.conf")).constData(), p->pw_uid, p->pw_gid) != 0)
            return QStringLiteral("no se pudo ceder pg_hba.conf a nobody");
    }
    // An empty listen_addresses closes TCP and -k puts the socket in the temporary folder. The
    // port then just forms part of the socket's name, so servers in different folders can share
    // it.
    QString opciones = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off "
                                      "-c max_connections=60 -c full_page_writes=off")
                           .arg(carpeta_.path())
                           .arg(Puerto);
    // Added last, so a setting given through ajusta prevails over the same one above.
    for (const QString &a : ajustes_)
        opciones += QStringLiteral(" -c ") + a;
    if (!corre(binario("pg_ctl"),
               {"-D", datos(), "-l", carpeta_.filePath("servidor.log"), "-w", "-t", "60", "-o", opciones, "start"},
               &salida))
        return QStringLiteral("pg_ctl falló: ") + salida;
    // Set after a successful start alone, so the destructor does not try to stop a server that
    // never ran.
    arrancado_ = true;
    return {};
}

QByteArray ServidorPostgres::bitacora() const
{
    QFile f(carpeta_.filePath(QStringLiteral("servidor.log")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ServidorPostgres::direccion(const QString &usuario, const QString &base) const
{
    return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4").arg(usuario, base, socket()).arg(Puerto);
}

QString ServidorPostgres::sql(const QString &usuario, const QString &base, const QStringList &sentencias) const
{
    // A name of its own for each call, so that it does not replace another open connection.
    const QString nombre = QUuid::createUuid().toString();
    QString error;
    {
        // The inner block ends the life of b and its queries before removeDatabase, which would
        // otherwise warn that the connection is still in use.
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        b.setHostName(socket());
        b.setPort(Puerto);
        b.setUserName(usuario);
        b.setDatabaseName(base);
        if (!b.open()) {
            error = b.lastError().text();
        } else {
            for (const QString &s : sentencias) {
                QSqlQuery q(b);
                if (!q.exec(s)) {
                    // Later statements are not run; earlier ones stay done unless the statements
                    // themselves opened a transaction.
                    error = q.lastError().text();
                    break;
                }
            }
            b.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return error;
}

bool ServidorPostgres::corre(const QString &programa, const QStringList &argumentos, QString *salida) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList todo = comoUsuario_;
    todo << programa << argumentos;
    // The first word is the program to start: runuser when a prefix is set, otherwise programa
    // itself.
    p.start(todo.takeFirst(), todo);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // A program that could not start has no output, so errorString is what tells why.
    if (salida)
        *salida = QString::fromLocal8Bit(p.readAll()).trimmed() + p.errorString();
    return ok;
}

QString ServidorDeRegistros::prepara(bool &sinProgramas)
{
    const QString error = arranca(sinProgramas);
    if (!error.isEmpty())
        return error;
    // Names enter the SQL unquoted, here and in nuevoRegistro, so they must be plain lower-case
    // identifiers to match the logins used later.
    QStringList roles{QStringLiteral("CREATE ROLE dueno LOGIN CREATEROLE")};
    for (const QString &analista : analistas_)
        roles << QStringLiteral("CREATE ROLE %1 LOGIN").arg(analista);
    // Connects to "postgres", a database initdb creates, because no record's database exists yet.
    return sql(QStringLiteral("administrador"), QStringLiteral("postgres"), roles);
}

QString ServidorDeRegistros::nuevoRegistro(const QString &base)
{
    const QString error =
        sql(QStringLiteral("administrador"), QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE %1 OWNER dueno").arg(base)});
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    CreaAlmacen(LeeDireccionRegistro(direccion(QStringLiteral("dueno"), base)));
    // As a laboratory does for each analyst.
    if (!concedido_) {
        // Comes after CreaAlmacen because the role estabilidad_usuarios must exist before it can
        // be granted. Analysts ana and eva give "GRANT estabilidad_usuarios TO ana, eva".
        const QString concede = sql(QStringLiteral("dueno"), base,
                                    {QStringLiteral("GRANT estabilidad_usuarios TO %1").arg(analistas_.join(QStringLiteral(", ")))});
        if (!concede.isEmpty())
            qFatal("%s", qPrintable(concede));
        concedido_ = true;
    }
    return direccion(analistas_.value(0), base);
}

void Motores()
{
    // To be called from a test's _data function, where QTest accepts columns and rows; the test
    // then fetches "motor" by this name.
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}
