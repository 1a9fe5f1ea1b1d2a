// Which record the program uses and how to reach it. An address is "sqlite:PATH" or a
// libpq connection URI "postgresql://USER@HOST:PORT/DATABASE", which may add
// "?host=SOCKET_DIR&port=N" and other libpq parameters. A password is never taken
// from an address: libpq's password file or the server's own authentication serve.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct TDireccionRegistro {
    enum class Motor { Sqlite, Postgres };
    Motor motor = Motor::Sqlite;
    QString ruta;       // SQLite: the file's absolute path
    QString usuario;    // PostgreSQL: empty for libpq's default
    QString anfitrion;  // a host name, an address, or a socket folder
    int puerto = -1;
    QString baseDatos;
    QList<QPair<QString, QString>> opciones; // further libpq keywords, in order
    QString texto;      // the address as the user gave it, for messages

    // The address as messages show it, in «».
    QString mostrada() const;
};

// The address read; ErrorRegistro for one it does not understand or one carrying a
// password (whose message never repeats the password).
TDireccionRegistro LeeDireccionRegistro(const QString &texto);

// What the record is wanted for: what saves, issues, signs or manages accounts (and the
// window, which does all of it on one connection), or what only reads and verifies.
enum class Uso { Escritura, Lectura };

// The address in force and where it came from: the command line's, else
// ESTABILIDAD_REGISTRO, else the settings' key Registro/direccion (the user's, then the
// system-wide), else the default file registro.sqlite in the user's data folder. When the
// system-wide settings lock the address (Registro/bloqueada beside Registro/direccion),
// what writes takes the laboratory's whatever the others say; what only reads may still
// look at another record.
enum class OrigenDireccion { LineaDeOrdenes, Entorno, Configuracion, Predeterminada, Laboratorio };
struct TDireccionElegida {
    QString texto;
    OrigenDireccion origen = OrigenDireccion::Predeterminada;
    // Laboratorio: the address the command line, the environment or the user's settings
    // named and the lock set aside; empty when they named none other.
    QString ignorada;
};
TDireccionElegida EligeDireccion(const QString &deLineaDeOrdenes, Uso uso = Uso::Escritura);
// The same with the laboratory's locked address given (DireccionBloqueada's; empty: none).
TDireccionElegida EligeDireccionBloqueada(const QString &deLineaDeOrdenes, Uso uso, const QString &laboratorio);
// That address read (LeeDireccionRegistro). The record in use is opened by
// AbreRegistroEnUso (AlmacenRegistro.h).
TDireccionRegistro DireccionEnUso(const QString &deLineaDeOrdenes, Uso uso = Uso::Escritura);
// The laboratory's locked address; empty when the address is not locked.
QString DireccionBloqueada();

// The settings keys that name the record, and (system-wide) lock it.
inline const QString ClaveDireccionRegistro = QStringLiteral("Registro/direccion");
inline const QString ClaveBloqueoRegistro = QStringLiteral("Registro/bloqueada");
// The default file, in QStandardPaths::AppDataLocation; empty when the user has no data
// folder (no XDG_DATA_HOME, and HOME unset or not a folder): DireccionEnUso refuses then.
QString RutaRegistroPredeterminada();
