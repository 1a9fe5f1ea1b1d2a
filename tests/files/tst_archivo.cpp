// The .w07 reader and writer: exact round trips, the reading rules, refused counts
// and values, and saves that fail without harming the file already on disk.
#include "core/files/LlamadasArchivo.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/files/RutasArchivo.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace {
QByteArray leeBytes(const QString &ruta)
{
    // A file that cannot be opened ends the program instead of returning empty bytes, so a missing
    // file can never pass for an empty one in a comparison.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(ruta));
    return f.readAll();
}

void escribeBytes(const QString &ruta, const QByteArray &bytes)
{
    // WriteOnly truncates, so the file holds exactly these bytes afterwards. The QFile closes, and
    // so flushes, when the function returns.
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(ruta));
}

QString fixture(const char *nombre)
{
    // FIXTURES_DIR is a string literal set by the build; it joins the "/" at compile time.
    return QStringLiteral(FIXTURES_DIR "/") + QLatin1String(nombre);
}

QString ejemplo(const char *nombre)
{
    return QStringLiteral(EXAMPLES_DIR "/") + QLatin1String(nombre);
}

// A study whose grid holds exactly the visible cells, as the reader returns it.
TEstudio estudioLleno(int n, int r)
{
    TEstudio e;
    e.emetodo = QStringLiteral("Valoración por HPLC");
    e.eanalista = QStringLiteral("Analista de ejemplo");
    e.efecha = QStringLiteral("01/02/2024");
    e.econdicion = QString::number(n);
    e.ereplica = QString::number(r);
    e.stgdatos = TRejilla();
    // One column of labels, one for time zero and n for the conditions; one row of headings and r
    // of values. For n = 3 and r = 4 the grid is 5 by 5.
    e.stgdatos.disena(n + 2, r + 1);
    // Column 1, row 1 gets 99.25 and column 4, row 4 gets 97. With up to four replicates no two
    // cells hold the same number, so a value read into the wrong cell shows up.
    for (int c = 1; c <= n + 1; ++c)
        for (int f = 1; f <= r; ++f)
            e.stgdatos.fijaCelda(c, f, QString::number(100 - c + f * 0.25));
    return e;
}

// Runs the action and turns its ErrorAplicacion into text. No error gives a null string, which
// compares equal to the empty messages in the data tables. Any other type of exception passes
// through.
QString mensajeDe(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const ErrorAplicacion &e) {
        return e.mensaje();
    }
    return {};
}

// The lines of the file, as the reader splits them (CR LF only).
int cuentaLineas(const QByteArray &bytes)
{
    return int(bytes.count("\r\n"));
}

// Two studies agree in every field, grid size and visible cell.
void comparaEstudios(const TEstudio &a, const TEstudio &b)
{
    // The file path is left out on purpose: a study opened from disk carries one and a study read
    // from bytes does not, yet both must agree in the rest. A failed comparison returns from this
    // helper only, but marks the running test as failed.
    QCOMPARE(a.emetodo, b.emetodo);
    QCOMPARE(a.eanalista, b.eanalista);
    QCOMPARE(a.efecha, b.efecha);
    QCOMPARE(a.econdicion, b.econdicion);
    QCOMPARE(a.ereplica, b.ereplica);
    QCOMPARE(a.stgdatos.columnas(), b.stgdatos.columnas());
    QCOMPARE(a.stgdatos.filas(), b.stgdatos.filas());
    for (int c = 0; c < a.stgdatos.columnas(); ++c)
        for (int f = 0; f < a.stgdatos.filas(); ++f)
            QCOMPARE(a.stgdatos.celda(c, f), b.stgdatos.celda(c, f));
}

mode_t modoDe(const QString &ruta)
{
    // Follows links, so for a link this is the mode of the file at its end. The mask keeps the
    // permission bits with setuid, setgid and sticky, and drops the file type.
    struct stat info;
    if (::stat(QFile::encodeName(ruta).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(ruta));
    return info.st_mode & 07777;
}

// Everything in a folder, hidden entries and links included, with the kind of each.
QStringList entradas(const QString &carpeta)
{
    // QDir::System is needed for FIFOs, sockets and broken links, which the listing would
    // otherwise leave out.
    QStringList lista;
    for (const QString &nombre :
         QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // lstat looks at the entry itself, so a link is reported as a link and not as what it
        // points to.
        struct stat info;
        ::lstat(QFile::encodeName(carpeta + QLatin1Char('/') + nombre).constData(), &info);
        // The type is written in octal, so a regular file reads "estudio.w07 100000" and a link
        // "estudio.w07 120000". Two listings then differ when an entry is replaced by one of
        // another kind under the same name.
        lista << nombre + QLatin1Char(' ') + QString::number(info.st_mode & S_IFMT, 8);
    }
    return lista;
}

// Prints where a loop of cases stood when a check inside it failed.
struct Contexto {
    // Describes the current pass of the loop. The object must be declared inside the loop body, so
    // that the early return of a failed check destroys it while the text still fits the case.
    QString texto;
    ~Contexto()
    {
        if (QTest::currentTestFailed())
            qWarning("  at: %s", qPrintable(texto));
    }
};

// The table as the system gives it, taken before any test replaces an entry.
LlamadasArchivo reales;

// One injected failure: the `objetivo`-th call of the replaced step fails with `codigo`.
struct Inyeccion {
    // The errno value that the failing call leaves behind.
    int codigo = 0;
    // Counted from 1. Calls before and after this one go to the system as usual.
    int objetivo = 1;
    // Calls of the replaced step so far, kept here because a plain function pointer cannot carry
    // state of its own.
    int llamadas = 0;
    // Stays false when the operation ended before reaching the chosen call, which is how a loop
    // over calls knows it has covered them all.
    bool disparada = false;
} inyeccion;

// Takes a field of the call table as its template argument. Only the specialization below has a
// body, so a field that is not a function pointer does not compile.
template <auto Campo>
struct Falla;

// Deduces the return type and the arguments from the field, so one body serves every step whatever
// its signature.
template <typename R, typename... A, R (*LlamadasArchivo::*Campo)(A...)>
struct Falla<Campo> {
    // Static, so that its address can be stored in the table in place of the real function.
    static R llama(A... argumentos)
    {
        // The count goes up before the comparison: with objetivo = 2 the first call passes
        // through, the second fails and the third passes through again.
        if (++inyeccion.llamadas != inyeccion.objetivo)
            return (reales.*Campo)(argumentos...);
        inyeccion.disparada = true;
        // The type test only makes the comparison inside compile. Other fields can share the type
        // of cierra, so the inner test still has to compare the field itself.
        if constexpr (std::is_same_v<decltype(Campo), decltype(&LlamadasArchivo::cierra)>)
            if (Campo == &LlamadasArchivo::cierra)
                (reales.*Campo)(argumentos...); // close frees the descriptor even when it fails
        // Set after the real close, which may change errno itself.
        errno = inyeccion.codigo;
        // Both the int and the ssize_t steps report failure as -1.
        return R(-1);
    }
};

// Copies the real table and replaces one entry. The copy is taken at the call, so it must come
// after initTestCase has filled reales. The counters are not touched: a test sets inyeccion first.
template <auto Campo>
LlamadasArchivo conFallo()
{
    LlamadasArchivo l = reales;
    l.*Campo = &Falla<Campo>::llama;
    return l;
}

// Maps the step names used in the data tables to functions, not to finished tables, so that
// nothing is copied from reales while the program's globals are still being set up. A name that is
// not here makes at() throw.
const std::map<QString, LlamadasArchivo (*)()> pasosConFallo = {
    {"estado", conFallo<&LlamadasArchivo::estado>},
    {"estadoEnlace", conFallo<&LlamadasArchivo::estadoEnlace>},
    {"accede", conFallo<&LlamadasArchivo::accede>},
    {"abre", conFallo<&LlamadasArchivo::abre>},
    {"creaEn", conFallo<&LlamadasArchivo::creaEn>},
    {"bloquea", conFallo<&LlamadasArchivo::bloquea>},
    {"escribe", conFallo<&LlamadasArchivo::escribe>},
    {"cambiaDueno", conFallo<&LlamadasArchivo::cambiaDueno>},
    {"cambiaModo", conFallo<&LlamadasArchivo::cambiaModo>},
    {"sincroniza", conFallo<&LlamadasArchivo::sincroniza>},
    {"cierra", conFallo<&LlamadasArchivo::cierra>},
    {"renombra", conFallo<&LlamadasArchivo::renombra>},
    {"sincronizaCarpeta", conFallo<&LlamadasArchivo::sincronizaCarpeta>},
    {"estadoDescriptor", conFallo<&LlamadasArchivo::estadoDescriptor>},
    {"lee", conFallo<&LlamadasArchivo::lee>},
};

// Calls of the step counted so far, for the replacements written out in a test.
int llamadasDelPaso = 0;

// The expected texts, shared by the reader's and the writer's checks. %1 is the count in decimal,
// however it was typed.
const QString fueraCondiciones =
    QStringLiteral("El número de condiciones de almacenaje-tiempo (%1) está fuera de rango, de 1 a 10.");
// %1 is the verb, "abrir" or "guardar", and %2 the kind of thing found there.
const QString noEsArchivo = QStringLiteral("No se puede %1 el estudio: el nombre elegido es %2, no un archivo.");
const QString fueraReplicaciones =
    QStringLiteral("El número de valoraciones replicaciones (%1) está fuera de rango, de 1 a 20.");
} // namespace

