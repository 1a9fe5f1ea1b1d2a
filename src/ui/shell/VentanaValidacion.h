// The validation report in a window: its lines read-only, selectable and copyable in a
// fixed-pitch face, the result line on top of them, and a button that asks the frame to
// save it as a PDF (the frame holds the dialogs and the PDF writer).
#pragma once

#include "core/validacion/Validacion.h"
#include "ui/comun/VentanaHija.h"

class QPlainTextEdit;
class QPushButton;

class VentanaValidacion : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaValidacion(const TInformeValidacion &informe, QWidget *parent = nullptr);

    const TInformeValidacion &informe() const { return informe_; }
    QString texto() const;
    // The selected text, or the whole report when nothing is selected.
    void copia() override;

signals:
    void pdfPedido();

private:
    TInformeValidacion informe_;
    QPlainTextEdit *mmvalidacion;
    QPushButton *botonPdf;
};
