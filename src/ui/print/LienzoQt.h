// The canvas over a QPainter on any paint device: a QPrinter for the printer, a
// QPdfWriter for PDF files, a QSvgGenerator for SVG, a widget for a window. A printer
// is driven at 600 dpi so that the page's fixed 12-pixel column unit lands where the
// page was designed on every printer; "ARIAL" is whatever fontconfig resolves it to.
// Needs a QGuiApplication (fonts). The printer's constructor lives with the print service
// (LienzoImpresora.cpp, in the window program), so the canvas itself needs Qt Gui only.
#pragma once

#include "core/print/Lienzo.h"

#include <QFont>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;

class LienzoQt : public Lienzo {
public:
    static constexpr int Resolucion = 600;

    // Sets the printer's resolution; the printer must outlive the canvas.
    explicit LienzoQt(QPrinter &impresora);

    // What a printer adds to its paint device: a job it can abandon, the file it may print
    // to, a resolution it may keep.
    class Impresora {
    public:
        virtual ~Impresora() = default;
        virtual void aborta() = 0;
        virtual QString archivo() const = 0;
        virtual int resolucion() const = 0;
    };
    // Any other device, whose font sizes convert with `resolucion` (its dots per inch);
    // `archivo` names the file it writes, for the message when it cannot be created.
    LienzoQt(QPaintDevice &dispositivo, int resolucion, const QString &archivo = {});
    ~LienzoQt() override;

    // Throws ErrorAplicacion when the printer refuses the job or the file cannot be created.
    void iniciaDocumento() override;
    void terminaDocumento() override;
    // On a printer or a PDF file; a window or an SVG picture has one page only.
    void nuevaPagina() override;
    int anchoPagina() const override;
    void fijaFuente(const QString &nombre, int puntos) override;
    int altoFuente() const override;
    int tamanoFuente() const override;
    int anchoTexto(const QString &texto) const override;
    void escribe(int x, int y, const QString &texto) override;
    void mueveA(int x, int y) override;
    void lineaA(int x, int y) override;
    void fijaColor(TColor color) override;
    void fijaGrosor(int pixeles) override;
    void rectangulo(int x, int y, int ancho, int alto, bool relleno) override;

    // Whether a job was started; abandons a job left open (also on destruction).
    bool iniciado() const { return iniciado_; }
    void abandona();

private:
    QPaintDevice &dispositivo_;
    std::unique_ptr<Impresora> impresora_; // the device, when it is a printer
    int resolucion_;
    QString archivo_;
    QPainter pintor_;
    QFont fuente_;
    int puntos_ = 0;
    QPoint posicion_;
    bool iniciado_ = false;
    double escala_ = 1; // device pixels per canvas pixel, when a driver refuses the resolution
};

// The paper size of the environment's locale (LC_PAPER), A4 when it says nothing.
QPageSize TamanoPapelLocal();

// What a PDF file says of itself: its title (the study's method) and its author (the
// analyst); the creator is always the program.
struct TDatosPdf {
    QString titulo;
    QString autor;
};

// The program as a PDF's creator: its name and version.
QString CreadorPdf();

// A PDF's bytes with the title, the author and the program as creator added (an update
// appended, as the format provides); bytes that are not such a PDF come back as they are.
QByteArray ConDatosPdf(const QByteArray &pdf, const TDatosPdf &datos);

// The PDF page's layout when none is chosen: the locale's paper, portrait, margins of 10
// points (the margins the printer's PDF output always had, so the pages keep their places).
QPageLayout DisposicionPdf();

// The job pagina draws (one page, or several with Lienzo::nuevaPagina), as the bytes of a
// PDF at 600 dpi through a QPdfWriter, with its title and author: no print service is
// asked. Throws what pagina throws.
QByteArray PdfDePagina(const std::function<void(Lienzo &)> &pagina, const TDatosPdf &datos = {},
                       const QPageLayout &disposicion = DisposicionPdf());

// That page into a PDF file through the checked save (GuardaBytes): nothing reaches the
// disk until the page is drawn whole, and the old file stays as it was on any failure.
// Returns the save's warning, if any.
QString ImprimePdf(const QString &ruta, const std::function<void(Lienzo &)> &pagina, const TDatosPdf &datos = {},
                   const QPageLayout &disposicion = DisposicionPdf());

// One picture of the given size in pixels (at 96 dpi), white behind it, as the bytes of
// an SVG file: well-formed XML whatever the texts hold (the title escaped, characters
// that XML 1.0 does not allow replaced by U+FFFD), with no element but the drawing's.
// Throws what dibujo throws.
QByteArray SvgDeDibujo(QSize tamano, const QString &titulo, const std::function<void(Lienzo &)> &dibujo);

// That picture into an SVG file through the checked save, as ImprimePdf.
QString ImprimeSvg(const QString &ruta, QSize tamano, const QString &titulo,
                   const std::function<void(Lienzo &)> &dibujo);
