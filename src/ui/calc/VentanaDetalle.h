// The statistical detail window: a snapshot of one calculation as text in columns,
// read-only but selectable and copyable; its lines come from the core
// (LineasDetalle).
#pragma once

#include "core/calc/CalculoEstabilidad.h"
#include "core/study/TEstudio.h"

#include <QWidget>

class QPlainTextEdit;

class VentanaDetalle : public QWidget {
    Q_OBJECT
public:
    // Throws ErrorAplicacion when the detail cannot be computed (see DetalleEstadistico).
    VentanaDetalle(const TEstudio &estudio, const TResultados &resultados, QWidget *parent = nullptr);

    QString texto() const;

signals:
    // The window has closed (the frame's rule for its last child).
    void cerrada();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *mmdetalle;
};
