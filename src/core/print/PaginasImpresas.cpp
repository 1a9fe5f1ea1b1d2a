#include "core/print/PaginasImpresas.h"

#include "core/calc/LineasEquivalencia.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/print/Grafica.h"
#include "core/print/TextoAjustado.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <optional>

namespace {

const QString Fuente = QStringLiteral("ARIAL");

// Fixed lines of every page: the study's fields (results and plot pages) and the
// signature lines. The layouts hold the study limits: the results page's totals, on
// lines 2N + 20 to 2N + 22, end above the study's fields, and the general-information
// page's second block, on lines R + 23 to 2R + 23, ends above the signature lines.
constexpr int RenglonCamposEstudio = 45;
constexpr int RenglonFirmas = 56;
constexpr int RenglonPie = 58;
static_assert(RenglonBloqueFirmas == RenglonCamposEstudio + 5 && RenglonBloqueFirmas < RenglonFirmas);
// The width of a column of names, in positions: the general-information page's grid step
// and the results page's first column.
constexpr int ColumnaRejilla = 46;
constexpr int ColumnaNombres = 135 - 45;
// The smallest size the list of whole names may take before its lines are cut.
constexpr int PuntosMinimosNombres = 6;

// A band of the page free for the list of whole names: from y to y + alto.
struct Banda {
    int y, alto;
};
static_assert(2 * Limites::MaxCondiciones + 22 < RenglonCamposEstudio);
static_assert(2 * Limites::MaxReplicaciones + 23 < RenglonFirmas);

// Counts of the general-information page, read before the job starts. The page layout
// holds 10 conditions of 10 replicates; larger counts would print over the signature
// lines, so they are refused like the completeness check refuses them.
int LeeCondiciones(const TEstudio &estudio)
{
    const int n = StrToInt(estudio.econdicion);
    if (n > Limites::MaxCondiciones)
        throw ErrorAplicacion(Mensajes::CondicionesFueraDeRango);
    return n;
}

int LeeReplicaciones(const TEstudio &estudio)
{
    const int r = StrToInt(estudio.ereplica);
    if (r > Limites::MaxReplicaciones)
        throw ErrorAplicacion(Mensajes::ReplicacionesFueraDeRango);
    return r;
}

class Pagina {
public:
    Pagina(Lienzo &lienzo, const TDisposicionPagina &d) : l_(lienzo), d_(d) {}

    void texto(int k, int renglon, const QString &t) { l_.escribe(k * d_.TamLetra, renglon * d_.AltoRenglon, t); }
    void centrado(int renglon, const QString &t)
    {
        l_.escribe((l_.anchoPagina() - l_.anchoTexto(t)) / 2, renglon * d_.AltoRenglon, t);
    }
    void regla(int y)
    {
        l_.mueveA(0, y);
        l_.lineaA(l_.anchoPagina(), y);
    }
    void fuenteTexto() { l_.fijaFuente(Fuente, d_.TamTexto); }

    // A name in a column `columnas` positions wide: whole when it fits, otherwise cut
    // with "…" and listed whole once on the page (nombresCompletos).
    void nombre(int k, int renglon, const QString &t, int columnas)
    {
        const QString visto = Recorta(l_, t, columnas * d_.TamLetra - d_.TamLetra / 2);
        if (visto != t)
            agregaCompleto(t);
        texto(k, renglon, visto);
    }
    void agregaCompleto(const QString &t)
    {
        if (!completos_.contains(t))
            completos_ << t;
    }

