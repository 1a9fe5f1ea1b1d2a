// The interval plot window: a snapshot of one calculation, drawn on the window by the
// core's plot routine (the same that prints it) and drawn again at every size.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/print/Grafica.h"
#include "ui/comun/VentanaHija.h"

class VentanaGrafica : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaGrafica(const TEstudioCalculado &calculado, QWidget *parent = nullptr);

    const TDatosGrafica &datos() const { return datos_; }
    // The plot as the window shows it, as a picture.
    void copia() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TDatosGrafica datos_;
};