class TstArchivo : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test function and cleanupTestCase after the last. The
    // umask set here therefore holds for every test that does not change it.
    void initTestCase();
    void cleanupTestCase();
    void idaYVuelta();
    // Qt Test runs a function ending in _data first, then the function of the same name once for
    // each row. Each of those runs builds its own temporary folder.
    void lineas_data();
    void lineas();
    void archivosIdenticos_data();
    void archivosIdenticos();
    void ejemploTrabajado();
    void encabezadoCambiado();
    void lecturas_data();
    void lecturas();
    void finesDeLinea_data();
    void finesDeLinea();
    void archivoCorto();
    void ctrlZ();
    void cuentas_data();
    void cuentas();
    void escrituraRechazada_data();
    void escrituraRechazada();
    void guardaYAbre();
    void guardadoFallido_data();
    void guardadoFallido();
    void aperturaFallida_data();
    void aperturaFallida();
    void errorDeArchivo_data();
    void errorDeArchivo();
    void fallosInyectados_data();
    void fallosInyectados();
    void faseDelRegistro_data();
    void faseDelRegistro();
    void aperturaConFallos_data();
    void aperturaConFallos();
    void reintentos_data();
    void reintentos();
    void destinosEspeciales_data();
    void destinosEspeciales();
    void enlaceAArchivo();
    void permisos_data();
    void permisos();
    void guardadoInterrumpido_data();
    void guardadoInterrumpido();
    void restosDeGuardados();
    void tamanos_data();
    void tamanos();
    void cp1252();
    void guardadosALaVez();
    void duenoConservado();
    void nombresEnBytes_data();
    void nombresEnBytes();

private:
    // The process's umask before the tests, kept between initTestCase and cleanupTestCase.
    mode_t umaskAnterior_ = 0;
};

// Writes a study of awkward but allowed values, reads it back and writes it again. Equality is
// checked three ways: field by field for a readable failure, with == for the whole object, and on
// the bytes.
void TstArchivo::idaYVuelta()
{
    TEstudio e = estudioLleno(3, 4);
    // The euro sign has its own byte, 0x80, while U+0081 and U+009D stand for bytes the code page
    // leaves undefined. The blanks at both ends must survive, so the fields cannot be trimmed.
    e.emetodo = QStringLiteral("  Método € ñ \u0081\u009D con blancos  ");
    e.eanalista = QString();
    e.efecha = QStringLiteral(" 3 de marzo ");
    e.econdicion = QStringLiteral(" 3");
    // The count is 4, but the text "$4" is what must come back, since the file holds the field as
    // typed.
    e.ereplica = QStringLiteral("$4");                       // StrToInt's hexadecimal form
    e.stgdatos.fijaCelda(3, 0, QStringLiteral("40 °C 6 meses")); // a heading of the user's
    e.stgdatos.fijaCelda(0, 2, QStringLiteral(" Muestra B "));
    e.stgdatos.fijaCelda(2, 3, QStringLiteral(" 99,5 "));
    e.stgdatos.fijaCelda(4, 4, QString());                   // an empty cell stays empty

    const QByteArray bytes = EscribeW07(e);
    // Five fields, N + 1 headings, R labels and (N + 1)R values add up to 6 + N + 2R + NR lines.
    // Here N = 3 and R = 4 give 6 + 3 + 8 + 12 = 29.
    QCOMPARE(cuentaLineas(bytes), 6 + 3 + 2 * 4 + 3 * 4);
    // The empty analyst is a line of its own, hence the two line ends in a row after the method.
    QVERIFY(bytes.startsWith("  M\xe9todo \x80 \xf1 \x81\x9d" " con blancos  \r\n\r\n 3 de marzo \r\n 3\r\n$4\r\n"));
    const TEstudio leido = LeeW07(bytes);
    comparaEstudios(leido, e);
    QVERIFY(leido == e); // no hidden cells either
    // Bytes have no path, so only a study opened from disk knows its file.
    QVERIFY(!leido.archivo);
    QCOMPARE(EscribeW07(leido), bytes);

    // Lines of any length are read whole.
    e.eanalista = QString(300000, QLatin1Char('x'));
    QVERIFY(LeeW07(EscribeW07(e)) == e);
}

void TstArchivo::lineas_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("lineas");
    // From the formula 6 + N + 2R + NR: 6 + 2 + 4 + 4 = 16 lines. The last row is the largest
    // study accepted: 6 + 10 + 40 + 200 = 256.
    QTest::newRow("2x2") << 2 << 2 << 16;
    QTest::newRow("10x10") << 10 << 10 << 136;
    QTest::newRow("limites del lector") << 10 << 20 << 256;
}

// Fixes the layout of the file by counting lines and by finding one value at its computed place.
void TstArchivo::lineas()
{
    QFETCH(int, n);
    QFETCH(int, r);
    QFETCH(int, lineas);
    const TEstudio e = estudioLleno(n, r);
    const QByteArray bytes = EscribeW07(e);
    QCOMPARE(cuentaLineas(bytes), lineas);
    QVERIFY(bytes.endsWith("\r\n"));
    // Together with the count of CR LF pairs above, this shows that no lone CR slipped in.
    QCOMPARE(bytes.count('\r'), lineas); // no CR but the line ends
    // Condition c, replicate k stands on line N + 2R + 6 + (c - 1)R + k.
    const QList<QByteArray> l = bytes.split('\n');
    QCOMPARE(l.at(n + 2 * r + 6 + (n - 1) * r + r - 1), HaciaCp1252(e.stgdatos.celda(n + 1, r)) + '\r');
    QVERIFY(LeeW07(bytes) == e);
}

void TstArchivo::archivosIdenticos_data()
{
    QTest::addColumn<QString>("ruta");
    for (const char *n : {"ejemplo-trabajado.w07", "tres-condiciones.w07", "diez-condiciones.w07",
                          "encabezados-propios.w07"})
        QTest::newRow(n) << ejemplo(n);
    QTest::newRow("bytes indefinidos y blancos") << fixture("archivo-bytes-raros.w07");
}

// Opened and saved without edits, a study gives back its file byte for byte.
void TstArchivo::archivosIdenticos()
{
    QFETCH(QString, ruta);
    const QByteArray original = leeBytes(ruta);
    const TEstudio e = AbreW07(ruta);
    // The path is kept as given to AbreW07.
    QCOMPARE(e.archivo, std::optional<QString>(ruta));
    QCOMPARE(EscribeW07(e), original);

    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("copia.w07"));
    // Goes through the real save as well, to a second file, so that a difference between the bytes
    // built and the bytes stored would show.
    GuardaW07(e, copia);
    QCOMPARE(leeBytes(copia), original);
}

// Checks a known file cell by cell against values written out here, so reader and writer cannot
// agree with each other on a wrong layout.
void TstArchivo::ejemploTrabajado()
{
    const TEstudio e = AbreW07(ejemplo("ejemplo-trabajado.w07"));
    QCOMPARE(e.econdicion, QStringLiteral("2"));
    QCOMPARE(e.ereplica, QStringLiteral("3"));
    // Two conditions give 2 + 2 columns and three replicates 3 + 1 rows.
    QCOMPARE(e.stgdatos.columnas(), 4);
    QCOMPARE(e.stgdatos.filas(), 4);
    QCOMPARE(e.stgdatos.celda(0, 0), QString());
    const QStringList esperadas[] = {
        {"", "Inicial", "CondTiemp1", "CondTiemp2"},
        {"Muestra 1", "100", "98", "95"},
        {"Muestra 2", "100", "99", "96"},
        {"Muestra 3", "100", "100", "97"},
    };
    // The table above is written row by row as the grid looks, while celda takes the column first.
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(e.stgdatos.celda(c, f), esperadas[f].at(c));
}

// Headings come from the file and not from the program's default names, both when the user changed
// one and when the file has fewer conditions than an earlier grid.
void TstArchivo::encabezadoCambiado()
{
    const TEstudio e = AbreW07(ejemplo("encabezados-propios.w07"));
    QCOMPARE(e.stgdatos.celda(3, 0), QStringLiteral("40 °C/75 % HR 3 meses"));
    QCOMPARE(e.stgdatos.celda(1, 0), QStringLiteral("Inicial"));

    // Only the file's headings: a two-condition file keeps no generated third one.
    TEstudio corto = LeeW07(EscribeW07(estudioLleno(2, 2)));
    // The 2 by 2 file makes a grid of 4 columns and 3 rows, so column 4 and row 3 are the first
    // ones outside it. They must read as empty.
    QCOMPARE(corto.stgdatos.celda(4, 0), QString());
    QCOMPARE(corto.stgdatos.celda(0, 3), QString());
}

void TstArchivo::lecturas_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::newRow("solo CR") << fixture("archivo-solo-cr.w07");
    QTest::newRow("solo LF") << fixture("archivo-solo-lf.w07");
    QTest::newRow("lineas de mas") << fixture("archivo-lineas-extra.w07");
}