    // The whole names of the names cut on the page, once each, at position 45 in the
    // first band that holds them at the largest size from the body's down to 6 points;
    // where none does, in the largest band at 6 points with its last line cut. Leaves the
    // body font.
    void nombresCompletos(const QList<Banda> &bandas)
    {
        if (completos_.isEmpty() || bandas.isEmpty())
            return;
        const int x = 45 * d_.TamLetra;
        const int ancho = l_.anchoPagina() - 2 * x;
        const auto colocaEn = [&](const Banda &b, bool cortando) {
            const int alto = std::abs(l_.altoFuente());
            const int paso = alto + alto / 10;
            const int sangria = l_.anchoTexto(QStringLiteral("    "));
            // The lines first (entry, continuation), then whether they fit.
            QList<QPair<int, QString>> lineas{{x, QStringLiteral("Nombres completos:")}};
            for (const QString &completo : std::as_const(completos_)) {
                const QStringList partes = PartePorLineas(l_, completo, ancho - sangria);
                for (qsizetype i = 0; i < partes.size(); ++i)
                    lineas << qMakePair(i == 0 ? x : x + sangria, partes[i]);
            }
            const int caben = (b.alto + paso - alto) / paso;
            if (!cortando && lineas.size() > caben)
                return false;
            for (qsizetype i = 0; i < std::min<qsizetype>(lineas.size(), caben); ++i) {
                QString t = lineas[i].second;
                if (i + 1 == caben && lineas.size() > caben)
                    t = Recorta(l_, t + QStringLiteral(" …"), ancho);
                l_.escribe(lineas[i].first, b.y + int(i) * paso, t);
            }
            return true;
        };
        bool puesto = false;
        for (int puntos = d_.TamTexto; puntos >= PuntosMinimosNombres && !puesto; --puntos) {
            l_.fijaFuente(Fuente, puntos);
            for (const Banda &b : bandas)
                if ((puesto = colocaEn(b, false)))
                    break;
        }
        if (!puesto)
            colocaEn(*std::max_element(bandas.begin(), bandas.end(),
                                       [](const Banda &a, const Banda &b) { return a.alto < b.alto; }),
                     true);
        fuenteTexto();
    }

    // The band between two lines: from the top of `desde` to the top of `hasta`.
    Banda entreRenglones(int desde, int hasta) const
    {
        return Banda{desde * d_.AltoRenglon, (hasta - desde) * d_.AltoRenglon};
    }

