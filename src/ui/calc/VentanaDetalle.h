// The statistical detail window: a snapshot of one calculation as text in columns,
// read-only but selectable and copyable; its lines come from the core
// (LineasDetalle).
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "ui/comun/VentanaHija.h"

class QPlainTextEdit;

class VentanaDetalle : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaDetalle(const TEstudioCalculado &calculado, QWidget *parent = nullptr);

    QString texto() const;
    // The selected text, or the whole detail when nothing is selected.
    void copia() override;

private:
    QPlainTextEdit *mmdetalle;
};
