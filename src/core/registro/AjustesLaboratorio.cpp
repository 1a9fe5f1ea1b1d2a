/*
 * Asks the system-wide settings afresh on each call, so the application's organization and name
 * must be set beforehand.
 */
#include "core/registro/AjustesLaboratorio.h"

#include <QCoreApplication>
#include <QSettings>

bool MotivoObligatorioEnLaboratorio()
{
    const QSettings laboratorio(QSettings::SystemScope, QCoreApplication::organizationName(),
                                QCoreApplication::applicationName());
    return laboratorio.value(ClaveMotivoObligatorio, true).toBool();
}
