// The print choice dialog: which page of the current study goes to the printer. Created
// once and hidden; modeless, so the analyst can go on typing while it is open, and
// its choice lasts until the program ends. A page that leaves the program (printed,
// or written to a PDF file) is told to the frame, which records it.
#pragma once

#include "core/print/Lienzo.h"
#include "core/study/TEstudio.h"
#include "ui/print/LienzoQt.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AnfitrionImpresion;
class QGroupBox;
class QPushButton;
class QRadioButton;

class DialogoImpresion : public QDialog {
    Q_OBJECT
public:
    explicit DialogoImpresion(AnfitrionImpresion &anfitrion, QWidget *parent = nullptr);

    // 0: "Imprime Información General", 1: "Imprime Resultados", 2: "Imprime &Gráfica",
    // 3: "&Todas las páginas" (the three in one job, four under a criterion in force),
    // 4: "Imprime &Equivalencia" (offered only under a criterion in force).
    int opcion() const;
    void fijaOpcion(int indice);

    // "Vista &preliminar": the chosen page in the print preview, after the same checks.
    void vistaPreviaClick();

    // The file the print dialog proposes for a page printed to a file: the study's name
    // with ".pdf", in the folder of the last page printed to a file while the program
    // runs, else in the study's folder ("Nuevo.pdf" in the home folder for a new study).
    static QString ArchivoPdfPropuesto(const std::optional<QString> &estudio, const QString &carpetaPdf);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    // The equivalence page offered only while a criterion is in force for the study.
    void actualizaCriterio();
    void BitBtn1Click();
    void BitBtn2Click();

    QGroupBox *grupo;
    QRadioButton *opcionInfo;
    QRadioButton *opcionResultados;
    QRadioButton *opcionGrafica;
    QRadioButton *opcionTodas;
    QRadioButton *opcionEquivalencia;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *botonVistaPrevia;

    // The chosen page's drawing, after its checks and calculation; none when nothing is
    // to be printed (no study window, or a check that failed and said so).
    std::optional<std::function<void(Lienzo &)>> preparaPagina();
    // One printer for the dialog's life, so the print dialog keeps the analyst's choices.
    QPrinter &impresora();
    void proponeArchivo(QPrinter &impresora, const std::optional<QString> &estudio) const;
    // The page just drawn on the printer (or shown on the screen), told to the frame for
    // the record.
    void emitida(const QPrinter &impresora, bool enPantalla = false);

    AnfitrionImpresion &anfitrion_;
    std::unique_ptr<QPrinter> impresora_;
    QString carpetaPdf_; // where the last page printed to a file went
    std::optional<QString> estudio_; // the file of the study being printed
    TEstudio impreso_;               // the study as the page prints it
    QStringList veredicto_;          // a computed page's verdict lines
    bool conEquivalencia_ = false;   // the pages printed include the equivalence page
    TDatosPdf datosPdf_;             // its method and analyst, for a PDF's title and author
};
