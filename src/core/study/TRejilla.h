// The data-capture grid of a study: a sparse map from (column, row) to text with a
// size of its own. Cells outside the current size keep their text, so shrinking and
// growing the grid back shows them again. A cell never written reads as empty.
//
// The layout of a study of N conditions and R replicates: headings in row 0 and
// column 0, time zero in column 1, condition i (1..N) in column i + 1, replicate j
// (1..R) in row j; N + 2 columns and R + 1 rows in all. Every subsystem addresses the
// grid through the functions below, never through the arithmetic itself.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class TRejilla {
public:
    static constexpr int ColumnaInicial = 1;
    static constexpr int FilaEncabezados = 0;
    static constexpr int ColumnaEtiquetas = 0;
    static constexpr int ColumnaCondicion(int condicion) { return condicion + 1; }
    static constexpr int ColumnasPara(int condiciones) { return condiciones + 2; }
    static constexpr int FilasPara(int replicaciones) { return replicaciones + 1; }

    int columnas() const { return columnas_; }
    int filas() const { return filas_; }
    // Whether the grid is laid out for N conditions and R replicates.
    bool coincideCon(int condiciones, int replicaciones) const
    {
        return columnas_ == ColumnasPara(condiciones) && filas_ == FilasPara(replicaciones);
    }
    // The bottom-right cell of the grid as laid out.
    bool esUltimaCelda(int columna, int fila) const { return columna == columnas_ - 1 && fila == filas_ - 1; }

    // Sets the size only (at least one column and one row); no cell changes.
    void fijaTamano(int columnas, int filas);
    // Writes the headings of row 0 and column 0 for the current size, nothing else.
    void escribeEncabezados();
    // Both of the above: the layout of the study window's button and of a new study.
    void disena(int columnas, int filas);
    void disenaPara(int condiciones, int replicaciones) { disena(ColumnasPara(condiciones), FilasPara(replicaciones)); }

    // The layout of "Aceptar replicaciones": the new size, with default headings written
    // only in the columns and rows that are new; names and values already there stay,
    // and cells outside the new size are dropped.
    void redisenaPara(int condiciones, int replicaciones);
    // The cells a layout for N conditions and R replicates would leave out that hold
    // something typed: values, and names that differ from their default heading.
    QList<QPair<int, int>> celdasFueraDe(int condiciones, int replicaciones) const;

    QString celda(int columna, int fila) const;
    void fijaCelda(int columna, int fila, const QString &texto);

    // The name of condition i: its heading in row 0, as typed or read.
    QString nombreCondicion(int condicion) const { return celda(ColumnaCondicion(condicion), FilaEncabezados); }
    // The text of condition i, replicate j, and of time zero's replicate j.
    QString valor(int condicion, int replicacion) const { return celda(ColumnaCondicion(condicion), replicacion); }
    QString valorInicial(int replicacion) const { return celda(ColumnaInicial, replicacion); }

    // A cell as the analyst knows it, by the grid's headings as typed: a value is its
    // column's heading and its row's label ("CondTiemp2, Muestra 1"); a condition's name
    // is "Nombre de la condición 2", a replicate's "Nombre de la muestra 1". A heading
    // left empty is named by its default.
    QString nombreDeCelda(int columna, int fila) const;

    bool operator==(const TRejilla &otra) const;

private:
    bool esEncabezadoPorOmision(int columna, int fila) const;
    static QString encabezadoColumna(int columna); // "Inicial", "CondTiemp<c-1>"
    static QString encabezadoFila(int fila);       // "Muestra <r>"

    int columnas_ = ColumnasPara(3);
    int filas_ = FilasPara(3);
    QHash<QPair<int, int>, QString> celdas_;
};
