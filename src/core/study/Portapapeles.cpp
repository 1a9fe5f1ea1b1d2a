/*
 * Turns clipboard text into rows of cells and back, and checks that a block fits the grid before
 * it is pasted. ColocaBloque writes nothing: it returns either the placed block or the message
 * that refuses it.
 */
#include "core/study/Portapapeles.h"
#include "core/comun/Textos.h"

#include <QRegularExpression>
#include <algorithm>

QList<QStringList> BloqueDeTexto(const QString &texto)
{
    QString t = texto;
    // Pairs go first; otherwise "\r\n" would become two breaks and add an empty row.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final break is dropped: "a\n" is one row, "a\n\n" is two.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    // One tab anywhere makes semicolons plain text.
    const QChar separador = t.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
    QList<QStringList> filas;
    for (const QString &linea : t.split(QLatin1Char('\n'))) {
        QStringList celdas = linea.split(separador);
        for (QString &c : celdas)
            c = c.trimmed();
        filas << celdas;
    }
    return filas;
}

bool EsValorSimple(const QString &texto)
{
    static const QRegularExpression separadores(QStringLiteral("[\\t;\\r\\n]"));
    return !texto.contains(separadores);
}

QString TextoDeBloque(const QList<QStringList> &filas)
{
    QStringList lineas;
    for (const QStringList &f : filas)
        lineas << f.join(QLatin1Char('\t'));
    return lineas.join(QStringLiteral("\r\n"));
}

std::variant<TPegado, QString> ColocaBloque(const TRejilla &rejilla, int columna, int fila,
                                            const QList<QStringList> &bloque)
{
    TPegado p;
    p.columna = std::max(columna, 1);
    p.fila = std::max(fila, 1);
    p.bloque = bloque;
    int ancho = 0;
    for (const QStringList &f : bloque)
        ancho = std::max(ancho, int(f.size()));
    const int alto = int(bloque.size());
    // With 5 columns and a start at 2, columns 2 to 4 are free: 3.
    const int columnasLibres = std::max(rejilla.columnas() - p.columna, 0);
    const int filasLibres = std::max(rejilla.filas() - p.fila, 0);
    if (ancho > columnasLibres || alto > filasLibres)
        return Mensajes::BloqueNoCabe(alto, ancho, filasLibres, columnasLibres);
    return p;
}
