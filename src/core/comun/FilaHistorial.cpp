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
