// The stability calculation: every assay as a percentage of its own time-zero
// replicate, a variance pooled over the conditions, Dunnett's critical value, and
// per condition the mean, the limits of its difference from 100 and the dispersion.
#pragma once

#include "core/calc/Veredicto.h"
#include "core/comun/Textos.h"
#include "core/study/NumerosEstudio.h"

#include <QString>
#include <array>

struct TResultados {
    // Index 1..10 is condition 1..10; index 0 is unused.
    std::array<double, Limites::MaxCondiciones + 1> Media{};
    std::array<double, Limites::MaxCondiciones + 1> DifAbs{};
    std::array<double, Limites::MaxCondiciones + 1> LIC{};
    std::array<double, Limites::MaxCondiciones + 1> LSC{};
    // Each condition's verdict on its LIC and LSC, decided here once: what every view shows.
    std::array<TVeredicto, Limites::MaxCondiciones + 1> Veredicto{};
    std::array<double, Limites::MaxCondiciones + 1> DesvEst{};
    std::array<double, Limites::MaxCondiciones + 1> CoefVar{};
    double ValorCritico = 0;
    double PromedioTotal = 0;
    double DesvEstTotal = 0;
    double CoefVarTotal = 0;
    // What the limits come from, for the statistical detail and the exports: k = N
    // comparisons with time zero, R replicates, the pooled variance s2 with its
    // N * (R - 1) degrees of freedom, and the standard error of a difference
    // sqrt(2 * s2 / R), which ValorCritico times gives every interval's half-width.
    int Comparaciones = 0;
    int Replicaciones = 0;
    int Grados = 0;
    double VarianzaComun = 0;
    double ErrorEstandar = 0;
    // P(i, j): replicate j of condition i as a percentage of time zero's replicate j, as
    // every other figure was computed from it. [i][j], i = 1..N, j = 1..R; index 0 unused.
    std::array<std::array<double, Limites::MaxReplicaciones + 1>, Limites::MaxCondiciones + 1> Porcentaje{};
};

// Writes the caller's record for conditions 1..N, their verdicts included, and the totals.
// Reads each value when its turn comes: V(i, j), then V0(j), for i = 1..N and j = 1..R, so
// the first fault met is the one reported. Throws ErrorAplicacion with the system's English
// error texts on a value that is not a number, a division by zero, an invalid operation or
// an overflow; the error names the cell it comes from (a zero at time zero, the value whose
// percentage overflows, a condition's first value for its own statistics), none for the
// totals.
// The critical value is the table's cell, or the exact value where the cell is empty.
// Its working values are its own: calculations of different studies may run at once,
// each into its own record.
void CalculaEstabilidad(const TNumerosEstudio &numeros, TResultados &resultados);

// The verdict rule: stable when LIC <= 0 <= LSC. Only the calculation's road calls it (the
// verdicts of CalculaEstabilidad and the detail's with the exact critical value); views read
// the verdict the result carries.
TVeredicto VeredictoDeLimites(double lic, double lsc);
