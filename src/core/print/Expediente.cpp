#include "core/print/Expediente.h"

#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/print/PaginasImpresas.h"
#include "core/print/TextoAjustado.h"

#include <algorithm>
#include <cstdlib>

namespace {
const QString Fuente = QStringLiteral("ARIAL");
// The detail's columns line up only in a fixed-pitch font.
const QString FuenteFija = QStringLiteral("Liberation Mono");
constexpr int TamCuerpo = 7;
// Text pages: lines 12 to 56 between positions 20 and the page's width less 20; the
// closing lines where every page has them, and the dossier's foot below them.
constexpr int PrimerRenglon = 12;
constexpr int UltimoRenglon = 56;
constexpr int Margen = 20;
constexpr int RenglonPie = 60;
constexpr int RenglonRegistro = RenglonPie + 1;

// Line pitch and horizontal unit, measured at the header size as the page routines do.
TDisposicionPagina mide(Lienzo &l)
{
    TDisposicionPagina d;
    l.fijaFuente(Fuente, d.TamEncabezado);
    d.AltoRenglon = std::abs(l.altoFuente());
    d.TamLetra = l.tamanoFuente();
    return d;
}

// Turns each one-page job of the page routines into a page of one document, with the
// dossier's foot. Without drawing it only counts the pages.
class LienzoDeExpediente final : public Lienzo {
public:
    LienzoDeExpediente(Lienzo &base, const std::function<void()> &nuevaPagina, const TFirmasEstudio &firmas, int total)
        : base_(base), nuevaPagina_(nuevaPagina), codigo_(firmas.codigo),
          registro_(firmas.registro.vacio() ? QString() : TextoAncla(firmas.registro)), total_(total),
          dibuja_(bool(nuevaPagina))
    {
    }
    int paginas() const { return paginas_; }

    void iniciaDocumento() override
    {
        if (dibuja_) {
            if (paginas_ == 0) {
                base_.iniciaDocumento();
            } else {
                nuevaPagina_();
                // Each page starts with the pen a job starts with; the plot's would stay.
                base_.fijaColor(TColor{});
                base_.fijaGrosor(1);
            }
        }
        ++paginas_;
    }
    void terminaDocumento() override
    {
        if (!dibuja_)
            return;
        const TDisposicionPagina d = mide(base_);
        base_.fijaFuente(Fuente, d.TamTexto);
        base_.escribe(45 * d.TamLetra, RenglonPie * d.AltoRenglon, MensajesFirmas::Codigo.arg(codigo_));
        const QString pagina = QStringLiteral("Página %1 de %2").arg(paginas_).arg(total_);
        base_.escribe(base_.anchoPagina() - base_.anchoTexto(pagina), RenglonPie * d.AltoRenglon, pagina);
        if (!registro_.isEmpty())
            base_.escribe(45 * d.TamLetra, RenglonRegistro * d.AltoRenglon, registro_);
    }
    // A page within a job is a page of the dossier as well.
    void nuevaPagina() override
    {
        terminaDocumento();
        iniciaDocumento();
    }
    // Ends the document after its last page.
    void cierra()
    {
        if (dibuja_ && paginas_ > 0)
            base_.terminaDocumento();
    }

