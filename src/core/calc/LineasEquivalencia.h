// The equivalence of a study under the criterion in force as text, composed here once for
// every view that shows it: the report's section, the detail window, the results window's
// extra columns and lines, and the printed equivalence page. Numbers in FormatoGeneral;
// names as typed.
#pragma once

#include "core/calc/EstudioCalculado.h"

#include <QList>
#include <QStringList>

struct TTablaEquivalencia {
    QString criterio; // where it comes from and what it is, one line
    QString estadisticos; // degrees of freedom, standard error and quantile; empty without a result
    // A heading row and a row per condition: name, difference, lower limit, upper limit (—
    // for a loss only), p, verdict. Empty without a result.
    QList<QStringList> condiciones;
    // The dependent-samples model's comparisons: a heading row and a row per condition:
    // name, difference, LIC, LSC, adjusted p, the original rule's verdict on them. Empty
    // when the model cannot be fitted.
    QList<QStringList> bloques;
    // "Estable hasta" with its lack of fit, or why it is not computed; the planning line;
    // or, without a result, why there is none.
    QStringList notas;
};

// Nothing (empty texts) for a study with no criterion in force.
TTablaEquivalencia TablaEquivalencia(const TEstudioCalculado &calculado);

// The report's section, after the specified text: an empty line, the heading, the
// criterion and the tables. Nothing for a study with no criterion in force.
QStringList LineasEquivalencia(const TEstudioCalculado &calculado);
