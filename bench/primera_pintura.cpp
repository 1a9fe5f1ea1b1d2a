// The program's start as main() makes it when it opens its window (Qt's Spanish texts,
// the icon, the main window, the splash, shown maximized and activated), ending at the
// main window's first paint. A benchmark executable of its own, so the program itself
// carries no flag for it.
#include "PrimeraPintura.h"
#include "app/VentanaPrincipal.h"
#include "ui/shell/VentanaPresentacion.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));
    auto *traductor = new QTranslator(&app);
    if (traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/imagenes/programa.svg")));
    VentanaPrincipal MainForm;
    auto *Fshow = new VentanaPresentacion(&MainForm);
    Fshow->show();
    QObject::connect(&MainForm, &VentanaPrincipal::activada, Fshow, &VentanaPresentacion::activaTimer);
    new SalePrimeraPintura(&MainForm);
    MainForm.showMaximized();
    MainForm.activateWindow();
    return app.exec();
}
