// Stand-in for the verdict rule while the calculation unit is not yet in the
// build; compiled into the test executables only when Ucalculo.cpp is missing.
#include "calc/Ucalculo.h"

bool EsEstable(double lic, double lsc)
{
    return lic <= 0 && 0 <= lsc;
}

QString Interpretacion(double lic, double lsc)
{
    return EsEstable(lic, lsc) ? QStringLiteral("LA MUESTRA ES ESTABLE") : QStringLiteral("LA MUESTRA ES INESTABLE");
}
