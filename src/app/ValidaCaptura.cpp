/*
 * Checks a study from its counts to its cells and stops at the first fault, because each step
 * relies on those before it: the counts fix the table's size, and that size bounds the cell scan.
 */
#include "app/ValidaCaptura.h"
#include "rtl/Conversiones.h"

std::optional<FalloCaptura> PrimerFalloCaptura(const TEstudio &e)
{
    using C = ControlEstudio;
    if (e.econdicion.isEmpty())
        return FalloCaptura{QStringLiteral("Falta capturar el número de condiciones de almacenaje-tiempo."), 0, C::econdicion};
    const int n = StrToInt(e.econdicion);
    if (n < 2 || n > 10)
        return FalloCaptura{QStringLiteral("Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo."), 0, C::econdicion};
    if (e.ereplica.isEmpty())
        return FalloCaptura{QStringLiteral("Falta capturar el número de valoraciones replicaciones."), 0, C::ereplica};
    const int r = StrToInt(e.ereplica);
    if (r < 2 || r > 10)
        return FalloCaptura{QStringLiteral("Datos fuera de rango, de 2 a 10 valoraciones replicaciones."), 0, C::ereplica};
    // Column 0 plus n + 1 condition columns: n = 3 needs 5 columns, of which 1 to 4 are scanned
    // below.
    if (e.stgdatos.columnas() != n + 2)
        return FalloCaptura{QStringLiteral("El número de columnas para las condiciones de almacenaje,"
                                           " no coincide con el número de condiciones de almacenaje-tiempo."),
                            0, C::econdicion};
    if (e.stgdatos.filas() != r + 1)
        return FalloCaptura{QStringLiteral("El número de celdas para las replicaciones, no coincide con el número de replicas."),
                            0, C::ereplica};
    // Goes down one column before the next, so the leftmost incomplete condition is reported
    // first. Row 0 holds the name used in the message, hence the r + 1 rows.
    for (int c = 1; c <= n + 1; ++c)
        for (int f = 1; f <= r; ++f)
            if (e.stgdatos.celda(c, f).isEmpty())
                return FalloCaptura{QStringLiteral("Falta capturar la ") + QString::number(f)
                                        + QStringLiteral(" ª muestra de la condición ") + e.stgdatos.celda(c, 0)
                                        + QLatin1Char('.'),
                                    1, C::stgdatos};
    return std::nullopt;
}
