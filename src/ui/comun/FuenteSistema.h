// The windows' "System" font: 13 pixels high, bold, in Liberation Sans, whose widths
// keep every heading inside the fixed column widths of the grids.
#pragma once

#include <QFont>
#include <QStringList>

inline QFont FuenteSistema()
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}
