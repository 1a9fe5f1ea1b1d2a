// The few libpq calls Qt's PostgreSQL driver does not offer, resolved at run time from the
// libpq the driver itself loads (libpq.so.5), so the program needs no build-time libpq:
// whether the server checked a login's password, and a password made into the SCRAM
// verifier the server keeps, so its clear text never travels in a statement.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QSqlDatabase;

namespace LibPq {

enum class Acceso {
    Aceptado,            // the server asked the password and took it
    ContrasenaRechazada, // the server asked the password and refused the connection
    SinContrasena,       // the server let the login in without asking its password
    Fallo,               // the server could not be reached, or refused for another cause
};

struct TAcceso {
    Acceso acceso = Acceso::Fallo;
    QString mensaje; // libpq's, for Fallo
};

// One connection attempt with these libpq keywords and values, closed at once.
TAcceso PruebaAcceso(const QList<QPair<QByteArray, QByteArray>> &parametros);

// The SCRAM-SHA-256 verifier of that password for that login (PQencryptPasswordConn on
// the open connection); ErrorAplicacion when libpq cannot make one.
QString Verificador(const QSqlDatabase &conexion, const QString &login, const QString &contrasena);

// Whether a text is a SCRAM-SHA-256 verifier as the server stores one (never a clear text).
bool EsVerificador(const QString &texto);

} // namespace LibPq
