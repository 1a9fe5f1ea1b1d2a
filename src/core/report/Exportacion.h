// The results of a study for other programs, composed from the same results record
// and statistical detail the windows show: a JSON object per study for a laboratory
// information system, and the results table as CSV for a spreadsheet.
#pragma once

#include "core/calc/DetalleEstadistico.h"
#include "core/calc/CalculoEstabilidad.h"
#include "core/study/TEstudio.h"

#include <QByteArray>
#include <QChar>
#include <QJsonObject>
#include <QString>

// One computed study: archivo (as given), metodo, analista, fecha, the counts
// condiciones, replicaciones, comparaciones, grados_libertad, valor_critico,
// valor_critico_exacto, varianza_comun, resultados (per condition: condicion, media,
// dif_abs, lic, lsc, desv_est, coef_var, t, p_ajustado, estable) and the three totals.
// t and p_ajustado are null when the pooled variance is 0. Numbers are doubles, which
// the JSON writer puts out in their shortest form that reads back to the same double.
QJsonObject ResultadosJson(const QString &archivo, const TEstudio &estudio, const TResultados &resultados,
                           const TDetalleEstadistico &detalle);

// A study that could not be read, checked or computed: archivo and error, the message.
QJsonObject ErrorJson(const QString &archivo, const QString &mensaje);

// The results table, a heading row and a row per condition (condition, mean,
// difference, LIC, LSC, verdict, standard deviation, coefficient of variation,
// adjusted p-value), as a spreadsheet reads it where the decimal separator is
// `separadorDecimal`: with "," as decimal separator the fields are separated by ";",
// otherwise by "," with "." in the numbers. UTF-8 with a byte-order mark, CR LF after
// every row, a field holding the field separator, a quote or a line end quoted with
// its quotes doubled (RFC 4180). Numbers in their shortest form that reads back to the
// same double; an adjusted p-value that is not defined is an empty field.
QByteArray ResultadosCsv(const TEstudio &estudio, const TResultados &resultados, const TDetalleEstadistico &detalle,
                         QChar separadorDecimal);
