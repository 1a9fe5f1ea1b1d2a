/*
 * Draws a horizontal interval plot of a study's conditions, measured from time zero, and works out
 * its axis. DatosGrafica first reduces the calculated study to plain plot data: title, one
 * interval per condition and, under an equivalence criterion, a band. DibujaGrafica then lays that
 * data out inside the given area, asking EjeGrafica for a round-stepped scale and TextoMarca for
 * the tick labels. Sizes derive from the height of the current font, so the same code serves
 * screen and page. No state is kept between calls; only the canvas's font and pen change.
 */
#include "core/print/Grafica.h"
#include "core/print/TextoAjustado.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/FormatoGeneral.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const QString Fuente = QStringLiteral("ARIAL");
const QString Leyenda = QStringLiteral("Diferencia con el tiempo cero, media - 100 (puntos porcentuales)");
// %1: the margin in FormatoGeneral.
const QString LeyendaBanda = QStringLiteral("en verde, el criterio de aceptación (±%1 %)");
const QString LeyendaBandaPerdida = QStringLiteral("en verde, el criterio de aceptación (-%1 %)");

// Limits that land on a tick up to rounding stay on it instead of adding a step.
constexpr double Holgura = 1e-9;

// The verdict texts of the plot.
QString TextoVeredicto(TVeredicto veredicto)
{
    return veredicto == TVeredicto::Estable ? QStringLiteral("Estable") : QStringLiteral("Inestable");
}
} // namespace

// Conditions are numbered from 1 in the result arrays. The mean becomes a difference by taking 100
// away, while both limits are copied unchanged, so they must already be differences for the three
// to share one axis.
TDatosGrafica DatosGrafica(const TEstudioCalculado &calculado)
{
    const TEstudio &e = calculado.estudio;
    const TResultados &res = calculado.resultados;
    const int n = calculado.numeros.condiciones();
    TDatosGrafica d;
    QStringList titulo;
    // Only the parts that have text are joined, so a study without a method or a date gets no
    // stray dash.
    if (!e.emetodo.isEmpty())
        titulo << e.emetodo;
    if (!e.efecha.isEmpty())
        titulo << e.efecha;
    d.titulo = titulo.join(QStringLiteral(" — "));
    for (int i = 1; i <= n; ++i)
        d.intervalos << TIntervaloGrafica{e.stgdatos.nombreCondicion(i), res.Media[i] - 100, res.LIC[i], res.LSC[i],
                                          res.Veredicto[i]};
    if (calculado.equivalencia) {
        const TCriterioEquivalencia &c = calculado.equivalencia->vigente.criterio;
        const bool perdida = c.lados == LadosEquivalencia::SoloPerdida;
        d.banda = TBandaGrafica{c.margen, perdida,
                                (perdida ? LeyendaBandaPerdida : LeyendaBanda).arg(FormatoGeneral(c.margen))};
    }
    return d;
}

int TEjeGrafica::marcas() const
{
    // Rounded, since the quotient may fall just short of a whole number: from -8 to 4 in steps of
    // 2 gives 6 steps and 7 ticks.
    return int(std::lround((hasta - desde) / paso)) + 1;
}

double TEjeGrafica::marca(int i) const
{
    // From the tick's index, so no error piles up along the axis.
    return double(std::llround(desde / paso) + i) * paso;
}

