// Speed of the exact Dunnett quantile (an empty cell of the table) and of one whole
// stability calculation.
#include "core/calc/Ucalculo.h"
#include "core/calc/helpcons.h"
#include "core/study/TEstudio.h"

#include <benchmark/benchmark.h>

namespace {
void BM_CuantilDunnett(benchmark::State &state)
{
    const int k = int(state.range(0)), df = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(CuantilDunnett(k, df));
}
// The empty cells a study can reach: (N, R) = (2, 2), (2, 10), (6, 2), (10, 10).
BENCHMARK(BM_CuantilDunnett)->Args({2, 2})->Args({2, 18})->Args({6, 6})->Args({10, 90})
    ->Unit(benchmark::kMicrosecond);

TEstudio estudio(int condiciones, int replicas)
{
    TEstudio e;
    e.econdicion = QString::number(condiciones);
    e.ereplica = QString::number(replicas);
    e.stgdatos.disena(condiciones + 2, replicas + 1);
    for (int c = 1; c <= condiciones + 1; ++c)
        for (int r = 1; r <= replicas; ++r)
            e.stgdatos.fijaCelda(c, r, QString::number(100 - c + 0.25 * r));
    return e;
}

void BM_CalculaEstabilidad(benchmark::State &state)
{
    const TEstudio e = estudio(int(state.range(0)), int(state.range(1)));
    TResultados resultados;
    for (auto _ : state) {
        CalculaEstabilidad(e, resultados);
        benchmark::DoNotOptimize(resultados);
    }
}
// (3, 3) reads a filled cell of the table; (10, 10) computes the exact value.
BENCHMARK(BM_CalculaEstabilidad)->Args({3, 3})->Args({10, 10})->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