// Files that read exactly like the plain CR LF one.
void TstArchivo::lecturas()
{
    QFETCH(QString, ruta);
    const TEstudio e = AbreW07(ruta);
    // Builds the reference from the CR fixture by giving each CR its LF, so the three fixtures
    // must hold the same study for the comparisons to match.
    const QByteArray crlf = leeBytes(fixture("archivo-solo-cr.w07")).replace('\r', "\r\n");
    comparaEstudios(e, LeeW07(crlf));
    QCOMPARE(e.emetodo, QStringLiteral("Método A"));
    QCOMPARE(e.stgdatos.celda(3, 2), QStringLiteral("95.5"));
    // Whatever line end was read, CR LF is written, and lines past the last value are dropped.
    QCOMPARE(EscribeW07(e), crlf);
}

void TstArchivo::finesDeLinea_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mensaje"); // empty: read
    QTest::addColumn<QString>("metodo");
    // True when the last line lacks its full line end, so that its value may have been cut short.
    QTest::addColumn<bool>("cortado");
    const QString mezclados = QStringLiteral(
        "No se puede abrir el estudio: el archivo mezcla distintos fines de línea (la línea %1 termina distinto que la "
        "primera).");
    // The smallest study: one condition and one replicate make 6 + 1 + 2 + 1 = 10 lines.
    QTest::newRow("LF") << QByteArray("m\na\nf\n1\n1\nI\nC\nM\n1\n2\n") << "" << "m" << false;
    // The file's line end is CR LF, so a lone CR at the very end is half a line end. It is not
    // taken for a change of line end: the value is read and the file flagged.
    QTest::newRow("CR LF sin el ultimo LF") << QByteArray("m\r\na\r\nf\r\n1\r\n1\r\nI\r\nC\r\nM\r\n1\r\n2\r")
                                            << "" << "m" << true;
    QTest::newRow("ultimo valor sin fin") << QByteArray("m\r\na\r\nf\r\n1\r\n1\r\nI\r\nC\r\nM\r\n1\r\n9") << ""
                                          << "m" << true;
    QTest::newRow("CR LF y luego LF") << QByteArray("m\r\na\nf\r\n1\r\n1\r\n") << mezclados.arg(2) << "" << false;
    QTest::newRow("LF y luego CR") << QByteArray("m\na\n\rf\n1\n1\n") << mezclados.arg(3) << "" << false;
    QTest::newRow("CR y luego CR LF") << QByteArray("m\ra\rf\r\n1\r1\r") << mezclados.arg(3) << "" << false;
}

// One kind of line end per file, whichever; a last value without its end is read, flagged.
void TstArchivo::finesDeLinea()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mensaje);
    QFETCH(QString, metodo);
    QFETCH(bool, cortado);
    // Starts as the opposite of the expected answer, so the check below passes only if LeeW07
    // really sets it.
    bool leidoCortado = !cortado;
    TEstudio e;
    QCOMPARE(mensajeDe([&] { e = LeeW07(bytes, &leidoCortado); }), mensaje);
    if (!mensaje.isEmpty())
        return;
    QCOMPARE(e.emetodo, metodo);
    QCOMPARE(leidoCortado, cortado);
    QCOMPARE(e.stgdatos.celda(1, 1).isEmpty(), false);

    // The warning names the file on one line.
    QTemporaryDir dir;
    // A line feed is legal in a file name, and a warning that copied it as it stands would break
    // into two lines.
    const QString ruta = dir.filePath(QStringLiteral("a\nb.w07"));
    escribeBytes(ruta, bytes);
    // Filled beforehand, so that AbreW07 must clear it when there is nothing to warn about.
    QString aviso = QStringLiteral("x");
    AbreW07(ruta, &aviso);
    QCOMPARE(aviso.isEmpty(), !cortado);
    QVERIFY(!aviso.contains(QLatin1Char('\n')));
}

// A file that ends early is still a study: the counts size the grid and whatever the file does not
// reach stays empty. No default heading or label is put in place of a missing one.
void TstArchivo::archivoCorto()
{
    const TEstudio e = AbreW07(fixture("archivo-corto.w07"));
    QCOMPARE(e.stgdatos.columnas(), 4);
    QCOMPARE(e.stgdatos.filas(), 3);
    QCOMPARE(e.stgdatos.celda(3, 0), QStringLiteral("CondTiemp2"));
    QCOMPARE(e.stgdatos.celda(0, 1), QStringLiteral("Muestra 1")); // last value, no line end
    QCOMPARE(e.stgdatos.celda(0, 2), QString());
    for (int c = 1; c <= 3; ++c)
        for (int f = 1; f <= 2; ++f)
            QCOMPARE(e.stgdatos.celda(c, f), QString());

    // Empty first lines are empty fields; the counts alone are required.
    const TEstudio vacio = LeeW07("\r\n\r\n\r\n1\r\n1");
    // The second count ends the bytes without a line end and is still read. With 1 and 1 the grid
    // is 3 by 2.
    QCOMPARE(vacio.emetodo, QString());
    QCOMPARE(vacio.stgdatos.columnas(), 3);
    QCOMPARE(vacio.stgdatos.filas(), 2);
    QCOMPARE(vacio.stgdatos.celda(1, 0), QString());
}

// The Ctrl-Z character ends the text, whatever bytes follow it. In the last check the condition
// count 2 stands before the mark and the replicate count after it, so the conversion that fails is
// that of an empty text.
void TstArchivo::ctrlZ()
{
    const TEstudio e = AbreW07(fixture("archivo-ctrl-z.w07"));
    QCOMPARE(e.stgdatos.celda(0, 2), QStringLiteral("Muestra 2"));
    QCOMPARE(e.stgdatos.celda(1, 1), QStringLiteral("100")); // the text before Ctrl-Z
    QCOMPARE(e.stgdatos.celda(1, 2), QString());              // values after it are empty
    QCOMPARE(e.stgdatos.celda(2, 1), QString());
    QCOMPARE(e.stgdatos.celda(3, 2), QString());

    // Ctrl-Z in the counts ends the data there.
    QCOMPARE(mensajeDe([] { LeeW07("m\r\na\r\nf\r\n2\x1a\r\n2\r\n"); }),
             QStringLiteral("'' is not a valid integer value"));
}

void TstArchivo::cuentas_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("mensaje"); // empty: accepted
    // The wording of StrToInt's own error, which shows the text exactly as typed.
    const auto entero = [](const char *t) { return QStringLiteral("'%1' is not a valid integer value").arg(t); };
    QTest::newRow("0 condiciones") << "0" << "3" << fueraCondiciones.arg(0);
    QTest::newRow("-1 condiciones") << "-1" << "3" << fueraCondiciones.arg(-1);
    QTest::newRow("11 condiciones") << "11" << "3" << fueraCondiciones.arg(11);
    // Hexadecimal B is 11: the text converts, and the message then shows the number and not what
    // was typed.
    QTest::newRow("$B condiciones") << "$B" << "3" << fueraCondiciones.arg(11);
    QTest::newRow("enorme") << "2147483647" << "3" << fueraCondiciones.arg(2147483647);
    QTest::newRow("0 replicaciones") << "3" << "0" << fueraReplicaciones.arg(0);
    QTest::newRow("-5 replicaciones") << "3" << "-5" << fueraReplicaciones.arg(-5);
    QTest::newRow("21 replicaciones") << "3" << "21" << fueraReplicaciones.arg(21);
    // The conditions are checked first, so only their message appears.
    QTest::newRow("ambas fuera") << "12" << "30" << fueraCondiciones.arg(12);
    QTest::newRow("condiciones no entero") << "3x" << "3" << entero("3x");
    // A blank after the number is refused, while the last row shows that blanks before it are
    // accepted.
    QTest::newRow("blanco al final") << "3 " << "3" << entero("3 ");
    QTest::newRow("replicaciones vacias") << "3" << "" << entero("");
    // Both texts are converted before either range is checked, so the second field's bad text wins
    // over the first one's 12.
    QTest::newRow("no entero antes que fuera de rango") << "12" << "x" << entero("x");
    QTest::newRow("1 y 1") << "1" << "1" << "";
    QTest::newRow("10 y 20") << "10" << "20" << "";
    QTest::newRow("blancos delante") << " 2" << " +3" << "";
}

