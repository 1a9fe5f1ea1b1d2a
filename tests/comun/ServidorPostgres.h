// A PostgreSQL server of the test's own: initdb and pg_ctl in a temporary folder,
// listening only on a Unix socket in that folder, run as an unprivileged account (nobody
// when the test runs as root, as CI does). It is stopped when the object goes. Roles:
// "administrador" (the superuser), and whatever the test creates through it. Every login
// gets in without a password except the record's accounts (members of
// estabilidad_cuentas), whose password the server checks (SCRAM), as a laboratory's would.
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
    ServidorPostgres() = default;
    ServidorPostgres(const ServidorPostgres &) = delete;
    ServidorPostgres &operator=(const ServidorPostgres &) = delete;
    ~ServidorPostgres();

    // Empty once the server runs; otherwise why it does not (for a skip or a failure).
    // sinProgramas is set when the server's programs are not installed.
    QString arranca(bool &sinProgramas);

    static constexpr int Puerto = 54329;
    // Server settings ("log_statement=all") for the next start.
    void ajusta(const QStringList &ajustes) { ajustes_ = ajustes; }
    // The server's log so far.
    QByteArray bitacora() const;
    QString socket() const { return carpeta_.path(); }
    // A client program of the server's own version (pg_dump, pg_restore).
    QString cliente(const char *nombre) const { return binario(nombre); }

    // The libpq URI of a database for a role, on the private socket.
    QString direccion(const QString &usuario, const QString &base) const;

    // Runs the statements as that role; the first error's text, or empty.
    QString sql(const QString &usuario, const QString &base, const QStringList &sentencias) const;

private:
    QString datos() const { return carpeta_.filePath(QStringLiteral("datos")); }
    QString binario(const char *nombre) const { return bin_ + QLatin1String(nombre); }
    bool corre(const QString &programa, const QStringList &argumentos, QString *salida = nullptr) const;

    QTemporaryDir carpeta_{QDir::tempPath() + QStringLiteral("/estabilidad-pg-XXXXXX")};
    QString bin_;
    QStringList comoUsuario_;
    QStringList ajustes_;
    bool arrancado_ = false;
};

// The server as a laboratory sets it up for its records: the records' owner "dueno" (who
// may create roles) makes each record's database and the record in it; the analysts
// (the first of them, the one the tests use) log in with the users' role.
class ServidorDeRegistros : public ServidorPostgres {
public:
    explicit ServidorDeRegistros(const QStringList &analistas) : analistas_(analistas) {}

    // Starts the server and makes the owner and the analysts' logins: empty once ready,
    // otherwise why not, as ServidorPostgres::arranca says.
    QString prepara(bool &sinProgramas);

    // A new database of that name holding an empty record; its address for the first
    // analyst. A failure ends the test program: the test itself cannot go on.
    QString nuevoRegistro(const QString &base);

private:
    QStringList analistas_;
    bool concedido_ = false; // the users' role given: roles belong to the server, not a database
};

// The rows of a case run on both engines: the column "motor", "sqlite" then "postgresql".
void Motores();
