/*
 * Splits tab-separated headers into column names and lists a row's fields to match; position alone
 * pairs them, so a header and its list must change together.
 */
#include "core/comun/FilaHistorial.h"
#include "core/comun/TextosRegistro.h"

QStringList ColumnasHistorial()
{
    return MensajesRegistro::CabeceraHistorial.split(QLatin1Char('\t'));
}

QStringList CamposHistorial(const TFilaHistorial &f)
{
    return {f.fechaHora, f.usuario, f.accion, f.lugar, f.anterior, f.nuevo, f.motivo};
}

QStringList ColumnasRegistro()
{
    return MensajesRegistro::CabeceraRegistro.split(QLatin1Char('\t'));
}

QStringList CamposRegistro(const TFilaHistorial &f)
{
    // contenido appears in neither list.
    return {QString::number(f.entrada), f.fechaHora, f.usuario, f.estacion, f.accion, f.estudio,
            f.lugar, f.anterior, f.nuevo, f.motivo, f.excepcion};
}