// Picks a step of 1, 2, 2.5 or 5 times a power of ten, not below the range divided by marcas, then
// widens both ends to whole steps. For -7 to 3 with marcas 5 the raw step is 2, so the axis runs
// from -8 to 4. Its 7 ticks show that marcas is a target, not a limit.
TEjeGrafica EjeGrafica(const TDatosGrafica &datos, int marcas)
{
    // Starting both ends at 0 keeps zero on the axis, which DibujaGrafica needs for its reference
    // line.
    double menor = 0, mayor = 0;
    for (const TIntervaloGrafica &i : datos.intervalos) {
        menor = std::min({menor, i.lic, i.lsc, i.diferencia});
        mayor = std::max({mayor, i.lic, i.lsc, i.diferencia});
    }
    if (datos.banda) {
        menor = std::min(menor, -datos.banda->margen);
        // A loss-only criterion has no upper limit, so it widens just the lower end.
        if (!datos.banda->soloPerdida)
            mayor = std::max(mayor, datos.banda->margen);
    }
    // An empty range would give a raw step of 0, whose logarithm is not finite.
    if (!(mayor > menor)) { // every interval is the point 0
        menor = -1;
        mayor = 1;
    }
    const double bruto = (mayor - menor) / std::max(1, marcas);
    int exponente = int(std::floor(std::log10(bruto)));
    double potencia = std::pow(10.0, exponente);
    const double f = bruto / potencia;
    double m = 1;
    if (f <= 1 + Holgura)
        m = 1;
    else if (f <= 2 + Holgura)
        m = 2;
    else if (f <= 2.5 + Holgura)
        m = 2.5;
    else if (f <= 5 + Holgura)
        m = 5;
    else {
        // The exponent moves with the power because the decimals come from it: a raw step of 0.07
        // becomes 0.1 and needs 1 decimal, not 2.
        m = 1;
        ++exponente;
        potencia *= 10;
    }
    TEjeGrafica eje;
    eje.paso = m * potencia;
    eje.desde = std::floor(menor / eje.paso + Holgura) * eje.paso;
    eje.hasta = std::ceil(mayor / eje.paso - Holgura) * eje.paso;
    // A 2.5 step needs one digit more than its power of ten: 0.25 has exponent -1 and gets 2
    // decimals.
    eje.decimales = std::max(0, -exponente) + (m == 2.5 ? 1 : 0);
    return eje;
}

QString TextoMarca(double valor, int decimales)
{
    // A value that rounds to 0 is written "0", never "-0".
    if (std::fabs(valor) < 0.5 * std::pow(10.0, -decimales))
        valor = 0;
    return QString::number(valor, 'f', decimales).replace(QLatin1Char('.'), SeparadorDecimal());
}

// The smallest height at which DibujaGrafica still draws rows, one text height h for each; this
// sum and the layout there must change together.
int AltoMinimoGrafica(int altoTitulo, int h, int condiciones)
{
    // The title and a line, the rows, the axis's three lines.
    return altoTitulo + h + condiciones * h + 3 * h;
}