// The reader refuses before it reads the grid; the writer refuses the same counts
// with the same words.
void TstArchivo::cuentas()
{
    QFETCH(QString, n);
    QFETCH(QString, r);
    QFETCH(QString, mensaje);
    // Ends right after the counts. Accepted counts therefore give a grid of the right size with
    // empty cells, and refused ones show that no grid is needed to refuse them.
    const QByteArray archivo = "M\r\nA\r\nF\r\n" + HaciaCp1252(n) + "\r\n" + HaciaCp1252(r) + "\r\n";
    QCOMPARE(mensajeDe([&] { LeeW07(archivo); }), mensaje);

    TEstudio e = estudioLleno(3, 3);
    e.econdicion = n;
    e.ereplica = r;
    if (mensaje.isEmpty()) {
        const TEstudio leido = LeeW07(archivo);
        // The texts may carry blanks, a sign or the hexadecimal form, so the expected sizes come
        // from the converted numbers.
        const int cn = StrToInt(n), cr = StrToInt(r);
        QCOMPARE(leido.stgdatos.columnas(), cn + 2);
        QCOMPARE(leido.stgdatos.filas(), cr + 1);
        QCOMPARE(leido.econdicion, n);
        // The writer demands a grid laid out for the counts, so the 3 by 3 study is resized first.
        // For " 2" and " +3" that makes 4 by 4 cells and 6 + 2 + 6 + 6 = 20 lines.
        e.stgdatos.fijaTamano(cn + 2, cr + 1);
        QCOMPARE(cuentaLineas(EscribeW07(e)), 6 + cn + 2 * cr + cn * cr);
    } else {
        QCOMPARE(mensajeDe([&] { EscribeW07(e); }), mensaje);
    }
}

void TstArchivo::escrituraRechazada_data()
{
    QTest::addColumn<int>("columna"); // -1: the method field
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    // %1 names the place, so that the user can find the value among all the cells.
    const QString ca = QStringLiteral("No se puede guardar el estudio: %1 contiene un carácter que el archivo no admite.");
    // A CR inside a value would be read back as the end of its line.
    QTest::newRow("CR en el metodo") << -1 << 0 << "a\rb" << ca.arg("el nombre del método");
    // Read back, Ctrl-Z would end the data there and lose every later cell.
    QTest::newRow("Ctrl-Z en una celda") << 2 << 3 << "98\x1a" << ca.arg("la celda de la columna 2, fila 3 de la rejilla");
    // Omega has no byte in the code page; converting it anyway would write a "?".
    QTest::newRow("fuera de CP1252") << 0 << 1 << "Ω" << ca.arg("la celda de la columna 0, fila 1 de la rejilla");
}

// Values that would not read back as written are refused, never written changed.
void TstArchivo::escrituraRechazada()
{
    QFETCH(int, columna);
    QFETCH(int, fila);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    TEstudio e = estudioLleno(2, 3);
    if (columna < 0)
        e.emetodo = valor;
    else
        e.stgdatos.fijaCelda(columna, fila, valor);
    QCOMPARE(mensajeDe([&] { EscribeW07(e); }), mensaje);

    // A grid not laid out for the counts.
    TEstudio g = estudioLleno(2, 3);
    // The count asks for 5 columns and the grid has 4. Writing it would produce a file whose lines
    // do not match its own counts.
    g.econdicion = QStringLiteral("3");
    QVERIFY(mensajeDe([&] { EscribeW07(g); }).startsWith(QStringLiteral("No se puede guardar el estudio: la rejilla")));
}

void TstArchivo::guardaYAbre()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    escribeBytes(ruta, "contenido anterior, mas largo que el nuevo ....................................."
                       "................................................................................"
                       "................................................................................");
    const TEstudio e = estudioLleno(2, 2);
    GuardaW07(e, ruta);
    QCOMPARE(leeBytes(ruta), EscribeW07(e)); // replaced whole, nothing of the old left
    TEstudio leido = AbreW07(ruta);
    QCOMPARE(leido.archivo, std::optional<QString>(ruta));
    // The path is set back first, because == would otherwise see the file the study was opened
    // from.
    leido.archivo = e.archivo;
    QVERIFY(leido == e);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("estudio.w07")});
}

// Each row names a cause that the test function sets up, with the message the save must raise.
void TstArchivo::guardadoFallido_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("archivo de solo lectura") << "soloLectura" << "File access denied";
    QTest::newRow("carpeta inexistente") << "sinCarpeta" << "File not found";
    QTest::newRow("fallo al escribir") << "fallo" << "Disk full";
    QTest::newRow("fallo de E/S") << "falloEs" << "I/O error 5";
    QTest::newRow("es una carpeta") << "carpeta" << noEsArchivo.arg("guardar", "una carpeta");
    QTest::newRow("carpeta de solo lectura") << "carpetaSoloLectura" << "File access denied";
    // The message carries the study's exact size, so the test fills it in once the study is built.
    QTest::newRow("estudio demasiado grande") << "grande" << "";
    QTest::newRow("nombre vacio") << "vacio" << "Invalid filename";
    QTest::newRow("valor rechazado") << "rechazado" << fueraCondiciones.arg(11);
}

// A failed save throws its file message and leaves the old file byte for byte
// as it was, with no temporary file behind.
void TstArchivo::guardadoFallido()
{
    // Every case starts from the same valid old file. The ones that need another target change
    // ruta, and the checks afterwards go back to the first file through original.
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const QByteArray anterior = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    escribeBytes(ruta, anterior);
    TEstudio e = estudioLleno(3, 3);
    // Held in an optional so that the failure can begin in the chosen cases only and be ended by
    // reset() before the last save.
    std::optional<SimulaFalloEscritura> fallo;

    // Replacing a file by renaming needs write permission on the folder only, so the system alone
    // would let this save through. The save has to ask about the file's own permissions.
    if (caso == QLatin1String("soloLectura"))
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    else if (caso == QLatin1String("sinCarpeta"))
        ruta = dir.filePath(QStringLiteral("no-existe/estudio.w07"));
    else if (caso == QLatin1String("fallo"))
        fallo.emplace();
    else if (caso == QLatin1String("falloEs"))
        fallo.emplace(EIO);
    else if (caso == QLatin1String("carpeta"))
        ruta = dir.path();
    else if (caso == QLatin1String("vacio"))
        ruta.clear();
    else if (caso == QLatin1String("rechazado"))
        e.econdicion = QStringLiteral("11");
    else if (caso == QLatin1String("carpetaSoloLectura"))
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    else if (caso == QLatin1String("grande")) {
        // The method alone fills the limit, and the other lines take the file over it. EscribeW07
        // still returns the bytes, so the size in the message can be taken from it.
        e.emetodo = QString(Limites::BytesArchivo, QLatin1Char('x'));
        mensaje = QStringLiteral("No se puede guardar el estudio: ocuparía %1 bytes y un estudio no puede pasar de 1048576 bytes.")
                      .arg(EscribeW07(e).size());
    }

    QCOMPARE(mensajeDe([&] { GuardaW07(e, ruta); }), mensaje);
    // Gives the folder its write permission back before any check can return early, so that the
    // temporary folder can be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString original = dir.filePath(QStringLiteral("estudio.w07"));
    QCOMPARE(leeBytes(original), anterior);
    // A file made under the umask 022 has mode 0644. The read-only case must still be 0444: a
    // failed save may not loosen it.
    QCOMPARE(modoDe(original), caso == QLatin1String("soloLectura") ? 0444 : 0644);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("estudio.w07")});
    // A save into a missing folder must not create the folder either.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no-existe"))));

    // Once the cause is gone, the same save goes through.
    fallo.reset();
    QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
    if (caso == QLatin1String("fallo") || caso == QLatin1String("soloLectura")) {
        GuardaW07(e, original);
        QCOMPARE(leeBytes(original), EscribeW07(e));
    }
}

void TstArchivo::aperturaFallida_data()
{
    QTest::addColumn<QString>("nombre"); // relative to a temporary folder
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("archivo inexistente") << "no-existe.w07" << "File not found";
    QTest::newRow("carpeta inexistente") << "no-existe/estudio.w07" << "File not found";
    // The empty name stands for the temporary folder itself.
    QTest::newRow("una carpeta") << "" << noEsArchivo.arg("abrir", "una carpeta");
}

void TstArchivo::aperturaFallida()
{
    QFETCH(QString, nombre);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    // An empty row must not reach filePath, so the folder's path is passed directly.
    QCOMPARE(mensajeDe([&] { AbreW07(nombre.isEmpty() ? dir.path() : dir.filePath(nombre)); }), mensaje);
    QCOMPARE(mensajeDe([] { AbreW07(QString()); }), QStringLiteral("Invalid filename"));
}

void TstArchivo::errorDeArchivo_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("ENOTDIR") << ENOTDIR << "File not found";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EROFS") << EROFS << "File access denied";
    QTest::newRow("ENOSPC") << ENOSPC << "Disk full";
    QTest::newRow("EDQUOT") << EDQUOT << "Disk full";
    // A code without a text of its own falls back to its number.
    QTest::newRow("EMFILE") << EMFILE << QStringLiteral("I/O error %1").arg(EMFILE);
}

void TstArchivo::errorDeArchivo()
{
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    QCOMPARE(ErrorDeArchivo(codigo).mensaje(), mensaje);
}

void TstArchivo::initTestCase()
{
    // Must come before any test runs, since each replacement table is a copy of this one with an
    // entry changed.
    reales = llamadasArchivo;
    // Makes the mode of new files predictable: 0666 without 022 is 0644, whatever the shell that
    // started the tests uses.
    umaskAnterior_ = ::umask(022);
}

void TstArchivo::cleanupTestCase()
{
    ::umask(umaskAnterior_);
}

