/*
 * Gathers the numbers of one calculation into a detail record and lays that record out as text.
 * DetalleEstadistico copies the results and adds what they lack: the exact critical value, t, the
 * adjusted p-value and the verdict under the exact value. LineasDetalle then reads the record
 * beside the study's headings and the results' own verdicts, so all three must belong to the same
 * calculation. The results count conditions and replicates from 1 and the record's lists count
 * from 0, a shift that both functions have to keep.
 */
#include "core/calc/DetalleEstadistico.h"
#include "core/calc/DistribucionDunnett.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/LineasEquivalencia.h"
#include "core/calc/TablaDunnett.h"
#include "core/rtl/FormatoGeneral.h"

#include <algorithm>
#include <cmath>

// The sign is dropped because the test is two-sided: t = -3 and t = 3 give the same p, and t = 0
// gives 1. A NaN makes ColaDunnett throw.
double PAjustadoDunnett(int k, int df, double t)
{
    // The tail itself, not 1 - P: a p-value far out keeps its digits.
    return ColaDunnett(k, df, std::fabs(t));
}

TDetalleEstadistico DetalleEstadistico(const TEstudio &estudio, const TResultados &res)
{
    TDetalleEstadistico d;
    d.comparaciones = res.Comparaciones;
    d.replicaciones = res.Replicaciones;
    d.grados = res.Grados;
    d.valorCritico = res.ValorCritico;
    // Only the presence of a cell is asked here; the critical value itself stays the one in the
    // results.
    d.valorDeTabla = ValorTablaDunnett(d.comparaciones, d.grados).has_value();
    // Throws when k or the degrees of freedom are below 1, so a record that is returned has at
    // least one of each.
    d.valorCriticoExacto = CuantilDunnett(d.comparaciones, d.grados);
    d.varianzaComun = res.VarianzaComun;
    d.errorEstandar = res.ErrorEstandar;
    // The calculation's own product, so the half-width is the limits' to the last bit.
    d.semiancho = res.ValorCritico * res.ErrorEstandar;

    const TRejilla &g = estudio.stgdatos;
    // Index 0 is skipped, so condition i ends up in filas[i - 1].
    for (int i = 1; i <= d.comparaciones; ++i) {
        TFilaDetalle f;
        f.condicion = g.nombreCondicion(i);
        f.diferencia = res.Media[i] - 100;
        f.lic = res.LIC[i];
        f.lsc = res.LSC[i];
        // Only the critical value differs from the limits in use. With a standard error of 0.8 and
        // a difference of 2.004, a value of 2.50 puts the lower limit at 0.004 and one of 2.51
        // puts it at -0.004, which is how a verdict can change.
        const double semianchoExacto = d.valorCriticoExacto * res.ErrorEstandar;
        f.veredictoConExacto = VeredictoDeLimites(f.diferencia - semianchoExacto, f.diferencia + semianchoExacto);
        // Without this guard a zero error would give an infinite t, or NaN for a zero difference,
        // and the NaN would make the p-value throw and lose the whole detail. A mean of 97.6 with
        // an error of 0.8 gives t = -3.
        if (res.ErrorEstandar > 0) {
            f.t = f.diferencia / res.ErrorEstandar;
            f.pAjustado = PAjustadoDunnett(d.comparaciones, d.grados, *f.t);
        }
        d.filas << f;
    }

    for (int j = 1; j <= d.replicaciones; ++j)
        d.muestras << g.celda(TRejilla::ColumnaEtiquetas, j);
    for (int i = 1; i <= d.comparaciones; ++i) {
        QList<double> fila;
        for (int j = 1; j <= d.replicaciones; ++j)
            fila << res.Porcentaje[i][j];
        d.porcentajes << fila;
    }
    return d;
}

// Two passes, since no cell can be padded until the widest one in its column is known. Rows may
// differ in length.
QStringList Columnas(const QList<QStringList> &filas)
{
    QList<qsizetype> anchos;
    for (const QStringList &f : filas)
        for (qsizetype c = 0; c < f.size(); ++c) {
            // One new entry is enough: c rises one at a time from 0, so the list is never more
            // than one column short.
            if (anchos.size() <= c)
                anchos << 0;
            anchos[c] = std::max(anchos[c], f[c].size());
        }
    QStringList lineas;
    for (const QStringList &f : filas) {
        QString l;
        // If a column's widest cell has 4 characters, its cells are filled to 7. The last cell is
        // judged row by row, so a short row ends unpadded too.
        for (qsizetype c = 0; c < f.size(); ++c)
            l += c + 1 < f.size() ? f[c].leftJustified(anchos[c] + 3) : f[c];
        lineas << l;
    }
    return lineas;
}

namespace {
const QString Ninguno = QStringLiteral("—"); // a value that is not defined

QString Opcional(const std::optional<double> &v)
{
    return v ? FormatoGeneral(*v) : Ninguno;
}

// A name's column takes at most this many characters, so the numbers stay in view; a
// longer name is cut with "…" and listed whole after the tables.
constexpr qsizetype AnchoNombre = 40;

// Shortens names and remembers the ones it cut, in the order first met. One object serves both
// tables, so a name cut in each is listed once.
class Nombres {
public:
    QString corto(const QString &nombre)
    {
        if (nombre.size() <= AnchoNombre)
            return nombre;
        if (!completos_.contains(nombre))
            completos_ << nombre;
        // 39 characters and the ellipsis make exactly AnchoNombre; a name of 40 is returned whole
        // above.
        return nombre.left(AnchoNombre - 1) + QStringLiteral("…");
    }
    const QStringList &completos() const { return completos_; }

private:
    QStringList completos_;
};
} // namespace

