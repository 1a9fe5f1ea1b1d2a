// An instant of the record as people read it: the local date and time with the offset
// the workstation had then.
#pragma once

#include <QString>

// "2026-12-15 10:31:02 -06:00" for "2026-12-15T16:31:02.000Z" and -21600 seconds; a text
// that is not an instant comes back as it is.
QString FechaHoraLocal(const QString &instante, int desplazamiento);
