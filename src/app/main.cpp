#include "app/Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("estabilidad"));
    QApplication::setApplicationVersion(QStringLiteral("3.1"));
    // The splash, the about box and the help window must not keep the program alive.
    app.setQuitOnLastWindowClosed(false);

    TMainForm MainForm;
    QObject::connect(&MainForm, &TMainForm::cerrada, &app, &QApplication::quit);
    MainForm.showMaximized();
    return app.exec();
}
