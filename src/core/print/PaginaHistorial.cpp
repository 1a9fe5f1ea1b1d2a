#include "core/print/PaginaHistorial.h"

#include "core/comun/Textos.h"
#include "core/print/PaginasImpresas.h"
#include "core/print/TextoAjustado.h"

#include <algorithm>
#include <cstdlib>

namespace {
const QString Fuente = QStringLiteral("ARIAL");
constexpr int TamTabla = 8; // points: seven columns across the page
constexpr int TamTablaRegistro = 7; // ten

// Each column's share of the page's width, in hundredths, in the order of
// ColumnasHistorial: date and time, user, action, field or cell, old, new, reason.
const QList<int> Partes{16, 9, 11, 15, 15, 15, 19};
// The record's: entry, date and time, user, action, study or account, field or cell, old,
// new, reason, exception (CamposRegistro without the workstation).
const QList<int> PartesRegistro{6, 13, 7, 9, 14, 10, 9, 10, 12, 10};

QStringList camposImpresosRegistro(const TFilaHistorial &f)
{
    QStringList c = CamposRegistro(f);
    c.removeAt(3);
    return c;
}

// A history as a table of pages: its title, the line below it, the columns, their
// shares of the width, the table's size and each row's fields.
struct TTabla {
    QString titulo;
    QString subtitulo;
    QStringList columnas;
    QList<int> partes;
    int puntos;
    QStringList (*campos)(const TFilaHistorial &);
    TAnclaRegistro registro; // the record and its head, below the subtitle when known
};

// Lines of the page (in header lines): the title, the study, the column names, the
// last line a row may take, the footer and its rule.
constexpr int RenglonTitulo = 10;
constexpr int RenglonEstudio = 11;
constexpr int RenglonColumnas = 13;
constexpr int RenglonFinal = 57;
constexpr int RenglonPie = 58;

// Characters of a word measured whole with its line.
constexpr qsizetype PalabraCorta = 1000;
} // namespace

QStringList PartePorAncho(const Lienzo &lienzo, const QString &texto, int ancho)
{
    QStringList lineas;
    for (const QString &parrafo : texto.split(QLatin1Char('\n'))) {
        QString linea;
        qsizetype i = 0;
        const QString t = QString(parrafo).remove(QLatin1Char('\r'));
        if (t.isEmpty())
            lineas << QString();
        qsizetype fin = -1; // the end of the word at i, found once however many lines it takes
        while (i < t.size()) {
            if (fin < i) {
                fin = t.indexOf(QLatin1Char(' '), i);
                if (fin < 0)
                    fin = t.size();
            }
            const QString delante = linea.isEmpty() ? QString() : linea + QLatin1Char(' ');
            // A word of ordinary length is measured with the line in one go; a longer one
            // only as far as the line goes.
            const qsizetype caben = fin - i <= PalabraCorta
                                        ? (lienzo.anchoTexto(delante + t.mid(i, fin - i)) <= ancho
                                               ? fin - i
                                               : CabenTras(lienzo, delante, t, i, fin, ancho))
                                        : CabenTras(lienzo, delante, t, i, fin, ancho);
            if (caben == fin - i) {
                linea = delante + t.mid(i, fin - i);
                i = fin + 1;
                continue;
            }
            if (!linea.isEmpty()) {
                lineas << linea;
                linea.clear();
                continue;
            }
            // A word wider than the column alone: as much of it as fits, at least one letter.
            const qsizetype n = fin - i <= 1 ? fin - i : std::max<qsizetype>(1, caben);
            lineas << t.mid(i, n);
            i += n;
            if (i == fin)
                ++i;
        }
        if (!linea.isEmpty())
            lineas << linea;
    }
    return lineas;
}