QStringList LineasDetalle(const TEstudioCalculado &calculado)
{
    const TEstudio &e = calculado.estudio;
    const TDetalleEstadistico &d = calculado.detalle;
    // Row 0 of the detail is condition 1 of the results.
    const auto veredicto = [&](qsizetype fila) { return calculado.resultados.Veredicto[fila + 1]; };
    Nombres nombres;
    QStringList l;
    l << QStringLiteral("DETALLE ESTADÍSTICO") << QString();
    l << QStringLiteral("Nombre del método: ") + e.emetodo;
    l << QStringLiteral("Nombre del Analista: ") + e.eanalista;
    l << QStringLiteral("Fecha: ") + e.efecha;
    l << QString();
    l << QStringLiteral("Comparaciones con el tiempo cero (k) = ") + QString::number(d.comparaciones);
    l << QStringLiteral("Valoraciones por condición (R) = ") + QString::number(d.replicaciones);
    l << QStringLiteral("Grados de libertad, k·(R - 1) = ") + QString::number(d.grados);
    l << QStringLiteral("Valor crítico usado = ") + FormatoGeneral(d.valorCritico)
            + (d.valorDeTabla ? QStringLiteral(" (tabla de Dunnett)")
                              : QStringLiteral(" (calculado: la tabla de Dunnett no tiene valor para k y estos grados de libertad)"));
    l << QStringLiteral("Valor crítico exacto, bilateral al 5 % = ") + FormatoGeneral(d.valorCriticoExacto);
    l << QStringLiteral("Varianza común (s²) = ") + FormatoGeneral(d.varianzaComun);
    l << QStringLiteral("Error estándar de una diferencia, raíz(2·s²/R) = ") + FormatoGeneral(d.errorEstandar);
    l << QStringLiteral("Semiamplitud del intervalo, valor crítico × error estándar = ") + FormatoGeneral(d.semiancho);
    l << QString();

    QList<QStringList> tabla;
    tabla << QStringList{QStringLiteral("CONDICIÓN"), QStringLiteral("MEDIA - 100"), QStringLiteral("t"),
                         QStringLiteral("SEMIAMPLITUD"), QStringLiteral("LIC"), QStringLiteral("LSC"),
                         QStringLiteral("P AJUSTADO"), QStringLiteral("INTERPRETACIÓN")};
    for (qsizetype i = 0; i < d.filas.size(); ++i) {
        const TFilaDetalle &f = d.filas[i];
        tabla << QStringList{nombres.corto(f.condicion), FormatoGeneral(f.diferencia), Opcional(f.t),
                             FormatoGeneral(d.semiancho), FormatoGeneral(f.lic),  FormatoGeneral(f.lsc),
                             Opcional(f.pAjustado), Interpretacion(veredicto(i))};
    }
    l << Columnas(tabla);
    l << QString();
    if (!(d.errorEstandar > 0))
        l << QStringLiteral("La varianza común es 0: t y p ajustado no están definidos.");
    // Where the table's value and the exact one part, the analyst is told which one rules.
    QStringList distintas;
    // The results' verdict is compared with the one under the exact value, and only conditions
    // where they differ are listed; with none, the whole explanation below is left out.
    for (qsizetype i = 0; i < d.filas.size(); ++i)
        if (d.filas[i].veredictoConExacto != veredicto(i))
            distintas << QStringLiteral("  ") + nombres.corto(d.filas[i].condicion) + QStringLiteral(": con el valor exacto, ")
                    + Interpretacion(d.filas[i].veredictoConExacto);
    if (!distintas.isEmpty()) {
        l << QStringLiteral("Con el valor crítico exacto cambiaría la interpretación de:");
        l << distintas;
        l << (d.valorDeTabla
                  ? QStringLiteral("La interpretación usa el valor de la tabla de Dunnett, que es el que define el sistema (bajo 5 "
                                   "grados de libertad da el de 5 y entre filas publicadas el de la fila inferior).")
                  : QStringLiteral("La interpretación usa el valor exacto redondeado a dos decimales, como lo daría la tabla de "
                                   "Dunnett, que no tiene valor para k y estos grados de libertad."));
        l << QString();
    }
    l << QStringLiteral("t = (media - 100) / error estándar. P ajustado: probabilidad de que el mayor |t| de k");
    l << QStringLiteral("comparaciones con correlación 1/2 y estos grados de libertad pase de |t| (método de Dunnett).");
    l << QString();

    l << QStringLiteral("PORCENTAJES DEL TIEMPO CERO");
    QList<QStringList> porcentajes;
    QStringList encabezado{QStringLiteral("CONDICIÓN")};
    for (const QString &muestra : d.muestras)
        encabezado << nombres.corto(muestra);
    porcentajes << encabezado;
    for (qsizetype i = 0; i < d.porcentajes.size(); ++i) {
        // value(i) gives an empty row when there is none at i, so the name would come out blank
        // instead of reading past the list.
        QStringList fila{nombres.corto(d.filas.value(i).condicion)};
        for (double p : d.porcentajes[i])
            fila << FormatoGeneral(p);
        porcentajes << fila;
    }
    l << Columnas(porcentajes);
    // This has to follow both tables, because the list fills up as corto is called for their
    // cells.
    if (!nombres.completos().isEmpty()) {
        l << QString() << QStringLiteral("NOMBRES COMPLETOS");
        l << nombres.completos();
    }
    return l << LineasEquivalencia(calculado);
}
