// The interval plot window: a snapshot of one calculation, drawn on the window by the
// core's plot routine (the same that prints it) and drawn again at every size.
#pragma once

#include "core/calc/CalculoEstabilidad.h"
#include "core/print/Grafica.h"
#include "core/study/TEstudio.h"

#include <QWidget>

class VentanaGrafica : public QWidget {
    Q_OBJECT
public:
    // Throws ErrorAplicacion when N is not an integer or beyond the record.
    VentanaGrafica(const TEstudio &estudio, const TResultados &resultados, QWidget *parent = nullptr);

    const TDatosGrafica &datos() const { return datos_; }

signals:
    // The window has closed (the frame's rule for its last child).
    void cerrada();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TDatosGrafica datos_;
};
