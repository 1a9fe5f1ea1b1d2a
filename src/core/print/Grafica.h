// The interval plot of one calculation: for every condition the interval LIC..LSC of
// its mean minus 100 with the difference marked, against a line at 0, the condition
// names on the left and the verdict on the right, told apart by colour, by the
// marker (outlined: stable, filled: unstable) and by the verdict's text. One routine
// draws it on any canvas: the window, the printer, PDF and SVG.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/print/Lienzo.h"

#include <QList>
#include <QString>
#include <optional>

struct TIntervaloGrafica {
    QString condicion;
    double diferencia = 0; // Media - 100
    double lic = 0, lsc = 0;
    TVeredicto veredicto = TVeredicto::Inestable; // the calculation's
};

// The laboratory's margin around time zero, under a criterion in force: from -margen to
// +margen (upward without end for a loss only).
struct TBandaGrafica {
    double margen = 0;
    bool soloPerdida = false;
    QString texto; // its caption, after the axis's
};

struct TDatosGrafica {
    QString titulo; // the method and the date
    QList<TIntervaloGrafica> intervalos;
    std::optional<TBandaGrafica> banda; // none when no criterion is in force
};

// The plot's data for conditions 1..N, with the criterion's band when one is in force.
TDatosGrafica DatosGrafica(const TEstudioCalculado &calculado);

// The horizontal axis: ticks at every multiple of paso from desde to hasta, which are
// multiples themselves. paso is 1, 2, 2.5 or 5 times a power of ten; decimales is what
// its labels need.
struct TEjeGrafica {
    double desde = -1, hasta = 1, paso = 1;
    int decimales = 0;
    int marcas() const;                 // how many ticks
    double marca(int i) const;          // the i-th tick's value, from 0
};

// An axis that holds 0, every limit and the band's ends, with about `marcas` intervals
// between ticks.
TEjeGrafica EjeGrafica(const TDatosGrafica &datos, int marcas);

// A tick's label with the user's decimal separator ("-2.5", "0", "1,25").
QString TextoMarca(double valor, int decimales);

// The plot's colours: stable, unstable (a pair told apart with any colour vision),
// the grid.
inline constexpr TColor ColorEstable{0, 114, 178};
inline constexpr TColor ColorInestable{213, 94, 0};
inline constexpr TColor ColorRejilla{200, 200, 200};
inline constexpr TColor ColorNegro{0, 0, 0};
inline constexpr TColor ColorBlanco{255, 255, 255};
inline constexpr TColor ColorBanda{222, 238, 214}; // pale green: under the grid, any text reads on it

struct TAreaGrafica {
    int x = 0, y = 0, ancho = 0, alto = 0;
};

// A condition's name as the plot drew it: where (canvas pixels), and whether it was cut.
struct TRotuloGrafica {
    int x = 0, y = 0, ancho = 0, alto = 0;
    QString completo;
    bool recortado = false;
};

// What the plot drew: whether its rows were drawn, and the names' places.
struct TDibujoGrafica {
    bool filas = false;
    QList<TRotuloGrafica> rotulos;
};

// The names take at most this share of the plot's width; a longer one is cut with "…".
inline constexpr int FraccionNombresGrafica = 3; // one third

// The height the plot needs for n rows at text height h under a title of height
// altoTitulo: below it DibujaGrafica draws the title only.
int AltoMinimoGrafica(int altoTitulo, int h, int condiciones);

// Draws the plot inside the area (canvas pixels) in "ARIAL" of the given size: the
// title on top, a row per condition, the axis with its ticks and caption at the
// bottom. Sizes follow the font's height, so the same routine serves a window and a
// 600-dpi page. The title and the names are cut with "…" to the space they have. An
// area too small for the rows gets the title only. Leaves the pen black and one pixel
// wide and the font at `puntos`.
TDibujoGrafica DibujaGrafica(Lienzo &lienzo, const TDatosGrafica &datos, const TAreaGrafica &area, int puntos);
