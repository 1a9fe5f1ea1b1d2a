// The windows' "System" font: 13 pixels high, bold, in Liberation Sans, whose widths
// keep every heading inside the fixed column widths of the grids; and the fixed-pitch
// face of the same height in which texts laid out in columns with blanks line up.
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

inline QFont FuenteFija()
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(13);
    f.setWeight(QFont::Normal);
    return f;
}
