/*
 * Shifts an instant to an offset given in seconds and prints it with that offset, returning text
 * that does not parse unchanged.
 */
#include "core/comun/FechaHora.h"

#include <QDateTime>
#include <cstdlib>

QString FechaHoraLocal(const QString &instante, int desplazamiento)
{
    QDateTime utc = QDateTime::fromString(instante, Qt::ISODateWithMs);
    if (!utc.isValid())
        return instante;
    const QDateTime local = utc.toOffsetFromUtc(desplazamiento);
    // The sign is printed apart: -12600 gives 210 minutes, shown as -03:30.
    const int minutos = std::abs(desplazamiento) / 60;
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + (desplazamiento < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}
