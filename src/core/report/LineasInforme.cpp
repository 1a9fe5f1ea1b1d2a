/*
 * Composes the report as a list of lines, in sections that LineasInforme joins in reading order.
 * The data section copies the study's texts as typed, while the results section formats the
 * computed values through FormatoGeneral. Columns are set apart by fixed runs of blanks from
 * Blancos, not padded to a width. The functions keep no state, so each section can also be asked
 * for alone.
 */
#include "core/report/LineasInforme.h"

#include "core/calc/LineasEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/FormatoGeneral.h"

namespace {

QString Blancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

QString EncabezadoMedias()
{
    return QStringLiteral("CONDICIÓN DE ALMACENAJE") + Blancos(4) + QStringLiteral("MEDIA ARITMÉTICA") + Blancos(14)
        + QStringLiteral("DIFERENCIA ABSOLUTA") + Blancos(15) + QStringLiteral("LIC") + Blancos(21)
        + QStringLiteral("LSC") + Blancos(20) + QStringLiteral("INTERPRETACIÓN");
}

QString EncabezadoDispersion()
{
    return QStringLiteral("CONDICIÓN DE ALMACENAJE") + Blancos(6) + QStringLiteral("DESVIACIÓN ESTÁNDAR") + Blancos(8)
        + QStringLiteral("COEFICIENTE DE VARIACIÓN");
}

QStringList LineasDatos(const TEstudioComprobado &comprobado)
{
    const TEstudio &estudio = comprobado.estudio;
    // The checked counts bound the loops below, but the lines printed for them are the typed texts
    // econdicion and ereplica.
    const int n = comprobado.numeros.condiciones();
    const int r = comprobado.numeros.replicaciones();
    const TRejilla &rejilla = estudio.stgdatos;

    // The texts are the system's own, blanks included: the title ends with one.
    QStringList lineas{
        QStringLiteral("ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES "),
        QStringLiteral(" "),
        QStringLiteral("Nombre del método: ") + estudio.emetodo,
        QStringLiteral("Nombre del Analista: ") + estudio.eanalista,
        QStringLiteral("Fecha: ") + estudio.efecha,
        QStringLiteral("Número de condiciones de almacenaje tiempo (sin el inicial):"),
        estudio.econdicion,
        QStringLiteral("Número de valoraciones (Replicaciones):"),
        estudio.ereplica,
    };
    // A heading and r values per column, the initial one included: with n = 2 and r = 3, 3 columns
    // of 4 lines follow the 9 above, 21 in all.
    for (int c = TRejilla::ColumnaInicial; c <= TRejilla::ColumnaCondicion(n); ++c) {
        lineas << rejilla.celda(c, TRejilla::FilaEncabezados);
        for (int k = 1; k <= r; ++k)
            lineas << QStringLiteral("Muestra ") + QString::number(k) + QStringLiteral(" = ") + rejilla.celda(c, k);
    }
    return lineas;
}

QStringList LineasResultados(const TEstudioCalculado &calculado)
{
    const int n = calculado.numeros.condiciones();
    const TRejilla &rejilla = calculado.estudio.stgdatos;
    const TResultados &res = calculado.resultados;

    QStringList lineas{
        QStringLiteral(" "),
        EncabezadoMedias(),
        QStringLiteral("TIEMPO CERO") + Blancos(36) + QStringLiteral("100"),
    };
    // The gaps do not shrink for longer texts, so a row's columns move with its contents: a
    // 7-character name puts its mean at character 42, while the 100 of the time-zero row stands at
    // 48. The results are indexed from 1, like the conditions.
    for (int i = 1; i <= n; ++i)
        lineas << rejilla.nombreCondicion(i) + Blancos(34) + FormatoGeneral(res.Media[i]) + Blancos(41)
                + FormatoGeneral(res.DifAbs[i]) + Blancos(23) + FormatoGeneral(res.LIC[i]) + Blancos(11)
                + FormatoGeneral(res.LSC[i]) + Blancos(13) + Interpretacion(res.Veredicto[i]);

    lineas << QStringLiteral(" ") << EncabezadoDispersion();
    // Each condition takes two lines here, a blank one and its values, against one in the table of
    // means. With n = 2 the section has 3 + 2 + 2 + 4 + 4 = 15 lines.
    for (int i = 1; i <= n; ++i)
        lineas << QStringLiteral(" ")
               << rejilla.nombreCondicion(i) + Blancos(40) + FormatoGeneral(res.DesvEst[i]) + Blancos(38)
                + FormatoGeneral(res.CoefVar[i]);

    lineas << QString()
           << QStringLiteral("PROMEDIO TOTAL = ") + FormatoGeneral(res.PromedioTotal)
           // Without "TOTAL", unlike the results window's memo: the report's own text.
           << QStringLiteral("DESVIACIÓN ESTÁNDAR = ") + FormatoGeneral(res.DesvEstTotal)
           << QStringLiteral("COEFICIENTE DE VARIACIÓN TOTAL = ") + FormatoGeneral(res.CoefVarTotal);
    return lineas;
}

QStringList LineasFirmas(const TFirmasEstudio &firmas)
{
    // Without this return an unsigned study would still gain the empty line and the title.
    if (firmas.vacio())
        return {};
    return QStringList{QString(), MensajesFirmas::Titulo} + LineasBloqueFirmas(firmas);
}

QStringList LineasInforme(const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    return LineasDatos(calculado) + LineasResultados(calculado) + LineasEquivalencia(calculado) + LineasFirmas(firmas);
}
