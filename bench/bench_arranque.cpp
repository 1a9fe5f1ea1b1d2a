// Start-up: building and showing the main window, against an empty QMainWindow, on the
// offscreen platform. The two should be of the same order: start-up builds windows only.
#include "app/Main.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>

namespace {
template <class Ventana>
void muestra(benchmark::State &state)
{
    for (auto _ : state) {
        Ventana w;
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(&w);
    }
}

void BM_VentanaVacia(benchmark::State &state) { muestra<QMainWindow>(state); }
void BM_TMainForm(benchmark::State &state) { muestra<TMainForm>(state); }
BENCHMARK(BM_VentanaVacia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMainForm)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