namespace {
void imprimeTabla(Lienzo &lienzo, const TTabla &tabla, const QList<TFilaHistorial> &filas)
{
    TDisposicionPagina d = ImprimeEncabezado(lienzo);
    const int ancho = lienzo.anchoPagina();
    const int margen = d.TamLetra * 2; // between a column's text and the next column
    QList<int> x{0};
    for (int parte : tabla.partes)
        x << x.back() + ancho * parte / 100;

    // Every row's cells as lines, laid out once at the table's size.
    lienzo.fijaFuente(Fuente, tabla.puntos);
    const int altoLinea = std::abs(lienzo.altoFuente()) * 6 / 5;
    QList<QList<QStringList>> celdas;
    for (const TFilaHistorial &f : filas) {
        QList<QStringList> fila;
        const QStringList campos = tabla.campos(f);
        for (qsizetype c = 0; c < campos.size(); ++c)
            fila << PartePorAncho(lienzo, campos[c], x[c + 1] - x[c] - margen);
        celdas << fila;
    }
    const auto lineasDe = [](const QList<QStringList> &fila) {
        qsizetype n = 1;
        for (const QStringList &c : fila)
            n = std::max(n, c.size());
        return int(n);
    };

    const int arriba = (RenglonColumnas + 1) * d.AltoRenglon + 20;
    const int abajo = RenglonFinal * d.AltoRenglon;
    const int porPagina = std::max(1, (abajo - arriba) / altoLinea);
    // Pages: a row goes whole to the next page unless it is longer than a page.
    int paginas = 1;
    {
        int usadas = 0;
        for (const QList<QStringList> &fila : std::as_const(celdas)) {
            const int n = lineasDe(fila);
            if (usadas > 0 && usadas + n > porPagina && n <= porPagina) {
                ++paginas;
                usadas = 0;
            }
            usadas += n;
            while (usadas > porPagina) {
                ++paginas;
                usadas -= porPagina;
            }
        }
    }

    int pagina = 1;
    const auto cabecera = [&] {
        lienzo.fijaFuente(Fuente, d.TamTexto);
        lienzo.escribe((ancho - lienzo.anchoTexto(tabla.titulo)) / 2, RenglonTitulo * d.AltoRenglon, tabla.titulo);
        lienzo.escribe(0, RenglonEstudio * d.AltoRenglon, tabla.subtitulo);
        if (!tabla.registro.vacio())
            lienzo.escribe(0, (RenglonEstudio + 1) * d.AltoRenglon, TextoAncla(tabla.registro));
        lienzo.fijaFuente(Fuente, tabla.puntos);
        for (qsizetype c = 0; c < tabla.columnas.size(); ++c)
            lienzo.escribe(x[c], RenglonColumnas * d.AltoRenglon, tabla.columnas[c]);
        lienzo.mueveA(0, arriba - 10);
        lienzo.lineaA(ancho, arriba - 10);
        // The footer: the page's number, the product, the closing rule.
        const QString numero = QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas);
        lienzo.escribe(0, RenglonPie * d.AltoRenglon, numero);
        const QString &producto = Textos::NombreProducto;
        lienzo.escribe(ancho - lienzo.anchoTexto(producto), RenglonPie * d.AltoRenglon, producto);
        lienzo.mueveA(0, (RenglonPie + 1) * d.AltoRenglon);
        lienzo.lineaA(ancho, (RenglonPie + 1) * d.AltoRenglon);
    };
    const auto siguiente = [&] {
        lienzo.nuevaPagina();
        ++pagina;
        d = DibujaEncabezado(lienzo);
        cabecera();
    };

    cabecera();
    int y = arriba;
    for (const QList<QStringList> &fila : std::as_const(celdas)) {
        const int n = lineasDe(fila);
        if (y > arriba && y + n * altoLinea > abajo && n <= porPagina) {
            siguiente();
            y = arriba;
        }
        for (int i = 0; i < n; ++i) {
            if (y + altoLinea > abajo) {
                siguiente();
                y = arriba;
            }
            for (qsizetype c = 0; c < fila.size(); ++c)
                if (i < fila[c].size())
                    lienzo.escribe(x[c], y, fila[c][i]);
            y += altoLinea;
        }
    }
    lienzo.terminaDocumento();
}
} // namespace

void ImprimeHistorial(Lienzo &lienzo, const QString &estudio, const QList<TFilaHistorial> &filas,
                      const TAnclaRegistro &registro)
{
    imprimeTabla(lienzo,
                 {QStringLiteral("Historial del estudio"), QStringLiteral("Estudio: ") + estudio, ColumnasHistorial(),
                  Partes, TamTabla, CamposHistorial, registro},
                 filas);
}

void ImprimeHistorialRegistro(Lienzo &lienzo, const QString &registro, bool excepciones,
                              const QList<TFilaHistorial> &filas, const TAnclaRegistro &ancla)
{
    QStringList columnas = ColumnasRegistro();
    columnas.removeAt(3);
    imprimeTabla(lienzo,
                 {excepciones ? QStringLiteral("Excepciones del registro") : QStringLiteral("Historial del registro"),
                  QStringLiteral("Registro: ") + registro, columnas, PartesRegistro, TamTablaRegistro,
                  camposImpresosRegistro, ancla},
                 filas);
}

