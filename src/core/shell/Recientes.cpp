/*
 * Both functions work on a copy; removing the path before prepending it keeps entries unique,
 * compared exactly, case included.
 */
#include "core/shell/Recientes.h"

QStringList AgregaReciente(const QStringList &lista, const QString &ruta)
{
    QStringList nueva = QuitaReciente(lista, ruta);
    nueva.prepend(ruta);
    while (nueva.size() > MaxRecientes)
        nueva.removeLast();
    return nueva;
}

QStringList QuitaReciente(const QStringList &lista, const QString &ruta)
{
    QStringList nueva = lista;
    nueva.removeAll(ruta);
    return nueva;
}
