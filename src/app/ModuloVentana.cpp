// The window program: the part the executable loads when it opens its window.
#include "app/Arranque.h"
#include "app/Programa.h"
#include "app/VentanaPrincipal.h"

#include <QApplication>

namespace {
int abreVentana(int argc, char *argv[], const QString &direccionRegistro, const QStringList &archivos)
{
    QApplication app(argc, argv);
    PreparaAplicacion(app);
    // The splash, the about box and the help window must not keep the program alive.
    QApplication::setQuitOnLastWindowClosed(false);
    // The installed menu entry, so the desktop shows its name and icon for the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(ESTABILIDAD_ID));
    VentanaPrincipal MainForm;
    MainForm.fijaDireccionRegistro(direccionRegistro);
    QObject::connect(&MainForm, &VentanaPrincipal::cerrada, &app, &QCoreApplication::quit);
    MuestraVentanaPrincipal(MainForm);
    // One study at a time: of several files (a file manager's selection), the first.
    if (!archivos.isEmpty())
        MainForm.ejecuta([&] { MainForm.abreArchivo(archivos.front()); });
    return app.exec();
}
} // namespace

int estabilidad_parte_ventana(int argc, char *argv[])
{
    TPartes partes;
    partes.ventana = abreVentana;
    return Programa(argc, argv, partes);
}
