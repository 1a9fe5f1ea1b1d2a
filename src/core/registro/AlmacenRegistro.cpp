/*
 * Picks the engine from the address when a record is opened or created, and holds two defaults of
 * the interface that are built on its other methods.
 */
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/AlmacenSqlite.h"

#include <QDateTime>
#include <QFileInfo>

QList<TEntrada> AlmacenRegistro::anexaSegun(const Decision &decide)
{
    return anexa(decide(InstanteUtc(QDateTime::currentMSecsSinceEpoch())));
}

QList<TEntrada> AlmacenRegistro::entradasDeAccion(const QString &accion)
{
    QList<TEntrada> entradas;
    const qint64 n = cuentaEntradas();
    // Relies on numbers running from 1 to the count without gaps.
    for (qint64 s = 1; s <= n; ++s)
        if (const std::optional<TEntrada> e = entrada(s); e && e->accion == accion)
            entradas.append(*e);
    return entradas;
}

std::unique_ptr<AlmacenRegistro> AbreAlmacen(const TDireccionRegistro &direccion)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::abre(direccion);
    return AlmacenSqlite::abre(direccion);
}

std::unique_ptr<AlmacenRegistro> AbreAlmacenExistente(const TDireccionRegistro &direccion)
{
    // QFileInfo::exists follows links, so a link whose target is missing would look absent; it
    // goes on to AbreAlmacen instead of giving a null pointer.
    if (direccion.motor == TDireccionRegistro::Motor::Sqlite && !QFileInfo::exists(direccion.ruta)
        && !QFileInfo(direccion.ruta).isSymLink())
        return nullptr;
    return AbreAlmacen(direccion);
}

bool CreaAlmacen(const TDireccionRegistro &direccion)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::crea(direccion);
    return AlmacenSqlite::crea(direccion);
}
