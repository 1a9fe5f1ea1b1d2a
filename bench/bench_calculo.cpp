// Speed of the exact Dunnett quantile (an empty cell of the table) and tail (an adjusted
// p-value), each with its error against the reference values of
// tests/fixtures/dunnett-referencia.csv, of the first quantile of each k in a fresh process,
// of one whole stability calculation, and of the check of suspect values.
#include "core/calc/CalculoEstabilidad.h"
#include "core/calc/DistribucionDunnett.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/ValoresSospechosos.h"
#include "core/study/TEstudio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
struct Referencia {
    std::string clase;
    int k = 0;
    int gl = 0;
    double d = 0;
    double p = 0;
    double q = 0;
};

const std::vector<Referencia> &referencias()
{
    static const std::vector<Referencia> filas = [] {
        std::vector<Referencia> leidas;
        std::ifstream archivo(std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures"
                              / "dunnett-referencia.csv");
        std::string linea;
        while (std::getline(archivo, linea)) {
            if (linea.empty() || linea[0] == '#' || linea.rfind("clase", 0) == 0)
                continue;
            std::replace(linea.begin(), linea.end(), ',', ' ');
            std::istringstream campos(linea);
            Referencia r;
            campos >> r.clase >> r.k >> r.gl >> r.d >> r.p >> r.q;
            leidas.push_back(r);
        }
        return leidas;
    }();
    return filas;
}

// The reference quantile at p = 0.95, or NaN when the file does not hold that cell.
double cuantilDeReferencia(int k, int gl)
{
    for (const Referencia &r : referencias())
        if (r.clase == "cuantil" && r.k == k && r.gl == gl)
            return r.d;
    return std::nan("");
}

// The worst errors over the whole reference file, printed before the timings.
void informaErrores()
{
    double peorCuantil = 0, peorProbabilidad = 0, peorCola = 0;
    std::pair<int, int> dondeCuantil{};
    int cuantiles = 0, puntos = 0;
    for (const Referencia &r : referencias()) {
        if (r.clase == "cuantil") {
            ++cuantiles;
            const double error = std::abs(CuantilDunnett(r.k, r.gl, r.p) - r.d);
            if (error > peorCuantil) {
                peorCuantil = error;
                dondeCuantil = {r.k, r.gl};
            }
        } else {
            ++puntos;
            peorProbabilidad = std::max(peorProbabilidad, std::abs(ProbabilidadDunnett(r.k, r.gl, r.d) - r.p));
            peorCola = std::max(peorCola, std::abs(ColaDunnett(r.k, r.gl, r.d) / r.q - 1));
        }
    }
    if (referencias().empty()) {
        std::printf("No reference values: tests/fixtures/dunnett-referencia.csv not found.\n");
        return;
    }
    std::printf("Against tests/fixtures/dunnett-referencia.csv: worst quantile error %.2e (k %d, df %d) over %d "
                "quantiles; worst P error %.2e, worst relative tail error %.2e over %d points.\n",
                peorCuantil, dondeCuantil.first, dondeCuantil.second, cuantiles, peorProbabilidad, peorCola, puntos);
}

