/*
 * Keeps a study's grid as a hash from (column, row) to text, with the size held apart from the
 * cells. Changing the size alone leaves outlying cells stored, whereas redisenaPara erases them,
 * so celdasFueraDe is there to be asked first about what would be lost. The default headings come
 * from two functions that serve for writing them, for recognising them and for naming cells.
 */
#include "core/study/TRejilla.h"

#include <algorithm>

void TRejilla::fijaTamano(int columnas, int filas)
{
    columnas_ = std::max(columnas, 1);
    filas_ = std::max(filas, 1);
}

void TRejilla::escribeEncabezados()
{
    for (int r = 1; r < filas_; ++r)
        fijaCelda(0, r, encabezadoFila(r));
    for (int c = 1; c < columnas_; ++c)
        fijaCelda(c, 0, encabezadoColumna(c));
}

// The size goes first because the headings are written up to it. Names typed over the headings are
// replaced, unlike in redisenaPara.
void TRejilla::disena(int columnas, int filas)
{
    fijaTamano(columnas, filas);
    escribeEncabezados();
}

void TRejilla::redisenaPara(int condiciones, int replicaciones)
{
    // The old size, saved before it changes: the loops below start from it. Going from 3 to 5
    // replicates takes the rows from 4 to 6, so only rows 4 and 5 get a label; when shrinking they
    // do nothing.
    const int columnas = columnas_, filas = filas_;
    fijaTamano(ColumnasPara(condiciones), FilasPara(replicaciones));
    // What lies outside is gone (the caller has asked about anything typed there), so a
    // grid equals the one its file reads back.
    celdas_.removeIf([this](const auto &celda) {
        return celda.key().first >= columnas_ || celda.key().second >= filas_;
    });
    for (int r = std::max(filas, 1); r < filas_; ++r)
        fijaCelda(ColumnaEtiquetas, r, encabezadoFila(r));
    for (int c = std::max(columnas, 1); c < columnas_; ++c)
        fijaCelda(c, FilaEncabezados, encabezadoColumna(c));
}

QList<QPair<int, int>> TRejilla::celdasFueraDe(int condiciones, int replicaciones) const
{
    const int columnas = std::max(ColumnasPara(condiciones), 1), filas = std::max(FilasPara(replicaciones), 1);
    QList<QPair<int, int>> fuera;
    for (int c = 0; c < columnas_; ++c)
        for (int f = 0; f < filas_; ++f) {
            const bool queda = c < columnas && f < filas;
            const bool encabezado = c == ColumnaEtiquetas || f == FilaEncabezados;
            // From 3 conditions to 2, column 4 goes: its heading is listed if renamed, but not
            // while it still reads "CondTiemp3".
            if (!queda && !celda(c, f).isEmpty() && !(encabezado && esEncabezadoPorOmision(c, f)))
                fuera << qMakePair(c, f);
        }
    return fuera;
}

bool TRejilla::esEncabezadoPorOmision(int columna, int fila) const
{
    // The corner counts as default whatever it holds, since no heading is ever written there.
    if (fila == FilaEncabezados)
        return columna == ColumnaEtiquetas || celda(columna, fila) == encabezadoColumna(columna);
    return celda(columna, fila) == encabezadoFila(fila);
}

QString TRejilla::nombreDeCelda(int columna, int fila) const
{
    if (fila == FilaEncabezados && columna > ColumnaInicial)
        return QStringLiteral("Nombre de la condición ") + QString::number(columna - ColumnaInicial);
    if (columna == ColumnaEtiquetas && fila > FilaEncabezados)
        return QStringLiteral("Nombre de la muestra ") + QString::number(fila);
    // A heading of blanks only is treated as empty and gives way to the default.
    const QString encabezado = celda(columna, FilaEncabezados).trimmed(), etiqueta = celda(ColumnaEtiquetas, fila).trimmed();
    return (encabezado.isEmpty() ? encabezadoColumna(columna) : encabezado) + QStringLiteral(", ")
        + (etiqueta.isEmpty() ? encabezadoFila(fila) : etiqueta);
}

QString TRejilla::celda(int columna, int fila) const
{
    return celdas_.value(qMakePair(columna, fila));
}

void TRejilla::fijaCelda(int columna, int fila, const QString &texto)
{
    // Empty text is never stored, so a cleared cell and one never written compare equal.
    if (texto.isEmpty())
        celdas_.remove(qMakePair(columna, fila));
    else
        celdas_.insert(qMakePair(columna, fila), texto);
}

QString TRejilla::encabezadoColumna(int columna)
{
    return columna == 1 ? QStringLiteral("Inicial")
                        : QStringLiteral("CondTiemp") + QString::number(columna - 1);
}

QString TRejilla::encabezadoFila(int fila)
{
    return QStringLiteral("Muestra ") + QString::number(fila);
}

bool TRejilla::operator==(const TRejilla &otra) const
{
    // Cells stored outside the current size count as well, so two grids that look alike can
    // differ.
    return columnas_ == otra.columnas_ && filas_ == otra.filas_ && celdas_ == otra.celdas_;
}
