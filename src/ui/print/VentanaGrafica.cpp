/*
 * Shows the interval plot of one calculation in a scrolling child window. The constructor turns
 * the calculation into plot data held by the window, and the surface inside the scroll area only
 * refers to them. Each paint draws the plot afresh and keeps the layout it returns, which the
 * tooltip handler then searches for the name under the mouse.
 */
#include "ui/print/VentanaGrafica.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/AvisoSospechosos.h"
#include "ui/print/LienzoQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
constexpr int Margen = 12;      // pixels around the plot
constexpr int PuntosTexto = 10; // the plot's text, as on the printed page
constexpr int AnchoMinimo = 300; // the names' share, the verdicts and a usable axis
} // namespace

// The plot itself, at least as tall as its rows need.
class VentanaGrafica::Superficie : public QWidget {
public:
    Superficie(const TDatosGrafica &datos, QWidget *padre) : QWidget(padre), datos_(datos)
    {
        setObjectName(QStringLiteral("superficie"));
        QPalette paleta = palette();
        paleta.setColor(QPalette::Window, Qt::white);
        setPalette(paleta);
        setAutoFillBackground(true);
        const int dpi = logicalDpiY();
        // AltoDeFuente gives negative heights (LienzoQt negates them for the pixel size), hence
        // the absolute values.
        const int h = std::abs(AltoDeFuente(PuntosTexto, dpi));
        const int titulo = std::abs(AltoDeFuente(PuntosTexto + 2, dpi));
        // The height adds both margins, which painting takes off again; the width does not, so at
        // 300 pixels the plot gets 300 - 2 * 12 = 276.
        setMinimumSize(AnchoMinimo, AltoMinimoGrafica(titulo, h, int(datos_.intervalos.size())) + 2 * Margen);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Given the widget's own dpi, the canvas works at scale 1, so the label rectangles kept in
        // dibujo_ compare directly with the mouse position.
        LienzoQt lienzo(*this, logicalDpiY());
        try {
            lienzo.iniciaDocumento();
            dibujo_ = DibujaGrafica(lienzo, datos_,
                                    TAreaGrafica{Margen, Margen, width() - 2 * Margen, height() - 2 * Margen},
                                    PuntosTexto);
            lienzo.terminaDocumento();
        } catch (...) {
            // Nothing to report from a paint event: the window stays blank.
        }
    }

    bool event(QEvent *evento) override
    {
        if (evento->type() != QEvent::ToolTip)
            return QWidget::event(evento);
        // The whole name over a name the plot had to cut.
        const auto *ayuda = static_cast<QHelpEvent *>(evento);
        for (const TRotuloGrafica &r : dibujo_.rotulos)
            if (r.recortado && QRect(r.x, r.y, r.ancho, r.alto).contains(ayuda->pos())) {
                QToolTip::showText(ayuda->globalPos(), r.completo, this);
                return true;
            }
        // Away from a cut name, a tooltip still open from another label must go.
        QToolTip::hideText();
        evento->ignore();
        return true;
    }

private:
    const TDatosGrafica &datos_;
    TDibujoGrafica dibujo_;
};

VentanaGrafica::VentanaGrafica(const TEstudioCalculado &calculado, QWidget *parent)
    : VentanaHija(ContextoAyuda::Grafica, Colocacion::EnCascada, parent), datos_(DatosGrafica(calculado))
{
    setObjectName(QStringLiteral("TFgrafica"));
    setWindowTitle(QStringLiteral("Gráfica de intervalos de confianza"));
    resize(760, 520);
    superficie_ = new Superficie(datos_, this);
    desplazable_ = new QScrollArea(this);
    desplazable_->setFrameShape(QFrame::NoFrame);
    // The surface follows the viewport's size but stops at its minimum; below that the scroll bars
    // appear.
    desplazable_->setWidgetResizable(true);
    desplazable_->setWidget(superficie_);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(desplazable_);
    AgregaAvisoSospechosos(disposicion, calculado);
}

void VentanaGrafica::copia()
{
    // The grab renders the whole surface, including rows scrolled out of view.
    QGuiApplication::clipboard()->setImage(superficie_->grab().toImage());
}
