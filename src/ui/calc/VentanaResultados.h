// The results window: a snapshot of one calculation. One grid with the mean, the
// difference, the limits and the verdict of every condition, one with the dispersion,
// and a memo with the totals; their texts come from the core (TablasResultados).
#pragma once

#include "core/calc/CalculoEstabilidad.h"
#include "core/study/TEstudio.h"

#include <QWidget>

class QPlainTextEdit;
class QTableWidget;

class VentanaResultados : public QWidget {
    Q_OBJECT
public:
    // Throws ErrorAplicacion when N is not an integer or beyond the record.
    VentanaResultados(const TEstudio &estudio, const TResultados &resultados, QWidget *parent = nullptr);

    // The selected rectangle of the grid with the cursor (the first grid otherwise) as
    // tab-separated text, rows ended by CR LF, the cells as they show.
    void copia();

signals:
    // The window has closed (the frame's rule for its last child).
    void cerrada();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QTableWidget *stgdunet;
    QTableWidget *stginterv;
    QPlainTextEdit *Memo1;
};
