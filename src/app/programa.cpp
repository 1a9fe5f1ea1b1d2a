// main(): the command line decides between the window and one of the batch modes,
// which need no display.
#include "app/LineaComandos.h"
#include "app/LineaRegistro.h"
#include "app/Main.h"
#include "app/Traducciones.h"
#include "core/comun/Textos.h"
#include "ui/shell/Ufshow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTextStream>
#include <memory>

namespace {
enum class Modo {
    Ventana, Ayuda, Version, Informe, PdfInfo, PdfResultados, PdfGrafica, SvgGrafica, Json, Csv, Registro, Error
};

struct Opciones {
    QCommandLineOption ayuda{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Muestra el nombre y la versión del programa.")};
    QCommandLineOption informe{QStringLiteral("informe"),
                               QStringLiteral("Escribe el informe del estudio en la salida estándar.")};
    QCommandLineOption pdfInfo{QStringLiteral("pdf-info"),
                               QStringLiteral("Imprime la página de información general del estudio en el archivo PDF."),
                               QStringLiteral("PDF")};
    QCommandLineOption pdfResultados{QStringLiteral("pdf-resultados"),
                                     QStringLiteral("Imprime la página de resultados del estudio en el archivo PDF."),
                                     QStringLiteral("PDF")};
    QCommandLineOption pdfGrafica{QStringLiteral("pdf-grafica"),
                                  QStringLiteral("Imprime la página de la gráfica de intervalos del estudio en el archivo PDF."),
                                  QStringLiteral("PDF")};
    QCommandLineOption svgGrafica{QStringLiteral("svg-grafica"),
                                  QStringLiteral("Dibuja la gráfica de intervalos del estudio en el archivo SVG."),
                                  QStringLiteral("SVG")};
    QCommandLineOption json{QStringLiteral("json"),
                            QStringLiteral("Escribe en la salida estándar los resultados de uno o más estudios como un"
                                           " arreglo JSON, un objeto por archivo; el estado es 1 si alguno falló.")};
    QCommandLineOption csv{QStringLiteral("csv"),
                           QStringLiteral("Escribe en la salida estándar la tabla de resultados del estudio en CSV"
                                          " para hoja de cálculo, con el separador decimal del usuario.")};
    OpcionesRegistro registro;

    void describe(QCommandLineParser &p) const
    {
        p.setApplicationDescription(
            Textos::TituloPrincipal
            + QStringLiteral(".\nSin opciones abre la ventana del programa, con el estudio indicado si lo hay.\n"
                             "Estado de salida: 0 bien; 1 el estudio no se pudo leer, comprobar o calcular;"
                             " 2 la línea de órdenes no se entiende."));
        p.addOptions({ayuda, version, informe, pdfInfo, pdfResultados, pdfGrafica, svgGrafica, json, csv});
        registro.agrega(p);
        p.addPositionalArgument(QStringLiteral("archivo"),
                                QStringLiteral("Estudio (.w07). Un nombre que empieza por «-» va después de «--»."),
                                QStringLiteral("[archivo]"));
    }

    // The mode the arguments ask for; Error when they ask for more than one.
    Modo modo(const QCommandLineParser &p) const
    {
        const std::pair<const QCommandLineOption &, Modo> modos[] = {
            {ayuda, Modo::Ayuda},     {version, Modo::Version},        {informe, Modo::Informe},
            {pdfInfo, Modo::PdfInfo}, {pdfResultados, Modo::PdfResultados},
            {pdfGrafica, Modo::PdfGrafica}, {svgGrafica, Modo::SvgGrafica}, {json, Modo::Json}, {csv, Modo::Csv},
        };
        Modo elegido = Modo::Ventana;
        for (const auto &[opcion, m] : modos) {
            if (!p.isSet(opcion))
                continue;
            if (elegido != Modo::Ventana)
                return Modo::Error;
            elegido = m;
        }
        if (registro.pedido(p)) {
            if (elegido != Modo::Ventana || registro.varios(p))
                return Modo::Error;
            elegido = Modo::Registro;
        }
        return elegido;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    Opciones opciones;
    QCommandLineParser lector;
    opciones.describe(lector);
    const bool entendido = lector.parse(argumentos);
    const Modo modo = entendido ? opciones.modo(lector) : Modo::Error;

    std::unique_ptr<QCoreApplication> app;
    if (modo == Modo::PdfInfo || modo == Modo::PdfResultados || modo == Modo::PdfGrafica || modo == Modo::SvgGrafica) {
        // Fonts and the PDF and SVG writers need no display: the offscreen platform serves.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (modo != Modo::Ventana) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    // Once, for QSettings: the recent studies and the last folder live under these names.
    QCoreApplication::setOrganizationName(QStringLiteral("estabilidad"));
    QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));
    QCoreApplication::setApplicationVersion(Textos::Version);
    CargaTraduccionesQt(*app);

    QTextStream salida(stdout);
    QTextStream errores(stderr);
    const QStringList archivos = lector.positionalArguments();
    const auto unArchivo = [&](const std::function<int(const QString &)> &trabajo) {
        if (archivos.size() != 1) {
            errores << Mensajes::IndiqueArchivo << Qt::endl;
            return 2;
        }
        return trabajo(archivos.front());
    };
    switch (modo) {
    case Modo::Error:
        lector.parse(argumentos); // again, now that Qt's own texts are in Spanish
        errores << (entendido ? QStringLiteral("Indique un solo modo.") : lector.errorText()) << Qt::endl
                << QStringLiteral("Vea «estabilidad --help».") << Qt::endl;
        return 2;
    case Modo::Ayuda:
        salida << lector.helpText();
        return 0;
    case Modo::Version:
        salida << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    case Modo::Informe:
        return unArchivo([&](const QString &archivo) { return InformeEnSalida(archivo, salida, errores); });
    case Modo::PdfInfo:
        return unArchivo([&](const QString &archivo) {
            return PaginaEnPdf(PaginaPdf::InfoGeneral, lector.value(opciones.pdfInfo), archivo, errores);
        });
    case Modo::PdfResultados:
        return unArchivo([&](const QString &archivo) {
            return PaginaEnPdf(PaginaPdf::Resultados, lector.value(opciones.pdfResultados), archivo, errores);
        });
    case Modo::PdfGrafica:
        return unArchivo([&](const QString &archivo) {
            return PaginaEnPdf(PaginaPdf::Grafica, lector.value(opciones.pdfGrafica), archivo, errores);
        });
    case Modo::SvgGrafica:
        return unArchivo([&](const QString &archivo) {
            return GraficaEnSvg(lector.value(opciones.svgGrafica), archivo, errores);
        });
    case Modo::Json:
        if (archivos.isEmpty()) {
            errores << Mensajes::IndiqueArchivo << Qt::endl;
            return 2;
        }
        return JsonEnSalida(archivos, salida);
    case Modo::Csv:
        return unArchivo([&](const QString &archivo) { return CsvEnSalida(archivo, salida, errores); });
    case Modo::Registro:
        return opciones.registro.ejecuta(lector, salida, errores);
    case Modo::Ventana:
        break;
    }

    // The splash, the about box and the help window must not keep the program alive.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/imagenes/programa.svg")));
    // The installed menu entry, so the desktop shows its name and icon for the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(ESTABILIDAD_ID));
    TMainForm MainForm;
    QObject::connect(&MainForm, &TMainForm::cerrada, app.get(), &QCoreApplication::quit);
    auto *Fshow = new TFshow(&MainForm);
    Fshow->show();
    // Every activation of the main window enables the splash timer (never restarting it).
    QObject::connect(&MainForm, &TMainForm::activada, Fshow, &TFshow::activaTimer);
    MainForm.showMaximized();
    // Asked, not left to the window manager: the splash goes only after an activation.
    MainForm.activateWindow();
    // One study at a time: of several files (a file manager's selection), the first.
    if (!archivos.isEmpty())
        MainForm.ejecuta([&] { MainForm.abreArchivo(archivos.front()); });
    return app->exec();
}
