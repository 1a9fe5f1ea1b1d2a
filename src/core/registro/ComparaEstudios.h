// The changes between two states of a study: every general-information field and
// every cell a study file holds (headings and labels included) whose text differs,
// with its old and new text. A cell that one state's grid does not have reads as
// empty there.
#pragma once

#include "core/registro/Entrada.h"
#include "core/study/TEstudio.h"

// In a stable order: method, analyst, date, conditions, replicates; then the headings
// of row 0 left to right, the labels of column 0 top to bottom, then the values column
// by column, top to bottom. Each change's orden counts from 1.
QList<TCambio> ComparaEstudios(const TEstudio &antes, const TEstudio &despues);

// The state before a study's first save: no field and no cell.
TEstudio EstudioVacio();
