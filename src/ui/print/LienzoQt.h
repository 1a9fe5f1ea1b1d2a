// The canvas over a QPainter on any paint device: a QPrinter for the printer, a
// QPdfWriter for PDF files, a QSvgGenerator for SVG, a widget for a window. A printer
// is driven at 600 dpi so that the page's fixed 12-pixel column unit lands where the
// page was designed on every printer; "ARIAL" is whatever fontconfig resolves it to.
// Needs a QGuiApplication (fonts).
#pragma once

#include "core/print/Lienzo.h"

#include <QFont>
#include <QPainter>
#include <QPageSize>
#include <QPoint>
#include <QSize>
#include <functional>

class QPaintDevice;
class QPrinter;

class LienzoQt : public Lienzo {
public:
    static constexpr int Resolucion = 600;

    // Sets the printer's resolution; the printer must outlive the canvas.
    explicit LienzoQt(QPrinter &impresora);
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
    QPrinter *impresora_ = nullptr; // the device, when it is a printer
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

// Prints the job that pagina draws (one page, or several with Lienzo::nuevaPagina) to a
// PDF file at 600 dpi on the locale's paper, through a QPdfWriter: no print service is
// asked. Throws ErrorAplicacion when the file cannot be written or pagina throws; a file
// left half-written is removed.
void ImprimePdf(const QString &ruta, const std::function<void(Lienzo &)> &pagina, const TDatosPdf &datos = {});

// Adds the title, the author and the program as creator to a PDF file already written
// (an update appended to it, as the format provides); a file that is not such a PDF is
// left as it is.
void AgregaDatosPdf(const QString &ruta, const TDatosPdf &datos);

// The program as a PDF's creator: its name and version.
QString CreadorPdf();

// Draws one picture of the given size in pixels (at 96 dpi) into an SVG file, white
// behind it. Throws ErrorAplicacion when the file cannot be created or dibujo throws;
// a file left half-written is removed.
void ImprimeSvg(const QString &ruta, QSize tamano, const QString &titulo,
                const std::function<void(Lienzo &)> &dibujo);