void TstArchivo::fallosInyectados_data()
{
    QTest::addColumn<QString>("paso");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("exportacion"); // an export's bytes instead of a study
    // The steps a save can go through; 14 steps with three rows each make 42 rows. The reading
    // step is left to aperturaConFallos.
    for (const char *paso : {"estado", "estadoEnlace", "accede", "abre", "creaEn", "bloquea", "estadoDescriptor",
                             "escribe", "cambiaDueno", "cambiaModo", "sincroniza", "cierra", "renombra",
                             "sincronizaCarpeta"}) {
        QTest::addRow("%s EIO", paso) << QString::fromLatin1(paso) << EIO << false;
        QTest::addRow("%s ENOSPC", paso) << QString::fromLatin1(paso) << ENOSPC << false;
        QTest::addRow("%s EIO exportacion", paso) << QString::fromLatin1(paso) << EIO << true;
    }
}

// Each call of each step of the save fails in turn, over an old file and over none:
// the failure is reported with its own message, the old file keeps its bytes and
// permissions, and no temporary file stays behind. Past the step's last call the save
// goes through.
void TstArchivo::fallosInyectados()
{
    QFETCH(QString, paso);
    QFETCH(int, codigo);
    QFETCH(bool, exportacion);
    const TEstudio e = estudioLleno(3, 3);
    // The export starts with the UTF-8 byte order mark. The literal is split after it because C is
    // a hexadecimal digit and would otherwise be taken into the escape \xBF.
    const QByteArray nuevo = exportacion ? QByteArray("\xEF\xBB\xBF" "CONDICI\xC3\x93N,MEDIA\r\nC1,99.5\r\n")
                                         : EscribeW07(e);
    // Both kinds of save return a warning, empty when there is none, and throw when they fail.
    const auto guarda = [&](const QString &ruta) {
        return exportacion ? GuardaBytes(nuevo, ruta, ObjetoGuardado::Archivo) : GuardaW07(e, ruta);
    };
    const QByteArray anterior = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    // The folder is synchronized after the rename, when the new file is already in place and can
    // no longer be taken back.
    const bool despuesDeRenombrar = paso == QLatin1String("sincronizaCarpeta");
    for (const bool existe : {true, false}) {
        // Has no upper limit: the pass in which the failure never fires breaks out. If a save
        // calls the step twice, passes 1 and 2 fail at one call each and pass 3 runs clean.
        for (int llamada = 1;; ++llamada) {
            const Contexto contexto{QStringLiteral("old file %1, call %2").arg(existe).arg(llamada)};
            QTemporaryDir dir;
            const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
            if (existe) {
                escribeBytes(ruta, anterior);
                // Differs from the 0644 of a new file, so permissions that were lost rather than
                // kept would show.
                QVERIFY(::chmod(QFile::encodeName(ruta).constData(), 0640) == 0);
            }
            // The fields not named return to their defaults, which sets the counter to zero and
            // clears disparada for each pass.
            inyeccion = {codigo, llamada};
            QString mensaje;
            {
                // Lives in a block of its own so that the replaced table serves this one save and
                // no more.
                const SustituyeLlamadas sustitucion(pasosConFallo.at(paso)());
                QString aviso;
                mensaje = mensajeDe([&] { aviso = guarda(ruta); });
                if (despuesDeRenombrar && inyeccion.disparada) // in place: a warning, not a failure
                    mensaje = aviso;
            }
            // Lists hidden entries as well, since the temporary files start with a dot.
            const QStringList quedan = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                  | QDir::NoDotAndDotDot);
            // The clean pass: the step was called fewer than llamada times, so the save must have
            // succeeded in full.
            if (!inyeccion.disparada) {
                // A new file is never given permissions: that step does not run for it.
                QVERIFY(llamada > 1
                        || ((paso == QLatin1String("cambiaModo") || paso == QLatin1String("cambiaDueno")) && !existe));
                QCOMPARE(mensaje, QString());
                QCOMPARE(leeBytes(ruta), nuevo);
                QCOMPARE(modoDe(ruta), existe ? 0640 : 0644);
                QCOMPARE(quedan, QStringList{QStringLiteral("estudio.w07")});
                break;
            }
            // After the rename the text is a warning that the disk did not confirm the write, with
            // the system's message inside. Before it, the text is the system's message alone.
            QCOMPARE(mensaje, despuesDeRenombrar ? QStringLiteral("Se guardó %1, pero el disco no confirmó que "
                                                                  "quedara escrito (%2).")
                                                       .arg(exportacion ? "el archivo" : "el estudio",
                                                            ErrorDeArchivo(codigo).mensaje())
                                                 : ErrorDeArchivo(codigo).mensaje());
            if (despuesDeRenombrar) { // the new file stands, the disk's silence reported
                QCOMPARE(leeBytes(ruta), nuevo);
                QCOMPARE(quedan, QStringList{QStringLiteral("estudio.w07")});
            } else if (existe) {
                QCOMPARE(leeBytes(ruta), anterior);
                QCOMPARE(modoDe(ruta), 0640);
                QCOMPARE(quedan, QStringList{QStringLiteral("estudio.w07")});
            } else {
                // With no old file, a failed save leaves the folder as empty as it found it.
                QCOMPARE(quedan, QStringList());
            }
        }
    }
}

void TstArchivo::faseDelRegistro_data()
{
    // The empty name means that nothing fails.
    QTest::addColumn<QString>("paso"); // the step that fails; "gancho": the hook throws
    QTest::addColumn<bool>("corre");   // the hook runs
    QTest::addColumn<QString>("queda"); // "nuevo" or "anterior"
    QTest::newRow("sin fallos") << "" << true << "nuevo";
    QTest::newRow("falla escribir") << "escribe" << false << "anterior";
    QTest::newRow("falla sincronizar el temporal") << "sincroniza" << false << "anterior";
    QTest::newRow("falla cerrar el temporal") << "cierra" << false << "anterior";
    QTest::newRow("falla el gancho") << "gancho" << true << "anterior";
    QTest::newRow("falla renombrar") << "renombra" << true << "anterior";
    QTest::newRow("falla sincronizar la carpeta") << "sincronizaCarpeta" << true << "nuevo";
}

// The hook that the record commits from runs once the temporary file is complete and
// closed and the old file still stands, and never when a step before it failed; what
// it throws ends the save like a failed step, the old file intact.
void TstArchivo::faseDelRegistro()
{
    QFETCH(QString, paso);
    QFETCH(bool, corre);
    QFETCH(QString, queda);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const QByteArray anterior = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    const QByteArray nuevo = EscribeW07(estudioLleno(3, 3));
    escribeBytes(ruta, anterior);
    // A message that no file error has, so the check can tell that the hook's own exception came
    // through unchanged.
    const ErrorAplicacion delGancho(QStringLiteral("El registro falló"));
    int vecesGancho = 0;
    QStringList alCorrer;
    // Looks at the folder from inside the save: the old file must still be under its name, and one
    // temporary file must already hold all the new bytes.
    const auto gancho = [&] {
        ++vecesGancho;
        // Taken first, so that alCorrer is filled even when the hook goes on to throw. It stays
        // empty if the hook never runs.
        alCorrer = entradas(dir.path());
        QCOMPARE(leeBytes(ruta), anterior);
        const QStringList temporales = QDir(dir.path()).entryList({QStringLiteral(".estudio.w07.guardando-*")},
                                                                  QDir::Files | QDir::Hidden);
        QCOMPARE(temporales.size(), 1);
        QCOMPARE(leeBytes(dir.filePath(temporales.front())), nuevo);
        if (paso == QLatin1String("gancho"))
            throw delGancho;
    };
    // Set for every row, but it only matters when the table below has a replaced step.
    inyeccion = {EIO, 1};
    QString mensaje, aviso;
    {
        // The hook's failure is thrown by the hook itself, so that row, like the one without
        // failures, uses the real calls.
        const bool inyecta = !paso.isEmpty() && paso != QLatin1String("gancho");
        const SustituyeLlamadas sustitucion(inyecta ? pasosConFallo.at(paso)() : reales);
        mensaje = mensajeDe([&] { aviso = GuardaBytes(nuevo, ruta, ObjetoGuardado::Estudio, gancho); });
    }
    QCOMPARE(vecesGancho, corre ? 1 : 0);
    // The two entries are the old file and the temporary one.
    QCOMPARE(alCorrer.size(), corre ? 2 : 0);
    // The folder's sync after the rename: the new file stands, with a warning.
    const bool carpeta = paso == QLatin1String("sincronizaCarpeta");
    QCOMPARE(mensaje, paso.isEmpty() || carpeta          ? QString()
                      : paso == QLatin1String("gancho") ? delGancho.mensaje()
                                                        : ErrorDeArchivo(EIO).mensaje());
    QCOMPARE(aviso.contains(ErrorDeArchivo(EIO).mensaje()), carpeta);
    QCOMPARE(leeBytes(ruta), queda == QLatin1String("nuevo") ? nuevo : anterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("estudio.w07")});
}

void TstArchivo::aperturaConFallos_data()
{
    QTest::addColumn<QString>("paso");
    // The three steps an open goes through; each one's first call fails.
    for (const char *paso : {"abre", "estadoDescriptor", "lee"})
        QTest::newRow(paso) << QString::fromLatin1(paso);
}

