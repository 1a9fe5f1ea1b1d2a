// The command line decides between the window and one of the batch modes, which need no
// display; the modes that draw and the window run in the part that brings them.
#include "app/Programa.h"
#include "app/LineaComandos.h"
#include "app/LineaCriterios.h"
#include "app/LineaFirmas.h"
#include "app/LineaRegistro.h"
#include "app/LineaValidacion.h"
#include "app/Traducciones.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/Textos.h"
#include "core/files/RutasArchivo.h"
#include "core/report/Exportacion.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {
// Ventana doubles as the value for no mode asked. Error stands both for arguments the parser
// refuses and for a combination of modes that is not allowed. Exportacion covers every export
// format, so the format chosen has to travel beside it; Registro, Firmas, Validacion and Criterios
// each stand for a group whose own object tells which of its options was given.
enum class Modo {
    Ventana, Ayuda, Version, Informe, PdfInfo, PdfResultados, PdfGrafica, PdfTodas, SvgGrafica, Exportacion, Registro,
    Firmas, Validacion, PdfEquivalencia, Criterios,
    Error
};

// The options are members because they serve twice: describe() registers them in the parser, and
// modo() and the batch modes later use the same objects to ask the parser what was given. So
// describe() comes before parse(), and the questions after it.
struct Opciones {
    QCommandLineOption ayuda{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Muestra el nombre y la versión del programa.")};
    QCommandLineOption informe{QStringLiteral("informe"),
                               QStringLiteral("Escribe el informe del estudio en la salida estándar.")};
    QCommandLineOption pdfInfo{QStringLiteral("pdf-info"),
                               QStringLiteral("Imprime la página de información general del estudio en el archivo PDF"
                                              " («-»: la salida estándar)."),
                               QStringLiteral("PDF")};
    QCommandLineOption pdfResultados{QStringLiteral("pdf-resultados"),
                                     QStringLiteral("Imprime la página de resultados del estudio en el archivo PDF"
                                                    " («-»: la salida estándar)."),
                                     QStringLiteral("PDF")};
    QCommandLineOption pdfGrafica{QStringLiteral("pdf-grafica"),
                                  QStringLiteral("Imprime la página de la gráfica de intervalos del estudio en el archivo"
                                                 " PDF («-»: la salida estándar)."),
                                  QStringLiteral("PDF")};
    QCommandLineOption pdfTodas{QStringLiteral("pdf-todas"),
                                QStringLiteral("Imprime las tres páginas del estudio (información general, resultados y"
                                               " gráfica) en un solo archivo PDF («-»: la salida estándar)."),
                                QStringLiteral("PDF")};
    QCommandLineOption pdfEquivalencia{QStringLiteral("pdf-equivalencia"),
                                       QStringLiteral("Imprime la página de equivalencia del estudio con el criterio de"
                                                      " aceptación en vigor (el del registro para su método, o"
                                                      " --margen) en el archivo PDF («-»: la salida estándar)."),
                                       QStringLiteral("PDF")};
    QCommandLineOption svgGrafica{QStringLiteral("svg-grafica"),
                                  QStringLiteral("Dibuja la gráfica de intervalos del estudio en el archivo SVG («-»: la"
                                                 " salida estándar)."),
                                  QStringLiteral("SVG")};
    // One option per export format, in the table's order.
    QList<QCommandLineOption> exportaciones = [] {
        QList<QCommandLineOption> lista;
        // Position i of this list must stay position i of FormatosExportacion(): modo() turns the
        // index of the option found back into its format.
        for (const TFormatoExportacion &f : FormatosExportacion())
            lista << QCommandLineOption(f.opcion, f.ayuda);
        return lista;
    }();
    // These groups register and interpret their own options. The record's group is also consulted
    // outside its own mode: its direccion() goes to the window, to the signatures, validation and
    // criteria modes, and to the reading of signatures.
    OpcionesRegistro registro;
    OpcionesFirmas firmas;
    OpcionesValidacion validacion;
    OpcionesCriterios criterios;

    // Must run before parse(), which reports an unregistered option as unknown. Help and version
    // are ordinary options here, so modo() counts them as modes and each conflicts with any other
    // mode.
    void describe(QCommandLineParser &p) const
    {
        p.setApplicationDescription(
            Textos::TituloPrincipal
            + QStringLiteral(".\nSin opciones abre la ventana del programa, con el estudio indicado si lo hay.\n"
                             "Estado de salida: 0 bien; 1 el estudio no se pudo leer, comprobar o calcular (o la"
                             " validación no es conforme);"
                             " 2 la línea de órdenes no se entiende."));
        p.addOptions({ayuda, version, informe, pdfInfo, pdfResultados, pdfGrafica, pdfTodas, pdfEquivalencia, svgGrafica});
        p.addOptions(exportaciones);
        registro.agrega(p);
        firmas.agrega(p);
        validacion.agrega(p);
        criterios.agrega(p);
        // The brackets only show in the help that the file may be left out. The parser takes any
        // number of files; each mode checks the count it needs when it runs.
        p.addPositionalArgument(QStringLiteral("archivo"),
                                QStringLiteral("Estudio (.w07). Un nombre que empieza por «-» va después de «--»."),
                                QStringLiteral("[archivo]"));
    }

    // The mode the arguments ask for, and for an export its format; Error when they ask
    // for more than one.
    std::pair<Modo, const TFormatoExportacion *> modo(const QCommandLineParser &p) const
    {
        // The pairs hold references to the members, not copies of the options.
        const std::pair<const QCommandLineOption &, Modo> modos[] = {
            {ayuda, Modo::Ayuda},     {version, Modo::Version},        {informe, Modo::Informe},
            {pdfInfo, Modo::PdfInfo}, {pdfResultados, Modo::PdfResultados},
            {pdfGrafica, Modo::PdfGrafica}, {pdfTodas, Modo::PdfTodas},       {svgGrafica, Modo::SvgGrafica},
            {pdfEquivalencia, Modo::PdfEquivalencia},
        };
        // Ventana here means that nothing has been chosen yet, which is how the window ends up as
        // the mode when no option asks for another.
        Modo elegido = Modo::Ventana;
        const TFormatoExportacion *formato = nullptr;
        // The first call takes its mode and returns true; the next turns the choice into Error and
        // returns false, even for the same mode. With --informe and --pdf-info, the first leaves
        // Informe and the second finds it there and fails. An option repeated on the line still
        // counts once, because isSet() is asked once for it.
        const auto elige = [&](Modo m) {
            const bool otro = elegido != Modo::Ventana;
            elegido = otro ? Modo::Error : m;
            return !otro;
        };
        for (const auto &[opcion, m] : modos)
            if (p.isSet(opcion) && !elige(m))
                return {Modo::Error, nullptr};
        for (qsizetype i = 0; i < exportaciones.size(); ++i)
            if (p.isSet(exportaciones[i])) {
                // Two different formats are refused as well: the second finds Exportacion already
                // chosen.
                if (!elige(Modo::Exportacion))
                    return {Modo::Error, nullptr};
                formato = &FormatosExportacion()[i];
            }
        // varios() rejects a conflict inside the group, which elige() could not see because the
        // whole group calls it once; elige() then rejects a conflict with the modes already found.
        if (registro.pedido(p)) {
            if (registro.varios(p) || !elige(Modo::Registro))
                return {Modo::Error, nullptr};
        }
        if (firmas.pedido(p)) {
            if (firmas.varios(p) || !elige(Modo::Firmas))
                return {Modo::Error, nullptr};
        }
        // sueltas() is asked whether or not a validation was requested, so it can refuse the line
        // even when no other check would.
        if (validacion.sueltas(p) || (validacion.pedido(p) && !elige(Modo::Validacion)))
            return {Modo::Error, nullptr};
        if (criterios.pedido(p)) {
            if (criterios.varios(p) || !elige(Modo::Criterios))
                return {Modo::Error, nullptr};
        }
        // The format is non-null exactly when the mode is Exportacion, since any later mode would
        // have returned Error above. The export case dereferences it on that ground.
        return {elegido, formato};
    }

    // A criterion's choices go with the modes that judge studies, or with --criterio-alta;
    // --motivo only with the latter, or with --registrar (the record's options say so).
    bool criterioSuelto(const QCommandLineParser &p, Modo m) const
    {
        // These are the modes whose work below receives the criteria. PdfInfo is left out because
        // its page is printed without them; a new mode that judges studies has to be added here,
        // or its criterion options will be refused.
        const bool juzga = m == Modo::Informe || m == Modo::PdfResultados || m == Modo::PdfGrafica
                           || m == Modo::PdfTodas || m == Modo::PdfEquivalencia || m == Modo::SvgGrafica
                           || m == Modo::Exportacion;
        // The mode alone is not enough: Criterios also covers the group's other options, which
        // take no criterion.
        const bool alta = m == Modo::Criterios && p.isSet(QStringLiteral("criterio-alta"));
        // With --informe, a criterion passes because the mode judges, but a reason makes this true
        // and the line is refused. With --pdf-info either of them is refused.
        return (criterios.conCriterio(p) && !juzga && !alta) || (criterios.conMotivo(p) && !alta && m != Modo::Registro);
    }
};

} // namespace

