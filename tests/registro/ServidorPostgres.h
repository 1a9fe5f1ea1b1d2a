// A PostgreSQL server of the test's own: initdb and pg_ctl in a temporary folder,
// listening only on a Unix socket in that folder, with trust authentication, run as an
// unprivileged account (nobody when the test runs as root, as CI does). It is stopped
// when the object goes. Roles: "administrador" (the superuser), and whatever the test
// creates through it.
#pragma once

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

class ServidorPostgres {
public:
    ~ServidorPostgres()
    {
        if (arrancado_)
            corre(binario("pg_ctl"), {"-D", datos(), "-m", "immediate", "-w", "stop"});
    }

    // Empty once the server runs; otherwise why it does not (for a skip or a failure).
    // sinProgramas is set when the server's programs are not installed.
    QString arranca(bool &sinProgramas)
    {
        sinProgramas = false;
        const QStringList versiones =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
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
            comoUsuario_ = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
        }
        QString salida;
        if (!corre(binario("initdb"), {"-D", datos(), "-U", "administrador", "-A", "trust", "-E", "UTF8", "--locale=C",
                                       "-N"},
                   &salida))
            return QStringLiteral("initdb falló: ") + salida;
        const QString opciones = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off "
                                                "-c max_connections=60 -c full_page_writes=off")
                                     .arg(carpeta_.path())
                                     .arg(Puerto);
        if (!corre(binario("pg_ctl"),
                   {"-D", datos(), "-l", carpeta_.filePath("servidor.log"), "-w", "-t", "60", "-o", opciones, "start"},
                   &salida))
            return QStringLiteral("pg_ctl falló: ") + salida;
        arrancado_ = true;
        return {};
    }

    static constexpr int Puerto = 54329;
    QString socket() const { return carpeta_.path(); }

    // The libpq URI of a database for a role, on the private socket.
    QString direccion(const QString &usuario, const QString &base) const
    {
        return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4").arg(usuario, base, socket()).arg(Puerto);
    }

    // Runs the statements as that role; the first error's text, or empty.
    QString sql(const QString &usuario, const QString &base, const QStringList &sentencias) const
    {
        const QString nombre = QUuid::createUuid().toString();
        QString error;
        {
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

private:
    QString datos() const { return carpeta_.filePath(QStringLiteral("datos")); }
    QString binario(const char *nombre) const { return bin_ + QLatin1String(nombre); }

    bool corre(const QString &programa, const QStringList &argumentos, QString *salida = nullptr) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList todo = comoUsuario_;
        todo << programa << argumentos;
        p.start(todo.takeFirst(), todo);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (salida)
            *salida = QString::fromLocal8Bit(p.readAll()).trimmed() + p.errorString();
        return ok;
    }

    QTemporaryDir carpeta_{QDir::tempPath() + QStringLiteral("/estabilidad-pg-XXXXXX")};
    QString bin_;
    QStringList comoUsuario_;
    bool arrancado_ = false;
};
