/*
 * Asks the server, over a throwaway connection, whether it wanted and accepted a login's password,
 * and has libpq turn a clear password into a SCRAM verifier. Both jobs go through one table of
 * libpq entry points, filled on first use, and throw ErrorAplicacion if one is missing.
 * PruebaAcceso opens and closes a connection of its own, while Verificador borrows the one the Qt
 * driver already holds and leaves it open. EsVerificador needs no library, as it only matches
 * text.
 */
#include "core/registro/LibPq.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QLibrary>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sodium.h>

namespace {
using Conecta = void *(*)(const char *const *claves, const char *const *valores, int expande);
using Estado = int (*)(const void *conexion);
using Mensaje = char *(*)(const void *conexion);
using Cierra = void (*)(void *conexion);
using Cifra = char *(*)(void *conexion, const char *contrasena, const char *usuario, const char *algoritmo);
using Libera = void (*)(void *memoria);

constexpr int ConexionCorrecta = 0; // CONNECTION_OK

struct TFunciones {
    Conecta conecta = nullptr;
    Estado estado = nullptr;
    Mensaje mensaje = nullptr;
    Estado usoContrasena = nullptr;
    Cierra cierra = nullptr;
    Cifra cifra = nullptr;
    Libera libera = nullptr;
};

const TFunciones &funciones()
{
    // Filled once, on the first call. The QLibrary object may go out of scope because its
    // destructor does not unload the library, so the pointers stay valid. A failed lookup is kept
    // as null and not retried, so every later call throws again.
    static const TFunciones f = [] {
        QLibrary libpq(QStringLiteral("pq"), 5);
        TFunciones t;
        t.conecta = reinterpret_cast<Conecta>(libpq.resolve("PQconnectdbParams"));
        t.estado = reinterpret_cast<Estado>(libpq.resolve("PQstatus"));
        t.mensaje = reinterpret_cast<Mensaje>(libpq.resolve("PQerrorMessage"));
        t.usoContrasena = reinterpret_cast<Estado>(libpq.resolve("PQconnectionUsedPassword"));
        t.cierra = reinterpret_cast<Cierra>(libpq.resolve("PQfinish"));
        t.cifra = reinterpret_cast<Cifra>(libpq.resolve("PQencryptPasswordConn"));
        t.libera = reinterpret_cast<Libera>(libpq.resolve("PQfreemem"));
        return t;
    }();
    if (!f.conecta || !f.estado || !f.mensaje || !f.usoContrasena || !f.cierra || !f.cifra || !f.libera)
        throw ErrorAplicacion(MensajesCuentas::SinLibpq);
    return f;
}

// A UTF-8 copy of a password, wiped when it goes.
class Clara {
public:
    explicit Clara(const QString &texto) : bytes_(texto.toUtf8()) {}
    ~Clara() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    // QByteArray copies share one buffer, and data() detaches a shared one: with a copy alive, the
    // destructor would wipe a fresh duplicate and leave the password's bytes in memory.
    Clara(const Clara &) = delete;
    Clara &operator=(const Clara &) = delete;
    const char *datos() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};
} // namespace

namespace LibPq {

TAcceso PruebaAcceso(const QList<QPair<QByteArray, QByteArray>> &parametros)
{
    const TFunciones &f = funciones();
    // These arrays borrow the bytes of parametros, which must outlive the call; libpq finds their
    // end by the null entry appended to each.
    QList<const char *> claves;
    QList<const char *> valores;
    for (const auto &[clave, valor] : parametros) {
        claves << clave.constData();
        valores << valor.constData();
    }
    claves << nullptr;
    valores << nullptr;
    void *conexion = f.conecta(claves.constData(), valores.constData(), 0);
    TAcceso r;
    // Null means libpq could not even allocate the connection object; any other failure still
    // returns one, which has to be closed.
    if (!conexion) {
        r.mensaje = QStringLiteral("libpq");
        return r;
    }
    const bool abierta = f.estado(conexion) == ConexionCorrecta;
    const bool pidio = f.usoContrasena(conexion) != 0;
    if (abierta)
        r.acceso = pidio ? Acceso::Aceptado : Acceso::SinContrasena;
    else if (pidio)
        r.acceso = Acceso::ContrasenaRechazada;
    else
        r.mensaje = QString::fromUtf8(f.mensaje(conexion)).trimmed();
    // The message belongs to the connection, so it is copied into r before this frees it.
    f.cierra(conexion);
    return r;
}

QString Verificador(const QSqlDatabase &conexion, const QString &login, const QString &contrasena)
{
    const TFunciones &f = funciones();
    const QVariant asa = conexion.driver() ? conexion.driver()->handle() : QVariant();
    // The driver's PGconn*, whose type Qt names by the struct (pg_conn*) or by the typedef.
    const bool conexionPg = asa.isValid()
        && (qstrcmp(asa.typeName(), "PGconn*") == 0 || qstrcmp(asa.typeName(), "pg_conn*") == 0);
    // The variant stores the pointer itself, so data() is the address of a PGconn* and is
    // dereferenced once.
    void *pg = conexionPg ? *static_cast<void *const *>(asa.data()) : nullptr;
    if (!pg)
        throw ErrorAplicacion(MensajesCuentas::SinVerificador.arg(QString::fromLatin1(asa.typeName())));
    const Clara clara(contrasena);
    char *hecho = f.cifra(pg, clara.datos(), login.toUtf8().constData(), "scram-sha-256");
    if (!hecho)
        throw ErrorAplicacion(MensajesCuentas::SinVerificador.arg(QString::fromUtf8(f.mensaje(pg)).trimmed()));
    const QString verificador = QString::fromLatin1(hecho);
    f.libera(hecho);
    return verificador;
}

bool EsVerificador(const QString &texto)
{
    // Shape only: an iteration count, a salt and two keys, as in
    // "SCRAM-SHA-256$4096:c2Fs$a2V5:a2V5".
    static const QRegularExpression forma(
        QStringLiteral("^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    return forma.match(texto).hasMatch();
}

} // namespace LibPq
