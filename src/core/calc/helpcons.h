// Dunnett's critical values, two-sided at the 5 % level: the printed table that the
// stability calculation fills and reads, and the exact value (equal group sizes, every
// correlation 1/2) computed by numerical integration for the cells the table leaves empty.
#pragma once

#include <array>

constexpr int DunnettMaxComparaciones = 12; // k, storage conditions compared with time zero
constexpr int DunnettMaxGrados = 104;       // df of the pooled variance

// TablaDunnett[k][df], k = 1..12, df = 1..104; index 0 of either is unused. Every cell is
// 0 until LlenaTablaDunnett writes its values; cells it does not write stay 0.
extern std::array<std::array<double, DunnettMaxGrados + 1>, DunnettMaxComparaciones + 1> TablaDunnett;

// Writes the table's 134 values and no other cell. Never clears; filling again changes nothing.
void LlenaTablaDunnett();

// The exact quantile d with P(max_i |T_i| <= d) = p for k comparisons with a control at
// df degrees of freedom, unrounded (within 1e-9 or so). Deterministic. k >= 1, df >= 1,
// 0 < p < 1; otherwise throws ErrorAplicacion.
double CuantilDunnett(int k, int df, double p = 0.95);

// P(max_i |T_i| <= d): the probability that the quantile inverts.
double ProbabilidadDunnett(int k, int df, double d);

// The critical value the calculation uses: the table's cell when it holds a value,
// otherwise the exact 5 % value rounded half up to two decimals, as a printed table
// would show it.
double ValorCriticoDunnett(int k, int df);

// Rounds half up to two decimals: the double nearest to the two-decimal number.
double RedondeaDosDecimales(double valor);
