#include "core/registro/AlmacenRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/AlmacenSqlite.h"

#include <QDateTime>
#include <algorithm>

QList<TEntrada> AlmacenRegistro::anexaSegun(const Decision &decide)
{
    return anexa(decide(InstanteUtc(QDateTime::currentMSecsSinceEpoch())));
}

QList<TEntrada> AlmacenRegistro::entradasDeAccion(Accion accion)
{
    QList<TEntrada> entradas;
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
    for (qint64 s = std::max<qint64>(primera, 1); s <= n; ++s)
        if (const std::optional<TEntrada> e = entrada(s))
            entradas.append(*e);
    return entradas;
}

std::unique_ptr<AlmacenRegistro> AbreAlmacen(const TDireccionRegistro &direccion, Apertura apertura)
{
    const bool crea = apertura == Apertura::CreaSiFalta;
    std::unique_ptr<AlmacenRegistro> almacen;
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        almacen = AlmacenPostgres::abre(direccion, crea);
    else
        almacen = AlmacenSqlite::abre(direccion, crea);
    if (!almacen && apertura == Apertura::Existente)
        throw ErrorAplicacion(MensajesRegistro::NoExiste.arg(direccion.mostrada()));
    return almacen;
}

std::unique_ptr<AlmacenRegistro> AbreRegistroEnUso(const QString &deLineaDeOrdenes, Apertura apertura)
{
    return AbreAlmacen(DireccionEnUso(deLineaDeOrdenes), apertura);
}

bool CreaAlmacen(const TDireccionRegistro &direccion)
{
    return CreaRegistro(direccion, std::nullopt).como != TCreacion::Como::YaCreado;
}

TCreacion CreaRegistro(const TDireccionRegistro &direccion, const std::optional<TAdministradorInicial> &administrador)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::crea(direccion, administrador);
    if (administrador)
        throw ErrorAplicacion(MensajesRegistro::AdministradorSoloPostgres);
    TCreacion c;
    c.como = AlmacenSqlite::crea(direccion) ? TCreacion::Como::Creado : TCreacion::Como::YaCreado;
    c.version = AlmacenRegistro::VersionEsquema;
    return c;
}