// Needs the application object to exist already. The name and version set here are what the
// version mode prints.
void PreparaAplicacion(QCoreApplication &aplicacion)
{
    // Once, for QSettings: the recent studies and the last folder live under these names.
    QCoreApplication::setOrganizationName(QStringLiteral("estabilidad"));
    QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));
    QCoreApplication::setApplicationVersion(Textos::Version);
    CargaTraduccionesQt(aplicacion);
}

// Parses the line before creating any application object, because the mode decides which kind is
// needed. The window, and a drawing mode whose part is not present, leave through partes with the
// original arguments; everything else runs here and returns its exit status. partes.carga must be
// set whenever ventana or dibujo may be null.
int Programa(int argc, char *argv[], const TPartes &partes)
{
    // File names are bytes, not always UTF-8: each argument keeps them (RutasArchivo.h).
    QStringList argumentos;
    // The program's name at index 0 is kept on purpose: parse() takes the first element as the
    // name and skips it.
    for (int i = 0; i < argc; ++i)
        argumentos << RutaDesdeBytes(QByteArray(argv[i]));
    Opciones opciones;
    QCommandLineParser lector;
    opciones.describe(lector);
    // parse() rather than process(): it needs no application object and returns false on an error
    // instead of ending the program, so the message can wait until the translations are loaded.
    const bool entendido = lector.parse(argumentos);
    const auto [elegido, formato] =
        entendido ? opciones.modo(lector) : std::pair<Modo, const TFormatoExportacion *>{Modo::Error, nullptr};
    // A criterion's choices with a mode that takes none (the window included) is a usage error.
    const bool criterioSuelto = elegido != Modo::Error && opciones.criterioSuelto(lector, elegido);
    // The flag is kept apart from the mode so that porLotes can tell this misuse from a line with
    // several modes.
    const Modo modo = criterioSuelto ? Modo::Error : elegido;

    // Every mode that dereferences partes.dibujo below must be listed here, since this flag is
    // what guarantees the pointer. Signatures and validation draw only with some of their options
    // and otherwise run without the part.
    const bool dibuja = modo == Modo::PdfInfo || modo == Modo::PdfResultados || modo == Modo::PdfGrafica
                        || modo == Modo::PdfTodas || modo == Modo::PdfEquivalencia || modo == Modo::SvgGrafica
                        || (modo == Modo::Firmas && opciones.firmas.expediente(lector))
                        || (modo == Modo::Validacion && opciones.validacion.conPdf(lector));
    // A usage error has mode Error, not Ventana, so it goes on to the batch code and is reported
    // on standard error without opening a window.
    if (modo == Modo::Ventana) {
        if (!partes.ventana)
            return partes.carga(Parte::Ventana, argc, argv);
        return partes.ventana(argc, argv, opciones.registro.direccion(lector), lector.positionalArguments());
    }
    // Past this point, dibuja implies that partes.dibujo is not null.
    if (dibuja && !partes.dibujo)
        return partes.carga(Parte::Dibujo, argc, argv);

    CallaAvisosDeQt(); // before the application object, whose start-up may talk
    // Declared before the streams and the readers so that it is destroyed after them.
    std::unique_ptr<QCoreApplication> app;
    if (dibuja) {
        // Fonts and the PDF and SVG writers need no display: the offscreen platform serves.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = partes.dibujo->aplicacion(argc, argv);
    } else {
        // QCoreApplication keeps a reference to argc, here this function's parameter, so the
        // object must not outlive the call.
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Has to come before the second parse() and the version text, which depend on the translations
    // and the names it sets.
    PreparaAplicacion(*app);

    // The device outlives the stream that writes to it, being declared first, and remembers a
    // failed write for the check at the end.
    SalidaEstandar salidaEstandar;
    QTextStream salida(&salidaEstandar);
    QTextStream errores(stderr);
    const QStringList archivos = lector.positionalArguments();
    // The modes that only read show a signed study's signatures from the record in force,
    // and judge each study by the criterion in force for it.
    FirmasDeLectura firmas(opciones.registro.direccion(lector), errores);
    std::optional<TCriterioEquivalencia> criterioDeLinea;
    QString criterioNoValido;
    // The criteria mode is skipped because it handles its own options when it runs.
    if (entendido && modo != Modo::Criterios) {
        try {
            criterioDeLinea = opciones.criterios.criterio(lector);
        } catch (const ErrorAplicacion &e) {
            // The error is kept as text instead of returning at once; porLotes reports it with
            // status 2 before any study is read, so the empty criterion passed on below is not
            // used in that case.
            criterioNoValido = MensajeConPunto(e.mensaje());
        }
    }
    CriteriosDeLectura criterios(firmas, criterioDeLinea, errores);
    // No file and two files are both usage errors, status 2; the work runs only with exactly one.
    const auto unArchivo = [&](const std::function<int(const QString &)> &trabajo) {
        if (archivos.size() != 1) {
            errores << Mensajes::IndiqueArchivo << Qt::endl;
            return 2;
        }
        return trabajo(archivos.front());
    };
    // A batch mode's status, a failure to write its standard output included.
    const auto porLotes = [&]() -> int {
        // The stray criterion must be tested before the switch: its mode is already Error and the
        // line did parse, so the switch would wrongly ask for a single mode. A bad criterion
        // value, in turn, gives way to a mode error.
        if (criterioSuelto || (modo != Modo::Error && !criterioNoValido.isEmpty())) {
            errores << (criterioSuelto ? MensajesEquivalencia::CriterioSinModo : criterioNoValido) << Qt::endl;
            return 2;
        }
        switch (modo) {
        case Modo::Error:
            lector.parse(argumentos); // again, now that Qt's own texts are in Spanish
            // A line that parsed but still has mode Error here asked for conflicting modes;
            // otherwise the parser's own text explains the problem.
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
            return unArchivo(
                [&](const QString &archivo) { return InformeEnSalida(archivo, salida, errores, &firmas, &criterios); });
        case Modo::PdfInfo:
            return unArchivo([&](const QString &archivo) {
                return PaginaEnPdf(*partes.dibujo, PaginaPdf::InfoGeneral, lector.value(opciones.pdfInfo), archivo, salida, errores,
                                   &firmas);
            });
        case Modo::PdfResultados:
            return unArchivo([&](const QString &archivo) {
                return PaginaEnPdf(*partes.dibujo, PaginaPdf::Resultados, lector.value(opciones.pdfResultados), archivo, salida, errores,
                                   &firmas, &criterios);
            });
        case Modo::PdfGrafica:
            return unArchivo([&](const QString &archivo) {
                return PaginaEnPdf(*partes.dibujo, PaginaPdf::Grafica, lector.value(opciones.pdfGrafica), archivo, salida, errores,
                                   &firmas, &criterios);
            });
        case Modo::PdfTodas:
            return unArchivo([&](const QString &archivo) {
                return PaginaEnPdf(*partes.dibujo, PaginaPdf::Todas, lector.value(opciones.pdfTodas), archivo, salida, errores, &firmas,
                                   &criterios);
            });
        case Modo::PdfEquivalencia:
            return unArchivo([&](const QString &archivo) {
                return PaginaEnPdf(*partes.dibujo, PaginaPdf::Equivalencia, lector.value(opciones.pdfEquivalencia), archivo,
                                   salida, errores, &firmas, &criterios);
            });
        case Modo::SvgGrafica:
            return unArchivo([&](const QString &archivo) {
                return GraficaEnSvg(*partes.dibujo, lector.value(opciones.svgGrafica), archivo, salida, errores, &firmas,
                                    &criterios);
            });
        case Modo::Exportacion:
            // At least one file is required, and more than one only passes for formats with
            // variosEstudios. Two files give status 2 with a single-study format and are both
            // exported with the other kind.
            if (archivos.isEmpty() || (!formato->variosEstudios && archivos.size() != 1)) {
                errores << Mensajes::IndiqueArchivo << Qt::endl;
                return 2;
            }
            return ExportaEnSalida(*formato, archivos, salida, errores, &firmas, &criterios);
        case Modo::Registro:
            return opciones.registro.ejecuta(lector, salida, errores);
        case Modo::Firmas:
            // The part may be null here, when the option given does not draw; the same holds for
            // validation.
            return opciones.firmas.ejecuta(lector, opciones.registro.direccion(lector), salida, errores, partes.dibujo);
        case Modo::Validacion:
            return opciones.validacion.ejecuta(lector, opciones.registro.direccion(lector), salida, errores,
                                               partes.dibujo);
        case Modo::Criterios:
            return opciones.criterios.ejecuta(lector, opciones.registro.direccion(lector), salida, errores);
        // Not reached, since the window returned earlier; the case keeps the switch complete.
        case Modo::Ventana:
            break;
        }
        return 0;
    };
    int estado = porLotes();
    // The stream buffers its text, so a failed write may show only after this flush; fallo() has
    // to be asked afterwards.
    salida.flush();
    if (salidaEstandar.fallo()) {
        errores << *salidaEstandar.fallo() << Qt::endl;
        // A failed write turns 0 into 1 but leaves a status of 2 as it is.
        estado = std::max(estado, 1);
    }
    return estado;
}
