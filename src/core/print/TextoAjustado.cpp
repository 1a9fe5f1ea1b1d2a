#include "core/print/TextoAjustado.h"

namespace {
const QString Puntos = QStringLiteral("…");

// How many characters of the text, from `desde`, fit in `ancho` (at least one, so a
// line always advances). Widths grow with the length, so a halving search serves.
qsizetype CabenDesde(const Lienzo &l, const QString &texto, qsizetype desde, int ancho)
{
    qsizetype bajo = 1, alto = texto.size() - desde;
    while (bajo < alto) {
        const qsizetype medio = (bajo + alto + 1) / 2;
        if (l.anchoTexto(texto.mid(desde, medio)) <= ancho)
            bajo = medio;
        else
            alto = medio - 1;
    }
    return bajo;
}
} // namespace

QString Recorta(const Lienzo &l, const QString &texto, int ancho)
{
    if (l.anchoTexto(texto) <= ancho)
        return texto;
    qsizetype bajo = 0, alto = texto.size() - 1;
    while (bajo < alto) {
        const qsizetype medio = (bajo + alto + 1) / 2;
        if (l.anchoTexto(texto.left(medio).trimmed() + Puntos) <= ancho)
            bajo = medio;
        else
            alto = medio - 1;
    }
    return texto.left(bajo).trimmed() + Puntos;
}

QStringList PartePorLineas(const Lienzo &l, const QString &texto, int ancho)
{
    QStringList lineas;
    qsizetype desde = 0;
    while (desde < texto.size()) {
        if (l.anchoTexto(texto.mid(desde)) <= ancho) {
            lineas << texto.mid(desde);
            break;
        }
        const qsizetype caben = CabenDesde(l, texto, desde, ancho);
        // Back to the last blank inside what fits, when there is one.
        qsizetype corte = texto.lastIndexOf(QLatin1Char(' '), desde + caben);
        if (corte <= desde || corte > desde + caben)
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
