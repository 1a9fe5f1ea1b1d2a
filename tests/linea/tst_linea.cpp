// The command line as a user meets it: the program run whole, each mode and its
// failures, with the exit status and the first line it writes.
#include "Ejecucion.h"
#include "Prueba.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// The path of the built program, as the build passes it in. It is also part of an expected text:
// the help's usage line repeats the path the program was started with.
const QString Programa = QStringLiteral(PROGRAMA);
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

QString fixture(const char *nombre)
{
    return QStringLiteral(FIXTURES_DIR "/") + QLatin1String(nombre);
}

// The streams are split into lines with the empty ones kept, so an index is a line number and
// output that ends in a line break has one empty element at the end. Several tests count on that
// extra element.
struct Resultado {
    int estado = -1;
    QStringList salida;
    QStringList errores;
    // Needed where lines would lose something: the byte order mark of the CSV, the signature of a
    // PDF, and the JSON given to the parser.
    QByteArray bytes; // standard output as written
};

// entorno: "NAME=value" set for the run.
Resultado ejecuta(const QStringList &argumentos, const QStringList &entorno = {})
{
    const TEjecucion e = Ejecuta(Programa, argumentos, EntornoCon(entorno));
    // A run that does not finish gives the default result, whose state is -1. No test expects -1,
    // so a program that hangs fails the ordinary comparison of states.
    if (!e.terminado())
        return {};
    return {e.estado, e.lineas(Qt::KeepEmptyParts), e.lineasDeError(Qt::KeepEmptyParts), e.salida};
}
} // namespace

