#include "core/print/TextoAjustado.h"

#include <algorithm>

namespace {
const QString Puntos = QStringLiteral("…");

// The largest n in [0, hasta] for which cabe(n) holds, cabe(0) known to hold: doubling
// from 1 until a count fails, then halving between the last that held and it. Each
// measure is at most twice what fits.
template <typename F>
qsizetype MayorQueCabe(qsizetype hasta, const F &cabe)
{
    qsizetype bien = 0;
    qsizetype mal = -1;
    for (qsizetype n = std::min<qsizetype>(1, hasta); n > bien; n = std::min(2 * n, hasta)) {
        if (!cabe(n)) {
            mal = n;
            break;
        }
        bien = n;
    }
    if (mal < 0)
        return bien;
    while (mal - bien > 1) {
        const qsizetype medio = bien + (mal - bien) / 2;
        if (cabe(medio))
            bien = medio;
        else
            mal = medio;
    }
    return bien;
}
} // namespace

qsizetype CabenTras(const Lienzo &l, const QString &delante, const QString &texto, qsizetype desde, qsizetype hasta,
                    int ancho)
{
    if (l.anchoTexto(delante) > ancho)
        return -1;
    return MayorQueCabe(hasta - desde,
                        [&](qsizetype n) { return l.anchoTexto(delante + texto.mid(desde, n)) <= ancho; });
}

QString Recorta(const Lienzo &l, const QString &texto, int ancho)
{
    if (l.anchoTexto(texto) <= ancho)
        return texto;
    const qsizetype caben = MayorQueCabe(texto.size() - 1, [&](qsizetype n) {
        return l.anchoTexto(texto.left(n).trimmed() + Puntos) <= ancho;
    });
    return texto.left(caben).trimmed() + Puntos;
}

QStringList PartePorLineas(const Lienzo &l, const QString &texto, int ancho)
{
    QStringList lineas;
    qsizetype desde = 0;
    while (desde < texto.size()) {
        const qsizetype resto = texto.size() - desde;
        // At least one character, so a line always advances.
        const qsizetype caben = std::max<qsizetype>(1, CabenTras(l, QString(), texto, desde, texto.size(), ancho));
        if (caben >= resto) {
            lineas << texto.mid(desde);
            break;
        }
        // Back to the last blank inside what fits (or right after it), when there is one.
        qsizetype corte = desde + caben;
        while (corte > desde && texto[corte] != QLatin1Char(' '))
            --corte;
        if (corte <= desde)
            corte = desde + caben;
        lineas << texto.mid(desde, corte - desde).trimmed();
        desde = corte;
        while (desde < texto.size() && texto[desde] == QLatin1Char(' '))
            ++desde;
    }
    if (lineas.isEmpty())
        lineas << QString();
    return lineas;
}
