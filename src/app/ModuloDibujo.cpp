// The modes that draw (PDF pages, the SVG plot, the dossier): the part the executable
// loads for them, over Qt Gui and Svg with no widget.
#include "app/DibujoQt.h"
#include "app/Programa.h"

int estabilidad_parte_dibujo(int argc, char *argv[])
{
    TPartes partes;
    partes.dibujo = &DibujoQt();
    return Programa(argc, argv, partes);
}
