// The baseline of primera_pintura: a bare Qt application whose main window has the same
// menus, shown the same way, ending at its first paint.
#include "MenusBase.h"
#include "PrimeraPintura.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    CreaMenusBase(ventana);
    new SalePrimeraPintura(&ventana);
    ventana.showMaximized();
    ventana.activateWindow();
    return app.exec();
}
