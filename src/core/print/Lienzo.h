// The printer surface the page routines draw on: one print job of one page (a long
// table may ask for more), one
// current font, texts placed by their top-left corner and straight lines, all in
// printer pixels from the top-left corner of the printable area. The Qt canvas
// drives a QPrinter, a PDF or SVG file or a window; tests record the operations.
//
// Colour, pen width and rectangles serve the interval plot. Until a page
// sets them the pen is solid, black and one pixel wide, so the pages that never
// call them draw exactly as before.
#pragma once

#include <QString>
#include <cmath>

struct TColor {
    int rojo = 0, verde = 0, azul = 0;
    bool operator==(const TColor &) const = default;
};

class Lienzo {
public:
    virtual ~Lienzo() = default;

    // Starts the job and opens its one page; ends the page and sends the job.
    virtual void iniciaDocumento() = 0;
    virtual void terminaDocumento() = 0;
    // Ends the page and opens the next one of the same job; the font and the pen stay.
    virtual void nuevaPagina() = 0;

    // Width of the printable area.
    virtual int anchoPagina() const = 0;

    // Name and size in points of the one current font, at the default pitch.
    virtual void fijaFuente(const QString &nombre, int puntos) = 0;
    // The character height of the current font, negative, and its size in points
    // read back from that height (see AltoDeFuente and PuntosDeAlto).
    virtual int altoFuente() const = 0;
    virtual int tamanoFuente() const = 0;

    virtual int anchoTexto(const QString &texto) const = 0;
    virtual void escribe(int x, int y, const QString &texto) = 0;
    virtual void mueveA(int x, int y) = 0;
    // A line in the current pen from the current position to (x, y).
    virtual void lineaA(int x, int y) = 0;

    // The colour of lines, fills and texts from now on.
    virtual void fijaColor(TColor) {}
    // The pen's width in pixels from now on (at least 1).
    virtual void fijaGrosor(int) {}
    // A rectangle whose top-left corner is (x, y); filled in the current colour, or
    // its outline in the current pen. Ends with the current position at (x, y).
    virtual void rectangulo(int x, int y, int ancho, int alto, bool relleno)
    {
        (void)relleno;
        mueveA(x, y);
        lineaA(x + ancho, y);
        lineaA(x + ancho, y + alto);
        lineaA(x, y + alto);
        lineaA(x, y);
    }
};

// A canvas that keeps nothing, at 600 dpi on a 4800-pixel page: a page routine drawn on
// it raises the errors it would raise on a printer, and nothing else happens.
class LienzoVacio final : public Lienzo {
public:
    void iniciaDocumento() override {}
    void terminaDocumento() override {}
    void nuevaPagina() override {}
    int anchoPagina() const override { return 4800; }
    void fijaFuente(const QString &, int puntos) override { puntos_ = puntos; }
    int altoFuente() const override;
    int tamanoFuente() const override;
    int anchoTexto(const QString &texto) const override { return int(texto.size()) * 50; }
    void escribe(int, int, const QString &) override {}
    void mueveA(int, int) override {}
    void lineaA(int, int) override {}

private:
    int puntos_ = 0;
};

// The font-size conversions of a printer with vertical resolution dpi: the nearest
// integer, halves away from zero.
inline int AltoDeFuente(int puntos, int dpi)
{
    return -int(std::lround(double(puntos) * dpi / 72.0));
}
inline int PuntosDeAlto(int alto, int dpi)
{
    return int(std::lround(double(-alto) * 72.0 / dpi));
}

inline int LienzoVacio::altoFuente() const
{
    return AltoDeFuente(puntos_, 600);
}

inline int LienzoVacio::tamanoFuente() const
{
    return PuntosDeAlto(altoFuente(), 600);
}
