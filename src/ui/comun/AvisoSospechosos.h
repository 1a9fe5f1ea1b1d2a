// The lines a view of results shows above its content. One names the study's suspect
// values (ValoresSospechosos.h), by the grid's headings, so nobody relies on the figures
// before looking at those cells; a clean study's window has no such line. The other says
// that the study is no longer as the view was computed from (MarcaDesactualizado.h), and
// stands above it while that lasts. The window grows by a line, so its content keeps its
// size, and shrinks back when the line goes.
#pragma once

#include "core/calc/EstudioCalculado.h"

#include <QColor>

class QBoxLayout;
class QLabel;
class QWidget;

// The background of a suspect value, in the grid and behind the line: a pale amber that
// any text colour reads on.
inline QColor ColorSospechoso()
{
    return QColor(255, 222, 160);
}

// Behind the line of a view out of date: a pale red, apart from the suspect values' amber.
inline QColor ColorDesactualizado()
{
    return QColor(255, 205, 205);
}

// Puts the line at the top of the layout, under the out-of-date line if there is one;
// nothing, and null, for a study with no suspect value.
QLabel *AgregaAvisoSospechosos(QBoxLayout *disposicion, const TEstudioCalculado &calculado);

// The out-of-date line of the window (its layout's first item) reads linea; an empty one
// takes it away.
void FijaAvisoDesactualizado(QWidget &ventana, const QString &linea);
