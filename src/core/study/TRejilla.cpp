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

void TRejilla::disena(int columnas, int filas)
{
    fijaTamano(columnas, filas);
    escribeEncabezados();
}

QString TRejilla::celda(int columna, int fila) const
{
    return celdas_.value(qMakePair(columna, fila));
}

void TRejilla::fijaCelda(int columna, int fila, const QString &texto)
{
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
    return columnas_ == otra.columnas_ && filas_ == otra.filas_ && celdas_ == otra.celdas_;
}
