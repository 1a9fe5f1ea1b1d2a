// Start-up: building and showing the main window, against a bare QMainWindow with the
// same menus (MenusBase.h), on the offscreen platform. The difference is what the
// program adds: its speed bar, status line, child-window area and print dialog.
// bench/procesos.sh measures the same as whole processes.
#include "MenusBase.h"
#include "app/VentanaPrincipal.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>

namespace {
class VentanaBase : public QMainWindow {
public:
    VentanaBase() { CreaMenusBase(*this); }
};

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

void BM_VentanaConMenus(benchmark::State &state) { muestra<VentanaBase>(state); }
void BM_VentanaPrincipal(benchmark::State &state) { muestra<VentanaPrincipal>(state); }
BENCHMARK(BM_VentanaConMenus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VentanaPrincipal)->Unit(benchmark::kMillisecond);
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
