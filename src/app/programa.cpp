#include "app/LineaComandos.h"
#include "app/Main.h"
#include "core/comun/Textos.h"
#include "ui/shell/Ufshow.h"

#include <QApplication>
#include <QIcon>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {
void describeOpciones(QCommandLineParser &p)
{
    p.setApplicationDescription(Textos::TituloPrincipal);
    p.addHelpOption();
    p.addVersionOption();
    p.addOption({QStringLiteral("informe"), QStringLiteral("Escribe el informe del estudio en la salida estándar.")});
    p.addOption({QStringLiteral("pdf-info"), QStringLiteral("Imprime la página de información general en PDF."),
                 QStringLiteral("PDF")});
    p.addOption({QStringLiteral("pdf-resultados"), QStringLiteral("Imprime la página de resultados en PDF."),
                 QStringLiteral("PDF")});
    p.addPositionalArgument(QStringLiteral("archivo"), QStringLiteral("Estudio (.w07) que se abre."));
}

bool tieneOpcion(int argc, char *argv[], std::initializer_list<const char *> nombres)
{
    for (int i = 1; i < argc; ++i)
        for (const char *o : nombres)
            if (std::strncmp(argv[i], o, std::strlen(o)) == 0)
                return true;
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    const bool pdf = tieneOpcion(argc, argv, {"--pdf-info", "--pdf-resultados"});
    const bool sinVentana = pdf || tieneOpcion(argc, argv, {"--informe", "--help", "-h", "--version", "-v"});
    std::unique_ptr<QCoreApplication> app;
    if (pdf) {
        // Fonts and the PDF printer need no display: the offscreen platform serves.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (sinVentana) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));
    QCoreApplication::setApplicationVersion(Textos::Version);

    QCommandLineParser opciones;
    describeOpciones(opciones);
    opciones.process(*app);
    const QStringList archivos = opciones.positionalArguments();

    if (sinVentana) {
        QTextStream salida(stdout);
        QTextStream errores(stderr);
        if (archivos.size() != 1) {
            errores << Mensajes::IndiqueArchivo << Qt::endl;
            return 2;
        }
        if (opciones.isSet(QStringLiteral("informe")))
            return InformeEnSalida(archivos.front(), salida, errores);
        if (opciones.isSet(QStringLiteral("pdf-info")))
            return PaginaEnPdf(PaginaPdf::InfoGeneral, opciones.value(QStringLiteral("pdf-info")), archivos.front(), errores);
        return PaginaEnPdf(PaginaPdf::Resultados, opciones.value(QStringLiteral("pdf-resultados")), archivos.front(), errores);
    }

    // The splash, the about box and the help window must not keep the program alive.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/imagenes/programa.svg")));
    TMainForm MainForm;
    QObject::connect(&MainForm, &TMainForm::cerrada, app.get(), &QCoreApplication::quit);
    auto *Fshow = new TFshow(&MainForm);
    Fshow->show();
    // Every activation of the main window enables the splash timer (never restarting it).
    QObject::connect(&MainForm, &TMainForm::activada, Fshow, &TFshow::activaTimer);
    MainForm.showMaximized();
    // Asked, not left to the window manager: the splash goes only after an activation.
    MainForm.activateWindow();
    if (archivos.size() == 1)
        MainForm.ejecuta([&] { MainForm.abreArchivo(archivos.front()); });
    return app->exec();
}
