#include "core/registro/AlmacenRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/AlmacenSqlite.h"

#include <QDateTime>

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

std::unique_ptr<AlmacenRegistro> AbreAlmacen(const TDireccionRegistro &direccion, Apertura apertura)
{
    const bool crea = apertura == Apertura::CreaSiFalta;
    std::unique_ptr<AlmacenRegistro> almacen;
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        almacen = AlmacenPostgres::abre(direccion, crea);
    else
        almacen = AlmacenSqlite::abre(direccion, crea, apertura == Apertura::Consulta);
    if (!almacen && (apertura == Apertura::Existente || apertura == Apertura::Consulta))
        throw ErrorAplicacion(MensajesRegistro::NoExiste.arg(direccion.mostrada()));
    return almacen;
}

std::unique_ptr<AlmacenRegistro> AbreRegistroEnUso(const QString &deLineaDeOrdenes, Apertura apertura)
{
    return AbreAlmacen(DireccionEnUso(deLineaDeOrdenes), apertura);
}

bool CreaAlmacen(const TDireccionRegistro &direccion)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres)
        return AlmacenPostgres::crea(direccion);
    return AlmacenSqlite::crea(direccion);
}
