// The program as a desktop installs it: the build installed into a temporary prefix, each
// data file checked by the platform's own validator, the file type looked up in the MIME
// database built from it, the installed program run on an installed example, and the
// Debian package built and read back. A check whose validator is not installed is skipped,
// naming the Debian package that brings it.
#include "Ejecucion.h"
#include "Prueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The identifier and the MIME type come from the build as macros. The desktop entry, the metainfo,
// the MIME XML and the icons are all looked for under this one base name, so a change of
// identifier reaches every path below without touching the tests.
const QString Id = QStringLiteral(ESTABILIDAD_ID);
const QString TipoW07 = QStringLiteral(ESTABILIDAD_TIPO_W07);

// The state starts at -1, so a result that was never filled in matches neither the 0 nor the 1
// that the tests expect.
struct Resultado {
    bool terminado = false;
    int estado = -1;
    QString salida;
    QString errores;
};

// Runs a program through Ejecuta and decodes both streams as UTF-8, so the tests compare accented
// text directly. The default environment is read again at each call: the XDG variables that
// tipoW07 sets in this process therefore reach the runs of the tests after it.
Resultado ejecuta(const QString &programa, const QStringList &argumentos,
                  const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment())
{
    const TEjecucion e = Ejecuta(programa, argumentos, entorno, {}, 240000);
    return {e.terminado(), e.estado, QString::fromUtf8(e.salida), QString::fromUtf8(e.errores)};
}

// A file that cannot be opened reads as an empty array, the same as an empty file. The callers
// look for a text or a sum in the result, so a missing file shows up as their failed check.
QByteArray LeeArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tool's full path; the calling test is skipped when it is missing.
#define HERRAMIENTA(variable, nombre, paquete)                                                               \
    const QString variable = QStandardPaths::findExecutable(QStringLiteral(nombre));                         \
    if (variable.isEmpty())                                                                                  \
        QSKIP(nombre " no está instalado (paquete de Debian " paquete ")");
} // namespace

// Qt Test runs the slots in the order declared, and they share the one prefix that initTestCase
// fills. validacion leaves that prefix altered (a module with an extra byte, a rewritten manifest,
// a README removed), so a test that needs the tree as installed must stand before it. paquete
// works from the build tree instead and does not depend on the prefix.
class TstInstalacion : public QObject {
    Q_OBJECT

    QTemporaryDir raiz;
    QString prefijo;
    QString datos; // PREFIX/share

    // Paths are kept relative to the prefix in the lists and made absolute here at the last
    // moment. The relative form is also the one the program prints in its validation report, so
    // one string serves for both the file and its line.
    QString instalado(const QString &ruta) const { return prefijo + QLatin1Char('/') + ruta; }

private slots:
    // Everything else reads what this installs. When initTestCase fails, Qt Test runs none of the
    // other slots, so they need not check that the installation happened.
    void initTestCase()
    {
        QVERIFY(raiz.isValid());
        prefijo = raiz.filePath(QStringLiteral("usr"));
        datos = instalado(QStringLiteral("share"));
        // cmake --install copies what is already built and builds nothing, so the build tree must
        // be complete before this test runs. The prefix given here takes the place of the one
        // configured.
        const Resultado r = ejecuta(QStringLiteral(CMAKE_COMMAND),
                                    {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefijo});
        QVERIFY2(r.terminado && r.estado == 0, qPrintable(r.salida + r.errores));
    }

    // What a desktop looks for, each where it looks.
    void archivos()
    {
        // The missing paths are gathered first and compared with an empty list at the end, so one
        // failure names all of them instead of stopping at the first.
        QStringList faltan;
        // The braces must hold elements of one type for the loop to deduce its list, which is why
        // the names not built from Id are wrapped in QStringLiteral.
        for (const QString &ruta : {
                 QStringLiteral("bin/estabilidad"),
                 "share/applications/" + Id + ".desktop",
                 "share/metainfo/" + Id + ".metainfo.xml",
                 "share/mime/packages/" + Id + ".xml",
                 "share/icons/hicolor/scalable/apps/" + Id + ".svg",
                 "share/icons/hicolor/48x48/apps/" + Id + ".png",
                 "share/icons/hicolor/256x256/apps/" + Id + ".png",
                 QStringLiteral("share/man/man1/estabilidad.1.gz"),
                 QStringLiteral("share/doc/estabilidad/examples/ejemplo-trabajado.w07"),
             })
            if (!QFile::exists(instalado(ruta)))
                faltan << ruta;
        COMPARA_LISTAS(faltan, QStringList());
    }