    int anchoPagina() const override { return base_.anchoPagina(); }
    // Passed on even while counting: ajusta() measures in the current font, and with another font
    // the lines, and so the page total, could differ between the passes.
    void fijaFuente(const QString &nombre, int puntos) override { base_.fijaFuente(nombre, puntos); }
    int altoFuente() const override { return base_.altoFuente(); }
    int tamanoFuente() const override { return base_.tamanoFuente(); }
    int anchoTexto(const QString &texto) const override { return base_.anchoTexto(texto); }
    // Like the other drawing calls below, dropped while counting, so that the first pass leaves no
    // mark on the real canvas.
    void escribe(int x, int y, const QString &texto) override
    {
        if (dibuja_)
            base_.escribe(x, y, texto);
    }
    void mueveA(int x, int y) override
    {
        if (dibuja_)
            base_.mueveA(x, y);
    }
    void lineaA(int x, int y) override
    {
        if (dibuja_)
            base_.lineaA(x, y);
    }
    void fijaColor(TColor color) override
    {
        if (dibuja_)
            base_.fijaColor(color);
    }
    void fijaGrosor(int pixeles) override
    {
        if (dibuja_)
            base_.fijaGrosor(pixeles);
    }
    void rectangulo(int x, int y, int ancho, int alto, bool relleno) override
    {
        if (dibuja_)
            base_.rectangulo(x, y, ancho, alto, relleno);
    }

private:
    Lienzo &base_;
    std::function<void()> nuevaPagina_;
    QString codigo_;
    QString registro_; // the record and its head, under the code
    int total_;
    bool dibuja_;
    int paginas_ = 0;
};

// The lines cut to the width in the current font; a cut line goes on indented. A piece
// is measured about a line at a time, so a long line costs what its length does.
QStringList ajusta(const Lienzo &l, const QStringList &lineas, int ancho)
{
    const QString sangria(4, QLatin1Char(' '));
    // A piece never takes fewer characters than this, indent included.
    const qsizetype minimo = sangria.size() + 1;
    QStringList ajustadas;
    for (const QString &linea : lineas) {
        QString delante; // the indent of a line that goes on
        qsizetype desde = 0;
        for (;;) {
            const qsizetype resto = delante.size() + linea.size() - desde;
            const qsizetype caben = CabenTras(l, delante, linea, desde, linea.size(), ancho);
            if (caben == linea.size() - desde) {
                ajustadas << delante + linea.mid(desde);
                break;
            }
            // Characters of the piece, indent included: what fits, never below the minimum.
            qsizetype n = resto - 1 <= minimo ? resto - 1 : std::max(minimo, delante.size() + std::max<qsizetype>(caben, 0));
            const auto letra = [&](qsizetype i) { return i < delante.size() ? delante[i] : linea[desde + i - delante.size()]; };
            // At a blank when there is one in the second half of the piece.
            for (qsizetype i = n - 1; i > n / 2; --i)
                if (letra(i) == QLatin1Char(' ')) {
                    n = i + 1;
                    break;
                }
            n = std::max(n, delante.size() + 1); // the line always advances
            ajustadas << delante + linea.mid(desde, n - delante.size());
            desde += n - delante.size();
            delante = sangria;
        }
    }
    return ajustadas;
}

// Pages of text under the header and a title, as many as the lines take; a signed study's
// pages end above its signature block.
void paginasDeTexto(Lienzo &l, const QString &titulo, const QStringList &lineas, const TFirmasEstudio &firmas)
{
    const TDisposicionPagina medida = mide(l);
    l.fijaFuente(FuenteFija, TamCuerpo);
    const QStringList todas = ajusta(l, lineas, l.anchoPagina() - 2 * Margen * medida.TamLetra);
    const int PorPagina = (firmas.vacio() ? UltimoRenglon : RenglonBloqueFirmas - 1) - PrimerRenglon + 1;
    for (qsizetype desde = 0; desde == 0 || desde < todas.size(); desde += PorPagina) {
        const TDisposicionPagina d = ImprimeEncabezado(l);
        l.fijaFuente(Fuente, d.TamTexto);
        l.escribe((l.anchoPagina() - l.anchoTexto(titulo)) / 2, 10 * d.AltoRenglon, titulo);
        l.fijaFuente(FuenteFija, TamCuerpo);
        for (qsizetype i = desde; i < std::min(todas.size(), desde + PorPagina); ++i)
            l.escribe(Margen * d.TamLetra, int(PrimerRenglon + i - desde) * d.AltoRenglon, todas[i]);
        DibujaBloqueFirmas(l, d, firmas);
        l.fijaFuente(Fuente, d.TamTexto);
        const QString &producto = Textos::NombreProducto;
        l.escribe(l.anchoPagina() - l.anchoTexto(producto), 58 * d.AltoRenglon, producto);
        l.mueveA(0, 59 * d.AltoRenglon);
        l.lineaA(l.anchoPagina(), 59 * d.AltoRenglon);
        l.terminaDocumento();
    }
}

// A value on one line.
QString enUnaLinea(QString t)
{
    // The pair goes first; otherwise a CR LF would become two blanks.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

QStringList lineasFirmas(const TExpediente &x)
{
    QStringList l = x.verificacion;
    l << QString() << QStringLiteral("Contenido del estudio (SHA-256): ") + x.huella
      << MensajesFirmas::Codigo.arg(x.firmas.codigo);
    if (const TAnclaRegistro &r = x.firmas.registro; !r.vacio()) {
        l << TextoAncla(r);
        if (r.local)
            l << QStringLiteral("Un registro local es un archivo que su dueño puede reescribir: la última entrada impresa")
              << QStringLiteral("aquí es la que un registro recortado o rehecho después ya no tendría.");
    }
    l << QString();
    if (x.firmas.vacio()) {
        l << QStringLiteral("Este contenido del estudio no lleva firmas.");
    } else {
        l << QStringLiteral("Firmas de este contenido del estudio:");
        for (const TFirma &f : x.firmas.firmas)
            l << QStringLiteral("  ") + TextoFirma(f);
    }
    if (!x.firmas.revisiones.isEmpty()) {
        l << QString() << QStringLiteral("Revisiones de su historial:");
        for (const TRevision &r : x.firmas.revisiones)
            l << QStringLiteral("  ") + TextoRevision(r);
    }
    l << QString()
      << QStringLiteral("Una firma vale solo para el contenido exacto que firmó: el código de verificación son las 12")
      << QStringLiteral("primeras cifras de su SHA-256. Un cambio guardado después la anula y la deja en el historial.");
    return l;
}

// Groups rows by entry number, so the rows of one entry must come together. Rows of entries 7, 7
// and 8 give the heading of 7, its two changes and its reason, a blank line, then 8 in the same
// way.
QStringList lineasHistoria(const QList<TFilaHistorial> &filas)
{
    QStringList l;
    // Stands for no entry yet, which keeps a blank line from opening the list; entry numbers are
    // taken to be 0 or more.
    qint64 entrada = -1;
    QString motivo;
    const auto cierraEntrada = [&] {
        if (!motivo.isEmpty())
            l << QStringLiteral("    Motivo: ") + enUnaLinea(motivo);
    };
    for (const TFilaHistorial &f : filas) {
        if (f.entrada != entrada) {
            // Must run before motivo is overwritten: the reason printed here belongs to the entry
            // that has just ended.
            cierraEntrada();
            if (entrada >= 0)
                l << QString();
            entrada = f.entrada;
            motivo = f.motivo;
            l << QStringLiteral("%1  %2 en %3  %4 (entrada %5)")
                     .arg(f.fechaHora, enUnaLinea(f.usuario), enUnaLinea(f.estacion), f.accion)
                     .arg(f.entrada);
        }
        // A place with an earlier value shows old and new; a place without one shows only the new
        // value; a row with no place shows its text alone, or nothing if that is empty too.
        if (!f.lugar.isEmpty() && !f.anterior.isEmpty())
            l << QStringLiteral("    %1: «%2» → «%3»").arg(enUnaLinea(f.lugar), enUnaLinea(f.anterior), enUnaLinea(f.nuevo));
        else if (!f.lugar.isEmpty())
            l << QStringLiteral("    %1: %2").arg(enUnaLinea(f.lugar), enUnaLinea(f.nuevo));
        else if (!f.nuevo.isEmpty())
            l << QStringLiteral("    ") + enUnaLinea(f.nuevo);
    }
    // No later row closes the last entry, so its reason is added here.
    cierraEntrada();
    return l;
}

void dibuja(Lienzo &l, const TExpediente &x)
{
    ImprimeInfoGeneral(l, x.calculado.estudio, x.firmas);
    ImprimeResultados(l, x.calculado, x.firmas);
    ImprimeGrafica(l, x.calculado, x.firmas);
    if (x.calculado.equivalencia)
        ImprimeEquivalencia(l, x.calculado, x.firmas);
    paginasDeTexto(l, QStringLiteral("Detalle Estadístico"), LineasDetalle(x.calculado), x.firmas);
    paginasDeTexto(l, MensajesFirmas::Titulo, lineasFirmas(x), x.firmas);
    paginasDeTexto(l, QStringLiteral("Historial del Estudio"), lineasHistoria(x.historia), x.firmas);
}
} // namespace

void ImprimeExpediente(Lienzo &lienzo, const TExpediente &expediente, const std::function<void()> &nuevaPagina)
{
    LienzoDeExpediente cuenta(lienzo, {}, expediente.firmas, 0);
    dibuja(cuenta, expediente);
    LienzoDeExpediente documento(lienzo, nuevaPagina ? nuevaPagina : std::function<void()>([] {}), expediente.firmas,
                                 cuenta.paginas());
    dibuja(documento, expediente);
    documento.cierra();
}

QString TituloExpediente(const TExpediente &expediente)
{
    // Both texts go in with a single arg() call, so a method name that contains "%2" is kept as it
    // is.
    return QStringLiteral("Expediente del estudio «%1» (%2)")
        .arg(expediente.calculado.estudio.emetodo, expediente.firmas.codigo);
}

QString EscribeExpediente(const TExpediente &expediente, const EscritorDocumento &escritor)
{
    return escritor(TituloExpediente(expediente), expediente.calculado.estudio.eanalista,
                    [&](Lienzo &lienzo, const std::function<void()> &nuevaPagina) {
                        ImprimeExpediente(lienzo, expediente, nuevaPagina);
                    });
}
