// The results window: a snapshot of one calculation. One grid with the mean, the
// difference, the limits and the verdict of every condition, one with the dispersion,
// and a memo with the totals; their texts come from the core (TablasResultados). Under a
// criterion in force the first grid has the equivalence's columns too, and a line below
// names the criterion and gives its notes.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"
#include "ui/comun/VentanaHija.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

class VentanaResultados : public VentanaHija {
    Q_OBJECT
public:
    // firmas: a signed study's, whose block stands below the grids and the totals; an
    // unsigned study's window is as ever.
    explicit VentanaResultados(const TEstudioCalculado &calculado, const TFirmasEstudio &firmas = {},
                               QWidget *parent = nullptr);

    // The signature block as shown, a line each; empty for an unsigned study.
    QStringList bloqueFirmas() const;

    // The selected rectangle of the grid with the cursor (the first grid otherwise) as
    // tab-separated text, rows ended by CR LF, the cells as they show without the blanks
    // that align them.
    void copia() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *pagina_;       // the grids and the totals, at least at the designed size
    QTableWidget *stgdunet;
    QTableWidget *stginterv;
    QPlainTextEdit *Memo1;
    QLabel *Lfirmas = nullptr;
    QLabel *lcriterio = nullptr; // the criterion in force and its notes; none without one
};
