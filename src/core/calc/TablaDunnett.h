// The printed table of Dunnett's critical values, two-sided at the 5 % level, and the
// critical value the calculation uses: the table's cell, or where the table has none the
// exact value rounded as the table rounds. The table is constant data, read through a
// function: nothing needs filling first, and any thread may read it.
#pragma once

#include <optional>

constexpr int DunnettMaxComparaciones = 12; // k, storage conditions compared with time zero
constexpr int DunnettMaxGrados = 104;       // df of the pooled variance

// The printed cell for k comparisons and df degrees of freedom: one of the table's 134
// values (the double nearest to its two-decimal number), or none where the table has no
// value, k outside 1..12 and df outside 1..104 included.
std::optional<double> ValorTablaDunnett(int k, int df);

// The critical value the calculation uses: the table's cell when it holds a value,
// otherwise the exact 5 % value rounded half up to two decimals, as a printed table
// would show it.
double ValorCriticoDunnett(int k, int df);

// Rounds half up to two decimals: the double nearest to the two-decimal number.
double RedondeaDosDecimales(double valor);
