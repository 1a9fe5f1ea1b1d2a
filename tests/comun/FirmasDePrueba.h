// Signatures as the record would give them, for the outputs that show them.
#pragma once

#include "core/comun/Firma.h"

// The first n of three signatures, in their order, as the record would give them for a
// content whose verification code is "c22138682a85": Ana Pérez, Eva Ruiz and Jon Díaz
// on 15 December 2026 at 10:31, 11:05 and 12:40 in a workstation six hours behind UTC.
inline TFirmasEstudio FirmasDePrueba(int n)
{
    const TFirma todas[] = {
        {8, Significado::Realizado, QStringLiteral("ana"), QStringLiteral("Ana Pérez"),
         QStringLiteral("2026-12-15T16:31:02.000Z"), -21600, {}},
        {12, Significado::Revisado, QStringLiteral("eva"), QStringLiteral("Eva Ruiz"),
         QStringLiteral("2026-12-15T17:05:40.000Z"), -21600, {}},
        {14, Significado::Aprobado, QStringLiteral("jon"), QStringLiteral("Jon Díaz"),
         QStringLiteral("2026-12-15T18:40:09.000Z"), -21600, {}},
    };
    TFirmasEstudio firmas;
    firmas.codigo = QStringLiteral("c22138682a85");
    for (int i = 0; i < n; ++i)
        firmas.firmas << todas[i];
    return firmas;
}
