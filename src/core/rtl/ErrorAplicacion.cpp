#include "core/rtl/ErrorAplicacion.h"

ErrorAplicacion::ErrorAplicacion(QString mensaje)
    : mensaje_(std::move(mensaje)), utf8_(mensaje_.toUtf8())
{
}

ErrorAplicacion ErrorAplicacion::enteroInvalido(const QString &texto)
{
    return ErrorAplicacion(QStringLiteral("'%1' is not a valid integer value").arg(texto));
}

ErrorAplicacion ErrorAplicacion::flotanteInvalido(const QString &texto)
{
    return ErrorAplicacion(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
}

ErrorAplicacion ErrorAplicacion::divisionPorCero()
{
    return ErrorAplicacion(QStringLiteral("Floating point division by zero"));
}

ErrorAplicacion ErrorAplicacion::operacionInvalida()
{
    return ErrorAplicacion(QStringLiteral("Invalid floating point operation"));
}

ErrorAplicacion ErrorAplicacion::desbordamiento()
{
    return ErrorAplicacion(QStringLiteral("Floating point overflow"));
}

QString MensajeConPunto(const QString &mensaje)
{
    if (!mensaje.isEmpty() && mensaje.back() > QLatin1Char('.'))
        return mensaje + QLatin1Char('.');
    return mensaje;
}
