// A condition's verdict as a value. The calculation decides it once, from the condition's
// limits, and carries it in its result; every view, page, export, the record and the
// validation derive their own text from it and never decide it again.
#pragma once

#include <QString>

enum class TVeredicto {
    Inestable, // the interval of the difference lies wholly above or below 0
    Estable,   // LIC <= 0 <= LSC
};

// The results' text of a verdict: "LA MUESTRA ES ESTABLE" or "LA MUESTRA ES INESTABLE".
inline QString Interpretacion(TVeredicto veredicto)
{
    return veredicto == TVeredicto::Estable ? QStringLiteral("LA MUESTRA ES ESTABLE")
                                            : QStringLiteral("LA MUESTRA ES INESTABLE");
}
