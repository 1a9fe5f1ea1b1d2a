/*
 * Adds a rectangle's line to operaciones and reads recorded lines back, by prefix in textos and
 * field by field in textosEncimados, so both depend on the exact format escribe writes.
 */
#include "LienzoRegistro.h"

void LienzoRegistro::rectangulo(int x, int y, int ancho, int alto, bool relleno)
{
    operaciones << QStringLiteral("rectangulo %1 %2 %3 %4 %5")
                       .arg(x)
                       .arg(y)
                       .arg(ancho)
                       .arg(alto)
                       .arg(relleno ? QStringLiteral("relleno") : QStringLiteral("borde"));
}

QStringList LienzoRegistro::textos() const
{
    return operaciones.filter(QRegularExpression(QStringLiteral("^texto ")));
}

QStringList LienzoRegistro::textosEncimados() const
{
    struct Caja {
        int x, y, ancho, alto;
        QString texto;
    };
    QStringList encimados;
    QList<Caja> pagina;
    for (const QString &op : operaciones) {
        // Boxes are compared within one page, so the list empties when a page or a job begins.
        if (op == QLatin1String("pagina") || op == QLatin1String("inicia")) {
            pagina.clear();
            continue;
        }
        if (!op.startsWith(QLatin1String("texto ")))
            continue;
        const QStringList p = op.split(QLatin1Char(' '));
        // Takes all that follows the fourth space, so "texto 10 40 80 Ana Pérez" gives "Ana Pérez"
        // whole.
        const QString texto = op.section(QLatin1Char(' '), 4);
        // Font heights are negative here, as in anchoTexto; the sign makes the box's height
        // positive.
        const int alto = -AltoDeFuente(p[1].toInt(), dpi_);
        const Caja caja{p[2].toInt(), p[3].toInt(), int(texto.size()) * alto / 2, alto, texto};
        if (texto.isEmpty())
            continue;
        // The comparisons are strict: a box that ends at x = 50 and one that starts there do not
        // overlap.
        for (const Caja &otra : std::as_const(pagina))
            if (caja.x < otra.x + otra.ancho && otra.x < caja.x + caja.ancho && caja.y < otra.y + otra.alto
                && otra.y < caja.y + caja.alto)
                encimados << QStringLiteral("«%1» / «%2»").arg(otra.texto, caja.texto);
        pagina << caja;
    }
    return encimados;
}