// Returns with filas false, only the title drawn, when there are no intervals or the area is too
// small. Otherwise rotulos tells where each name went. Either way the pen is left black and 1
// pixel wide.
TDibujoGrafica DibujaGrafica(Lienzo &l, const TDatosGrafica &d, const TAreaGrafica &a, int puntos)
{
    TDibujoGrafica dibujo;
    l.fijaColor(ColorNegro);
    l.fijaGrosor(1);
    l.fijaFuente(Fuente, puntos + 2);
    const int altoTitulo = std::abs(l.altoFuente());
    const QString titulo = Recorta(l, d.titulo, a.ancho);
    l.escribe(a.x + (a.ancho - l.anchoTexto(titulo)) / 2, a.y, titulo);
    l.fijaFuente(Fuente, puntos);

    // Every size follows the text's height h; u is a thin line: 1 pixel on a screen,
    // 6 on a 600-dpi page.
    const int h = std::abs(l.altoFuente());
    const int u = std::max(1, (h + 6) / 13);
    // The names take what the longest needs, up to their share of the width.
    int anchoNombres = 0;
    for (const TIntervaloGrafica &i : d.intervalos)
        anchoNombres = std::max(anchoNombres, l.anchoTexto(i.condicion));
    anchoNombres = std::min(anchoNombres, a.ancho / FraccionNombresGrafica);
    // Room for the longer of the two verdicts, whichever ones appear, so the frame does not shift
    // with the results.
    const int anchoVeredictos =
        std::max(l.anchoTexto(TextoVeredicto(TVeredicto::Estable)), l.anchoTexto(TextoVeredicto(TVeredicto::Inestable)));
    const int izquierda = a.x + anchoNombres + h;
    const int derecha = a.x + a.ancho - anchoVeredictos - h;
    const int arriba = a.y + altoTitulo + h;
    const int abajo = a.y + a.alto - 3 * h; // the axis
    const int n = int(d.intervalos.size());
    // The test for no intervals also protects the division by n that sets the row height.
    if (n == 0 || derecha - izquierda < 4 * h || abajo - arriba < n * h)
        return dibujo;
    dibujo.filas = true;

    // About one tick for every five text heights: 600 pixels at h = 13 ask for 9.
    const TEjeGrafica eje = EjeGrafica(d, std::clamp((derecha - izquierda) / (5 * h), 2, 10));
    // Maps a value linearly to a pixel: with an axis from -8 to 4 between pixels 100 and 700, zero
    // falls at 500.
    const auto x = [&](double v) {
        return izquierda + int(std::lround((v - eje.desde) / (eje.hasta - eje.desde) * (derecha - izquierda)));
    };

    // The criterion's band under everything, then the grid, the frame, the ticks and their labels.
    if (d.banda) {
        const int desde = x(-d.banda->margen);
        // Without an upper limit the band runs to the frame's right edge.
        const int hasta = d.banda->soloPerdida ? derecha : x(d.banda->margen);
        l.fijaColor(ColorBanda);
        l.rectangulo(desde, arriba, hasta - desde, abajo - arriba, true);
    }
    l.fijaColor(ColorRejilla);
    l.fijaGrosor(u);
    for (int i = 0; i < eje.marcas(); ++i) {
        const int xi = x(eje.marca(i));
        l.mueveA(xi, arriba);
        l.lineaA(xi, abajo);
    }
    l.fijaColor(ColorNegro);
    l.rectangulo(izquierda, arriba, derecha - izquierda, abajo - arriba, false);
    for (int i = 0; i < eje.marcas(); ++i) {
        const int xi = x(eje.marca(i));
        l.mueveA(xi, abajo);
        l.lineaA(xi, abajo + h / 3);
        const QString texto = TextoMarca(eje.marca(i), eje.decimales);
        l.escribe(xi - l.anchoTexto(texto) / 2, abajo + h / 2, texto);
    }
    const QString leyenda = d.banda ? Leyenda + QStringLiteral("; ") + d.banda->texto : Leyenda;
    l.escribe(izquierda + (derecha - izquierda - l.anchoTexto(leyenda)) / 2, abajo + 19 * h / 10, leyenda);

    const int cero = x(0);
    l.fijaGrosor(2 * u);
    l.mueveA(cero, arriba);
    l.lineaA(cero, abajo);

    // Kept fractional so rounding does not add up down the rows: 100 pixels for 3 rows put the
    // centres at 17, 50 and 83.
    const double alto = double(abajo - arriba) / n;
    const int tope = h / 3;       // half the height of an interval's end
    const int lado = 2 * h / 3;   // the marker's side
    for (int i = 0; i < n; ++i) {
        const TIntervaloGrafica &iv = d.intervalos[i];
        const int y = arriba + int(std::lround(alto * (i + 0.5)));
        l.fijaColor(ColorNegro);
        const QString nombre = Recorta(l, iv.condicion, anchoNombres);
        const int anchoNombre = l.anchoTexto(nombre);
        l.escribe(izquierda - h / 2 - anchoNombre, y - h / 2, nombre);
        // Keeps the full name and whether it was cut, since the drawn text may be shortened.
        dibujo.rotulos << TRotuloGrafica{izquierda - h / 2 - anchoNombre, y - h / 2, anchoNombre, h, iv.condicion,
                                         nombre != iv.condicion};

        const bool estable = iv.veredicto == TVeredicto::Estable;
        const TColor color = estable ? ColorEstable : ColorInestable;
        l.fijaColor(color);
        l.fijaGrosor(2 * u);
        const int xi = x(iv.lic), xs = x(iv.lsc), xd = x(iv.diferencia);
        l.mueveA(xi, y);
        l.lineaA(xs, y);
        l.mueveA(xi, y - tope);
        l.lineaA(xi, y + tope);
        l.mueveA(xs, y - tope);
        l.lineaA(xs, y + tope);
        // Stable: an outlined square, white inside; unstable: a filled one.
        if (estable) {
            // The white fill hides the interval's line behind the marker; the colour must then be
            // set again for the outline.
            l.fijaColor(ColorBlanco);
            l.rectangulo(xd - lado / 2, y - lado / 2, lado, lado, true);
            l.fijaColor(color);
            l.rectangulo(xd - lado / 2, y - lado / 2, lado, lado, false);
        } else {
            l.rectangulo(xd - lado / 2, y - lado / 2, lado, lado, true);
        }
        l.escribe(derecha + h / 2, y - h / 2, TextoVeredicto(iv.veredicto));
    }
    l.fijaColor(ColorNegro);
    l.fijaGrosor(1);
    return dibujo;
}
