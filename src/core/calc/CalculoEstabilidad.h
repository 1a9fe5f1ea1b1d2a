// The stability calculation: every assay as a percentage of its own time-zero
// replicate, a variance pooled over the conditions, Dunnett's critical value, and
// per condition the mean, the limits of its difference from 100 and the dispersion.
#pragma once

#include "core/comun/Textos.h"
#include "core/study/TEstudio.h"

#include <QString>
#include <array>

struct TResultados {
    // Index 1..10 is condition 1..10; index 0 is unused.
    std::array<double, Limites::MaxCondiciones + 1> Media{};
    std::array<double, Limites::MaxCondiciones + 1> DifAbs{};
    std::array<double, Limites::MaxCondiciones + 1> LIC{};
    std::array<double, Limites::MaxCondiciones + 1> LSC{};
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
};

// Writes the caller's record for conditions 1..N and the totals. Expects a study that
// passed the completeness check; throws ErrorAplicacion with the system's English error
// texts on a cell that is not a number, a division by zero, an invalid operation or an
// overflow.
// Counts outside 2..10 are refused with an error of their own before any cell is read.
// The critical value is the table's cell, or the exact value where the cell is empty.
void CalculaEstabilidad(const TEstudio &estudio, TResultados &resultados);

// N as an index into a results record: throws ErrorAplicacion when econdicion is not an
// integer or names more conditions than a record holds.
int CondicionesDelRegistro(const TEstudio &estudio);

// Zeroes the calculation's working storage (not any caller's record).
void LimpiaResultados();

// "LA MUESTRA ES ESTABLE" when LIC <= 0 <= LSC, otherwise "LA MUESTRA ES INESTABLE".
QString Interpretacion(double lic, double lsc);
// The same rule as a value, for views with texts of their own.
bool EsEstable(double lic, double lsc);
