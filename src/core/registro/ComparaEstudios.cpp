/*
 * Builds the list of differences between two study states in one pass: the general fields first,
 * then the two grids over their joint extent. Both comparison helpers append to the same list, so
 * its order is the order of the calls. EstudioVacio gives the state that makes everything in a
 * first save count as a change.
 */
#include "core/registro/ComparaEstudios.h"
#include "core/registro/ClavesRegistro.h"

#include <algorithm>

QList<TCambio> ComparaEstudios(const TEstudio &antes, const TEstudio &despues)
{
    QList<TCambio> cambios;
    // The list's size before the append gives the number, so equal texts leave no gap in the
    // count.
    const auto compara = [&](const QString &lugar, const QString &a, const QString &d) {
        if (a != d)
            cambios.append(TCambio{int(cambios.size()) + 1, lugar, a, d});
    };
    compara(ClaveLugar(Lugar::Metodo), antes.emetodo, despues.emetodo);
    compara(ClaveLugar(Lugar::Analista), antes.eanalista, despues.eanalista);
    compara(ClaveLugar(Lugar::Fecha), antes.efecha, despues.efecha);
    compara(ClaveLugar(Lugar::Condiciones), antes.econdicion, despues.econdicion);
    compara(ClaveLugar(Lugar::Replicaciones), antes.ereplica, despues.ereplica);

    const TRejilla &a = antes.stgdatos;
    const TRejilla &d = despues.stgdatos;
    // A cell outside a grid's size is not part of that state, whatever it keeps.
    const auto celda = [](const TRejilla &r, int columna, int fila) {
        return columna < r.columnas() && fila < r.filas() ? r.celda(columna, fila) : QString();
    };
    // The larger size on each axis, so cells only one state has are compared too: with 3 columns
    // against 5, columns 3 and 4 read as empty on the smaller side.
    const int columnas = std::max(a.columnas(), d.columnas());
    const int filas = std::max(a.filas(), d.filas());
    // The place's key made only for a cell that changed: the chain check compares every save.
    const auto comparaCelda = [&](int columna, int fila) {
        const QString antes = celda(a, columna, fila);
        const QString despues = celda(d, columna, fila);
        if (antes != despues)
            cambios.append(TCambio{int(cambios.size()) + 1, ClaveCelda(columna, fila), antes, despues});
    };
    for (int c = 1; c < columnas; ++c)
        comparaCelda(c, TRejilla::FilaEncabezados);
    for (int f = 1; f < filas; ++f)
        comparaCelda(TRejilla::ColumnaEtiquetas, f);
    for (int c = 1; c < columnas; ++c)
        for (int f = 1; f < filas; ++f)
            comparaCelda(c, f);
    return cambios;
}

TEstudio EstudioVacio()
{
    TEstudio e;
    e.econdicion.clear();
    e.ereplica.clear();
    e.stgdatos = TRejilla();
    // The one cell is the corner, which ComparaEstudios does not visit since its loops start at 1.
    e.stgdatos.fijaTamano(1, 1);
    return e;
}