void TstArchivo::aperturaConFallos()
{
    QFETCH(QString, paso);
    for (const int codigo : {EIO, EACCES}) {
        inyeccion = {codigo, 1};
        const SustituyeLlamadas sustitucion(pasosConFallo.at(paso)());
        QCOMPARE(mensajeDe([] { AbreW07(ejemplo("ejemplo-trabajado.w07")); }), ErrorDeArchivo(codigo).mensaje());
        // Confirms that the injected call was reached, so the error did not come from somewhere
        // else.
        QVERIFY(inyeccion.disparada);
    }
}

void TstArchivo::reintentos_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje"); // empty: the save goes through
    QTest::newRow("escritura de a un byte") << "unByte" << "";
    QTest::newRow("escritura interrumpida") << "interrumpida" << "";
    // EIO is 5 on Linux, and the save reports a write that takes no bytes as that error.
    QTest::newRow("escritura que no avanza") << "sinAvance" << "I/O error 5";
    QTest::newRow("nombre temporal ya ocupado") << "ocupado" << "";
    QTest::newRow("carpeta que no se puede sincronizar") << "sinSincronizar" << "";
}

// Answers of the system that a careful save takes in its stride, and one it must not.
void TstArchivo::reintentos()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const QByteArray anterior = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    escribeBytes(ruta, anterior);
    const TEstudio e = estudioLleno(2, 3);
    // Each case changes one entry of a fresh copy. The replacements are lambdas without captures,
    // since only those convert to function pointers, so they count in the global llamadasDelPaso.
    LlamadasArchivo l = reales;
    llamadasDelPaso = 0;
    // Hands the system one byte whatever was asked. The save has to go on from the number of bytes
    // really written, or the file would hold only a part of the study.
    if (caso == QLatin1String("unByte"))
        l.escribe = [](int fd, const void *d, size_t) { return reales.escribe(fd, d, 1); };
    else if (caso == QLatin1String("interrumpida"))
        l.escribe = [](int fd, const void *d, size_t n) -> ssize_t {
            // Only the first call is interrupted. EINTR means that nothing was written and the
            // same call has to be made again.
            if (llamadasDelPaso++ == 0) {
                errno = EINTR;
                return -1;
            }
            return reales.escribe(fd, d, n);
        };
    else if (caso == QLatin1String("sinAvance"))
        l.escribe = [](int, const void *, size_t) -> ssize_t { return 0; };
    else if (caso == QLatin1String("ocupado"))
        l.creaEn = [](int c, const char *n, int o, mode_t m) {
            // The first two attempts at a temporary name find it taken and the third goes through,
            // so the save has to try again instead of giving up.
            if (llamadasDelPaso++ < 2) {
                errno = EEXIST;
                return -1;
            }
            return reales.creaEn(c, n, o, m);
        };
    else if (caso == QLatin1String("sinSincronizar"))
        l.sincronizaCarpeta = [](int) {
            // Some file systems answer this when asked to synchronize a folder. The save must not
            // throw because of it.
            errno = EINVAL;
            return -1;
        };
    {
        const SustituyeLlamadas sustitucion(l);
        QCOMPARE(mensajeDe([&] { GuardaW07(e, ruta); }), mensaje);
    }
    // An error means that the old file stands; otherwise the new one is there whole, even when it
    // was written byte by byte.
    QCOMPARE(leeBytes(ruta), mensaje.isEmpty() ? EscribeW07(e) : anterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("estudio.w07")});
}

void TstArchivo::destinosEspeciales_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("alGuardar");
    QTest::addColumn<QString>("alAbrir");
    // %1 takes the verb, so the same text serves both saving and opening.
    const QString ciclo = QStringLiteral("No se puede %1 el estudio: los enlaces simbólicos de la ruta forman un ciclo.");
    const QString tuberia = QStringLiteral("una tubería con nombre");
    const QString dispositivo = QStringLiteral("un dispositivo");
    QTest::newRow("tuberia con nombre") << "fifo" << noEsArchivo.arg("guardar", tuberia) << noEsArchivo.arg("abrir", tuberia);
    QTest::newRow("/dev/null") << "null" << noEsArchivo.arg("guardar", dispositivo) << noEsArchivo.arg("abrir", dispositivo);
    QTest::newRow("enlace a /dev/zero") << "zero" << noEsArchivo.arg("guardar", dispositivo) << noEsArchivo.arg("abrir", dispositivo);
    QTest::newRow("socket") << "socket" << noEsArchivo.arg("guardar", "un socket") << noEsArchivo.arg("abrir", "un socket");
    // Saving does not create the file the link names, while opening treats it as a file that is
    // not there.
    QTest::newRow("enlace roto") << "roto"
                                 << "No se puede guardar el estudio: el enlace simbólico no lleva a ningún archivo."
                                 << "File not found";
    QTest::newRow("enlace a si mismo") << "aSiMismo" << ciclo.arg("guardar") << ciclo.arg("abrir");
    QTest::newRow("dos enlaces en ciclo") << "cicloDeDos" << ciclo.arg("guardar") << ciclo.arg("abrir");
    QTest::newRow("ciclo en la carpeta") << "cicloEnCarpeta" << ciclo.arg("guardar") << ciclo.arg("abrir");
    QTest::newRow("enlace a una tuberia") << "enlaceAFifo" << noEsArchivo.arg("guardar", tuberia) << noEsArchivo.arg("abrir", tuberia);
}

// Targets that are not regular files: refused with a message, at once (a FIFO never
// blocks), and nothing in the folder is created, replaced or removed.
void TstArchivo::destinosEspeciales()
{
    QFETCH(QString, caso);
    QFETCH(QString, alGuardar);
    QFETCH(QString, alAbrir);
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const QByteArray r = QFile::encodeName(ruta);
    // The target is stored as written, and a relative one is resolved from the link's own folder.
    // "estudio.w07" therefore points at the neighbour of that name, or at itself.
    const auto enlace = [&](const char *destino, const QString &nombre) {
        QVERIFY(::symlink(destino, QFile::encodeName(dir.filePath(nombre)).constData()) == 0);
    };
    if (caso == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(r.constData(), 0644) == 0);
    } else if (caso == QLatin1String("null")) {
        ruta = QStringLiteral("/dev/null");
    } else if (caso == QLatin1String("zero")) {
        enlace("/dev/zero", QStringLiteral("estudio.w07"));
    } else if (caso == QLatin1String("socket")) {
        // Binding creates the socket's entry in the folder, and closing the descriptor leaves the
        // entry there for the test.
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        // The path field of the address is short, and the name must fit with its final zero, which
        // the zeroed structure already provides.
        QVERIFY(size_t(r.size()) < sizeof direccion.sun_path);
        std::memcpy(direccion.sun_path, r.constData(), size_t(r.size()));
        QVERIFY(::bind(s, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion) == 0);
        ::close(s);
    } else if (caso == QLatin1String("roto")) {
        enlace("no-existe.w07", QStringLiteral("estudio.w07"));
    } else if (caso == QLatin1String("aSiMismo")) {
        enlace("estudio.w07", QStringLiteral("estudio.w07"));
    } else if (caso == QLatin1String("cicloDeDos")) {
        enlace("otro.w07", QStringLiteral("estudio.w07"));
        enlace("estudio.w07", QStringLiteral("otro.w07"));
    } else if (caso == QLatin1String("cicloEnCarpeta")) {
        // Here the cycle is in the folder part of the path, so it comes up before the file's own
        // name is looked at.
        enlace("bucle", QStringLiteral("bucle"));
        ruta = dir.filePath(QStringLiteral("bucle/estudio.w07"));
    } else if (caso == QLatin1String("enlaceAFifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("tuberia"))).constData(), 0644) == 0);
        enlace("tuberia", QStringLiteral("estudio.w07"));
    }
    // Taken once the special entry exists. It holds the kinds as well as the names, so a FIFO
    // replaced by a regular file of the same name would be noticed.
    const QStringList antes = entradas(dir.path());
    // A temporary file for /dev/null would be made in /dev, so that folder is listed too.
    const QStringList antesEnDev = entradas(QStringLiteral("/dev"));

    QCOMPARE(mensajeDe([&] { GuardaW07(estudioLleno(2, 2), ruta); }), alGuardar);
    QCOMPARE(entradas(dir.path()), antes);
    QCOMPARE(mensajeDe([&] { AbreW07(ruta); }), alAbrir);
    QCOMPARE(entradas(dir.path()), antes);
    if (caso == QLatin1String("null"))
        QCOMPARE(entradas(QStringLiteral("/dev")), antesEnDev);
}

