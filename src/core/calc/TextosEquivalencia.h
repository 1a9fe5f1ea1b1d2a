// The texts of the equivalence verdict, the dependent-samples model and "estable hasta":
// verdicts, units of time and the messages of their checks. One source for each, like
// core/comun/Textos.h for the system's own texts.
#pragma once

#include <QString>

namespace TextosEquivalencia {
// %1: the margin in FormatoGeneral.
inline const QString DemostradaBilateral = QStringLiteral("EQUIVALENCIA DEMOSTRADA (±%1 %)");
inline const QString DemostradaPerdida = QStringLiteral("EQUIVALENCIA DEMOSTRADA (-%1 %)");
inline const QString NoDemostrada = QStringLiteral("EQUIVALENCIA NO DEMOSTRADA");
// %1: the time in FormatoGeneral, %2 its unit, %3 the margin.
inline const QString EstableHastaBilateral = QStringLiteral("ESTABLE HASTA %1 %2 (±%3 %)");
inline const QString EstableHastaPerdida = QStringLiteral("ESTABLE HASTA %1 %2 (-%3 %)");

// Units of time, singular (exactly 1) and plural.
inline const QString Hora = QStringLiteral("hora");
inline const QString Horas = QStringLiteral("horas");
inline const QString Dia = QStringLiteral("día");
inline const QString Dias = QStringLiteral("días");
inline const QString Semana = QStringLiteral("semana");
inline const QString Semanas = QStringLiteral("semanas");
inline const QString Mes = QStringLiteral("mes");
inline const QString Meses = QStringLiteral("meses");
inline const QString Anio = QStringLiteral("año");
inline const QString Anios = QStringLiteral("años");

// A criterion's choices as people read them, and the criterion in one line.
inline const QString ReglaSimultanea = QStringLiteral("simultánea (Dunnett)");
inline const QString ReglaPorCondicion = QStringLiteral("por condición (TOST)");
inline const QString LadosBilateral = QStringLiteral("bilateral");
inline const QString LadosPerdida = QStringLiteral("solo pérdida");
inline const QString ModeloBloques = QStringLiteral("muestras dependientes (bloques)");
inline const QString ModeloOriginal = QStringLiteral("método original");
// %1: "±2" or "-2" (the margin in FormatoGeneral), %2 the confidence in %, %3 the rule,
// %4 the sides, %5 the model.
inline const QString Descripcion =
    QStringLiteral("%1 % del valor inicial, confianza %2 %, regla %3, %4, modelo de %5");
// Where a criterion comes from. %1: the method name quoted, %2 its version.
inline const QString OrigenRegistro = QStringLiteral("Criterio de aceptación de «%1», versión %2");
inline const QString OrigenLinea = QStringLiteral("Criterio de aceptación dado en la línea de órdenes");

// Where the equivalence shows (report, detail, results window, its page, the plot).
inline const QString Titulo = QStringLiteral("EQUIVALENCIA CON EL CRITERIO DE ACEPTACIÓN");
// %1 where the criterion comes from (OrigenRegistro, OrigenLinea), %2 Descripcion.
inline const QString Criterio = QStringLiteral("%1: %2");
// %1 degrees of freedom, %2 the standard error, %3 its scale, %4 the quantile.
inline const QString Estadisticos =
    QStringLiteral("Grados de libertad = %1; error estándar de una diferencia = %2 (%3); cuantil usado = %4");
inline const QString EscalaLogaritmos = QStringLiteral("en logaritmos");
inline const QString EscalaPuntos = QStringLiteral("en puntos de %");
inline const QString Condicion = QStringLiteral("CONDICIÓN DE ALMACENAJE");
inline const QString Diferencia = QStringLiteral("DIFERENCIA (%)");
inline const QString LimiteInferior = QStringLiteral("LÍM. INFERIOR");
inline const QString LimiteSuperior = QStringLiteral("LÍM. SUPERIOR");
inline const QString P = QStringLiteral("P");
inline const QString Interpretacion = QStringLiteral("INTERPRETACIÓN");
inline const QString TituloBloques =
    QStringLiteral("MODELO DE MUESTRAS DEPENDIENTES (BLOQUES): COMPARACIONES DE DUNNETT CON EL TIEMPO CERO");
inline const QString Lic = QStringLiteral("LIC");
inline const QString Lsc = QStringLiteral("LSC");
inline const QString PAjustado = QStringLiteral("P AJUSTADO");
inline const QString Ninguno = QStringLiteral("—"); // a figure that is not defined
// %1 F, %2 and %3 its degrees of freedom, %4 p.
inline const QString FaltaDeAjuste = QStringLiteral("Falta de ajuste a la recta: F = %1 (%2 y %3 grados de libertad), p = %4");
inline const QString FaltaDeAjusteSinVarianza =
    QStringLiteral("Falta de ajuste a la recta: no se calcula (la varianza residual es 0)");
// %1: why (MensajesEquivalencia).
inline const QString SinEstableHasta = QStringLiteral("Estable hasta: no se calcula. %1");
// %1 the replicates needed, %2 the study's, %3 its power in %.
inline const QString Planificacion = QStringLiteral(
    "Replicaciones por condición para 80 % de potencia (prueba por condición): %1; con las %2 de este estudio, %3 %");
inline const QString MasDe = QStringLiteral("más de %1");
// %1: the reason, as the error box says it.
inline const QString SinEquivalencia = QStringLiteral("La equivalencia no se calcula: %1");
// The results window's extra columns.
inline const QString ColumnaDiferencia = QStringLiteral("DIFERENCIA (%)");
inline const QString ColumnaInferior = QStringLiteral("LÍM. INF.");
inline const QString ColumnaSuperior = QStringLiteral("LÍM. SUP.");
inline const QString ColumnaEquivalencia = QStringLiteral("EQUIVALENCIA");
inline const QString ColumnaLicBloques = QStringLiteral("LIC BLOQUES");
inline const QString ColumnaLscBloques = QStringLiteral("LSC BLOQUES");
inline const QString ColumnaBloques = QStringLiteral("MODELO DE BLOQUES");
} // namespace TextosEquivalencia

