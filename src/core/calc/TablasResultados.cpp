/*
 * Composes the results window's grids and memo as text, in rows whose position carries meaning:
 * headings in row 0, time zero or a blank in row 1, condition i in row i + 1. When the study was
 * judged, the means grid is widened in place with cells picked from TablaEquivalencia, so its rows
 * must exist before that step.
 */
#include "core/calc/TablasResultados.h"
#include "core/calc/LineasEquivalencia.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/FormatoGeneral.h"

TTablasResultados TablasResultados(const TEstudioCalculado &calculado)
{
    const int n = calculado.numeros.condiciones();
    const TRejilla &g = calculado.estudio.stgdatos;
    const TResultados &res = calculado.resultados;
    TTablasResultados t;

    // The headings' leading blanks are the system's own.
    t.medias << QStringList{QStringLiteral("CONDICIÓN DE ALMACENAJE"), QStringLiteral("MEDIA ARITMÉTICA"),
                            QStringLiteral("DIF. ABS"), QStringLiteral("LIC"), QStringLiteral("LSC"),
                            QStringLiteral("         INTERPRETACIÓN")};
    t.medias << QStringList{QStringLiteral("            TIEMPO CERO"), QStringLiteral("100"), {}, {}, {}, {}};
    for (int i = 1; i <= n; ++i)
        t.medias << QStringList{g.nombreCondicion(i),       FormatoGeneral(res.Media[i]),
                                FormatoGeneral(res.DifAbs[i]), FormatoGeneral(res.LIC[i]),
                                FormatoGeneral(res.LSC[i]),    Interpretacion(res.Veredicto[i])};

    t.dispersion << QStringList{QStringLiteral("CONDICIÓN DE ALMACENAJE"), QStringLiteral("  DESVIACIÓN ESTÁNDAR"),
                                QStringLiteral("COEFICIENTE DE VARIACIÓN")};
    // The blank row stands where the means grid has time zero, keeping condition i at row i + 1 in
    // both grids.
    t.dispersion << QStringList{{}, {}, {}};
    for (int i = 1; i <= n; ++i)
        t.dispersion << QStringList{g.nombreCondicion(i), FormatoGeneral(res.DesvEst[i]), FormatoGeneral(res.CoefVar[i])};

    if (calculado.equivalencia) {
        namespace T = TextosEquivalencia;
        const TTablaEquivalencia e = TablaEquivalencia(calculado);
        t.medias[0] << T::ColumnaDiferencia << T::ColumnaInferior << T::ColumnaSuperior << T::ColumnaEquivalencia
                    << T::ColumnaLicBloques << T::ColumnaLscBloques << T::ColumnaBloques;
        // Seven blanks match the seven headings just added, so this row also reaches 13 cells.
        t.medias[1] << QStringList(7);
        for (int i = 1; i <= n; ++i) {
            // The equivalence tables have no time-zero row, so condition 1 is their row 1 but row
            // 2 of the means. A table left empty, for lack of a result or of a block fit, yields
            // six blanks and the grid keeps its width.
            const QStringList c = e.condiciones.value(i, QStringList(6));
            const QStringList b = e.bloques.value(i, QStringList(6));
            // Skips the name and p from the first table, and the name, difference and adjusted p
            // from the second.
            t.medias[i + 1] << c[1] << c[2] << c[3] << c[5] << b[2] << b[3] << b[5];
        }
        t.criterio << e.criterio;
        if (!e.estadisticos.isEmpty())
            t.criterio << e.estadisticos;
        t.criterio << e.notas;
    }

    t.totales = QStringList{QString(),
                            QStringLiteral("PROMEDIO TOTAL = ") + FormatoGeneral(res.PromedioTotal),
                            QStringLiteral("DESVIACIÓN ESTÁNDAR TOTAL = ") + FormatoGeneral(res.DesvEstTotal),
                            QStringLiteral("COEFICIENTE DE VARIACIÓN TOTAL = ") + FormatoGeneral(res.CoefVarTotal)};
    return t;
}
