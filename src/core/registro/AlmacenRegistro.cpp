#include "core/registro/AlmacenRegistro.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/AlmacenSqlite.h"

std::unique_ptr<AlmacenRegistro> AbreAlmacen(const TDireccionRegistro &direccion)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::abre(direccion);
    return AlmacenSqlite::abre(direccion);
}

bool CreaAlmacen(const TDireccionRegistro &direccion)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::crea(direccion);
    return AlmacenSqlite::crea(direccion);
}
