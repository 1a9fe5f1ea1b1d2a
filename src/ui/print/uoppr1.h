// The print choice dialog: which page of the current study goes to the printer. Created
// once and hidden; modeless, so the analyst can go on typing while it is open, and
// its choice lasts until the program ends.
#pragma once

#include "core/calc/Ucalculo.h"

#include <QDialog>

class AnfitrionImpresion;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TFoppr1 : public QDialog {
    Q_OBJECT
public:
    explicit TFoppr1(AnfitrionImpresion &anfitrion, QWidget *parent = nullptr);

    // 0: "Imprime Información General", 1: "Imprime Resultados", 2: "Imprime &Gráfica".
    int opcion() const;
    void fijaOpcion(int indice);

    void BitBtn1Click();
    void BitBtn2Click();

private:
    QGroupBox *grupo;
    QRadioButton *opcionInfo;
    QRadioButton *opcionResultados;
    QRadioButton *opcionGrafica;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    AnfitrionImpresion &anfitrion_;
    TResultados resultados_; // the dialog's own record, shared with nothing else
};
