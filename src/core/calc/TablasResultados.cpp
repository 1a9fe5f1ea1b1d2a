#include "core/calc/TablasResultados.h"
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
    t.dispersion << QStringList{{}, {}, {}};
    for (int i = 1; i <= n; ++i)
        t.dispersion << QStringList{g.nombreCondicion(i), FormatoGeneral(res.DesvEst[i]), FormatoGeneral(res.CoefVar[i])};

    t.totales = QStringList{QString(),
                            QStringLiteral("PROMEDIO TOTAL = ") + FormatoGeneral(res.PromedioTotal),
                            QStringLiteral("DESVIACIÓN ESTÁNDAR TOTAL = ") + FormatoGeneral(res.DesvEstTotal),
                            QStringLiteral("COEFICIENTE DE VARIACIÓN TOTAL = ") + FormatoGeneral(res.CoefVarTotal)};
    return t;
}
