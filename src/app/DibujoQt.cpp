/*
 * Fills the table of drawing routines with lambdas over Qt Gui and the PDF and SVG writers; they
 * capture nothing, which is what lets each become one of the table's plain function pointers. The
 * table is built on the first call and lasts until exit.
 */
#include "app/DibujoQt.h"

#include "ui/print/DocumentoPdf.h"
#include "ui/print/LienzoQt.h"

#include <QGuiApplication>

const TDibujo &DibujoQt()
{
    static const TDibujo dibujo{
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
    return dibujo;
}
