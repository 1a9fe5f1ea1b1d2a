// The program's start as its window part makes it (Qt's Spanish texts, the main window
// shown maximized and activated; the icon and the splash come after its first paint), ending at the
// main window's first paint. A benchmark executable of its own, so the program itself
// carries no flag for it; it links the window program in, so the loading of the window
// part by the executable is not in it.
#include "PrimeraPintura.h"
#include "app/Arranque.h"
#include "app/Programa.h"
#include "app/VentanaPrincipal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PreparaAplicacion(app);
    QApplication::setQuitOnLastWindowClosed(false);
    VentanaPrincipal MainForm;
    MuestraVentanaPrincipal(MainForm);
    // Installed last, so it sees the first paint first: the splash comes after it.
    new SalePrimeraPintura(&MainForm);
    return app.exec();
}