namespace MensajesEquivalencia {
// A criterion that cannot be used.
inline const QString MargenFueraDeRango =
    QStringLiteral("El margen de equivalencia debe ser mayor que 0 % y menor que 100 % del valor inicial.");
inline const QString ConfianzaFueraDeRango =
    QStringLiteral("La confianza debe estar entre el 50 % y el 100 %, sin incluirlos.");
inline const QString ReglaDesconocida = QStringLiteral("La regla de equivalencia no es simultánea ni por condición.");
inline const QString LadosDesconocidos = QStringLiteral("El criterio de equivalencia no es bilateral ni solo de pérdida.");
inline const QString ModeloDesconocido =
    QStringLiteral("El modelo no es el de muestras dependientes ni el del método original.");

// A criterion given on the command line. %1: the text given, quoted.
inline const QString FaltaMargen = QStringLiteral(
    "Falta --margen: --confianza, --regla, --lados y --modelo acompañan al margen del criterio.");
inline const QString MargenNoNumero = QStringLiteral("El margen «%1» no es un número.");
inline const QString ConfianzaNoNumero = QStringLiteral("La confianza «%1» no es un número.");
inline const QString ReglaNoValida = QStringLiteral("La regla «%1» no existe: use simultanea o por-condicion.");
inline const QString LadosNoValidos = QStringLiteral("Los lados «%1» no existen: use dos o perdida.");
inline const QString ModeloNoValido = QStringLiteral("El modelo «%1» no existe: use bloques u original.");
inline const QString SinCriterio = QStringLiteral(
    "El estudio no tiene criterio de aceptación en vigor: indique --margen, o fije el de su método con "
    "--criterio-alta.");
inline const QString SinCriterioVentana = QStringLiteral(
    "El estudio ya no tiene criterio de aceptación en vigor: no hay página de equivalencia que imprimir.");
inline const QString CriterioSinModo = QStringLiteral(
    "--margen, --confianza, --regla, --lados y --modelo van con --criterio-alta, --informe, --json, --csv, las "
    "páginas PDF o --svg-grafica; --motivo, con --criterio-alta o --registrar.");

// %1: the value as typed. The error names its cell.
inline const QString ValorNoPositivo =
    QStringLiteral("El modelo de muestras dependientes usa logaritmos: el valor '%1' no es mayor que 0.");

// Why "estable hasta" was not computed. %1, %2: condition names as typed.
inline const QString SinTiempo = QStringLiteral("El nombre de la condición '%1' no indica un tiempo de almacenamiento.");
inline const QString TiempoCero = QStringLiteral("El tiempo de la condición '%1' es 0.");
inline const QString TiempoRepetido = QStringLiteral("Las condiciones '%1' y '%2' indican el mismo tiempo.");
inline const QString UnidadesMezcladas =
    QStringLiteral("Los tiempos mezclan horas, días o semanas con meses o años, que no se convierten exactamente.");
inline const QString SinLogaritmos = QStringLiteral("Hay valores que no son mayores que 0: no tienen logaritmo.");
} // namespace MensajesEquivalencia
