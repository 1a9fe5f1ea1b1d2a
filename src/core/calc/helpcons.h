// Dunnett's critical values, two-sided at the 5 % level: the printed table that the
// stability calculation fills and reads, and the exact distribution (equal group sizes,
// every correlation 1/2) computed by numerical integration, which gives the value for the
// cells the table leaves empty and the tail probabilities of adjusted p-values.
#pragma once

#include <array>

constexpr int DunnettMaxComparaciones = 12; // k, storage conditions compared with time zero
constexpr int DunnettMaxGrados = 104;       // df of the pooled variance

// TablaDunnett[k][df], k = 1..12, df = 1..104; index 0 of either is unused. Every cell is
// 0 until LlenaTablaDunnett writes its values; cells it does not write stay 0.
extern std::array<std::array<double, DunnettMaxGrados + 1>, DunnettMaxComparaciones + 1> TablaDunnett;

// Writes the table's 134 values and no other cell. Never clears; filling again changes nothing.
void LlenaTablaDunnett();

// Dunnett's distribution for k comparisons with a control (equal groups, every correlation
// 1/2) at df degrees of freedom: the probability that every |T_i| stays within d, its upper
// tail and its quantile. For k = 1..12 and df = 1..120 the distribution function and the
// quantile lie within 1e-9 of the exact values (measured against independent reference
// values: within 1e-13), and the tail within 1e-9 of itself (measured: 2e-14) however far
// out, down to the smallest doubles; other k and df are computed the same way. The same
// arguments give the same bits on every call. The tables of k = 1..12 are computed by the
// build; the first call for any other k fits that k's (about 5 ms). k >= 1 and df >= 1, or
// ErrorAplicacion.

// P(max_i |T_i| <= d), to about 1e-15 absolute; 0 for d <= 0. ErrorAplicacion for a NaN d.
double ProbabilidadDunnett(int k, int df, double d);

// 1 - P(max_i |T_i| <= d), computed as a tail rather than by subtraction, so that it keeps its
// relative precision far out: the adjusted p-value of a statistic t is ColaDunnett(k, df, |t|).
// 1 for d <= 0. ErrorAplicacion for a NaN d.
double ColaDunnett(int k, int df, double d);

// The d with P(max_i |T_i| <= d) = p, unrounded; 1e-10 <= p < 1 (below 1/2 the value is as
// good as P's absolute precision allows), or ErrorAplicacion.
double CuantilDunnett(int k, int df, double p = 0.95);

// The critical value the calculation uses: the table's cell when it holds a value,
// otherwise the exact 5 % value rounded half up to two decimals, as a printed table
// would show it.
double ValorCriticoDunnett(int k, int df);

// Rounds half up to two decimals: the double nearest to the two-decimal number.
double RedondeaDosDecimales(double valor);
