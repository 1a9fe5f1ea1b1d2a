// Whether a view of results (results, report, plot, detail) still shows the study as it
// is. It keeps the content the view was computed from; told the study's content after
// each change, it marks the window while the two differ, with a line above its content
// (AvisoSospechosos.h) and " (desactualizado)" after its title, and takes the mark away
// when the content is back as it was. A study that closes marks it for good: what the
// view was computed from is no longer open. A child of the window it marks; the frame
// tells it the changes.
#pragma once

#include "core/study/TEstudio.h"

#include <QObject>

class QWidget;

class MarcaDesactualizado : public QObject {
    Q_OBJECT
public:
    MarcaDesactualizado(QWidget &ventana, TEstudio base);

    // The content the view was computed from.
    const TEstudio &base() const { return base_; }
    // Marked while the window says it is out of date.
    bool marcada() const { return estado_ != Estado::AlDia; }
    // Marked for good: the study was closed.
    bool estudioCerrado() const { return estado_ == Estado::Cerrado; }

    // The study's content now (VentanaEstudio::contenido); nothing once the study closed.
    void revisa(const TEstudio &actual);
    // The study is no longer open.
    void cierraEstudio();

private:
    enum class Estado { AlDia, Cambiado, Cerrado };
    void fija(Estado estado);

    QWidget &ventana_;
    TEstudio base_;
    Estado estado_ = Estado::AlDia;
};
