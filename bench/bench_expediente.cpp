// The pages that wrap text, with one reason of growing length: the whole dossier drawn
// into a PDF, and the history's printed page. Their time grows with the reason's length
// and not faster; a reason of 100 kB takes well under a second either way.
//   build/bench/bench_expediente
#include "core/calc/EstudioCalculado.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/print/Expediente.h"
#include "core/print/PaginaHistorial.h"
#include "ui/print/DocumentoPdf.h"
#include "ui/print/LienzoQt.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A reason of n characters: words of a few letters, or one word without a blank.
QString motivo(qsizetype n, bool palabras)
{
    const QString trozo = palabras ? QStringLiteral("corrección del lote ") : QStringLiteral("x");
    QString t;
    while (t.size() < n)
        t += trozo;
    t.truncate(n);
    return t;
}

TFilaHistorial fila(const QString &texto)
{
    TFilaHistorial f;
    f.entrada = 3;
    f.fechaHora = QStringLiteral("2027-01-04 22:15:20 +00:00");
    f.usuario = QStringLiteral("ana");
    f.estacion = QStringLiteral("laboratorio");
    f.accion = QStringLiteral("guardado");
    f.lugar = QStringLiteral("Celda columna 1, fila 1");
    f.anterior = QStringLiteral("100");
    f.nuevo = QStringLiteral("99.99");
    f.motivo = texto;
    return f;
}

TExpediente expediente(const QString &texto)
{
    TExpediente x;
    x.calculado = CalculaEstudio(LeeW07(LeeBytes(QStringLiteral(EJEMPLO))));
    x.huella = QString(64, QLatin1Char('0'));
    x.firmas.codigo = x.huella.left(12);
    x.verificacion << QStringLiteral("ejemplo-trabajado.w07: registrado");
    x.historia << fila(texto);
    return x;
}

void Expediente(benchmark::State &estado)
{
    const TExpediente x = expediente(motivo(estado.range(0), estado.range(1) != 0));
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("expediente.pdf"));
    for (auto _ : estado)
        ImprimeDocumentoPdf(pdf, TituloExpediente(x), QString(),
                            [&](Lienzo &l, const std::function<void()> &nueva) { ImprimeExpediente(l, x, nueva); });
    estado.SetComplexityN(estado.range(0));
}

void Historial(benchmark::State &estado)
{
    const QList<TFilaHistorial> filas{fila(motivo(estado.range(0), estado.range(1) != 0))};
    for (auto _ : estado) {
        QBuffer memoria;
        memoria.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&memoria);
        escritor.setResolution(LienzoQt::Resolucion);
        LienzoQt lienzo(escritor, LienzoQt::Resolucion);
        ImprimeHistorial(lienzo, QStringLiteral("ejemplo-trabajado.w07"), filas);
    }
    estado.SetComplexityN(estado.range(0));
}

void Longitudes(benchmark::internal::Benchmark *b)
{
    for (int palabras : {1, 0})
        for (int n : {2000, 4000, 100000})
            b->Args({n, palabras});
    b->ArgNames({"caracteres", "palabras"})->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(Expediente)->Apply(Longitudes);
BENCHMARK(Historial)->Apply(Longitudes);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
