/*
 * Supplies the critical value for k comparisons and df degrees of freedom, preferring the printed
 * table and otherwise computing the quantile and rounding it to the table's two decimals. The
 * cells are written as a sparse list and spread at compile time into a grid, so a lookup is a
 * range check and one array read. A zero in the grid means that there is no value, and this is
 * what sends the caller on to the computation.
 */
#include "core/calc/TablaDunnett.h"
#include "core/calc/DistribucionDunnett.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {
struct Celda {
    int k;
    int df;
    double valor;
};

// The printed table: two-sided 5 %, a df between two printed rows holding the lower
// row's value and df below 5 holding the value for 5.
constexpr Celda CeldasDunnett[] = {
    {1, 2, 2.57}, {1, 3, 2.57}, {1, 4, 2.57}, {1, 5, 2.57}, {1, 6, 2.45}, {1, 7, 2.36},
    {1, 8, 2.31}, {1, 9, 2.26}, {1, 10, 2.23}, {1, 11, 2.20}, {1, 12, 2.18}, {1, 13, 2.16},
    {1, 16, 2.12}, {1, 17, 2.11}, {1, 18, 2.10}, {1, 19, 2.09}, {1, 20, 2.09},

    {2, 4, 3.03}, {2, 5, 3.03}, {2, 6, 2.86}, {2, 7, 2.75}, {2, 8, 2.67}, {2, 9, 2.61},
    {2, 10, 2.57}, {2, 11, 2.53},

    {3, 4, 3.29}, {3, 5, 3.29}, {3, 6, 3.10}, {3, 7, 2.97}, {3, 8, 2.88}, {3, 9, 2.81},
    {3, 10, 2.76}, {3, 11, 2.72}, {3, 12, 2.68}, {3, 13, 2.65}, {3, 14, 2.63}, {3, 15, 2.61},
    {3, 16, 2.59}, {3, 17, 2.58}, {3, 18, 2.56}, {3, 19, 2.55}, {3, 20, 2.54}, {3, 21, 2.54},
    {3, 24, 2.51},

    {4, 4, 3.48}, {4, 5, 3.48}, {4, 6, 3.26}, {4, 7, 3.12}, {4, 8, 3.02}, {4, 9, 2.95},
    {4, 10, 2.89}, {4, 11, 2.84}, {4, 12, 2.81}, {4, 13, 2.78}, {4, 14, 2.75}, {4, 15, 2.73},
    {4, 16, 2.71}, {4, 17, 2.69}, {4, 18, 2.68}, {4, 19, 2.66}, {4, 20, 2.65}, {4, 24, 2.61},
    {4, 28, 2.61}, {4, 32, 2.58},

    {5, 4, 3.62}, {5, 5, 3.62}, {5, 6, 3.39}, {5, 7, 3.24}, {5, 8, 3.13}, {5, 9, 3.05},
    {5, 10, 2.99}, {5, 11, 2.94}, {5, 12, 2.90}, {5, 13, 2.87}, {5, 14, 2.84}, {5, 15, 2.82},
    {5, 16, 2.80}, {5, 17, 2.78}, {5, 18, 2.76}, {5, 19, 2.75}, {5, 20, 2.73}, {5, 25, 2.70},
    {5, 30, 2.66}, {5, 35, 2.66}, {5, 40, 2.62},

    {6, 12, 2.98}, {6, 18, 2.83}, {6, 24, 2.76}, {6, 30, 2.72}, {6, 36, 2.72}, {6, 42, 2.68},
    {6, 48, 2.68},
    {7, 14, 2.97}, {7, 21, 2.86}, {7, 28, 2.81}, {7, 35, 2.77}, {7, 42, 2.73}, {7, 49, 2.73},
    {7, 56, 2.73},
    {8, 16, 2.97}, {8, 24, 2.86}, {8, 32, 2.82}, {8, 40, 2.77}, {8, 48, 2.77}, {8, 56, 2.77},
    {8, 64, 2.73},
    {9, 18, 2.98}, {9, 27, 2.90}, {9, 36, 2.86}, {9, 45, 2.81}, {9, 54, 2.81}, {9, 63, 2.77},
    {9, 72, 2.77},
    {10, 20, 2.98}, {10, 30, 2.89}, {10, 40, 2.85}, {10, 50, 2.85}, {10, 60, 2.80},
    {10, 70, 2.80}, {10, 80, 2.80},
    {11, 22, 3.02}, {11, 33, 2.92}, {11, 44, 2.87}, {11, 55, 2.87}, {11, 66, 2.83},
    {11, 77, 2.83}, {11, 88, 2.83},
    {12, 24, 3.00}, {12, 36, 2.95}, {12, 48, 2.90}, {12, 60, 2.86}, {12, 72, 2.86},
    {12, 84, 2.86}, {12, 96, 2.86},
};
// Stops the build if a cell is dropped or added by accident while editing the list; a deliberate
// change must update the count.
static_assert(std::size(CeldasDunnett) == 134);

// The cells by [k][df]; 0 where the table has no value (no printed value is 0).
constexpr auto Tabla = [] {
    // The extra row and column let k and df serve directly as indexes; index 0 stays at zero, as
    // does every pair the list doesn't name.
    std::array<std::array<double, DunnettMaxGrados + 1>, DunnettMaxComparaciones + 1> tabla{};
    for (const Celda &c : CeldasDunnett)
        tabla[c.k][c.df] = c.valor;
    return tabla;
}();
} // namespace

std::optional<double> ValorTablaDunnett(int k, int df)
{
    // The range tests come first so that the grid is never read outside its bounds. A pair within
    // range can still be empty, such as k = 1 with df = 14.
    if (k < 1 || k > DunnettMaxComparaciones || df < 1 || df > DunnettMaxGrados || Tabla[k][df] == 0)
        return std::nullopt;
    return Tabla[k][df];
}

double RedondeaDosDecimales(double valor)
{
    // Rounds to the nearest hundredth: 2.1448 becomes 214.48, then 214.98 with the half added,
    // which floor takes to 214, giving 2.14.
    return std::floor(valor * 100 + 0.5) / 100;
}

double ValorCriticoDunnett(int k, int df)
{
    if (const auto celda = ValorTablaDunnett(k, df))
        return *celda;
    // Reached for gaps in the table and for k or df outside it. With k = 1 and df = 14 the
    // quantile is about 2.1448 and the result 2.14. A k or df below 1 also gets here, and
    // CuantilDunnett rejects it with ErrorAplicacion.
    return RedondeaDosDecimales(CuantilDunnett(k, df));
}
