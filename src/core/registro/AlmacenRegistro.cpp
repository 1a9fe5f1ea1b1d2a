/*
 * Picks the storage engine from the address and falls back to plain loops over cuentaEntradas and
 * entrada where an engine has no query of its own. Opening asks the witness first, because what it
 * remembers decides whether a missing record may be created, and then wraps the engine's store in
 * the anchored one. Creation reads the witness before the engine runs and writes to it afterwards.
 */
#include "core/registro/AlmacenRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/comun/TextosAncla.h"
#include "core/registro/AlmacenAnclado.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/AlmacenSqlite.h"

#include <QDateTime>
#include <algorithm>

QList<TEntrada> AlmacenRegistro::anexaSegun(const Decision &decide)
{
    // An exception from decide leaves before anexa is called, so nothing is appended.
    return anexa(decide(InstanteUtc(QDateTime::currentMSecsSinceEpoch())));
}

QList<TEntrada> AlmacenRegistro::entradasDeAccion(Accion accion)
{
    QList<TEntrada> entradas;
    // The count is taken once, so entries appended during the loop are left out.
    const qint64 n = cuentaEntradas();
    for (qint64 s = 1; s <= n; ++s)
        if (const std::optional<TEntrada> e = entrada(s); e && EsAccion(*e, accion))
            entradas.append(*e);
    return entradas;
}

QList<TEntrada> AlmacenRegistro::entradasDesde(qint64 primera)
{
    QList<TEntrada> entradas;
    const qint64 n = cuentaEntradas();
    // Numbering starts at 1, so a primera of 0 or less reads the whole record; one beyond the
    // count gives an empty list.
    for (qint64 s = std::max<qint64>(primera, 1); s <= n; ++s)
        if (const std::optional<TEntrada> e = entrada(s))
            entradas.append(*e);
    return entradas;
}

// In an empty store this asks for entry 0, a number no entry has.
std::optional<TEntrada> AlmacenRegistro::ultimaEntrada() { return entrada(cuentaEntradas()); }

TAnclaRegistro AlmacenRegistro::copiaEn(const QString &ruta)
{
    Q_UNUSED(ruta);
    throw ErrorAplicacion(MensajesCopia::SoloSqlite.arg(direccion()));
}

namespace {
// soloLectura reaches only the SQLite engine; a PostgreSQL record opens the same way with or
// without it.
std::unique_ptr<AlmacenRegistro> abreMotor(const TDireccionRegistro &direccion, bool crea, bool soloLectura = false)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::abre(direccion, crea);
    return AlmacenSqlite::abre(direccion, crea, soloLectura);
}
} // namespace

std::unique_ptr<AlmacenRegistro> AbreAlmacen(const TDireccionRegistro &direccion, Apertura apertura,
                                             std::unique_ptr<Testigo> testigo)
{
    std::optional<TRegistroConocido> conocido;
    if (testigo)
        conocido = RegistroConocidoEn(direccion, *testigo);
    // A record this workstation used is never replaced by a new one without a word.
    std::unique_ptr<AlmacenRegistro> almacen =
        abreMotor(direccion, apertura == Apertura::CreaSiFalta && !conocido, apertura == Apertura::Consulta);
    if (!almacen) {
        // Tested before NoExiste so that a record the witness knew is reported as lost, with its
        // identity and last known head, even under CreaSiFalta.
        if (conocido && apertura != Apertura::SiExiste)
            throw ErrorRegistro(MensajesAncla::Falta.arg(direccion.mostrada(), conocido->identidad)
                                    .arg(conocido->cabeza.secuencia)
                                    .arg(conocido->cabeza.huella.left(CifrasCabeza)));
        if (apertura == Apertura::Existente || apertura == Apertura::Consulta)
            throw ErrorAplicacion(MensajesRegistro::NoExiste.arg(direccion.mostrada()));
        return nullptr;
    }
    if (!testigo)
        return almacen;
    return std::make_unique<AlmacenAnclado>(std::move(almacen), direccion, std::move(testigo));
}

std::unique_ptr<AlmacenRegistro> AbreRegistroEnUso(const QString &deLineaDeOrdenes, Apertura apertura, Uso uso)
{
    return AbreAlmacen(DireccionEnUso(deLineaDeOrdenes, uso), apertura);
}

bool CreaAlmacen(const TDireccionRegistro &direccion)
{
    // An upgrade also counts as true; only YaCreado gives false.
    return CreaRegistro(direccion, std::nullopt).como != TCreacion::Como::YaCreado;
}

TCreacion CreaRegistro(const TDireccionRegistro &direccion, const std::optional<TAdministradorInicial> &administrador)
{
    const bool postgres = direccion.motor == TDireccionRegistro::Motor::Postgres;
    if (administrador && !postgres)
        throw ErrorAplicacion(MensajesRegistro::AdministradorSoloPostgres);
    const std::unique_ptr<Testigo> testigo = TestigoDeLaEstacion();
    // Read before the engine creates anything: the creation entry's details take in the record
    // known here until now.
    const QJsonObject detalles = DetallesCreacion(RegistroConocidoEn(direccion, *testigo));
    TCreacion c;
    if (postgres) {
        c = AlmacenPostgres::crea(direccion, administrador, detalles);
    } else {
        c.como = AlmacenSqlite::crea(direccion, detalles) ? TCreacion::Como::Creado : TCreacion::Como::YaCreado;
        c.version = AlmacenRegistro::VersionEsquema;
    }
    if (c.como != TCreacion::Como::YaCreado) {
        // Known from its first entry on (and at its head after an upgrade), so it is never
        // taken for another.
        const std::unique_ptr<AlmacenRegistro> almacen = abreMotor(direccion, false);
        // Opened through abreMotor, not AbreAlmacen, because the witness still holds the earlier
        // record, or none, until anota runs.
        const TAnclaRegistro a = AnclaDe(*almacen);
        testigo->anota(LugarDe(direccion), a.identidad, {a.secuencia, a.huella, 0});
    }
    return c;
}
