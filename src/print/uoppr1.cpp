/*
 * Offers two pages of the current study in a small dialog and prints the chosen one. The main form
 * supplies the study window, the input check, the print dialog and the ejecuta wrapper around the
 * Aceptar action. For the results page the order is check, compute into resultados_, choose a
 * printer, draw; the general page goes straight to the printer.
 */
#include "print/uoppr1.h"
#include "app/Main.h"
#include "print/LienzoQt.h"
#include "print/Uprint1.h"

#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TFoppr1::TFoppr1(TMainForm &principal, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      principal_(principal)
{
    setWindowTitle(QStringLiteral("opciones"));
    setModal(false);
    setFixedSize(350, 229);
    move(108, 113);
    grupo = new QGroupBox(QStringLiteral("Imprimir en Lasser :"), this);
    grupo->setGeometry(8, 8, 334, 145);
    opcionInfo = new QRadioButton(QStringLiteral("Imprime Información General"), grupo);
    opcionResultados = new QRadioButton(QStringLiteral("Imprime Resultados"), grupo);
    auto *columna = new QVBoxLayout(grupo);
    columna->addWidget(opcionInfo);
    columna->addWidget(opcionResultados);
    // Both buttons share a parent, so checking one clears the other, and opcion() starts at 0.
    opcionInfo->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setGeometry(64, 170, 100, 30);
    BitBtn1->setDefault(true);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setGeometry(186, 170, 100, 30);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { principal_.ejecuta([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFoppr1::BitBtn2Click);
}

int TFoppr1::opcion() const
{
    return opcionResultados->isChecked() ? 1 : 0;
}

// Any index other than 1 selects the general information.
void TFoppr1::fijaOpcion(int indice)
{
    (indice == 1 ? opcionResultados : opcionInfo)->setChecked(true);
}

void TFoppr1::BitBtn1Click()
{
    TFinforma *ventana = principal_.estudioActual();
    if (!ventana) {
        // No study window left: nothing to print.
        hide();
        return;
    }
    const int pagina = opcion();
    // estudio() confirms an open cell edit and returns a copy, so the calculation and the drawing
    // use the same data.
    const TEstudio estudio = ventana->estudio();
    // The results page is checked and computed before a printer is chosen, so a study
    // that cannot be computed never starts a job.
    if (pagina == 1) {
        if (!principal_.ValidaCaptura())
            return;
        CalculaEstabilidad(estudio, resultados_);
    }
    QPrinter impresora(QPrinter::HighResolution);
    // Cancelling here leaves this dialog open with its choice kept.
    if (!principal_.dialogos().imprimir(this, impresora))
        return;
    // The canvas draws on impresora, so it is created only once the print dialog has set the
    // printer up.
    LienzoQt lienzo(impresora);
    if (pagina == 0)
        ImprimeInfoGeneral(lienzo, estudio);
    else
        ImprimeResultados(lienzo, estudio, resultados_);
}

void TFoppr1::BitBtn2Click()
{
    hide();
}
