#include "core/report/HistorialCsv.h"
#include "core/registro/TextosRegistro.h"
#include "core/report/Exportacion.h"

QByteArray HistorialCsv(const QList<TFilaHistorial> &filas, QChar separadorDecimal)
{
    QList<QStringList> tabla{QStringList{MensajesRegistro::ColumnaEntrada} + ColumnasHistorial()
                             + QStringList{MensajesRegistro::ColumnaEstacion, MensajesRegistro::ColumnaContenido}};
    for (const TFilaHistorial &f : filas)
        tabla << QStringList{QString::number(f.entrada)} + CamposHistorial(f) + QStringList{f.estacion, f.contenido};
    return TablaCsv(tabla, separadorDecimal);
}
