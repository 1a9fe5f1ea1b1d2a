// Tab through a window as it is laid out: its controls in the order of its layouts (a
// grid row by row, a form label and field together, a box from its first item to its
// last, a group or page in its place), whatever order they were created in.
#pragma once

class QWidget;

// Sets the tab order of every control in the window's layouts; controls outside any
// layout keep theirs.
void OrdenaTabulacion(QWidget *ventana);
