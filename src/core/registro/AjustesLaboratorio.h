// What a laboratory decides for every workstation in its system-wide settings
// (/etc/xdg/estabilidad/estabilidad.conf, or the first folder of XDG_CONFIG_DIRS), never
// in a user's own file: a user's setting cannot loosen a laboratory's rule.
#pragma once

#include <QString>

// [Registro] motivo_obligatorio: whether a change of a recorded state needs a reason.
// True unless the system-wide settings say false.
bool MotivoObligatorioEnLaboratorio();

// The key, as the settings file names it.
inline const QString ClaveMotivoObligatorio = QStringLiteral("Registro/motivo_obligatorio");
