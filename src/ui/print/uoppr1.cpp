/*
 * Offers three pages and prints the chosen one when Aceptar is pressed. The print action runs
 * inside the host's ejecuta: it takes the current study from the host, checks and computes it for
 * the results and plot pages, asks for a printer and only then draws. The dialog stays open after
 * printing or after a cancelled printer choice; it hides on Cancelar or when there is no study.
 */
#include "ui/print/uoppr1.h"
#include "core/print/Uprint1.h"
#include "ui/comun/Dialogos.h"
#include "ui/print/AnfitrionImpresion.h"
#include "ui/print/LienzoQt.h"

#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TFoppr1::TFoppr1(AnfitrionImpresion &anfitrion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("TFoppr1"));
    setWindowTitle(QStringLiteral("opciones"));
    setModal(false);
    setFixedSize(350, 229);
    move(108, 113);
    grupo = new QGroupBox(QStringLiteral("Imprimir en Lasser :"), this);
    grupo->setObjectName(QStringLiteral("opcion"));
    grupo->setGeometry(8, 8, 334, 145);
    opcionInfo = new QRadioButton(QStringLiteral("Imprime Información General"), grupo);
    opcionResultados = new QRadioButton(QStringLiteral("Imprime Resultados"), grupo);
    opcionInfo->setObjectName(QStringLiteral("opcionInfo"));
    opcionResultados->setObjectName(QStringLiteral("opcionResultados"));
    opcionGrafica = new QRadioButton(QStringLiteral("Imprime &Gráfica"), grupo);
    opcionGrafica->setObjectName(QStringLiteral("opcionGrafica"));
    auto *columna = new QVBoxLayout(grupo);
    columna->addWidget(opcionInfo);
    columna->addWidget(opcionResultados);
    columna->addWidget(opcionGrafica);
    opcionInfo->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // The positions assume the fixed width of 350: the buttons span 64 to 164 and 186 to 286,
    // leaving 64 pixels on either side.
    BitBtn1->setGeometry(64, 170, 100, 30);
    BitBtn1->setDefault(true);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(186, 170, 100, 30);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFoppr1::BitBtn2Click);
}

int TFoppr1::opcion() const
{
    return opcionGrafica->isChecked() ? 2 : opcionResultados->isChecked() ? 1 : 0;
}

// An index other than 1 or 2 selects the general information page, and the radio buttons, sharing
// one parent, uncheck each other.
void TFoppr1::fijaOpcion(int indice)
{
    (indice == 2 ? opcionGrafica : indice == 1 ? opcionResultados : opcionInfo)->setChecked(true);
}

void TFoppr1::BitBtn1Click()
{
    // This local optional owns the study that the reference below names, so it must last until the
    // page is drawn.
    const std::optional<TEstudio> actual = anfitrion_.estudioParaImprimir();
    if (!actual) {
        // No study window left: nothing to print.
        hide();
        return;
    }
    const int pagina = opcion();
    const TEstudio &estudio = *actual;
    // The results and plot pages are checked and computed before a printer is chosen,
    // so a study that cannot be computed never starts a job.
    if (pagina != 0) {
        if (!anfitrion_.compruebaCaptura())
            return;
        // Fills the record that pages 1 and 2 draw from; page 0 neither computes nor reads it.
        CalculaEstabilidad(estudio, resultados_);
    }
    // Declared before the canvas so that it is destroyed after it: if drawing throws, the canvas's
    // destructor still needs the printer to abort the job.
    QPrinter impresora(QPrinter::HighResolution);
    if (!anfitrion_.dialogos().imprimir(this, impresora))
        return;
    // The canvas sets its 600 dpi here, after the print dialog, so that the dialog's choices
    // cannot replace it.
    LienzoQt lienzo(impresora);
    if (pagina == 0)
        ImprimeInfoGeneral(lienzo, estudio);
    else if (pagina == 1)
        ImprimeResultados(lienzo, estudio, resultados_);
    else
        ImprimeGrafica(lienzo, estudio, resultados_);
}

void TFoppr1::BitBtn2Click()
{
    hide();
}