// A link to a regular file stays a link; the file at its end gets the new content and
// keeps its permissions, and the temporary file lives and dies in that file's folder.
void TstArchivo::enlaceAArchivo()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("datos")));
    const QString real = dir.filePath(QStringLiteral("datos/real.w07"));
    escribeBytes(real, leeBytes(ejemplo("ejemplo-trabajado.w07")));
    // An unusual mode, so that keeping it cannot be confused with the default for new files.
    QVERIFY(::chmod(QFile::encodeName(real).constData(), 0604) == 0);
    // With the next line this makes a chain: cadena.w07 leads to estudio.w07, which leads to
    // datos/real.w07. The save must follow both links.
    QVERIFY(QFile::link(QStringLiteral("datos/real.w07"), dir.filePath(QStringLiteral("estudio.w07"))));
    QVERIFY(QFile::link(QStringLiteral("estudio.w07"), dir.filePath(QStringLiteral("cadena.w07"))));
    const QStringList antes = entradas(dir.path());

    const QString ruta = dir.filePath(QStringLiteral("cadena.w07"));
    const TEstudio e = estudioLleno(2, 4);
    GuardaW07(e, ruta);
    QCOMPARE(entradas(dir.path()), antes); // both links still links
    QCOMPARE(QFileInfo(ruta).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
    QCOMPARE(leeBytes(real), EscribeW07(e));
    QCOMPARE(modoDe(real), 0604);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("datos"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("real.w07")});
    TEstudio leido = AbreW07(ruta);
    // The study remembers the name it was opened by and not the file at the end of the links.
    QCOMPARE(leido.archivo, std::optional<QString>(ruta));
    leido.archivo = e.archivo;
    QVERIFY(leido == e);
}

void TstArchivo::permisos_data()
{
    QTest::addColumn<int>("anterior"); // -1: no old file
    QTest::addColumn<int>("mascara");
    QTest::addColumn<int>("esperado");
    QTest::newRow("0640") << 0640 << 022 << 0640;
    // The umask 077 alone would reduce this to 0600, so the old mode must be set explicitly on the
    // new file.
    QTest::newRow("0604") << 0604 << 077 << 0604;
    QTest::newRow("0666 con mascara 077") << 0666 << 077 << 0666;
    QTest::newRow("0755 con ejecucion") << 0755 << 022 << 0755;
    QTest::newRow("0600") << 0600 << 0 << 0600;
    // The old file cannot be read by its owner, so the save must not depend on opening it for
    // reading.
    QTest::newRow("0200 solo escritura") << 0200 << 022 << 0200;
    QTest::newRow("02664 setgid") << 02664 << 022 << 02664;
    // New files start from 0666 less the umask: 022 gives 0644, 077 gives 0600 and 002 gives 0664.
    QTest::newRow("nuevo, mascara 022") << -1 << 022 << 0644;
    QTest::newRow("nuevo, mascara 077") << -1 << 077 << 0600;
    QTest::newRow("nuevo, mascara 002") << -1 << 002 << 0664;
}

// The new file takes the old one's permissions whatever the umask; a new file the
// umask's default.
void TstArchivo::permisos()
{
    QFETCH(int, anterior);
    QFETCH(int, mascara);
    QFETCH(int, esperado);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    if (anterior >= 0) {
        escribeBytes(ruta, "anterior\r\n");
        QVERIFY(::chmod(QFile::encodeName(ruta).constData(), mode_t(anterior)) == 0);
    }
    // Changed only around the save. The error is caught as text, so the old umask is back before
    // any check can return early and leave it to the following tests.
    const mode_t previa = ::umask(mode_t(mascara));
    const QString mensaje = mensajeDe([&] { GuardaW07(estudioLleno(2, 2), ruta); });
    ::umask(previa);
    QCOMPARE(mensaje, QString());
    QCOMPARE(modoDe(ruta), mode_t(esperado));
}

// What a kill -9 in the middle of a save leaves behind: the old file whole and one
// temporary file, which the next save of that target removes.
void TstArchivo::guardadoInterrumpido_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("nombre corto") << "estudio.w07";
    // Each ñ takes two bytes in UTF-8: 125 of them and the five of "a.w07" make 255, the longest
    // name Linux file systems usually take. The temporary name adds its own marks, so it has to
    // shorten this one.
    QTest::newRow("nombre de 255 bytes") << QString(125, QChar(0xF1)) + QStringLiteral("a.w07");
}

void TstArchivo::guardadoInterrumpido()
{
    QFETCH(QString, nombre);
    // The short name is 11 characters, all of one byte. The long one has 130 characters and must
    // come to exactly 255 bytes for the row to test the limit.
    QCOMPARE(QFile::encodeName(nombre).size(), qsizetype(nombre.size() > 20 ? 255 : nombre.size()));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(nombre);
    const QByteArray anterior = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    escribeBytes(ruta, anterior);
    const TEstudio e = estudioLleno(3, 2);

    // The save runs in a child process, so that it can really be killed halfway while the test
    // lives on to look at the folder.
    const pid_t hijo = ::fork();
    QVERIFY(hijo >= 0);
    // The child must never return into the test program: whatever happens it ends in _exit, which
    // runs no destructors and so leaves the parent's temporary folder in place.
    if (hijo == 0) {
        LlamadasArchivo l = reales;
        // Synchronizing comes after the last write and before the rename, so dying here leaves a
        // complete temporary file beside the old one.
        l.sincroniza = [](int) {
            ::raise(SIGKILL); // the content is written, not yet in place
            return 0;
        };
        // Changes the child's copy of the table only; the parent's memory is separate after the
        // fork.
        llamadasArchivo = l;
        try {
            GuardaW07(e, ruta);
        } catch (...) {
        }
        ::_exit(1);
    }
    int estado = 0;
    QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
    // A child that got past the replaced step would end with exit code 1 instead, and the rest of
    // the test would mean nothing.
    QVERIFY(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);

    QCOMPARE(leeBytes(ruta), anterior);
    QStringList restos = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // What remains after taking out the target is the one leftover.
    restos.removeOne(nombre);
    QCOMPARE(restos.size(), 1);
    QVERIFY(restos.first().startsWith(QLatin1Char('.')));
    QVERIFY(restos.first().contains(QStringLiteral(".guardando-")));
    QCOMPARE(leeBytes(dir.filePath(restos.first())), EscribeW07(e));

    // The second save must both succeed and clear the leftover, although another process made it.
    GuardaW07(e, ruta);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nombre});
    QCOMPARE(leeBytes(ruta), EscribeW07(e));
}

// Only regular files of the exact pattern of the same target go; nothing else does.
void TstArchivo::restosDeGuardados()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    escribeBytes(ruta, "anterior\r\n");
    // Both fit the pattern: a dot, the target's name, ".guardando-" and six letters or digits.
    for (const char *resto : {".estudio.w07.guardando-Ab12Cd", ".estudio.w07.guardando-zzzzzz"})
        escribeBytes(dir.filePath(QLatin1String(resto)), "resto");
    // Each name misses the pattern in one point, so a looser match would delete at least one of
    // them.
    const QStringList ajenos = {
        ".otro.w07.guardando-Ab12Cd",    // another study's
        ".estudio.w07.guardando-Ab12C",  // one letter short
        ".estudio.w07.guardando-Ab12Cd7", // one letter over
        ".estudio.w07.guardando-Ab_2Cd", // not a letter
        "estudio.w07.guardando-Ab12Cd",  // no dot before
        "estudio.w07.Ab12Cd",            // some other program's pattern
        ".estudio.w07.guardando-Ab12Cd.bak",
    };
    for (const QString &ajeno : ajenos)
        escribeBytes(dir.filePath(ajeno), "ajeno");
    // The folder and the link below have names that fit exactly, with six letters each, so only
    // their kind can spare them.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".estudio.w07.guardando-Carpet")));
    QVERIFY(QFile::link(QStringLiteral("estudio.w07"), dir.filePath(QStringLiteral(".estudio.w07.guardando-Enlace"))));
    // Both leftovers are missing from this list, and everything else stays.
    QStringList esperadas = ajenos;
    esperadas << ".estudio.w07.guardando-Carpet" << ".estudio.w07.guardando-Enlace" << "estudio.w07";
    esperadas.sort();

    GuardaW07(estudioLleno(2, 2), ruta);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             esperadas);
    for (const QString &ajeno : ajenos)
        QCOMPARE(leeBytes(dir.filePath(ajeno)), QByteArray("ajeno"));
}

void TstArchivo::tamanos_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje"); // empty: the study opens
    const QString grande = QStringLiteral("No se puede abrir el estudio: el archivo ocupa %1 bytes y un estudio no puede pasar de 1048576 bytes.");
    QTest::newRow("justo en el limite") << "limite" << "";
    // 1048576 is the limit itself and still opens; this is the first size refused.
    QTest::newRow("un byte de mas") << "unoMas" << grande.arg(1048577);
    QTest::newRow("1 GiB disperso") << "disperso" << grande.arg(1073741824);
    QTest::newRow("estudio valido y 1 GiB de relleno") << "relleno" << grande.arg(1073741824);
    // The file's status gives no useful size here, so the message can only say that the limit was
    // passed.
    QTest::newRow("sin fin, sin tamano") << "sinFin" << grande.arg(QStringLiteral("más de 1048576"));
}

