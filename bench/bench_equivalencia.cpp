// Speed of Dunnett's one-sided quantile and tail, and of the whole equivalence of a study
// (the verdict, the dependent-samples model, "estable hasta" and the planning line) under
// each rule and side.
#include "core/calc/DistribucionDunnettUnilateral.h"
#include "core/calc/Equivalencia.h"
#include "core/calc/EstudioCalculado.h"
#include "core/study/TEstudio.h"

#include <benchmark/benchmark.h>

namespace {
void BM_CuantilDunnettUnilateral(benchmark::State &state)
{
    const int k = int(state.range(0)), df = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(CuantilDunnettUnilateralSinRecordar(k, df));
}
BENCHMARK(BM_CuantilDunnettUnilateral)->Args({2, 2})->Args({3, 6})->Args({10, 9})->Args({10, 90})->Unit(benchmark::kMillisecond);

// A p-value near the quantile and one far out.
void BM_ColaDunnettUnilateral(benchmark::State &state)
{
    const int k = int(state.range(0)), df = int(state.range(1));
    const double t = double(state.range(2));
    for (auto _ : state)
        benchmark::DoNotOptimize(ColaDunnettUnilateral(k, df, t));
}
BENCHMARK(BM_ColaDunnettUnilateral)->Args({10, 90, 3})->Args({10, 90, 12})->Args({2, 2, 12})->Unit(benchmark::kMillisecond);

// N conditions at 1..N months, R replicates, a slow loss.
TEstudioCalculado estudio(int condiciones, int replicas)
{
    TEstudio e;
    e.econdicion = QString::number(condiciones);
    e.ereplica = QString::number(replicas);
    e.stgdatos.disena(condiciones + 2, replicas + 1);
    for (int i = 1; i <= condiciones; ++i)
        e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(i), TRejilla::FilaEncabezados, QStringLiteral("%1 meses").arg(i));
    for (int c = 1; c <= condiciones + 1; ++c)
        for (int r = 1; r <= replicas; ++r)
            e.stgdatos.fijaCelda(c, r, QString::number(100 - 0.2 * c + 0.25 * ((r * 7 + c * 3) % 5)));
    return CalculaEstudio(e);
}

void BM_CalculaEquivalencia(benchmark::State &state)
{
    const TEstudioCalculado calculado = estudio(int(state.range(0)), int(state.range(1)));
    TCriterioEquivalencia criterio;
    criterio.regla = state.range(2) ? ReglaEquivalencia::Simultanea : ReglaEquivalencia::PorCondicion;
    criterio.lados = state.range(3) ? LadosEquivalencia::Bilateral : LadosEquivalencia::SoloPerdida;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaEquivalencia(calculado, criterio));
}
// (N, R, simultaneous, two-sided)
BENCHMARK(BM_CalculaEquivalencia)
    ->Args({3, 3, 1, 1})
    ->Args({3, 3, 1, 0})
    ->Args({3, 3, 0, 1})
    ->Args({10, 10, 1, 1})
    ->Args({10, 10, 1, 0})
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
