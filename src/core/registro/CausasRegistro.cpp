/*
 * Turns an engine's failure into a single line: a fixed cause, followed by the engine's text when
 * there is any. PostgreSQL failures pass first through the client's time limit and the refusals of
 * the record's functions, and what remains is told apart by phrases in the message. SQLite
 * failures are told apart by their numeric result code instead, so their wording does not matter.
 */
#include "core/registro/CausasRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/FuncionesPostgres.h"

#include <QRegularExpression>

namespace {
// The cause, then the engine's text when there is one.
QString conTexto(const QString &causa, const QString &texto)
{
    const QString t = EnUnaLinea(texto);
    return t.isEmpty() ? causa : MensajesRegistro::CausaConTexto.arg(causa, t);
}
} // namespace

QString EnUnaLinea(const QString &texto)
{
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    return QString(texto).replace(blancos, QStringLiteral(" ")).trimmed();
}

QString CausaPostgres(const QString &texto, int segundos)
{
    using namespace MensajesRegistro;
    const auto tiene = [&](const char *que) { return texto.contains(QLatin1String(que), Qt::CaseInsensitive); };
    // The first match wins, so the order counts. A message such as "connection to server at ...
    // failed: FATAL: password authentication failed" also contains the general "connection to
    // server", which is therefore tested near the end, after the specific causes.
    QString causa;
    if (tiene("timeout expired"))
        causa = CausaTiempoConexion.arg(segundos);
    else if (tiene("password authentication failed") || tiene("no password supplied") || tiene("authentication failed")
             || tiene("pg_hba.conf"))
        causa = CausaAutenticacion;
    else if (tiene("database") && tiene("does not exist"))
        causa = CausaSinBase;
    else if (tiene("role") && tiene("does not exist"))
        causa = CausaSinUsuario;
    else if (tiene("could not translate host name"))
        causa = CausaNombreServidor;
    else if (tiene("Connection refused") || tiene("No such file or directory") || tiene("Is the server running"))
        causa = CausaSinServidor;
    else if (tiene("too many clients") || tiene("remaining connection slots"))
        causa = CausaSinPlazas;
    else if (tiene("server closed the connection") || tiene("no connection to the server") || tiene("terminating connection")
             || tiene("could not receive data") || tiene("could not send data") || tiene("connection to server was lost"))
        causa = CausaConexionCortada;
    else if (tiene("permission denied") || tiene("must be owner"))
        causa = CausaPermiso;
    else if (tiene("could not connect") || tiene("connection to server"))
        causa = CausaSinConexion;
    else
        causa = CausaServidor;
    return conTexto(causa, texto);
}

QString CausaPostgres(const QSqlError &error, int segundos, bool sinRespuesta)
{
    if (sinRespuesta)
        return MensajesRegistro::CausaSinRespuesta.arg(segundos);
    if (error.nativeErrorCode().startsWith(ClaseRechazo)) {
        // "ERROR:  the reason" and then the context lines: the reason alone, already Spanish.
        QString causa = error.databaseText().section(QLatin1Char('\n'), 0, 0);
        // Cuts at the first colon only, so a reason with colons of its own stays whole: "ERROR:
        // cuenta: bloqueada" gives "cuenta: bloqueada".
        if (const qsizetype dos = causa.indexOf(QLatin1Char(':')); dos >= 0)
            causa = causa.mid(dos + 1);
        return EnUnaLinea(causa);
    }
    // The driver's text stands in when the server sent none, as happens when the failure is on the
    // client's side.
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty())
        texto = error.driverText().trimmed();
    return CausaPostgres(texto, segundos);
}

QString CausaSqlite(const QSqlError &error)
{
    using namespace MensajesRegistro;
    bool ok = false;
    // SQLite's extended codes keep the primary code in the low byte: 266, a read error, is 10 +
    // 256, and the mask leaves 10. Without it the extended forms would miss their case below.
    const int codigo = error.nativeErrorCode().toInt(&ok) & 0xff;
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty())
        texto = error.driverText().trimmed();
    // With no numeric code the conversion gives 0, which must not be taken for a result code, so
    // the text goes out alone.
    if (!ok)
        return texto;
    switch (codigo) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return conTexto(CausaDanado, texto);
    case 8: // SQLITE_READONLY
    case 3: // SQLITE_PERM
        return conTexto(CausaSoloLectura, texto);
    case 13: // SQLITE_FULL
        return conTexto(CausaLleno, texto);
    case 10: // SQLITE_IOERR
        return conTexto(CausaEntradaSalida, texto);
    case 14: // SQLITE_CANTOPEN
        return conTexto(CausaNoAbre, texto);
    default:
        return texto;
    }
}