// Every quantile of k = 1..12, df = 1..120 timed one by one (each k's first call, which fits
// its tables, left out): the median and the 95th percentile, printed before the timings.
void informaTiempos()
{
    using Reloj = std::chrono::steady_clock;
    std::vector<double> micros;
    for (int k = 1; k <= 12; ++k) {
        CuantilDunnett(k, 1);
        for (int df = 1; df <= 120; ++df) {
            const Reloj::time_point inicio = Reloj::now();
            benchmark::DoNotOptimize(CuantilDunnettSinRecordar(k, df));
            micros.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    std::printf("Quantile at 0.95 for k 1..12, df 1..120: median %.1f us, 95th percentile %.1f us over %zu "
                "quantiles.\n",
                micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros.size());
}

// The first quantile of k, at the df of ten replicates, timed in this process (elapsed and
// processor time, which a loaded machine stretches less), after an untimed quantile of another
// k when otra is not 0: the child's part of informaPrimeraLlamada.
void midePrimeraLlamada(int k, int otra)
{
    using Reloj = std::chrono::steady_clock;
    const auto procesador = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
    };
    if (otra != 0)
        benchmark::DoNotOptimize(CuantilDunnettSinRecordar(otra, 9 * otra));
    const double procesadorAntes = procesador();
    const Reloj::time_point inicio = Reloj::now();
    benchmark::DoNotOptimize(CuantilDunnettSinRecordar(k, 9 * k));
    const double transcurrido = std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count();
    std::printf("%.3f %.3f\n", transcurrido, procesador() - procesadorAntes);
}

// The first quantile of each k in processes of its own (this program run again with
// --primera-llamada k otra), seven per k and case: in a fresh process, where it also pays for
// everything the process meets for the first time (cold caches, the dynamic linker's binding
// of the mathematical functions), and after a quantile of another k in the same process, the
// cost of k itself. Medians, and the largest elapsed time of the fresh processes. k = 13 lies
// past the tables the build computes.
void informaPrimeraLlamada()
{
    constexpr int Procesos = 7;
    char programa[4096] = {};
    if (readlink("/proc/self/exe", programa, sizeof programa - 1) <= 0)
        return;
    struct Tiempos {
        std::vector<double> transcurridos, procesador;
    };
    const auto mide = [&](int k, int otra) {
        Tiempos t;
        for (int i = 0; i < Procesos; ++i) {
            const std::string orden = "'" + std::string(programa) + "' --primera-llamada " + std::to_string(k) + " "
                                      + std::to_string(otra);
            FILE *hijo = popen(orden.c_str(), "r");
            double transcurrido = 0, cpu = 0;
            if (hijo && std::fscanf(hijo, "%lf %lf", &transcurrido, &cpu) == 2) {
                t.transcurridos.push_back(transcurrido);
                t.procesador.push_back(cpu);
            }
            if (hijo)
                pclose(hijo);
        }
        std::sort(t.transcurridos.begin(), t.transcurridos.end());
        std::sort(t.procesador.begin(), t.procesador.end());
        return t;
    };
    std::printf("First quantile of k (df = 9 k), over %d processes each: in a fresh process (median elapsed, "
                "processor, largest elapsed); after one of another k (median elapsed):\n",
                Procesos);
    for (int k = 1; k <= 13; ++k) {
        const Tiempos nuevo = mide(k, 0), despues = mide(k, k == 1 ? 2 : 1);
        if (nuevo.transcurridos.empty() || despues.transcurridos.empty())
            return;
        const auto mediana = [](const std::vector<double> &v) { return v[v.size() / 2]; };
        std::printf("  k %2d: %8.1f us, %8.1f us, %8.1f us; %8.1f us\n", k, mediana(nuevo.transcurridos),
                    mediana(nuevo.procesador), nuevo.transcurridos.back(), mediana(despues.transcurridos));
    }
}

void BM_CuantilDunnett(benchmark::State &state)
{
    const int k = int(state.range(0)), df = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(CuantilDunnettSinRecordar(k, df));
    state.counters["error"] = std::abs(CuantilDunnett(k, df) - cuantilDeReferencia(k, df));
}
// The empty cells a study can reach: (N, R) = (2, 2), (2, 10), (6, 2), (10, 10); then the
// corners of k = 1..12, df = 1..120.
BENCHMARK(BM_CuantilDunnett)
    ->Args({2, 2})
    ->Args({2, 18})
    ->Args({6, 6})
    ->Args({10, 90})
    ->Args({1, 10})
    ->Args({12, 1})
    ->Args({12, 120})
    ->Unit(benchmark::kMicrosecond);

// An adjusted p-value: the tail at t = 3 (near the critical value) and t = 12 (far out).
void BM_ColaDunnett(benchmark::State &state)
{
    const int k = int(state.range(0)), df = int(state.range(1));
    const double t = double(state.range(2));
    for (auto _ : state)
        benchmark::DoNotOptimize(ColaDunnett(k, df, t));
}
BENCHMARK(BM_ColaDunnett)->Args({10, 90, 3})->Args({10, 90, 12})->Args({2, 2, 12})->Unit(benchmark::kMicrosecond);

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
    const TNumerosEstudio numeros = LeeNumeros(e, int(state.range(0)), int(state.range(1)));
    TResultados resultados;
    for (auto _ : state) {
        CalculaEstabilidad(numeros, resultados);
        benchmark::DoNotOptimize(resultados);
    }
}
// (3, 3) reads a filled cell of the table; (10, 10) computes the exact value.
BENCHMARK(BM_CalculaEstabilidad)->Args({3, 3})->Args({10, 10})->Unit(benchmark::kMicrosecond);

// The one road whole: the check, the numbers, the calculation and the statistical detail.
void BM_CalculaEstudio(benchmark::State &state)
{
    const TEstudio e = estudio(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaEstudio(e));
}
BENCHMARK(BM_CalculaEstudio)->Args({3, 3})->Args({10, 10})->Unit(benchmark::kMicrosecond);

// The check of suspect values as the study window runs it after every change of the grid:
// the grid's texts read, the band and the outlier test (one refit per value).
void BM_ValoresSospechosos(benchmark::State &state)
{
    const int n = int(state.range(0)), r = int(state.range(1));
    const TEstudio e = estudio(n, r);
    for (auto _ : state)
        benchmark::DoNotOptimize(ValoresSospechosos(ValoresDeRejilla(e.stgdatos, n, r), TBandaPlausible{}));
}
BENCHMARK(BM_ValoresSospechosos)->Args({3, 3})->Args({10, 10})->Unit(benchmark::kMicrosecond);

// The laboratory's band, read from the system-wide settings at each check.
void BM_BandaDelLaboratorio(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BandaDelLaboratorio());
}
BENCHMARK(BM_BandaDelLaboratorio)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--primera-llamada") == 0) {
        midePrimeraLlamada(std::atoi(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    informaErrores();
    informaTiempos();
    informaPrimeraLlamada();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
