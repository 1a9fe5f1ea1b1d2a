// The modes that draw (PDF pages, the SVG plot, the dossier): the part the executable
// loads for them, over Qt Gui and Svg with no widget.
#include "app/LineaComandos.h"
#include "app/Programa.h"
#include "ui/print/DocumentoPdf.h"
#include "ui/print/LienzoQt.h"

#include <QGuiApplication>

namespace {
const TDibujo Dibujo{
    [](int &argc, char *argv[]) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QGuiApplication>(argc, argv);
    },
    [](const std::function<void(Lienzo &)> &paginas, const QString &titulo, const QString &autor) {
        return PdfDePagina(paginas, {titulo, autor});
    },
    [](QSize tamano, const QString &titulo, const std::function<void(Lienzo &)> &dibujo) {
        return SvgDeDibujo(tamano, titulo, dibujo);
    },
    [](const QString &ruta, const QString &titulo, const QString &autor,
       const std::function<void(Lienzo &, const std::function<void()> &)> &documento) {
        return ImprimeDocumentoPdf(ruta, titulo, autor, documento);
    },
};
} // namespace

int estabilidad_parte_dibujo(int argc, char *argv[])
{
    TPartes partes;
    partes.dibujo = &Dibujo;
    return Programa(argc, argv, partes);
}
