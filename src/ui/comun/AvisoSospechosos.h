// The line a view of results shows above its content when the study has suspect values
// (ValoresSospechosos.h): it names them, by the grid's headings, so nobody relies on the
// figures before looking at those cells. A clean study's window has no such line.
#pragma once

#include "core/calc/EstudioCalculado.h"

#include <QColor>

class QBoxLayout;
class QLabel;

// The background of a suspect value, in the grid and behind the line: a pale amber that
// any text colour reads on.
inline QColor ColorSospechoso()
{
    return QColor(255, 222, 160);
}

// Puts the line at the top of the layout, as its first item; nothing, and null, for a
// study with no suspect value. The window (its designed size, for a child of the frame)
// grows by the line, so its content keeps its size.
QLabel *AgregaAvisoSospechosos(QBoxLayout *disposicion, const TEstudioCalculado &calculado);