    // "Página n de m" at position 45 of the footer's line, for a job of several pages.
    void numero(int pagina, int paginas)
    {
        texto(45, RenglonPie, QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
    }

    // The study's fields on lines 45 to 49, whatever N is.
    void datosEstudio(const TEstudio &e)
    {
        const int r = RenglonCamposEstudio;
        texto(45, r, QStringLiteral("Nombre del método: ") + e.emetodo);
        texto(45, r + 1, QStringLiteral("Nombre del Analista: ") + e.eanalista);
        texto(45, r + 2, QStringLiteral("Número de condiciones de almacenaje tiempo (sin el inicial): ") + e.econdicion);
        texto(45, r + 3, QStringLiteral("Número de valoraciones (Replicaciones): ") + e.ereplica);
        texto(45, r + 4, QStringLiteral("Fecha: ") + e.efecha);
    }

    // Where the body may go down to: the signature lines, or a signed study's block.
    static int finDelCuerpo(const TFirmasEstudio &firmas)
    {
        return firmas.vacio() ? RenglonFirmas : RenglonBloqueFirmas;
    }

    // Signature lines, footer and closing rule, at fixed places on every page. The
    // blank rules end with a blank: the system's own. A signed study's block takes the
    // rules' place and the free lines above them.
    void pie(const TFirmasEstudio &firmas = {})
    {
        if (firmas.vacio()) {
            texto(45, RenglonFirmas, QStringLiteral("Realizó:_________________________ "));
            texto(225, RenglonFirmas, QStringLiteral("Revisó:_________________________ "));
        } else {
            DibujaBloqueFirmas(l_, d_, firmas);
            fuenteTexto();
        }
        const QString &version = Textos::NombreProducto;
        l_.escribe(l_.anchoPagina() - l_.anchoTexto(version), RenglonPie * d_.AltoRenglon, version);
        regla(59 * d_.AltoRenglon);
    }

private:
    Lienzo &l_;
    const TDisposicionPagina &d_;
    QStringList completos_; // names cut somewhere on the page
};

} // namespace

namespace {
// The lines in the box whose top is `arriba`, `alto` high, at the largest size from the
// body's down to the smallest at which every line fits, each broken at blanks where it
// must; at the smallest the last lines are cut. Where the next line would go.
int EscribeCabiendo(Lienzo &lienzo, const TDisposicionPagina &d, int arriba, int alto, const QStringList &lineas)
{
    const int x = 45 * d.TamLetra;
    const int ancho = lienzo.anchoPagina() - 2 * x;
    for (int puntos = d.TamTexto; puntos >= PuntosMinimosNombres; --puntos) {
        lienzo.fijaFuente(Fuente, puntos);
        const int letra = std::abs(lienzo.altoFuente());
        const int paso = letra + letra / 10;
        QStringList partidas;
        for (const QString &linea : lineas)
            partidas << PartePorLineas(lienzo, linea, ancho);
        const int caben = (alto + paso - letra) / paso;
        if (partidas.size() > caben && puntos > PuntosMinimosNombres)
            continue;
        const qsizetype escritas = std::min<qsizetype>(partidas.size(), caben);
        for (qsizetype i = 0; i < escritas; ++i)
            lienzo.escribe(x, arriba + int(i) * paso, partidas[i]);
        return arriba + int(escritas) * paso;
    }
    return arriba;
}
} // namespace

void DibujaBloqueFirmas(Lienzo &lienzo, const TDisposicionPagina &d, const TFirmasEstudio &firmas)
{
    const QStringList lineas = LineasBloqueFirmas(firmas);
    if (lineas.isEmpty())
        return;
    // Half a line below the study's fields, so the block reads apart from them.
    const int arriba = RenglonBloqueFirmas * d.AltoRenglon + d.AltoRenglon / 2;
    EscribeCabiendo(lienzo, d, arriba, RenglonPie * d.AltoRenglon - arriba, lineas);
}

TDisposicionPagina DibujaEncabezado(Lienzo &lienzo)
{
    TDisposicionPagina d;
    lienzo.fijaFuente(Fuente, d.TamEncabezado);
    d.AltoRenglon = std::abs(lienzo.altoFuente());
    d.TamLetra = lienzo.tamanoFuente();

    Pagina p(lienzo, d);
    p.centrado(6, QStringLiteral("Control de Calidad"));
    p.centrado(7, QStringLiteral("Estabilidad Analítica para Muestras Dependientes"));
    p.regla(8 * d.AltoRenglon + 20);
    return d;
}

namespace {

// Each page's body: the header, everything of the page and its footer, on a page already
// open; `pagina` and `paginas` number it within a job of several pages (0: one page).
void PaginaInfoGeneral(Lienzo &lienzo, const TEstudio &e, int n, int r, int pagina, int paginas,
                       const TFirmasEstudio &firmas);
void PaginaResultados(Lienzo &lienzo, const TEstudioCalculado &calculado, int pagina, int paginas,
                      const TFirmasEstudio &firmas);
void PaginaGrafica(Lienzo &lienzo, const TEstudioCalculado &calculado, int pagina, int paginas,
                   const TFirmasEstudio &firmas);
void PaginaEquivalencia(Lienzo &lienzo, const TEstudioCalculado &calculado, int pagina, int paginas,
                        const TFirmasEstudio &firmas);

// The footer (with a signed study's signatures on its results page), then the page's
// number in a job of several pages.
void Cierra(Pagina &p, int pagina, int paginas, const TFirmasEstudio &firmas = {})
{
    p.pie(firmas);
    if (paginas > 0)
        p.numero(pagina, paginas);
}

void PaginaInfoGeneral(Lienzo &lienzo, const TEstudio &e, int n, int r, int pagina, int paginas,
                       const TFirmasEstudio &firmas)
{
    const TDisposicionPagina d = DibujaEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Información General"));
    p.texto(45, 12, QStringLiteral("Nombre del método: ") + e.emetodo);
    p.texto(45, 13, QStringLiteral("Nombre del Analista: ") + e.eanalista);
    p.texto(45, 14, QStringLiteral("Fecha: ") + e.efecha);
    p.texto(45, 15, QStringLiteral("Número de condiciones de almacenaje tiempo (sin el inicial):"));
    p.texto(45, 16, e.econdicion);
    p.texto(45, 17, QStringLiteral("Número de valoraciones (Replicaciones):"));
    p.texto(45, 18, e.ereplica);

    // Labels, "Inicial" and conditions 1..5 in the first block; the rest in a second
    // block two lines below it, under the same columns and with the labels again. The
    // headings and labels are names, cut to their column when they do not fit.
    const auto celda = [&](int k, int renglon, int c, int f) {
        if (c == TRejilla::ColumnaEtiquetas || f == TRejilla::FilaEncabezados)
            p.nombre(k, renglon, e.stgdatos.celda(c, f), ColumnaRejilla);
        else
            p.texto(k, renglon, e.stgdatos.celda(c, f));
    };
    for (int c = 0; c <= n + 1; ++c) {
        if (c == 7)
            for (int f = 0; f <= r; ++f)
                celda(45, r + 23 + f, TRejilla::ColumnaEtiquetas, f);
        for (int f = 0; f <= r; ++f) {
            if (c <= 6)
                celda(45 + ColumnaRejilla * c, 20 + f, c, f);
            else
                celda(45 + ColumnaRejilla * (c - 6), r + 23 + f, c, f);
        }
    }
    const int ultimo = n + 1 >= 7 ? 2 * r + 23 : 20 + r;
    p.nombresCompletos({p.entreRenglones(ultimo + 1, p.finDelCuerpo(firmas))});

    Cierra(p, pagina, paginas, firmas);
}

void PaginaResultados(Lienzo &lienzo, const TEstudioCalculado &calculado, int pagina, int paginas,
                      const TFirmasEstudio &firmas)
{
    const TEstudio &e = calculado.estudio;
    const TResultados &res = calculado.resultados;
    const int n = calculado.numeros.condiciones();

    const TDisposicionPagina d = DibujaEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Lista de Medias Aritméticas e Intervalo de Confianza"));

    p.texto(45, 12, QStringLiteral("Condición de Almacenaje"));
    p.texto(135, 12, QStringLiteral("Media"));
    p.texto(190, 12, QStringLiteral("LIC"));
    p.texto(245, 12, QStringLiteral("LSC"));
    p.texto(295, 12, QStringLiteral("Interpretación"));
    p.texto(135, 13, QStringLiteral("Aritmética"));
    p.texto(46, 14, QStringLiteral("Tiempo Cero"));
    p.texto(135, 14, QStringLiteral("100"));
    for (int i = 1; i <= n; ++i) {
        const int renglon = 14 + i;
        p.nombre(45, renglon, e.stgdatos.nombreCondicion(i), ColumnaNombres);
        p.texto(135, renglon, FormatoGeneral(res.Media[i]));
        p.texto(190, renglon, FormatoGeneral(res.LIC[i]));
        p.texto(245, renglon, FormatoGeneral(res.LSC[i]));
        p.texto(295, renglon, res.Veredicto[i] == TVeredicto::Estable ? QStringLiteral("La Muestra es Estable")
                                                                      : QStringLiteral("La Muestra es Inestable"));
    }

    // The second table starts two lines below the last condition row.
    const int m = n;
    p.texto(45, m + 17, QStringLiteral("Condición de Almacenaje"));
    p.texto(135, m + 17, QStringLiteral("Dif. Absoluta"));
    p.texto(195, m + 17, QStringLiteral("Desv. Est."));
    p.texto(250, m + 17, QStringLiteral("Coef. de Var."));
    for (int i = 1; i <= n; ++i) {
        const int renglon = m + 17 + i;
        p.nombre(45, renglon, e.stgdatos.nombreCondicion(i), ColumnaNombres);
        p.texto(135, renglon, FormatoGeneral(res.DifAbs[i]));
        p.texto(195, renglon, FormatoGeneral(res.DesvEst[i]));
        p.texto(250, renglon, FormatoGeneral(res.CoefVar[i]));
    }

    // The labels' uneven blanks are the system's own; nothing lines them up.
    p.texto(45, 2 * m + 20, QStringLiteral("      Promedio Total               =  ") + FormatoGeneral(res.PromedioTotal));
    p.texto(45, 2 * m + 21, QStringLiteral("Coeficiente de Variación Total   =  ") + FormatoGeneral(res.CoefVarTotal));
    p.texto(45, 2 * m + 22, QStringLiteral("Desviación Estándar Total         =  ") + FormatoGeneral(res.DesvEstTotal));

    p.datosEstudio(e);
    // Below the totals, or else between the study's fields and the signatures.
    p.nombresCompletos({p.entreRenglones(2 * m + 23, RenglonCamposEstudio),
                        p.entreRenglones(RenglonCamposEstudio + 5, p.finDelCuerpo(firmas))});

    Cierra(p, pagina, paginas, firmas);
}

void PaginaGrafica(Lienzo &lienzo, const TEstudioCalculado &calculado, int pagina, int paginas,
                   const TFirmasEstudio &firmas)
{
    const TEstudio &e = calculado.estudio;
    const TDatosGrafica datos = DatosGrafica(calculado);

    const TDisposicionPagina d = DibujaEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Gráfica de Intervalos de Confianza"));
    // Between the title and the study's fields, as wide as the page less position 45
    // on either side.
    const TAreaGrafica area{45 * d.TamLetra, 12 * d.AltoRenglon, lienzo.anchoPagina() - 90 * d.TamLetra,
                            31 * d.AltoRenglon};
    const TDibujoGrafica dibujo = DibujaGrafica(lienzo, datos, area, d.TamTexto);
    for (const TRotuloGrafica &rotulo : dibujo.rotulos)
        if (rotulo.recortado)
            p.agregaCompleto(rotulo.completo);
    p.datosEstudio(e);
    p.nombresCompletos({p.entreRenglones(RenglonCamposEstudio + 5, p.finDelCuerpo(firmas))});

    Cierra(p, pagina, paginas, firmas);
}

// The equivalence page's columns, as the results page's: name, difference, lower and upper
// limits, p, verdict. Its notes ("estable hasta", the lack of fit, the planning line) stand
// below the study's fields, on lines 51 to 55.
constexpr int ColumnasEquivalencia[] = {45, 135, 175, 215, 255, 310};
constexpr int RenglonNotasEquivalencia = RenglonCamposEstudio + 6;

void PaginaEquivalencia(Lienzo &lienzo, const TEstudioCalculado &calculado, int pagina, int paginas,
                        const TFirmasEstudio &firmas)
{
    namespace T = TextosEquivalencia;
    const TTablaEquivalencia t = TablaEquivalencia(calculado);
    const TDisposicionPagina d = DibujaEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Equivalencia con el Criterio de Aceptación"));
    const int ancho = lienzo.anchoPagina() - 90 * d.TamLetra;
    // Running text from `renglon` on, at most `maximo` lines; the next line free.
    const auto parrafo = [&](int renglon, const QString &texto, int maximo) {
        const QStringList lineas = PartePorLineas(lienzo, texto, ancho);
        const int n = int(std::min<qsizetype>(lineas.size(), std::max(0, maximo)));
        for (int i = 0; i < n; ++i)
            p.texto(45, renglon + i, lineas[i]);
        return renglon + n;
    };
    int renglon = parrafo(12, t.criterio, 2);
    if (!t.estadisticos.isEmpty())
        renglon = parrafo(renglon, t.estadisticos, 2);
    // A table: the page's own heading, then a row per condition, its name cut to its column
    // and its verdict in the page's words.
    const auto tabla = [&](int desde, const QStringList &encabezado, const QList<QStringList> &filas,
                           const std::function<QString(qsizetype)> &veredicto) {
        for (qsizetype c = 0; c < encabezado.size(); ++c)
            p.texto(ColumnasEquivalencia[c], desde, encabezado[c]);
        for (qsizetype f = 1; f < filas.size(); ++f) {
            const int r = desde + int(f);
            p.nombre(ColumnasEquivalencia[0], r, filas[f][0], ColumnaNombres);
            for (int c = 1; c <= 4; ++c)
                p.texto(ColumnasEquivalencia[c], r, filas[f][c]);
            p.texto(ColumnasEquivalencia[5], r, veredicto(f - 1));
        }
        return desde + int(filas.size());
    };
    const std::optional<TEquivalencia> &e = calculado.equivalencia->resultado;
    if (!t.condiciones.isEmpty()) {
        const TCriterioEquivalencia &c = e->criterio;
        renglon = tabla(renglon + 1,
                        {QStringLiteral("Condición de Almacenaje"), QStringLiteral("Dif. (%)"), QStringLiteral("Lím. Inf."),
                         QStringLiteral("Lím. Sup."), QStringLiteral("p"), QStringLiteral("Equivalencia")},
                        t.condiciones, [&](qsizetype i) {
                            if (!e->condiciones[i].demostrada)
                                return QStringLiteral("No demostrada");
                            return (c.lados == LadosEquivalencia::SoloPerdida ? QStringLiteral("Demostrada (-%1 %)")
                                                                               : QStringLiteral("Demostrada (±%1 %)"))
                                .arg(FormatoGeneral(c.margen));
                        });
    }
    if (!t.bloques.isEmpty()) {
        p.texto(45, renglon + 1, QStringLiteral("Modelo de muestras dependientes (bloques): comparaciones de Dunnett con el tiempo cero"));
        renglon = tabla(renglon + 2,
                        {QStringLiteral("Condición de Almacenaje"), QStringLiteral("Dif. (%)"), QStringLiteral("LIC"),
                         QStringLiteral("LSC"), QStringLiteral("p Ajustado"), QStringLiteral("Interpretación")},
                        t.bloques, [&](qsizetype i) {
                            return e->bloques->filas[i].veredicto == TVeredicto::Estable ? QStringLiteral("La Muestra es Estable")
                                                                                         : QStringLiteral("La Muestra es Inestable");
                        });
    }
    // Below the study's fields while those lines are free. A signed study's block takes
    // them: the notes follow the tables then, smaller if they must, whole.
    int libre = renglon + 1;
    if (!firmas.vacio()) {
        const int arriba = std::min(renglon + 1, RenglonCamposEstudio) * d.AltoRenglon;
        const int abajo = EscribeCabiendo(lienzo, d, arriba, RenglonCamposEstudio * d.AltoRenglon - arriba, t.notas);
        p.fuenteTexto();
        if (!t.notas.isEmpty())
            libre = (abajo + d.AltoRenglon - 1) / d.AltoRenglon + 1;
    } else {
        const bool abajo = !t.condiciones.isEmpty();
        int nota = abajo ? RenglonNotasEquivalencia : renglon + 1;
        const int hasta = abajo ? RenglonFirmas : RenglonCamposEstudio;
        for (const QString &texto : t.notas)
            nota = parrafo(nota, texto, hasta - nota);
    }

    p.datosEstudio(calculado.estudio);
    p.nombresCompletos({p.entreRenglones(std::min(libre, RenglonCamposEstudio), RenglonCamposEstudio)});
    Cierra(p, pagina, paginas, firmas);
}

} // namespace

TDisposicionPagina ImprimeEncabezado(Lienzo &lienzo)
{
    lienzo.iniciaDocumento();
    return DibujaEncabezado(lienzo);
}

void ImprimeInfoGeneral(Lienzo &lienzo, const TEstudio &e, const TFirmasEstudio &firmas)
{
    const int n = LeeCondiciones(e);
    const int r = LeeReplicaciones(e);
    lienzo.iniciaDocumento();
    PaginaInfoGeneral(lienzo, e, n, r, 0, 0, firmas);
    lienzo.terminaDocumento();
}

void ImprimeResultados(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    lienzo.iniciaDocumento();
    PaginaResultados(lienzo, calculado, 0, 0, firmas);
    lienzo.terminaDocumento();
}

void ImprimeGrafica(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    lienzo.iniciaDocumento();
    PaginaGrafica(lienzo, calculado, 0, 0, firmas);
    lienzo.terminaDocumento();
}

void ImprimeEquivalencia(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    lienzo.iniciaDocumento();
    PaginaEquivalencia(lienzo, calculado, 0, 0, firmas);
    lienzo.terminaDocumento();
}

void ImprimeTodas(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    const int paginas = calculado.equivalencia ? 4 : 3;
    lienzo.iniciaDocumento();
    PaginaInfoGeneral(lienzo, calculado.estudio, calculado.numeros.condiciones(), calculado.numeros.replicaciones(), 1,
                      paginas, firmas);
    lienzo.nuevaPagina();
    PaginaResultados(lienzo, calculado, 2, paginas, firmas);
    lienzo.nuevaPagina();
    PaginaGrafica(lienzo, calculado, 3, paginas, firmas);
    if (calculado.equivalencia) {
        lienzo.nuevaPagina();
        PaginaEquivalencia(lienzo, calculado, 4, paginas, firmas);
    }
    lienzo.terminaDocumento();
}