    // Each validator passes the file with nothing to say beyond its success line.
    void validadores_data()
    {
        // The names and types of these columns must match the QFETCH lines of validadores().
        QTest::addColumn<QString>("herramienta");
        QTest::addColumn<QString>("paquete");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("archivo");

        QTest::newRow("menú") << "desktop-file-validate" << "desktop-file-utils" << QStringList{}
                              << "share/applications/" + Id + ".desktop";
        // --no-net keeps the check from looking up the addresses in the metainfo, so the result
        // does not depend on a connection. --pedantic also reports the slightest remarks, and
        // validadores() takes any remark as a failure.
        QTest::newRow("centro de software") << "appstreamcli" << "appstream" << QStringList{"validate", "--no-net", "--pedantic"}
                                            << "share/metainfo/" + Id + ".metainfo.xml";
        // --noout stops xmllint from printing the document back, which would otherwise fill the
        // standard output that must stay empty. Without a schema it checks that the XML is well
        // formed.
        QTest::newRow("tipo de archivo") << "xmllint" << "libxml2-utils" << QStringList{"--noout"}
                                         << "share/mime/packages/" + Id + ".xml";
        // --warnings makes the formatter report its complaints on the error stream, -E fixes the
        // output encoding, and -l takes the argument as a file instead of a page name to search
        // for.
        QTest::newRow("página de manual") << "man" << "man-db" << QStringList{"--warnings", "-E", "UTF-8", "-l"}
                                          << QStringLiteral("share/man/man1/estabilidad.1.gz");
    }
    void validadores()
    {
        QFETCH(QString, herramienta);
        QFETCH(QString, paquete);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, archivo);
        // The tool's name is a value of the row here, so the lookup is written out: HERRAMIENTA
        // joins literals at compile time and cannot take a variable.
        const QString ruta = QStandardPaths::findExecutable(herramienta);
        if (ruta.isEmpty())
            QSKIP(qPrintable(herramienta + " no está instalado (paquete de Debian " + paquete + ")"));
        // A plain pager and a fixed width make man write the page straight through, without
        // waiting for a key and without depending on the terminal the test runs in.
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
        entorno.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        // The installed file goes last, after the options of the row, as in "appstreamcli validate
        // --no-net --pedantic FILE".
        const Resultado r = ejecuta(ruta, argumentos << instalado(archivo), entorno);
        QVERIFY(r.terminado);
        // The page itself goes to standard output; the validators speak there only to complain.
        const bool manual = herramienta == QLatin1String("man");
        // An exit status of 0 is not enough, since a tool may warn and still succeed: the error
        // stream must be empty too. For man the message leaves out standard output, which holds
        // the whole page.
        QVERIFY2(r.estado == 0 && r.errores.isEmpty(), qPrintable(manual ? r.errores : r.salida + r.errores));
        // Standard output must be empty or exactly appstreamcli's success line. Comparing the
        // whole trimmed text, not a part of it, makes a hint printed before that line fail the
        // test.
        if (!manual)
            QVERIFY2(r.salida.isEmpty() || r.salida.trimmed() == QStringLiteral("✔ Validation was successful."),
                     qPrintable(r.salida));
    }

    // The MIME database built from the installed XML names the type by the file's name,
    // as a text file, and the menu entry opens it.
    void tipoW07()
    {
        HERRAMIENTA(actualizaMime, "update-mime-database", "shared-mime-info")
        HERRAMIENTA(actualizaMenu, "update-desktop-database", "desktop-file-utils")
        const Resultado mime = ejecuta(actualizaMime, {datos + QStringLiteral("/mime")});
        // This step compiles the XML under mime/packages into the database that QMimeDatabase
        // reads below, so it has to come before the first query.
        QVERIFY2(mime.terminado && mime.estado == 0, qPrintable(mime.salida + mime.errores));
        const Resultado menu = ejecuta(actualizaMenu, {datos + QStringLiteral("/applications")});
        QVERIFY2(menu.terminado && menu.estado == 0, qPrintable(menu.salida + menu.errores));

        // Read here, before this process first asks for a MIME type, and only from the prefix.
        QTemporaryDir casa;
        // The empty home folder hides the user's own MIME types, and the prefix replaces the
        // system's data folders, so a type already installed on the machine cannot make the test
        // pass. Both variables stay set for the rest of the process.
        qputenv("XDG_DATA_HOME", QFile::encodeName(casa.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(datos));
        // MatchExtension goes by the name alone, so estudio.w07 need not exist.
        const QMimeType tipo = QMimeDatabase().mimeTypeForFile(QStringLiteral("estudio.w07"), QMimeDatabase::MatchExtension);
        QCOMPARE(tipo.name(), TipoW07);
        QVERIFY(tipo.inherits(QStringLiteral("text/plain")));
        // When a type declares no icon, iconName() derives one from the type's name, so this
        // equality shows that the XML names the program's icon.
        QCOMPARE(tipo.iconName(), Id);

        // update-desktop-database writes this cache from the MimeType keys of the installed
        // entries, which makes it the proof that the menu entry claims the type. The line is
        // compared whole, TYPE=ID.desktop; so that neither a longer type name nor a second program
        // can match.
        QFile cache(datos + QStringLiteral("/applications/mimeinfo.cache"));
        QVERIFY(cache.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(QString::fromUtf8(cache.readAll()).split(QLatin1Char('\n')).contains(TipoW07 + '=' + Id + ".desktop;"));
    }

    void programa_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("salida"); // its first line

        QTest::newRow("versión") << QStringList{"--version"} << "estabilidad " ESTABILIDAD_VERSION;
        // A leading @ marks a path relative to the prefix, which programa() turns into
        // PREFIX/share/doc/... before the run. The expected heading ends in a space, and that
        // space is compared too.
        QTest::newRow("informe del ejemplo instalado")
            << QStringList{"--informe", "@share/doc/estabilidad/examples/ejemplo-trabajado.w07"}
            << "ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES ";
    }
    void programa()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, salida);
        for (QString &a : argumentos)
            if (a.startsWith(QLatin1Char('@')))
                a = instalado(a.mid(1));
        const Resultado r = ejecuta(instalado(QStringLiteral("bin/estabilidad")), argumentos);
        QVERIFY(r.terminado);
        QVERIFY2(r.estado == 0 && r.errores.isEmpty(), qPrintable(r.errores));
        QCOMPARE(r.salida.section(QLatin1Char('\n'), 0, 0), salida);
    }

    // The installed program validates what was installed: conforming as installed, and not
    // once an installed file changes, naming it: a file added to the program's folders, a
    // module changed with its manifest line updated (the build's identifier changes too), a
    // file changed, a file removed. The record is a path that does not exist.
    void validacion()
    {
        QTemporaryDir carpeta;
        auto entorno = QProcessEnvironment::systemEnvironment();
        // The record is pointed at a file inside an empty temporary folder, so these runs cannot
        // write to a record that the machine really uses.
        entorno.insert(QStringLiteral("ESTABILIDAD_REGISTRO"),
                       QStringLiteral("sqlite:") + carpeta.filePath(QStringLiteral("registro.sqlite")));
        const QString programa = instalado(QStringLiteral("bin/estabilidad"));
        // The label is part of the text on purpose: "Resultado: NO CONFORME" also ends in
        // CONFORME, but not in "Resultado: CONFORME".
        const QString ultima = QStringLiteral("Resultado: CONFORME\n");
        Resultado r = ejecuta(programa, {QStringLiteral("--validar")}, entorno);
        QVERIFY(r.terminado);
        QVERIFY2(r.estado == 0 && r.salida.endsWith(ultima), qPrintable(r.salida.right(2000) + r.errores));
        // Each report line is two spaces, the state padded to twelve characters, and the path. The
        // line breaks on both sides make the match cover the whole line, so a longer path cannot
        // stand in for the one sought.
        for (const QString &ruta : {QStringLiteral("bin/estabilidad"), QStringLiteral("share/doc/estabilidad/validacion/protocolo.md"),
                                    QStringLiteral("share/estabilidad/validacion/referencias/esperados.json"),
                                    QStringLiteral("lib/estabilidad/estabilidad-ventana.so"),
                                    QStringLiteral("share/doc/estabilidad/validacion/compilacion.md")})
            QVERIFY2(r.salida.contains(QStringLiteral("\n  correcto    ") + ruta + QLatin1Char('\n')), qPrintable(ruta));
        // The page states the two sums the heading prints.
        const auto suma = [](const QString &salida, const QString &etiqueta) {
            // Finds the line that starts with the label and returns what follows "SHA-256 " in it.
            // With the break before the label at 10 and the next one at 100, mid takes 100 - 10 -
            // 1 = 89 characters from position 11.
            const qsizetype i = salida.indexOf(QLatin1Char('\n') + etiqueta + QLatin1Char(':'));
            return salida.mid(i + 1, salida.indexOf(QLatin1Char('\n'), i + 1) - i - 1).section(QStringLiteral("SHA-256 "), 1);
        };
        const QString compilacion = suma(r.salida, QStringLiteral("Compilación"));
        // A SHA-256 sum is 32 bytes, hence 64 hexadecimal digits. The check also shows that suma
        // found its line before the value is used in the comparisons below.
        QCOMPARE(compilacion.size(), 64);
        const QString pagina = QString::fromUtf8(LeeArchivo(instalado(QStringLiteral("share/doc/estabilidad/validacion/compilacion.md"))));
        QVERIFY2(pagina.contains(QStringLiteral("\nCompilación: SHA-256 ") + compilacion + QLatin1Char('\n')), qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("\nManifiesto: SHA-256 ") + suma(r.salida, QStringLiteral("Manifiesto")) + QLatin1Char('\n')),
                 qPrintable(pagina));

        // The bytes of the extra file do not matter, so a copy of a real module serves: what
        // counts is that its name is not in the manifest. It is removed again so that the next run
        // fails for its own reason.
        const QString sobrante = QStringLiteral("lib/estabilidad/otra-parte.so");
        QFile::copy(instalado(QStringLiteral("lib/estabilidad/estabilidad-dibujo.so")), instalado(sobrante));
        r = ejecuta(programa, {QStringLiteral("--validar")}, entorno);
        QCOMPARE(r.estado, 1);
        QVERIFY2(r.salida.contains(QStringLiteral("\n  sobrante    ") + sobrante + QLatin1Char('\n')), qPrintable(r.salida.right(2000)));
        QVERIFY(QFile::remove(instalado(sobrante)));

        // A module changed and its line of the manifest made to match.
        const QString modulo = QStringLiteral("lib/estabilidad/estabilidad-ventana.so");
        const QString manifiesto = instalado(QStringLiteral("share/estabilidad/manifiesto.sha256"));
        // The contents are read before the append because the old sum is the text to search for in
        // the manifest.
        const QByteArray antes = LeeArchivo(instalado(modulo));
        QFile archivoModulo(instalado(modulo));
        // One zero byte at the end is enough to give the module another sum while its earlier
        // contents stay as they were.
        QVERIFY(archivoModulo.open(QIODevice::Append));
        archivoModulo.write(QByteArray(1, '\0'));
        archivoModulo.close();
        QByteArray lineas = LeeArchivo(manifiesto);
        // The module is read again here, so it must already be closed and its byte on disk. The
        // sums are sought as lower-case hexadecimal, the form toHex() gives.
        lineas.replace(QCryptographicHash::hash(antes, QCryptographicHash::Sha256).toHex(),
                       QCryptographicHash::hash(LeeArchivo(instalado(modulo)), QCryptographicHash::Sha256).toHex());
        QFile archivoManifiesto(manifiesto);
        QVERIFY(archivoManifiesto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivoManifiesto.write(lineas);
        archivoManifiesto.close();
        r = ejecuta(programa, {QStringLiteral("--validar")}, entorno);
        QCOMPARE(r.estado, 1);
        // The module now passes, since its line agrees with it. The change is given away by the
        // page, reported as modified, and by the build's sum, which is no longer that of the first
        // run.
        QVERIFY(r.salida.contains(QStringLiteral("\n  correcto    ") + modulo + QLatin1Char('\n')));
        QVERIFY2(r.salida.contains(QStringLiteral("\n  modificado  share/doc/estabilidad/validacion/compilacion.md\n")),
                 qPrintable(r.salida.right(2000)));
        QVERIFY(suma(r.salida, QStringLiteral("Compilación")) != compilacion);

        // The module and the manifest are not restored, so status 1 would come back anyway. It is
        // the line naming this README, first as modified and then as missing, that proves these
        // two steps.
        const QString cambiado = QStringLiteral("share/doc/estabilidad/examples/README.md");
        QFile archivo(instalado(cambiado));
        QVERIFY(archivo.open(QIODevice::Append));
        archivo.write("\n");
        archivo.close();
        r = ejecuta(programa, {QStringLiteral("--validar")}, entorno);
        QCOMPARE(r.estado, 1);
        QVERIFY(r.salida.endsWith(QStringLiteral("Resultado: NO CONFORME\n")));
        QVERIFY(r.salida.contains(QStringLiteral("\n  modificado  ") + cambiado + QLatin1Char('\n')));
        QVERIFY(QFile::remove(instalado(cambiado)));
        r = ejecuta(programa, {QStringLiteral("--validar")}, entorno);
        QCOMPARE(r.estado, 1);
        QVERIFY(r.salida.contains(QStringLiteral("\n  falta       ") + cambiado + QLatin1Char('\n')));
    }

    // The package from the same rules: its fields, its run-time needs, its files under /usr.
    void paquete()
    {
        // Both tools are looked up before the package is built. The path of dpkg-shlibdeps is not
        // used below: its presence is what matters, because CPack calls on it to work out the
        // library dependencies.
        HERRAMIENTA(dpkgDeb, "dpkg-deb", "dpkg")
        HERRAMIENTA(shlibdeps, "dpkg-shlibdeps", "dpkg-dev")
        QTemporaryDir salida;
        const Resultado cpack = ejecuta(QStringLiteral(CPACK_COMMAND),
                                        {QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"),
                                         QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), salida.path()});
        QVERIFY2(cpack.terminado && cpack.estado == 0, qPrintable(cpack.salida + cpack.errores));
        const QStringList debs = QDir(salida.path()).entryList({QStringLiteral("*.deb")});
        // Exactly one package is expected: a build split into components would leave several, and
        // the checks below would see just the first.
        QCOMPARE(debs.size(), 1);
        const QString deb = salida.filePath(debs.front());

        // With several names dpkg-deb prints each field as "Name: value". The indexes 0 to 3 used
        // below follow the order of the names in this call, so the two must change together.
        const Resultado campos = ejecuta(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Package"),
                                                   QStringLiteral("Version"), QStringLiteral("Section"), QStringLiteral("Depends")});
        QVERIFY2(campos.terminado && campos.estado == 0, qPrintable(campos.errores));
        const QStringList lineas = campos.salida.split(QLatin1Char('\n'));
        QCOMPARE(lineas.value(0), QStringLiteral("Package: estabilidad"));
        QCOMPARE(lineas.value(1), QStringLiteral("Version: " ESTABILIDAD_VERSION));
        QCOMPARE(lineas.value(2), QStringLiteral("Section: science"));
        QStringList dependencias;
        // Drops the "Depends: " label and keeps the first word of each entry: "libssl3 (>= 3.0)"
        // becomes "libssl3". Version bounds can therefore move without breaking the test.
        for (const QString &d : lineas.value(3).mid(int(qstrlen("Depends: "))).split(QStringLiteral(", ")))
            dependencias << d.section(QLatin1Char(' '), 0, 0);
        // The package may depend on more than these. The fonts, the translations and
        // cracklib-runtime are not libraries that a binary links to, so a scan of the binaries
        // would not find them and the packaging rules must name them.
        for (const char *d : {"libqt6widgets6", "libqt6printsupport6", "libqt6svg6", "fonts-liberation2", "qt6-translations-l10n",
                              "libpwquality1", "cracklib-runtime", "libssl3"})
            QVERIFY2(dependencias.contains(QLatin1String(d)), d);

        const Resultado contenido = ejecuta(dpkgDeb, {QStringLiteral("--contents"), deb});
        QVERIFY2(contenido.terminado && contenido.estado == 0, qPrintable(contenido.errores));
        for (const QString &ruta : {
                 // In the listing the path comes last, after a space. Matching that space and the
                 // line break compares the whole path, and a symbolic link, shown with its target
                 // after the name, would not match.
                 QStringLiteral("./usr/bin/estabilidad"),
                 "./usr/share/applications/" + Id + ".desktop",
                 "./usr/share/mime/packages/" + Id + ".xml",
                 "./usr/share/icons/hicolor/scalable/apps/" + Id + ".svg",
                 QStringLiteral("./usr/share/doc/estabilidad/examples/ejemplo-trabajado.w07"),
                 QStringLiteral("./usr/share/estabilidad/manifiesto.sha256"),
                 QStringLiteral("./usr/share/estabilidad/validacion/referencias/esperados.json"),
                 QStringLiteral("./usr/share/doc/estabilidad/validacion/requisitos.md"),
                 QStringLiteral("./usr/share/doc/estabilidad/validacion/compilacion.md"),
             })
            QVERIFY2(contenido.salida.contains(QLatin1Char(' ') + ruta + QLatin1Char('\n')), qPrintable(ruta));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstInstalacion)
#include "tst_instalacion.moc"
