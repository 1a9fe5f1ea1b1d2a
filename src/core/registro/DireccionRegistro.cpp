/*
 * Settles which record the program uses and turns its address into connection parts. The text
 * comes from the first source that names one: command line, environment, settings, then the
 * default SQLite file. For writing, a system-wide lock replaces that choice. DireccionEnUso joins
 * the two halves, as it chooses a text through EligeDireccion and hands it to
 * LeeDireccionRegistro, which splits it or throws ErrorRegistro. Nothing here opens the record.
 */
#include "core/registro/DireccionRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/ErrorRegistro.h"
#include "core/registro/FallasDePrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {
const QString PrefijoSqlite = QStringLiteral("sqlite:");

// The text with any password of a URI's user part left out, for messages.
QString sinSecreto(const QString &texto)
{
    static const QRegularExpression clave(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://[^:@/?#]*):[^@/?#]*@"));
    // The same for a query parameter, in any letter case: "?password=abc&port=5433" becomes
    // "?password=…&port=5433".
    static const QRegularExpression opcion(QStringLiteral("([?&]password=)[^&#]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString t = texto;
    t.replace(clave, QStringLiteral("\\1:…@"));
    t.replace(opcion, QStringLiteral("\\1…"));
    return t;
}

// Only builds the error; the caller throws it.
ErrorRegistro invalida(const QString &texto)
{
    return ErrorRegistro(MensajesRegistro::DireccionInvalida.arg(QStringLiteral("«%1»").arg(sinSecreto(texto))));
}
} // namespace

QString TDireccionRegistro::mostrada() const { return QStringLiteral("«%1»").arg(texto); }

TDireccionRegistro LeeDireccionRegistro(const QString &texto)
{
    TDireccionRegistro d;
    d.texto = texto;
    if (texto.startsWith(PrefijoSqlite)) {
        const QString ruta = texto.mid(PrefijoSqlite.size());
        // "sqlite:" alone names no file. The default address takes that form when the user has no
        // data folder, which DireccionEnUso catches earlier.
        if (ruta.isEmpty())
            throw invalida(texto);
        d.motor = TDireccionRegistro::Motor::Sqlite;
        // A relative path is resolved against the current folder at this moment, so a later change
        // of folder does not move the record.
        d.ruta = QFileInfo(ruta).absoluteFilePath();
        return d;
    }
    if (!texto.startsWith(QLatin1String("postgresql://")) && !texto.startsWith(QLatin1String("postgres://")))
        throw invalida(texto);
    // Strict parsing leaves an address with bad characters invalid instead of repairing it. That
    // is only reported after the password checks, so an address with both troubles gets the
    // password message.
    const QUrl url(texto, QUrl::StrictMode);
    const QUrlQuery consulta(url);
    // A password in the user part (even an empty one after ':') or as a parameter.
    const QString autoridad = texto.section(QLatin1String("://"), 1).section(QLatin1Char('/'), 0, 0)
                                  .section(QLatin1Char('?'), 0, 0);
    // Looks at what stands before the last '@' in the raw text. "ana:@srv" gives "ana:" and is
    // refused, while "srv:5432" has no '@', gives nothing, and its port's colon is not taken for a
    // password.
    const bool conClave = autoridad.section(QLatin1Char('@'), 0, -2).contains(QLatin1Char(':'));
    for (const auto &[clave, valor] : consulta.queryItems())
        if (clave.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            throw ErrorRegistro(MensajesRegistro::ConContrasena);
    if (conClave || !url.password().isNull())
        throw ErrorRegistro(MensajesRegistro::ConContrasena);
    if (!url.isValid())
        throw invalida(texto);
    d.motor = TDireccionRegistro::Motor::Postgres;
    d.usuario = url.userName(QUrl::FullyDecoded);
    d.anfitrion = url.host(QUrl::FullyDecoded);
    // -1 stands for a port the address does not give.
    d.puerto = url.port(-1);
    // The path comes with its leading slash: "/lab" gives "lab", and no path gives an empty name.
    // It is decoded first, so a "%2F" inside the name is refused below like a plain slash.
    d.baseDatos = url.path(QUrl::FullyDecoded).mid(1);
    if (d.baseDatos.contains(QLatin1Char('/')))
        throw invalida(texto);
    static const QRegularExpression palabra(QStringLiteral("^[a-z_]+$"));
    for (const auto &[clave, valor] : consulta.queryItems(QUrl::FullyDecoded)) {
        // The connection string takes ';' as a separator, so no value may hold one.
        if (!palabra.match(clave).hasMatch() || valor.contains(QLatin1Char(';')))
            throw ErrorRegistro(MensajesRegistro::OpcionInvalida.arg(QStringLiteral("«%1»").arg(texto), clave));
        if (clave == QLatin1String("host")) {
            d.anfitrion = valor;
        } else if (clave == QLatin1String("port")) {
            bool ok = false;
            d.puerto = valor.toInt(&ok);
            // Text that is not a number, 0, negatives and anything over 65535 are refused.
            if (!ok || d.puerto <= 0 || d.puerto > 65535)
                throw ErrorRegistro(MensajesRegistro::OpcionInvalida.arg(QStringLiteral("«%1»").arg(texto), clave));
        } else if (clave == QLatin1String("dbname")) {
            d.baseDatos = valor;
        } else if (clave == QLatin1String("user")) {
            d.usuario = valor;
        } else {
            // Any other keyword is kept in the order given, repeats included, without checking
            // that libpq knows it.
            d.opciones.append({clave, valor});
        }
    }
    return d;
}

QString RutaRegistroPredeterminada()
{
    // The user's data folder: XDG_DATA_HOME when it names one, else under a home folder
    // that exists; never one made up from a home that is not there.
    const QString datos = qEnvironmentVariable("XDG_DATA_HOME");
    const QString casa = qEnvironmentVariable("HOME");
    // A relative XDG_DATA_HOME counts as none, and HOME is then required to be an existing folder.
    // The empty result is what DireccionEnUso tests for.
    if (!QDir::isAbsolutePath(datos) && !(QDir::isAbsolutePath(casa) && QFileInfo(casa).isDir()))
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/registro.sqlite");
}

QString DireccionBloqueada()
{
    // The system scope leaves the user's own file out, so a user's settings can neither set nor
    // lift the lock.
    const QSettings sistema(QSettings::SystemScope, QCoreApplication::organizationName(),
                            QCoreApplication::applicationName());
    if (!sistema.value(ClaveBloqueoRegistro).toBool())
        return {};
    // A lock with no address beside it gives an empty text, which EligeDireccionBloqueada takes as
    // no lock.
    return sistema.value(ClaveDireccionRegistro).toString();
}

namespace {
TDireccionElegida sinBloqueo(const QString &deLineaDeOrdenes)
{
    // An empty text counts as not given here and in each source below, so the next one is tried.
    if (!deLineaDeOrdenes.isEmpty())
        return {deLineaDeOrdenes, OrigenDireccion::LineaDeOrdenes, {}};
    const QString entorno = qEnvironmentVariable("ESTABILIDAD_REGISTRO");
    if (!entorno.isEmpty())
        return {entorno, OrigenDireccion::Entorno, {}};
    // QSettings looks in the user's file first, then in the system-wide one.
    const QString ajuste = QSettings().value(ClaveDireccionRegistro).toString();
    if (!ajuste.isEmpty())
        return {ajuste, OrigenDireccion::Configuracion, {}};
    // Without a data folder this is just "sqlite:". The origin Predeterminada lets DireccionEnUso
    // tell that case apart.
    return {PrefijoSqlite + RutaRegistroPredeterminada(), OrigenDireccion::Predeterminada, {}};
}
} // namespace

TDireccionElegida EligeDireccion(const QString &deLineaDeOrdenes, Uso uso)
{
    return EligeDireccionBloqueada(deLineaDeOrdenes, uso, DireccionBloqueada());
}

TDireccionElegida EligeDireccionBloqueada(const QString &deLineaDeOrdenes, Uso uso, const QString &laboratorio)
{
    // Worked out even when the lock will win, because the address set aside has to be reported.
    TDireccionElegida libre = sinBloqueo(deLineaDeOrdenes);
    if (uso == Uso::Lectura || laboratorio.isEmpty() || FallaPlantada(FallaDePrueba::SinDireccionBloqueada))
        return libre;
    // When nothing else is named, sinBloqueo finds the system-wide key itself through QSettings,
    // so both texts match and ignorada stays empty.
    return {laboratorio, OrigenDireccion::Laboratorio, libre.texto != laboratorio ? libre.texto : QString()};
}

TDireccionRegistro DireccionEnUso(const QString &deLineaDeOrdenes, Uso uso)
{
    const TDireccionElegida elegida = EligeDireccion(deLineaDeOrdenes, uso);
    // Tested before reading, so the user is told about the missing folder and not about an invalid
    // address "sqlite:".
    if (elegida.origen == OrigenDireccion::Predeterminada && RutaRegistroPredeterminada().isEmpty())
        throw ErrorRegistro(MensajesRegistro::SinCarpetaPersonal);
    return LeeDireccionRegistro(elegida.texto);
}
