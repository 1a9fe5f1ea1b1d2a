// The windows' "System" font: 13 pixels high, bold. Liberation Sans stands in for it;
// its widths are close enough that the fixed column widths still hold their headings.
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
