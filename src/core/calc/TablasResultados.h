// The results window's contents as text, composed here as the report's lines are: the
// grid of means, differences, limits and verdicts, the grid of dispersion, and the
// totals memo. The window only places them.
#pragma once

#include "core/calc/EstudioCalculado.h"

#include <QList>
#include <QStringList>

struct TTablasResultados {
    QList<QStringList> medias;     // N + 2 rows of 6 cells: headings, time zero, conditions
    QList<QStringList> dispersion; // N + 2 rows of 3 cells: headings, an empty row, conditions
    QStringList totales;           // an empty line and the three totals
};

TTablasResultados TablasResultados(const TEstudioCalculado &calculado);
