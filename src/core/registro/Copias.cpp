/*
 * Copies a record, writes the command that dumps one, and records that an older copy was put back.
 * A copy goes through a temporary file that is reopened, verified and compared with its source's
 * head before it is linked to its final name, so a failed check leaves nothing there. A
 * restoration runs in a strict order: owner and chain are checked, the entry naming the lost heads
 * is appended, and only then does the witness move.
 */
#include "core/registro/Copias.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/AlmacenSqlite.h"
#include "core/registro/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// A single quote cannot be escaped inside single quotes, so each one closes the text, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
QString citada(const QString &texto)
{
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

QJsonObject cabezaJson(const TCabezaConocida &c)
{
    return QJsonObject{{QStringLiteral("secuencia"), c.secuencia}, {QStringLiteral("huella"), c.huella}};
}
} // namespace

TCopiaRegistro CopiaRegistro(AlmacenRegistro &almacen, const QString &destino)
{
    const QFileInfo info(destino);
    const auto rechaza = [&](const QString &causa) {
        return ErrorAplicacion(MensajesCopia::NoHecha.arg(almacen.direccion(), destino, causa));
    };
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // asked about too.
    if (info.exists() || info.isSymLink())
        throw rechaza(MensajesCopia::DestinoExiste);
    if (!info.absoluteDir().exists())
        throw rechaza(MensajesCopia::SinCarpeta);
    // Made complete under a name of its own beside the destination, then linked into place.
    QTemporaryFile temporal(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                            + QStringLiteral(".copiando-XXXXXX"));
    if (!temporal.open())
        throw rechaza(MensajesCopia::FalloEscritura.arg(temporal.errorString()));
    // Closed so the store can write to the path. The object still owns that name and removes it on
    // leaving, also after success: the data then lives on under destino, the second link to the
    // same file.
    temporal.close();
    const QString ruta = temporal.fileName();
    // The temporary file removes only its own name; SQLite's side files need removing by hand.
    const auto quitaRestos = [&] {
        for (const char *cola : {"-wal", "-shm", "-journal"})
            QFile::remove(ruta + QLatin1String(cola));
    };
    TCopiaRegistro copia;
    try {
        TAnclaRegistro origen;
        try {
            // A failure in the store is thrown again with the record's address and the destination
            // in its message.
            origen = almacen.copiaEn(ruta);
        } catch (const ErrorAplicacion &e) {
            throw rechaza(e.mensaje());
        }
        {
            // The copy alone, as a record nobody uses: no witness.
            const std::unique_ptr<AlmacenRegistro> leida =
                AbreAlmacen(LeeDireccionRegistro(QStringLiteral("sqlite:") + ruta), Apertura::Consulta, nullptr);
            Registro registro(*leida);
            if (const std::optional<TAlteracion> a = registro.verificaRegistro(copia.entradas))
                throw rechaza(MensajesCopia::CopiaAlterada.arg(a->mensaje()));
            // Read from the copy itself, so the comparison below sets what was really written
            // against the head the store reported.
            copia.ancla = AnclaDe(*leida);
        }
        if (copia.ancla.identidad != origen.identidad || copia.ancla.secuencia != origen.secuencia
            || copia.ancla.huella != origen.huella)
            throw rechaza(MensajesCopia::CabezaDistinta.arg(copia.ancla.secuencia)
                              .arg(copia.ancla.huella.left(CifrasCabeza))
                              .arg(origen.secuencia)
                              .arg(origen.huella.left(CifrasCabeza)));
        // The copy's store was closed at the end of the block above, so no connection still uses
        // these side files.
        quitaRestos();
        // A link never replaces a file another process put there meanwhile.
        int enlazado;
        // A hard link cannot cross file systems, which is why the temporary file sits in the
        // destination's folder. A call interrupted by a signal is repeated.
        do
            enlazado = ::link(QFile::encodeName(ruta).constData(), QFile::encodeName(destino).constData());
        while (enlazado != 0 && errno == EINTR);
        if (enlazado != 0)
            throw rechaza(errno == EEXIST ? MensajesCopia::DestinoExiste
                                          : MensajesCopia::FalloEscritura.arg(QString::fromLocal8Bit(strerror(errno))));
        SincronizaCarpeta(info.absolutePath());
    } catch (...) {
        quitaRestos();
        throw;
    }
    // What the copy holds was found intact: the record's witness knows that head.
    if (const std::optional<TEntrada> cabeza = almacen.entrada(copia.ancla.secuencia);
        cabeza && cabeza->huella == copia.ancla.huella)
        almacen.cadenaVerificada(*cabeza);
    return copia;
}

QString OrdenPgDump(const TDireccionRegistro &direccion, const QString &destino)
{
    // Both values go in one arg() call: a path containing %2 is then kept as it is and not filled
    // in by a second pass.
    return QStringLiteral("pg_dump --format=custom --file=%1 %2").arg(citada(destino), citada(direccion.texto));
}

TRestauracion RegistraRestauracion(const TDireccionRegistro &direccion, const QString &motivo, Testigo &testigo)
{
    if (motivo.trimmed().isEmpty())
        throw ErrorAplicacion(MensajesCopia::SinMotivo);
    CompruebaMotivo(motivo);
    // The engine's store itself: the anchoring would refuse the very rollback accepted here.
    const std::unique_ptr<AlmacenRegistro> almacen = AbreAlmacen(direccion, Apertura::Existente, nullptr);
    if (!almacen->dueno())
        throw ErrorAplicacion(MensajesCopia::SoloDueno.arg(direccion.mostrada()));
    Registro registro(*almacen);
    qint64 entradas = 0;
    // Checked before anything is written, so the new entry is not chained onto a damaged record.
    if (const std::optional<TAlteracion> a = registro.verificaRegistro(entradas))
        throw ErrorAplicacion(MensajesCopia::Alterado.arg(direccion.mostrada(), a->mensaje()));
    const QString identidad = AnclaDe(*almacen).identidad;
    TRestauracion r;
    const QList<TEntrada> anexadas = almacen->anexaPropias([&](const QString &) {
        // Starts afresh on each call, so a repeated one would not add the same heads twice.
        r = {};
        // Read before the append, so this is the last entry of the restored copy and not the
        // restoration's own. An empty record leaves the default head.
        if (const std::optional<TEntrada> ultima = almacen->ultimaEntrada())
            r.desde = {ultima->secuencia, ultima->huella, 0};
        QJsonArray abandonadas;
        for (const TCabezaConocida &c : testigo.cabezas(identidad)) {
            // A head is lost when its sequence is missing or holds another hash. In a copy ending
            // at 90, a known head 100 has no entry and is listed; head 80 with the same hash is
            // not.
            const std::optional<TEntrada> e = almacen->entrada(c.secuencia);
            // Each source of the witness may know the same head.
            if ((!e || e->huella != c.huella) && !r.abandonadas.contains(c)) {
                r.abandonadas << c;
                abandonadas.append(cabezaJson(c));
            }
        }
        TEntradaNueva n;
        n.accion = Accion::RestauracionRegistro;
        n.detalles = DetallesJson({{QStringLiteral("motivo"), motivo},
                                   {QStringLiteral("desde"), cabezaJson(r.desde)},
                                   {QStringLiteral("abandonadas"), abandonadas}});
        return QList<TEntradaNueva>{n};
    });
    r.entrada = anexadas.back();
    // Last on purpose: if the append throws, the witness still holds the old heads and the
    // rollback is not taken as accepted.
    testigo.reancla(LugarDe(direccion), identidad, {r.entrada.secuencia, r.entrada.huella, r.entrada.secuencia});
    return r;
}
