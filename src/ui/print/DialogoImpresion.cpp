/*
 * Takes the user's choice of page to a printer, a PDF file or the preview. Both action buttons
 * begin with preparaPagina, which asks the frame for the study, has it computed when the page
 * needs results, and returns a drawing routine; it also leaves in members what the rest of the job
 * reads. The routine then draws, and emitida reports the page to the frame, so emitida must come
 * after a successful preparaPagina. The printer and the last PDF folder are kept from one job to
 * the next.
 */
#include "ui/print/DialogoImpresion.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/Textos.h"
#include "core/print/PaginasImpresas.h"
#include "core/registro/ClavesRegistro.h"
#include "core/registro/Registro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/Pistas.h"
#include "ui/print/AnfitrionImpresion.h"
#include "ui/print/LienzoQt.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

DialogoImpresion::DialogoImpresion(AnfitrionImpresion &anfitrion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("TFoppr1"));
    setWindowTitle(QStringLiteral("opciones"));
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Imprimir);
    // Not modal, so the study can change while the dialog is open; this is why each press asks the
    // frame for it again.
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
    // The three pages, in that order, in one job.
    opcionTodas = new QRadioButton(QStringLiteral("&Todas las páginas"), grupo);
    opcionTodas->setObjectName(QStringLiteral("opcionTodas"));
    FijaPista(opcionTodas, QStringLiteral("Todas las páginas|Imprime la información general, los resultados y la gráfica "
                                          "en un solo trabajo, con el número de cada página"));
    opcionTodas->setProperty(PropiedadContextoAyuda, ContextoAyuda::Imprimir);
    // Hidden, and so taking no room, while no criterion is in force.
    opcionEquivalencia = new QRadioButton(QStringLiteral("Imprime &Equivalencia"), grupo);
    opcionEquivalencia->setObjectName(QStringLiteral("opcionEquivalencia"));
    FijaPista(opcionEquivalencia, QStringLiteral("Equivalencia|Imprime la equivalencia con el criterio de aceptación "
                                                 "del laboratorio para el método del estudio"));
    opcionEquivalencia->setProperty(PropiedadContextoAyuda, ContextoAyuda::Equivalencia);
    opcionEquivalencia->hide();
    auto *columna = new QVBoxLayout(grupo);
    columna->addWidget(opcionInfo);
    columna->addWidget(opcionResultados);
    columna->addWidget(opcionGrafica);
    columna->addWidget(opcionTodas);
    columna->addWidget(opcionEquivalencia);
    // One option is checked from the start, so opcion() has a real choice behind it.
    opcionInfo->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(12, 170, 100, 30);
    BitBtn1->setDefault(true);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(238, 170, 100, 30);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // What "Aceptar" would print, shown first (the same page routine).
    botonVistaPrevia = new QPushButton(QStringLiteral("Vista &preliminar"), this);
    botonVistaPrevia->setObjectName(QStringLiteral("botonVistaPrevia"));
    // Fits between the other two: it runs from 118 to 232, 6 pixels clear of "Aceptar", which ends
    // at 112, and of "Cancelar", which starts at 238.
    botonVistaPrevia->setGeometry(118, 170, 114, 30);
    botonVistaPrevia->setProperty(PropiedadContextoAyuda, ContextoAyuda::VistaPreliminar);
    // Run through ejecuta because the calculation and the drawing can throw, and an exception must
    // not escape from a slot into Qt's event loop.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { BitBtn1Click(); }); });
    connect(botonVistaPrevia, &QPushButton::clicked, this,
            [this] { anfitrion_.ejecuta([this] { vistaPreviaClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &DialogoImpresion::BitBtn2Click);
    // Tab as the buttons stand, left to right.
    setTabOrder(BitBtn1, botonVistaPrevia);
    setTabOrder(botonVistaPrevia, BitBtn2);
}

int DialogoImpresion::opcion() const
{
    // These numbers are shared with fijaOpcion, preparaPagina and emitida: 0 general information,
    // 1 results, 2 plot, 3 all pages, 4 equivalence. A new page needs a place in all four.
    return opcionEquivalencia->isChecked() ? 4
           : opcionTodas->isChecked()      ? 3
           : opcionGrafica->isChecked()    ? 2
           : opcionResultados->isChecked() ? 1
                                           : 0;
}

// An index outside 1 to 4 selects the general information. Index 4 is accepted even while its
// button is hidden; the next showing moves the choice away if no criterion is in force.
void DialogoImpresion::fijaOpcion(int indice)
{
    (indice == 4   ? opcionEquivalencia
     : indice == 3 ? opcionTodas
     : indice == 2 ? opcionGrafica
     : indice == 1 ? opcionResultados
                   : opcionInfo)
        ->setChecked(true);
}

void DialogoImpresion::showEvent(QShowEvent *evento)
{
    // The dialog is hidden and shown again rather than rebuilt, so the option is brought up to
    // date at each showing.
    actualizaCriterio();
    QDialog::showEvent(evento);
}

void DialogoImpresion::actualizaCriterio()
{
    const bool hay = anfitrion_.hayCriterio();
    // A hidden radio button stays checked, and opcion() would go on returning 4 for a page that is
    // no longer offered.
    if (!hay && opcionEquivalencia->isChecked())
        opcionInfo->setChecked(true);
    opcionEquivalencia->setVisible(hay);
}

// Returns nothing when the job must stop, the reason having been dealt with here or by the frame;
// callers then just return. Errors of the calculation or the drawing pass through to ejecuta.
std::optional<std::function<void(Lienzo &)>> DialogoImpresion::preparaPagina()
{
    const std::optional<TEstudio> actual = anfitrion_.estudioParaImprimir();
    if (!actual) {
        // No study window left: nothing to print.
        hide();
        return std::nullopt;
    }
    const int pagina = opcion();
    // Empty for a study without a file; the proposed PDF name then falls back to the default
    // title.
    estudio_ = actual->archivo;
    impreso_ = *actual;
    veredicto_.clear();
    // Cleared along with the verdict, so that a general information page is not reported with the
    // results of an earlier job.
    conEquivalencia_ = false;
    datosPdf_ = TDatosPdf{actual->emetodo, actual->eanalista};
    std::function<void(Lienzo &)> dibuja;
    // Every page of a signed study carries its signature block.
    const TFirmasEstudio firmas = anfitrion_.firmasDelEstudio();
    if (pagina == 0) {
        // The study and signatures are captured by value: the routine outlives this call and runs
        // more than once, first for the trial and then for the real output.
        dibuja = [estudio = *actual, firmas](Lienzo &l) { ImprimeInfoGeneral(l, estudio, firmas); };
    } else {
        // The results and plot pages are checked and computed before a printer is chosen,
        // so a study that cannot be computed never starts a job.
        const std::optional<TEstudioCalculado> calculado = anfitrion_.calculaEstudio();
        // The frame has already shown the message of the failed check, so nothing is added here.
        if (!calculado)
            return std::nullopt;
        // Only the equivalence page depends on a criterion; the others go ahead without one.
        if (pagina == 4 && !calculado->equivalencia) {
            // The criterion went while the dialog stood open.
            anfitrion_.dialogos().mensaje(this, MensajesEquivalencia::SinCriterioVentana);
            actualizaCriterio();
            return std::nullopt;
        }
        // Replaces the copy taken above, so the study reported is the one that was computed and
        // drawn.
        impreso_ = calculado->estudio;
        veredicto_ = VeredictoDe(*calculado);
        // Kept for emitida, which picks the key of the all-pages job by it.
        conEquivalencia_ = calculado->equivalencia.has_value();
        if (pagina == 1)
            dibuja = [c = *calculado, firmas](Lienzo &l) { ImprimeResultados(l, c, firmas); };
        else if (pagina == 2)
            dibuja = [c = *calculado, firmas](Lienzo &l) { ImprimeGrafica(l, c, firmas); };
        else if (pagina == 4)
            dibuja = [c = *calculado, firmas](Lienzo &l) { ImprimeEquivalencia(l, c, firmas); };
        else
            dibuja = [c = *calculado, firmas](Lienzo &l) { ImprimeTodas(l, c, firmas); };
    }
    // Drawn once on a canvas that keeps nothing: an error the page would raise comes now,
    // before any dialog or job.
    LienzoVacio vacio;
    dibuja(vacio);
    return dibuja;
}

void DialogoImpresion::BitBtn1Click()
{
    const auto dibuja = preparaPagina();
    if (!dibuja)
        return;
    QPrinter &impresora = this->impresora();
    // Proposed before the dialog opens, so the user can still change it there.
    proponeArchivo(impresora, estudio_);
    impresora.setDocName(datosPdf_.titulo);
    impresora.setCreator(CreadorPdf());
    // A cancelled dialog leaves the remembered folder as it was and reports nothing.
    if (!anfitrion_.dialogos().imprimir(this, impresora))
        return;
    // The next proposal starts in this folder: after "/informes/a.pdf" it is "/informes".
    if (!impresora.outputFileName().isEmpty())
        carpetaPdf_ = QFileInfo(impresora.outputFileName()).absolutePath();
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty()) {
        // A PDF file goes through the checked save, as every file the program writes.
        const QString aviso = ImprimePdf(impresora.outputFileName(), *dibuja, datosPdf_, impresora.pageLayout());
        // A notice does not end the job: once it has been shown, the page is still reported as
        // issued.
        if (!aviso.isEmpty())
            anfitrion_.dialogos().mensaje(this, aviso);
        emitida(impresora);
        return;
    }
    {
        // The inner block destroys the canvas before emitida reports the page.
        LienzoQt lienzo(impresora);
        (*dibuja)(lienzo);
    }
    emitida(impresora);
}

void DialogoImpresion::emitida(const QPrinter &impresora, bool enPantalla)
{
    // The all-pages option has two keys: option 3 with an equivalence computed gives
    // PaginasTodasConEquivalencia, without one PaginasTodas.
    const QString pagina = ClaveEmitido(opcion() == 4   ? Emitido::PaginaEquivalencia
                                        : opcion() == 3 ? (conEquivalencia_ ? Emitido::PaginasTodasConEquivalencia
                                                                            : Emitido::PaginasTodas)
                                        : opcion() == 2 ? Emitido::PaginaGrafica
                                        : opcion() == 1 ? Emitido::PaginaResultados
                                                        : Emitido::PaginaInfoGeneral);
    // Decided before looking at the file name, because the printer may still carry the proposed
    // one although nothing was written.
    if (enPantalla) {
        anfitrion_.paginaEmitida(pagina, QString(), SalidaPagina::Pantalla, impreso_, veredicto_);
        return;
    }
    const bool aArchivo = !impresora.outputFileName().isEmpty();
    anfitrion_.paginaEmitida(pagina, aArchivo ? impresora.outputFileName() : impresora.printerName(),
                             aArchivo ? SalidaPagina::ArchivoPdf : SalidaPagina::Impresora, impreso_, veredicto_);
}

void DialogoImpresion::vistaPreviaClick()
{
    const auto dibuja = preparaPagina();
    if (!dibuja)
        return;
    QPrinter &impresora = this->impresora();
    proponeArchivo(impresora, estudio_);
    // The page routine that prints is the one that draws the preview.
    const bool impresa = anfitrion_.dialogos().vistaPrevia(this, impresora, [&](QPrinter &p) {
        // Built anew at each call, since the routine serves both the preview and its print button,
        // each with the printer it is given.
        LienzoQt lienzo(p);
        try {
            (*dibuja)(lienzo);
        } catch (const std::exception &) {
            // Raised already by the trial drawing, before the preview opened.
        }
    });
    // Shown on the screen, then printed from it when its print button was pressed.
    emitida(impresora, true);
    // Looking without printing leaves one report, Pantalla; printing from the preview adds a
    // second with the real destination.
    if (impresa) {
        if (!impresora.outputFileName().isEmpty())
            carpetaPdf_ = QFileInfo(impresora.outputFileName()).absolutePath();
        emitida(impresora);
    }
}

QPrinter &DialogoImpresion::impresora()
{
    // Created at the first job and then reused, so the settings chosen in one job are there for
    // the next.
    if (!impresora_)
        impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *impresora_;
}

// The last PDF folder wins over the study's own, and the home folder serves a study without a
// file. With no folder remembered, "/datos/ensayo.v2.est" gives "/datos/ensayo.v2.pdf", as only
// the last suffix is dropped; with "/informes" remembered it gives "/informes/ensayo.v2.pdf".
QString DialogoImpresion::ArchivoPdfPropuesto(const std::optional<QString> &estudio, const QString &carpetaPdf)
{
    const QFileInfo archivo(estudio.value_or(Textos::TituloNuevo));
    const QString carpeta = !carpetaPdf.isEmpty() ? carpetaPdf
                            : estudio          ? archivo.absolutePath()
                                               : QDir::homePath();
    return QDir(carpeta).filePath(archivo.completeBaseName() + QStringLiteral(".pdf"));
}

void DialogoImpresion::proponeArchivo(QPrinter &impresora, const std::optional<QString> &estudio) const
{
    // Naming a file turns the printer into a PDF writer; the printer chosen last is put
    // back, so the name waits in the dialog's file field until "print to file" is chosen.
    const bool aImpresora = impresora.outputFormat() == QPrinter::NativeFormat;
    // Format and name are both read before the file name is set, which changes the format.
    const QString nombre = impresora.printerName();
    impresora.setOutputFileName(ArchivoPdfPropuesto(estudio, carpetaPdf_));
    // Without a printer name there is nothing to go back to, and a printer already set to PDF
    // stays so with the new file name.
    if (aImpresora && !nombre.isEmpty())
        impresora.setPrinterName(nombre);
}

void DialogoImpresion::BitBtn2Click()
{
    // Hidden, not destroyed: the option, the printer and the PDF folder remain for the next
    // showing.
    hide();
}
