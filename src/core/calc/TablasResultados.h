// The results window's contents as text, composed here as the report's lines are: the
// grid of means, differences, limits and verdicts, the grid of dispersion, and the
// totals memo. The window only places them.
#pragma once

#include "core/calc/EstudioCalculado.h"

#include <QList>
#include <QStringList>

struct TTablasResultados {
    // N + 2 rows of 6 cells: headings, time zero, conditions; under a criterion in force 7
    // more, the equivalence's (difference, limits, verdict) and the dependent-samples
    // model's (its limits and verdict), empty in the time-zero row.
    QList<QStringList> medias;
    QList<QStringList> dispersion; // N + 2 rows of 3 cells: headings, an empty row, conditions
    QStringList totales;           // an empty line and the three totals
    // Under a criterion in force: the criterion, its figures and notes, a line each.
    QStringList criterio;
};

TTablasResultados TablasResultados(const TEstudioCalculado &calculado);
