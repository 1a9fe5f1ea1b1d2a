// The data-capture grid of a study: a sparse map from (column, row) to text with a
// size of its own. Cells outside the current size keep their text, so shrinking and
// growing the grid back shows them again. A cell never written reads as empty.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>

class TRejilla {
public:
    int columnas() const { return columnas_; }
    int filas() const { return filas_; }

    // Sets the size only (at least one column and one row); no cell changes.
    void fijaTamano(int columnas, int filas);
    // Writes the headings of row 0 and column 0 for the current size, nothing else.
    void escribeEncabezados();
    // Both of the above: the layout of the study window's button and of a new study.
    void disena(int columnas, int filas);

    QString celda(int columna, int fila) const;
    void fijaCelda(int columna, int fila, const QString &texto);

    static QString encabezadoColumna(int columna); // "Inicial", "CondTiemp<c-1>"
    static QString encabezadoFila(int fila);       // "Muestra <r>"

    bool operator==(const TRejilla &otra) const;

private:
    int columnas_ = 5;
    int filas_ = 4;
    QHash<QPair<int, int>, QString> celdas_;
};
