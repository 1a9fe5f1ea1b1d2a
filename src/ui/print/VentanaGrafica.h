// The interval plot window: a snapshot of one calculation, drawn by the core's plot
// routine (the same that prints it) on a surface that fills the window and is drawn again
// at every size. The surface never gets smaller than the rows need: a window smaller
// than that scrolls, so the plot never disappears. A name cut with "…" shows whole in
// its tooltip.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/print/Grafica.h"
#include "ui/comun/VentanaHija.h"

class QScrollArea;

class VentanaGrafica : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaGrafica(const TEstudioCalculado &calculado, QWidget *parent = nullptr);

    const TDatosGrafica &datos() const { return datos_; }
    // The plot as the window shows it, as a picture.
    void copia() override;
    // The surface the plot is drawn on (inside the scroll area).
    QWidget *superficie() const { return superficie_; }

private:
    class Superficie;
    TDatosGrafica datos_;
    QScrollArea *desplazable_;
    QWidget *superficie_;
};
