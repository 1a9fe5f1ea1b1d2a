// The modes that draw, over Qt Gui and Svg: the table the drawing part hands to the
// command line, and the window's own way to the same routines.
#pragma once

#include "app/LineaComandos.h"

const TDibujo &DibujoQt();
