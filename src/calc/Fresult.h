// The results window: a snapshot of one calculation. One grid with the mean, the
// difference, the limits and the verdict of every condition, one with the dispersion,
// and a memo with the totals.
#pragma once

#include "calc/Ucalculo.h"
#include "study/TEstudio.h"

#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QTableWidget;

class TFinfo : public QWidget {
    Q_OBJECT
public:
    // alCerrar runs when the window closes (the frame's rule for its last child).
    TFinfo(const TEstudio &estudio, const TResultados &resultados, std::function<void()> alCerrar,
           QWidget *parent = nullptr);

    QTableWidget *stgdunet;
    QTableWidget *stginterv;
    QPlainTextEdit *Memo1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<void()> alCerrar_;
};
