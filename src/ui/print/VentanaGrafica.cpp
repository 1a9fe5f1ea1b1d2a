#include "ui/print/VentanaGrafica.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/print/LienzoQt.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
constexpr int Margen = 12;     // pixels around the plot
constexpr int PuntosTexto = 10; // the plot's text, as on the printed page
} // namespace

VentanaGrafica::VentanaGrafica(const TEstudioCalculado &calculado, QWidget *parent)
    : VentanaHija(ContextoAyuda::Grafica, Colocacion::EnCascada, parent), datos_(DatosGrafica(calculado))
{
    setObjectName(QStringLiteral("TFgrafica"));
    setWindowTitle(QStringLiteral("Gráfica de intervalos de confianza"));
    setMinimumSize(360, 240);
    resize(760, 520);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);
}

void VentanaGrafica::paintEvent(QPaintEvent *)
{
    LienzoQt lienzo(*this, logicalDpiY());
    try {
        lienzo.iniciaDocumento();
        DibujaGrafica(lienzo, datos_, TAreaGrafica{Margen, Margen, width() - 2 * Margen, height() - 2 * Margen},
                      PuntosTexto);
        lienzo.terminaDocumento();
    } catch (...) {
        // Nothing to report from a paint event: the window stays blank.
    }
}

void VentanaGrafica::copia()
{
    QGuiApplication::clipboard()->setImage(grab().toImage());
}