// The slots share one temporary folder but write under different names in it, so none depends on
// what another left behind. validar keeps its own folder, because it checks that a record does not
// exist yet.
class TstLinea : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // The rows fix the meaning of the exit status: 0 when the work was done, 1 when a file or its
    // study could not be processed, and 2 when the command line itself is wrong. A new mode should
    // come with a row for each status it can return.
    void modos_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("salida");  // first line of standard output
        QTest::addColumn<QString>("errores"); // first line of the error stream

        // This fixture has two defects that the tests rely on: it lacks its first sample, which
        // makes the study incomplete, and its last line end, which brings a warning before the
        // error.
        const QString sinCelda = fixture("archivo-corto.w07");
        QTest::newRow("informe") << QStringList{"--informe", Trabajado} << 0
                                 << "ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES " << "";
        QTest::newRow("informe, archivo que no existe")
            << QStringList{"--informe", fixture("no-existe.w07")} << 1 << "" << "File not found.";
        QTest::newRow("informe, solo LF")
            << QStringList{"--informe", fixture("archivo-solo-lf.w07")} << 0
            << "ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES " << "";
        // Line ends of one kind are accepted, as the LF row above shows; a mixture is refused, and
        // the message names the first line that differs.
        QTest::newRow("informe, fines de linea mezclados")
            << QStringList{"--informe", fixture("archivo-fines-mezclados.w07")} << 1 << ""
            << "No se puede abrir el estudio: el archivo mezcla distintos fines de línea (la línea 2 termina distinto "
               "que la primera).";
        QTest::newRow("informe, estudio incompleto")
            << QStringList{"--informe", sinCelda} << 1 << "" << "Falta capturar la 1 ª muestra de la condición Inicial.";
        QTest::newRow("informe sin archivo") << QStringList{"--informe"} << 2 << "" << "Indique un archivo de estudio (.w07).";
        QTest::newRow("informe, dos archivos")
            << QStringList{"--informe", Trabajado, Trabajado} << 2 << "" << "Indique un archivo de estudio (.w07).";
        // After -- the rest is file names. Status 1 with "File not found." shows that the name was
        // looked for as a file; read as an option it would have ended in status 2.
        QTest::newRow("nombre con guion tras --")
            << QStringList{"--informe", "--", "-no-existe.w07"} << 1 << "" << "File not found.";
        // An argument that starts with @ is an output file, which modos() places in the test's
        // folder and inspects after the run.
        QTest::newRow("pdf-info") << QStringList{"--pdf-info", "@info.pdf", Trabajado} << 0 << "" << "";
        QTest::newRow("pdf-resultados") << QStringList{"--pdf-resultados", "@resultados.pdf", Trabajado} << 0 << ""
                                        << "";
        QTest::newRow("pdf-resultados, estudio incompleto")
            << QStringList{"--pdf-resultados", "@incompleto.pdf", sinCelda} << 1 << ""
            << "Falta capturar la 1 ª muestra de la condición Inicial.";
        // Besides the message, modos() checks that x.pdf was not written: a usage error is found
        // before any page is produced.
        QTest::newRow("dos modos") << QStringList{"--informe", "--pdf-info", "@x.pdf", Trabajado} << 2 << ""
                                   << "Indique un solo modo.";
        QTest::newRow("pdf-grafica") << QStringList{"--pdf-grafica", "@grafica.pdf", Trabajado} << 0 << "" << "";
        QTest::newRow("pdf-grafica, estudio incompleto")
            << QStringList{"--pdf-grafica", "@grafica-incompleta.pdf", sinCelda} << 1 << ""
            << "Falta capturar la 1 ª muestra de la condición Inicial.";
        // A draft: saved with its last condition still empty. Every mode refuses it with
        // the completeness check's message; the JSON carries it in the file's object.
        const QString borrador = fixture("borrador.w07");
        const QString faltaDato = QStringLiteral("Falta capturar la 1 ª muestra de la condición 40 °C/75 % HR 6 meses.");
        QTest::newRow("informe, borrador") << QStringList{"--informe", borrador} << 1 << "" << faltaDato;
        QTest::newRow("pdf-info, borrador") << QStringList{"--pdf-info", "@b-info.pdf", borrador} << 1 << "" << faltaDato;
        QTest::newRow("pdf-todas, borrador") << QStringList{"--pdf-todas", "@b-todas.pdf", borrador} << 1 << "" << faltaDato;
        QTest::newRow("svg-grafica, borrador") << QStringList{"--svg-grafica", "@b.svg", borrador} << 1 << "" << faltaDato;
        QTest::newRow("csv, borrador") << QStringList{"--csv", borrador} << 1 << "" << faltaDato;
        // In JSON mode the failure travels inside the array, so the error stream stays empty and
        // standard output still opens with the bracket. The status alone tells a caller that
        // something failed.
        QTest::newRow("json, borrador") << QStringList{"--json", borrador} << 1 << "[" << "";
        QTest::newRow("pdf-todas") << QStringList{"--pdf-todas", "@todas.pdf", Trabajado} << 0 << "" << "";
        QTest::newRow("svg-grafica") << QStringList{"--svg-grafica", "@grafica.svg", Trabajado} << 0 << "" << "";
        QTest::newRow("svg-grafica, archivo que no existe")
            << QStringList{"--svg-grafica", "@no.svg", fixture("no-existe.w07")} << 1 << "" << "File not found.";
        QTest::newRow("json") << QStringList{"--json", Trabajado} << 0 << "[" << "";
        QTest::newRow("json, uno falla") << QStringList{"--json", fixture("no-existe.w07"), Trabajado} << 1 << "[" << "";
        QTest::newRow("json sin archivo") << QStringList{"--json"} << 2 << "" << "Indique un archivo de estudio (.w07).";
        QTest::newRow("csv") << QStringList{"--csv", Trabajado} << 0
                             << "\uFEFFCONDICIÓN DE ALMACENAJE,MEDIA ARITMÉTICA,DIF. ABS,LIC,LSC,INTERPRETACIÓN,"
                                "DESVIACIÓN ESTÁNDAR,COEFICIENTE DE VARIACIÓN,P AJUSTADO\r"
                             << "";
        QTest::newRow("csv, estudio incompleto") << QStringList{"--csv", sinCelda} << 1 << ""
                                                 << "Falta capturar la 1 ª muestra de la condición Inicial.";
        QTest::newRow("csv, dos archivos")
            << QStringList{"--csv", Trabajado, Trabajado} << 2 << "" << "Indique un archivo de estudio (.w07).";
        QTest::newRow("json y csv") << QStringList{"--json", "--csv", Trabajado} << 2 << "" << "Indique un solo modo.";
        QTest::newRow("opción desconocida") << QStringList{"--frob", Trabajado} << 2 << "" << "Opción desconocida «frob».";
        QTest::newRow("versión") << QStringList{"--version"} << 0 << "estabilidad 3.1" << "";
        QTest::newRow("ayuda") << QStringList{"--help"} << 0 << "Uso: " + Programa + " [opciones] [archivo]" << "";
    }
    void modos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, salida);
        QFETCH(QString, errores);
        QVERIFY(dir.isValid());
        // "@name" is a file in the test's own folder, a PDF or an SVG.
        QString pdf;
        // Replaces "@info.pdf" with the path of info.pdf in the test's folder and remembers it in
        // pdf, which stays empty for the rows that write no file.
        for (QString &a : argumentos)
            if (a.startsWith(QLatin1Char('@')))
                a = pdf = dir.filePath(a.mid(1));
        const Resultado r = ejecuta(argumentos);
        QCOMPARE(r.estado, estado);
        // value() gives an empty string when the line does not exist, so a row with an empty
        // expectation also covers a run that writes nothing.
        QCOMPARE(r.salida.value(0), salida);
        // A study that may be cut short is read with its warning line before anything else.
        const bool corto = argumentos.contains(fixture("archivo-corto.w07"));
        if (corto)
            QVERIFY(r.errores.value(0).startsWith(QStringLiteral("Aviso: el archivo «")));
        // For the short file the message sought is on the second line, index 1, because the
        // warning checked above takes the first.
        QCOMPARE(r.errores.value(corto ? 1 : 0), errores);
        if (!pdf.isEmpty()) {
            QFile f(pdf);
            // Both signatures are five characters long, which is what lets one read of five bytes
            // serve for either format.
            const QByteArray firma = pdf.endsWith(QLatin1String(".svg")) ? "<?xml" : "%PDF-";
            // The comparison works in both directions: a run with status 0 must leave a file with
            // the right signature, and a failed one must leave no such file. A file that cannot be
            // opened counts as not written.
            QCOMPARE(f.open(QIODevice::ReadOnly) && f.read(5) == firma, estado == 0);
        }
    }

    // A study file travels between computers with either decimal separator: its report is
    // the same under a full-stop and a comma locale but for the separator of the computed
    // numbers. A text that could be a thousands grouping stays refused.
    // A page's target that is not a regular file ends at once with status 1 (a FIFO
    // never waits for a reader); "-" is standard output.
    void destinosDePaginas_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("destino"); // "@name": a FIFO made in the test's folder
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("errores");
        // One template for the three refusals; arg() fills in what the target turned out to be.
        const QString noEs = QStringLiteral("No se puede guardar el archivo: el nombre elegido es %1, no un archivo.");
        // Both page formats go through the same targets, so each has to refuse them by itself.
        for (const char *opcion : {"--pdf-resultados", "--svg-grafica"}) {
            QTest::addRow("%s /dev/full", opcion) << opcion << "/dev/full" << 1 << noEs.arg("un dispositivo");
            QTest::addRow("%s tuberia", opcion) << opcion << "@tuberia" << 1 << noEs.arg("una tubería con nombre");
            QTest::addRow("%s carpeta", opcion) << opcion << "/tmp" << 1 << noEs.arg("una carpeta");
            QTest::addRow("%s salida estandar", opcion) << opcion << "-" << 0 << "";
        }
    }
    void destinosDePaginas()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, destino);
        QFETCH(int, estado);
        QFETCH(QString, errores);
        if (destino.startsWith(QLatin1Char('@'))) {
            destino = dir.filePath(destino.mid(1));
            // The row of the second option uses the same name, and mkfifo fails when the name
            // already exists, so the pipe of the earlier row is removed first.
            QFile::remove(destino);
            QVERIFY(::mkfifo(QFile::encodeName(destino).constData(), 0600) == 0);
        }
        // Nobody reads the pipe: a program that opened it for writing in the ordinary way would
        // wait there without end. The expected refusal shows that the kind of target is looked at
        // first.
        const Resultado r = ejecuta({opcion, destino, Trabajado});
        QCOMPARE(r.estado, estado);
        // Joining the lines gives back the stream as text, so the whole of it is compared: the
        // message, one line break and nothing more, or nothing at all when the run succeeds.
        QCOMPARE(r.errores.join(QLatin1Char('\n')), errores.isEmpty() ? QString() : errores + QLatin1Char('\n'));
        // With "-" the page itself is on standard output and must start with its signature. For a
        // refused target that stream must be empty, so no part of a page leaks into it.
        if (destino == QLatin1String("-"))
            QVERIFY(r.bytes.startsWith(opcion.startsWith(QLatin1String("--pdf")) ? "%PDF-" : "<?xml"));
        else
            QCOMPARE(r.bytes, QByteArray());
    }

    // A name of any length or content is quoted cut short on one line: on the error
    // stream and in the JSON error field.
    void mensajesAcotados()
    {
        // The worked example with a 1 MB time-zero heading holding control characters,
        // and its first sample missing.
        QFile origen(Trabajado);
        QVERIFY(origen.open(QIODevice::ReadOnly));
        QByteArray bytes = origen.readAll();
        // The example is parsed to learn how its first heading and first sample are written,
        // instead of repeating them here. The line breaks on both sides make each search match a
        // whole line and not part of another.
        const TEstudio trabajado = LeeW07(bytes);
        const QByteArray inicial = "\r\n" + trabajado.stgdatos.celda(1, 0).toLatin1() + "\r\n";
        const QByteArray primera = "\r\n" + trabajado.stgdatos.celda(1, 1).toLatin1() + "\r\n";
        // Checked before the replacements, which take the position from indexOf: a text that is
        // not there would give -1.
        QVERIFY(bytes.contains(inicial) && bytes.contains(primera));
        // The new heading is a million letters followed by a tab and a control character. The
        // sample below becomes an empty line instead of disappearing, so the lines after it keep
        // their places and the study is read as one with a missing value.
        bytes.replace(bytes.indexOf(inicial), inicial.size(), "\r\n" + QByteArray(1000000, 'x') + "\t\x01\r\n");
        bytes.replace(bytes.indexOf(primera), primera.size(), "\r\n\r\n");
        const QString celda = dir.filePath(QStringLiteral("sin-celda.w07"));
        QFile g(celda);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(bytes);
        g.close();
        for (const char *modo : {"--informe", "--csv"}) {
            const Resultado fallo = ejecuta({modo, celda});
            QCOMPARE(fallo.estado, 1);
            // One element for the message and one for the empty text after its line break: a
            // heading that broke the message in two would give more.
            QCOMPARE(fallo.errores.size(), 2); // one line and its end
            QVERIFY2(fallo.errores[0].startsWith(QStringLiteral("Falta capturar la 1 ª muestra de la condición xxx")),
                     qPrintable(fallo.errores[0].left(100)));
            // The limit is counted in UTF-8 bytes, not characters. With a heading of a million
            // letters, any message that quoted it whole would be far above 400.
            QVERIFY(fallo.errores[0].toUtf8().size() < 400);
        }
        // The faulty file goes first, so its object is at index 0. A message that carried the
        // control characters raw would make the JSON invalid, and the parser would then give an
        // empty text that fails the next check.
        const Resultado json = ejecuta({"--json", celda, Trabajado});
        QCOMPARE(json.estado, 1);
        const QString error = QJsonDocument::fromJson(json.bytes).array().at(0).toObject().value("error").toString();
        QVERIFY2(error.startsWith(QStringLiteral("Falta capturar")), qPrintable(error.left(100)));
        QVERIFY(error.toUtf8().size() < 400 && !error.contains(QLatin1Char('\n')));
    }

    // A name that is not UTF-8 is the file of those very bytes.
    void nombreLatin1()
    {
        const QByteArray carpeta = QFile::encodeName(dir.path());
        // The byte F1 is ñ in Latin-1, and followed by an o it is not valid UTF-8. The file is
        // created with fopen because a name held in a QString is encoded again on its way to disk
        // and would lose that byte.
        const QByteArray nombre = carpeta + "/a\xF1o.w07";
        QFile origen(Trabajado);
        QVERIFY(origen.open(QIODevice::ReadOnly));
        const QByteArray bytes = origen.readAll();
        FILE *f = std::fopen(nombre.constData(), "wb");
        QVERIFY(f);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
        QProcess p;
        // QProcess takes its arguments as QString and cannot carry such bytes either, so the shell
        // makes them: printf turns octal 341 into E1 and 361 into F1. $0 is the program and $1 the
        // folder, and exec replaces the shell, so the exit code read below is the program's own.
        p.start(QStringLiteral("/bin/sh"), {"-c", "exec \"$0\" --svg-grafica \"$1/$(printf 'gr\\341fica.svg')\" \"$1/$(printf 'a\\361o.w07')\"", Programa,
                                            dir.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        QCOMPARE(p.exitCode(), 0);
        struct stat info;
        // The name is looked up by its bytes, not through Qt. The literal is split after \xE1
        // because the f that follows is a hexadecimal digit and would be read as part of the
        // escape.
        QVERIFY(::stat((carpeta + "/gr\xE1" "fica.svg").constData(), &info) == 0 && info.st_size > 0);
    }

    void separadorDelArchivo_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::newRow("valores con coma") << ",";
        QTest::newRow("valores con punto") << ".";
    }
    void separadorDelArchivo()
    {
        QFETCH(QString, separador);
        // No value here has three digits after its separator, so none can be taken for a thousands
        // grouping: 99,25 and 99.25 are both plainly decimals. separadorAmbiguo covers the other
        // case.
        QList<QStringList> columnas{{"100", "99.8", "100.4"}, {"98.5", "99.25", "100"}, {"95.5", "96", "97.75"}};
        for (QStringList &c : columnas)
            c.replaceInStrings(QStringLiteral("."), separador);
        const QString ruta = dir.filePath(QStringLiteral("separador.w07"));
        {
            // The block closes the file before the program is run on it; without it the last bytes
            // could still be in the buffer.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(EscribeW07(EstudioDePrueba(columnas)));
        }
        // The same file is read under two locales. LC_ALL outranks the other locale variables, so
        // the settings of the machine that runs the test do not decide the separator.
        const Resultado punto = ejecuta({QStringLiteral("--informe"), ruta}, {QStringLiteral("LC_ALL=C"), QStringLiteral("LANG=C")});
        const Resultado coma = ejecuta({QStringLiteral("--informe"), ruta},
                                     {QStringLiteral("LC_ALL=es_ES.UTF-8"), QStringLiteral("LANG=es_ES.UTF-8")});
        QCOMPARE(punto.estado, 0);
        QCOMPARE(coma.estado, 0);
        QCOMPARE(punto.salida.size(), coma.salida.size());
        const int datos = 9 + 3 * 4; // general information and data: as typed in both
        for (int i = 0; i < punto.salida.size(); ++i) {
            if (i < datos)
                QCOMPARE(coma.salida[i], punto.salida[i]);
            else
                QCOMPARE(QString(coma.salida[i]).replace(QLatin1Char(','), QLatin1Char('.')), punto.salida[i]);
        }
        // The loop would also pass if both runs wrote points. This line, with its comma, shows
        // that the second run really followed its locale.
        QVERIFY(coma.salida.contains(QStringLiteral("PROMEDIO TOTAL = 97,7672")));
    }

    // In each row the separator is the one the locale uses to group thousands, and exactly three
    // digits follow it: 1,234 under C could mean 1.234 or 1234. The program has to refuse it, not
    // choose.
    void separadorAmbiguo_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("locale");
        QTest::newRow("1,234 con punto") << "1,234" << "C";
        QTest::newRow("1.234 con coma") << "1.234" << "es_ES.UTF-8";
    }
    void separadorAmbiguo()
    {
        QFETCH(QString, valor);
        QFETCH(QString, locale);
        const QString ruta = dir.filePath(QStringLiteral("ambiguo.w07"));
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(EscribeW07(EstudioDePrueba({{"100", "100"}, {valor, "99"}, {"98", "97"}})));
        }
        const Resultado r = ejecuta({QStringLiteral("--informe"), ruta}, {QStringLiteral("LC_ALL=") + locale});
        QCOMPARE(r.estado, 1);
        // The message quotes the value as it was typed, with its own separator, so the user can
        // find it in the file.
        QCOMPARE(r.errores.value(0), QStringLiteral("'%1' is not a valid floating point value.").arg(valor));
    }

    // One array, an object per file in the order given, the failing one with the
    // message --informe prints; the status tells that one failed.
    void jsonDeVariosArchivos()
    {
        const QString falta = fixture("no-existe.w07");
        // Two good runs of the same file surround two failures of different kinds: one file that
        // cannot be opened and one that opens but is incomplete.
        const Resultado r = ejecuta({QStringLiteral("--json"), Trabajado, falta, fixture("archivo-corto.w07"), Trabajado});
        QCOMPARE(r.estado, 1);
        QJsonParseError error;
        const QJsonArray a = QJsonDocument::fromJson(r.bytes, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Four objects for four files: a failure takes its place in the array and does not shorten
        // it or stop the files after it.
        QCOMPARE(a.size(), 4);
        QCOMPARE(a[0].toObject()[QStringLiteral("archivo")].toString(), Trabajado);
        QCOMPARE(a[0].toObject()[QStringLiteral("valor_critico")].toDouble(), 3.03);
        QCOMPARE(a[0].toObject()[QStringLiteral("grados_libertad")].toInt(), 4);
        QCOMPARE(a[0].toObject()[QStringLiteral("resultados")].toArray().size(), 2);
        // The whole object is compared, so a failed file may carry its name and its message and no
        // other key, such as an empty list of results.
        QCOMPARE(a[1].toObject(), (QJsonObject{{"archivo", falta}, {"error", "File not found."}}));
        QCOMPARE(a[2].toObject()[QStringLiteral("error")].toString(),
                 QStringLiteral("Falta capturar la 1 ª muestra de la condición Inicial."));
        // The last object equals the first, which shows that the failures between them left
        // nothing behind in the program's state.
        QCOMPARE(a[3], a[0]);
        // Only the warning of the file without its last line end.
        QCOMPARE(r.errores, (QStringList{QStringLiteral("Aviso: el archivo «%1» termina sin fin de línea; puede estar "
                                                        "cortado.")
                                             .arg(fixture("archivo-corto.w07")),
                                         QString()}));
    }

    // The laboratory's band (its system-wide settings) decides which values are suspect;
    // a clean study's object has no sospechosos at all.
    void jsonConBandaDelLaboratorio()
    {
        const QString ejemplo = QStringLiteral(EXAMPLES_DIR "/tres-condiciones.w07");
        // The run without a band comes first and gives the reference: the key must be absent from
        // the output, not present with an empty list.
        const Resultado sinBanda = ejecuta({QStringLiteral("--json"), ejemplo});
        QCOMPARE(sinBanda.estado, 0);
        QVERIFY(!sinBanda.bytes.contains("sospechosos"));
        // The settings are laid out as a system-wide folder would hold them, a folder and a file
        // named after the program, and XDG_CONFIG_DIRS leads the run to them without touching the
        // machine's own settings.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("xdg/estabilidad")));
        QFile ajustes(dir.filePath(QStringLiteral("xdg/estabilidad/estabilidad.conf")));
        QVERIFY(ajustes.open(QIODevice::WriteOnly));
        ajustes.write("[Captura]\nbanda_minima=99\nbanda_maxima=101\n");
        ajustes.close();
        const Resultado r = ejecuta({QStringLiteral("--json"), ejemplo},
                                    {QStringLiteral("XDG_CONFIG_DIRS=") + dir.filePath(QStringLiteral("xdg"))});
        QCOMPARE(r.estado, 0);
        QStringList celdas;
        // Each suspect value becomes one text such as "CondTiemp2/1 fuera de banda", condition,
        // replicate and reason, so a failed comparison is easy to read.
        for (const QJsonValue &s : QJsonDocument::fromJson(r.bytes).array()[0][QStringLiteral("sospechosos")].toArray())
            celdas << s[QStringLiteral("condicion")].toString() + QLatin1Char('/')
                    + QString::number(s[QStringLiteral("replicacion")].toInt()) + QLatin1Char(' ')
                    + s[QStringLiteral("motivo")].toString();
        // The list is compared whole, so it also fixes the order, condition by condition and then
        // by replicate. The second replicate of CondTiemp2 is not in it: it lies within 99 to 101.
        QCOMPARE(celdas, (QStringList{"CondTiemp2/1 fuera de banda", "CondTiemp2/3 fuera de banda",
                                      "CondTiemp3/1 fuera de banda", "CondTiemp3/2 fuera de banda",
                                      "CondTiemp3/3 fuera de banda"}));
    }

    // The user's locale decides the separators.
    void csvConComaDecimal()
    {
        const Resultado r = ejecuta({QStringLiteral("--csv"), Trabajado}, {QStringLiteral("LC_ALL=es_ES.UTF-8")});
        QCOMPARE(r.estado, 0);
        // These three bytes are the UTF-8 form of the byte order mark that the csv row of
        // modos_data expects as a character.
        QVERIFY(r.bytes.startsWith("\xEF\xBB\xBF"));
        // With the comma taken by the decimals, the fields are separated by semicolons; the csv
        // row of modos_data has the same heading with commas.
        QVERIFY(r.salida.value(0).contains(QStringLiteral("ALMACENAJE;MEDIA")));
        // The figures keep their full precision here, unlike the report, which prints about six
        // digits. The limits lie at the same distance from -1: -1 - 2,47398 = -3,47398 and -1 +
        // 2,47398 = 1,47398, which goes with the difference of 1 before them.
        QVERIFY2(r.salida.value(1).startsWith(QStringLiteral("CondTiemp1;99;1;-3,4739846402110097;1,4739846402110097;")),
                 qPrintable(r.salida.value(1)));
    }

    // The three pages in one file, and the file names its study: the method as its title,
    // the analyst as its author, the program as its creator.
    void pdfTodasYSusDatos()
    {
        const QString pdf = dir.filePath(QStringLiteral("tres.pdf"));
        QCOMPARE(ejecuta({QStringLiteral("--pdf-todas"), pdf, Trabajado}).estado, 0);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Counts the page objects by what follows their type: a line end or the close of the
        // dictionary. A plain count of "/Type /Page" would include the "/Type /Pages" node that
        // groups them and give too many.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page>>") + bytes.count("/Type /Page\r"),
                 qsizetype(3));
        // Builds a text as a PDF hexadecimal string: the mark FE FF, then each UTF-16 unit with
        // its high byte first. An A becomes <FEFF0041>. The digits are in upper case because the
        // search below is made byte for byte.
        const auto cadena = [](const QString &texto) {
            QByteArray b("\xFE\xFF", 2);
            for (QChar c : texto)
                b += char(c.unicode() >> 8), b += char(c.unicode() & 0xFF);
            return '<' + b.toHex().toUpper() + '>';
        };
        // The study is read here with the same library, so the expected title and author follow
        // the example file and are not repeated as literals.
        const TEstudio e = AbreW07(Trabajado);
        QVERIFY(bytes.contains("/Title " + cadena(e.emetodo)));
        QVERIFY(bytes.contains("/Author " + cadena(e.eanalista)));
        QVERIFY(bytes.contains("/Creator " + cadena(QStringLiteral("Estabilidad Analítica para Muestras Dependientes 3.1"))));
        // The JSON of a draft carries the check's message in its object.
        const Resultado r = ejecuta({QStringLiteral("--json"), fixture("borrador.w07")});
        const QJsonArray a = QJsonDocument::fromJson(r.bytes).array();
        QCOMPARE(a.at(0)[QStringLiteral("error")].toString(),
                 QStringLiteral("Falta capturar la 1 ª muestra de la condición 40 °C/75 % HR 6 meses."));
    }

    void ayudaNombraLosModos()
    {
        const QString ayuda = ejecuta({QStringLiteral("--help")}).salida.join(QLatin1Char('\n'));
        // The options that take a value are sought together with its name, which keeps a short one
        // from being found inside a longer one: "--pdf <PDF>" does not occur in "--pdf-info
        // <PDF>".
        for (const char *opcion : {"--informe", "--pdf-info <PDF>", "--pdf-resultados <PDF>", "--pdf-grafica <PDF>",
                                   "--pdf-todas <PDF>", "--svg-grafica <SVG>", "--json", "--csv", "--validar",
                                   "--pdf <PDF>", "--estudios <CARPETA>"})
            QVERIFY2(ayuda.contains(QLatin1String(opcion)), opcion);
    }

    // The build tree validates itself against its own manifest; the PDF is written, and the
    // record in use, when it exists, gets the result. Its options alone are a usage error.
    void validar()
    {
        // The record's path lies in a fresh folder, so its absence after the first validation and
        // its contents after the second are the work of this test alone.
        QTemporaryDir carpeta;
        const QString registro = QStringLiteral("ESTABILIDAD_REGISTRO=sqlite:") + carpeta.filePath(QStringLiteral("r.sqlite"));
        const QString pdf = carpeta.filePath(QStringLiteral("validacion.pdf"));
        // A report that does not conform says its lines that are not "correcto".
        const auto informe = [](const Resultado &r) {
            // The negative lookahead drops the lines that begin with the passing state, so a
            // failure message shows the few lines that matter and the error stream, not the long
            // list of files that passed.
            return r.salida.filter(QRegularExpression(QStringLiteral("^(?!  correcto )"))).join(u'\n') + u'\n'
                 + r.errores.join(u'\n');
        };
        Resultado r = ejecuta({QStringLiteral("--validar"), QStringLiteral("--pdf"), pdf}, {registro});
        QVERIFY2(r.estado == 0, qPrintable(informe(r)));
        // The last element is the empty text after the final line break, so the verdict is the one
        // before it, at size - 2.
        QCOMPARE(r.salida.value(r.salida.size() - 2), QStringLiteral("Resultado: CONFORME"));
        QVERIFY(r.salida.contains(QStringLiteral("  correcto    estabilidad")));
        QVERIFY(LeeBytes(pdf).startsWith("%PDF-"));
        QVERIFY2(!QFile::exists(carpeta.filePath(QStringLiteral("r.sqlite"))), "a validation never creates a record");

        // The record has to be created explicitly before the second validation: as checked above,
        // validating without one leaves none behind.
        QCOMPARE(ejecuta({QStringLiteral("--registro-crear")}, {registro}).estado, 0);
        r = ejecuta({QStringLiteral("--validar")}, {registro});
        QVERIFY2(r.estado == 0, qPrintable(informe(r)));
        // The notice about the record goes to the error stream, which leaves the report on
        // standard output as it is without a record.
        QVERIFY2(r.errores.front().startsWith(QStringLiteral("Resultado de la validación añadido al registro ")),
                 qPrintable(r.errores.join(QLatin1Char('\n'))));
        // Two entries after the two commands: creating the record accounts for one and the
        // validation adds the other. A further command before this line that writes to the record
        // would change the count.
        QCOMPARE(ejecuta({QStringLiteral("--verificar-registro")}, {registro}).salida.front(),
                 QStringLiteral("Registro íntegro: 2 entradas"));

        // Four ways to misuse the options: --pdf and --estudios without --validar, --validar with
        // a second mode, and --validar with a study file. All are usage errors, hence status 2 and
        // not 1.
        for (const QStringList &argumentos : {QStringList{"--pdf", pdf}, QStringList{"--estudios", carpeta.path()},
                                              QStringList{"--validar", "--informe", Trabajado}, QStringList{"--validar", Trabajado}})
            QCOMPARE(ejecuta(argumentos).estado, 2);
    }

    // The whole report of the worked example, line for line, as the file gives it.
    void informeCompleto()
    {
        const Resultado r = ejecuta({QStringLiteral("--informe"), Trabajado});
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.salida.size(), 36 + 1); // 18 + 3·4 + 3·2 lines, then the end of the last one
        // The spaces are counted because the report aligns its columns with them: the name takes
        // 10 characters and 34 spaces follow, so the mean starts at column 44. The limits lie
        // around -4, at -4 - 2.47398 = -6.47398 and -4 + 2.47398 = -1.52602.
        QCOMPARE(r.salida[25], QStringLiteral("CondTiemp2") + QString(34, QLatin1Char(' ')) + "96" + QString(41, QLatin1Char(' '))
                                   + "4" + QString(23, QLatin1Char(' ')) + "-6.47398" + QString(11, QLatin1Char(' '))
                                   + "-1.52602" + QString(13, QLatin1Char(' ')) + "LA MUESTRA ES INESTABLE");
        // Index 35 is the last of the 36 lines, so this also fixes that nothing is printed after
        // the total coefficient.
        QCOMPARE(r.salida[35], QStringLiteral("COEFICIENTE DE VARIACIÓN TOTAL = 1.9188"));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstLinea)
#include "tst_linea.moc"