// A file larger than any study is refused before it is read; the reader never takes
// more than the bound, even from a file whose status says it is empty.
void TstArchivo::tamanos()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const QByteArray estudio = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    if (caso == QLatin1String("limite") || caso == QLatin1String("unoMas")) {
        // The comparison adds 1 for "unoMas" and 0 for "limite".
        const qsizetype tamano = Limites::BytesArchivo + (caso == QLatin1String("unoMas"));
        // The x characters follow the last value's line end, so they are an extra line, which the
        // reader ignores.
        escribeBytes(ruta, estudio + QByteArray(tamano - estudio.size(), 'x')); // lines past the counts
    } else {
        escribeBytes(ruta, caso == QLatin1String("relleno") ? estudio : QByteArray());
        // Growing a file this way writes no data, so the gigabyte normally takes no room on disk.
        if (caso != QLatin1String("sinFin"))
            QVERIFY(QFile::resize(ruta, qint64(1) << 30));
    }
    LlamadasArchivo l = reales;
    llamadasDelPaso = 0;
    if (caso == QLatin1String("sinFin")) { // a regular file of no size that never ends
        // Fills every buffer completely and never reports the end, so only the reader's own bound
        // can stop it.
        l.lee = [](int, void *d, size_t n) -> ssize_t {
            ++llamadasDelPaso;
            std::memset(d, '\n', n);
            return ssize_t(n);
        };
    } else {
        // Reads as usual and only counts, which lets the check below tell a refusal made before
        // reading from one made after.
        l.lee = [](int fd, void *d, size_t n) {
            ++llamadasDelPaso;
            return reales.lee(fd, d, n);
        };
    }
    {
        const SustituyeLlamadas sustitucion(l);
        QCOMPARE(mensajeDe([&] { AbreW07(ruta); }), mensaje);
    }
    // A size known too large is refused unread.
    QCOMPARE(llamadasDelPaso == 0, !mensaje.isEmpty() && caso != QLatin1String("sinFin"));
    // The real calls are used again here. Writing the study gives back the example without its
    // padding.
    if (mensaje.isEmpty())
        QCOMPARE(EscribeW07(AbreW07(ruta)), estudio);
}

// Every UTF-16 unit: the 256 of the code page go to their byte and back, every other
// one is refused and written as '?', and a whole text converts as its characters do.
void TstArchivo::cp1252()
{
    // Holds each unit at the index of its own value, including the null character and the lone
    // surrogates, so that position u of the result belongs to U+u.
    QString todos(0x10000, Qt::Uninitialized);
    for (int u = 0; u < 0x10000; ++u)
        todos[u] = QChar(char16_t(u));
    const QByteArray escritos = HaciaCp1252(todos);
    // One byte for each unit, refused or not; the loop relies on it to find the byte of u at
    // position u.
    QCOMPARE(escritos.size(), qsizetype(0x10000));
    QVERIFY(!CabeEnCp1252(todos));
    QString caben;
    for (int u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        // The real question mark belongs to the code page and takes this branch, so a "?" in the
        // other one always stands for a refused character.
        if (CabeEnCp1252(c)) {
            caben += c;
            if (DesdeCp1252(escritos.mid(u, 1)) != QString(c))
                QFAIL(qPrintable(QStringLiteral("U+%1 does not come back").arg(u, 4, 16, QLatin1Char('0'))));
        } else if (escritos[u] != '?') {
            QFAIL(qPrintable(QStringLiteral("U+%1 written as a byte").arg(u, 4, 16, QLatin1Char('0'))));
        }
    }
    // With the round trip of each one, 256 accepted characters cover every byte exactly once.
    QCOMPARE(caben.size(), qsizetype(256));
    QVERIFY(CabeEnCp1252(caben));
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    const QString leidos = DesdeCp1252(bytes);
    // The opposite direction: every byte, the undefined ones included, comes back from its
    // character.
    QCOMPARE(HaciaCp1252(leidos), bytes);
    // 0x80 is the euro sign and 0x9F is Ÿ. From 0xA0 on, byte and character have the same number.
    QCOMPARE(leidos.at(0x80), QChar(0x20AC));
    QCOMPARE(leidos.at(0x9F), QChar(0x0178));
    QCOMPARE(leidos.at(0x8D), QChar(0x008D)); // undefined in the code page: its own value
    QCOMPARE(leidos.at(0xA0), QChar(0x00A0));
    QCOMPARE(DesdeCp1252(QByteArray()), QString());
    QCOMPARE(HaciaCp1252(QString()), QByteArray());
}

// Two processes saving one target over and over: every save goes through, and the
// target is always one whole file of either.
void TstArchivo::guardadosALaVez()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    // The two studies differ in layout, with 20 and 19 lines, so a mixture of them equals neither.
    const QByteArray uno = EscribeW07(estudioLleno(2, 3)), otro = EscribeW07(estudioLleno(3, 2));
    escribeBytes(ruta, uno);
    constexpr int Veces = 300;
    std::vector<pid_t> hijos;
    // Each child saves its own content 300 times over the same target while the parent keeps
    // reading it.
    for (const QByteArray *bytes : {&uno, &otro}) {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            int fallos = 0;
            for (int i = 0; i < Veces; ++i) {
                const QString mensaje = mensajeDe([&] { GuardaBytes(*bytes, ruta); });
                // The right side runs only for a failed save, so it counts every failure but
                // prints just the first.
                if (!mensaje.isEmpty() && fallos++ == 0)
                    std::fprintf(stderr, "save %d: %s\n", i, qPrintable(mensaje));
            }
            ::_exit(fallos == 0 ? 0 : 1);
        }
        hijos.push_back(pid);
    }
    std::map<pid_t, int> estados; // of the children that ended
    int leidas = 0;
    // Reads again and again until both children have ended. leeBytes ends the program if the file
    // cannot be opened, so the target must exist at every moment, between two saves as well.
    while (estados.size() < hijos.size()) {
        const QByteArray ahora = leeBytes(ruta);
        ++leidas;
        // Either whole content is right at any time, since the order of the saves is not fixed.
        QVERIFY(ahora == uno || ahora == otro);
        for (const pid_t pid : hijos) {
            int estado = 0;
            // WNOHANG returns at once while the child still runs, so reading goes on. A child
            // already collected is skipped, because its process number can be waited for only
            // once.
            if (!estados.count(pid) && ::waitpid(pid, &estado, WNOHANG) == pid)
                estados[pid] = estado;
        }
    }
    for (const auto &[pid, estado] : estados)
        QVERIFY(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    QVERIFY(leidas > 0);
    // Neither process leaves a temporary file, whatever turns they took.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("estudio.w07")});
}

// A study another account owns keeps its owner and group when root saves it.
void TstArchivo::duenoConservado()
{
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another account");
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    escribeBytes(ruta, "anterior");
    const QByteArray r = QFile::encodeName(ruta);
    // Numbers unlike root's own, so a new file left to root would be noticed. The system does not
    // require an account with these numbers to exist.
    QVERIFY(::chown(r.constData(), 4321, 8765) == 0);
    // An empty result means that there was no warning either.
    QCOMPARE(GuardaW07(estudioLleno(2, 2), ruta), QString());
    struct stat info;
    QVERIFY(::stat(r.constData(), &info) == 0);
    QCOMPARE(info.st_uid, uid_t(4321));
    QCOMPARE(info.st_gid, gid_t(8765));
}

void TstArchivo::nombresEnBytes_data()
{
    QTest::addColumn<QByteArray>("nombre");
    QTest::newRow("UTF-8") << QByteArray("a\xC3\xB1o.w07");
    // A lone 0xF1 is not valid UTF-8, so a plain decoding would lose it.
    QTest::newRow("Latin-1") << QByteArray("a\xF1o.w07");
    // The first two bytes of a three-byte sequence, followed by a dot instead of the third.
    QTest::newRow("secuencia cortada") << QByteArray("\xE2\x82.w07");
    // A two-byte form of "/", which UTF-8 forbids. It must stay these two bytes and never turn
    // into a separator.
    QTest::newRow("sobrelarga") << QByteArray("\xC0\xAF.w07");
    // Valid UTF-8 for U+EFF1, a private use character; it too must come back as these three bytes.
    QTest::newRow("el rango de los escapes") << QByteArray("\xEE\xBF\xB1.w07");
}

// Any bytes make a text that gives them back, and that text opens and saves the
// file of exactly those bytes.
void TstArchivo::nombresEnBytes()
{
    QFETCH(QByteArray, nombre);
    // The text form that the rest of the program handles. It must be valid UTF-16 even when the
    // bytes are not valid UTF-8.
    const QString texto = RutaDesdeBytes(nombre);
    QCOMPARE(RutaEnBytes(texto), nombre);
    QCOMPARE(RutaDesdeBytes(nombre).isValidUtf16(), true);
    QTemporaryDir dir;
    const QByteArray carpeta = QFile::encodeName(dir.path());
    // The folder goes through the same conversion, so the whole path is turned back into bytes by
    // one rule.
    const QString ruta = RutaDesdeBytes(carpeta) + QLatin1Char('/') + texto;
    const TEstudio e = estudioLleno(2, 2);
    QCOMPARE(GuardaW07(e, ruta), QString());
    struct stat info;
    // Asks the system with the raw bytes and no conversion, which proves that the file on disk has
    // exactly this name.
    QVERIFY(::stat((carpeta + '/' + nombre).constData(), &info) == 0);
    QCOMPARE(qint64(info.st_size), qint64(EscribeW07(e).size()));
    comparaEstudios(AbreW07(ruta), e);
    QVERIFY(ExisteRuta(ruta));
}

// Runs without any window system. The class is declared in this source and not in a header, so its
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TstArchivo)
#include "tst_archivo.moc"
