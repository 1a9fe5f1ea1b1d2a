// The .w07 reader and writer: exact round trips, the reading rules, refused counts
// and values, and saves that fail without harming the file already on disk.
#include "core/files/Uarchivo.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

namespace {
QByteArray leeBytes(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(ruta));
    return f.readAll();
}

void escribeBytes(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(ruta));
}

QString fixture(const char *nombre)
{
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
    e.stgdatos.disena(n + 2, r + 1);
    for (int c = 1; c <= n + 1; ++c)
        for (int f = 1; f <= r; ++f)
            e.stgdatos.fijaCelda(c, f, QString::number(100 - c + f * 0.25));
    return e;
}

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

const QString fueraCondiciones =
    QStringLiteral("El número de condiciones de almacenaje-tiempo (%1) está fuera de rango, de 1 a 10.");
const QString fueraReplicaciones =
    QStringLiteral("El número de valoraciones replicaciones (%1) está fuera de rango, de 1 a 20.");
} // namespace

class TstArchivo : public QObject {
    Q_OBJECT
private slots:
    void idaYVuelta();
    void lineas_data();
    void lineas();
    void archivosIdenticos_data();
    void archivosIdenticos();
    void ejemploTrabajado();
    void encabezadoCambiado();
    void lecturas_data();
    void lecturas();
    void soloLf();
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
};

void TstArchivo::idaYVuelta()
{
    TEstudio e = estudioLleno(3, 4);
    e.emetodo = QStringLiteral("  Método € ñ \u0081\u009D con blancos  ");
    e.eanalista = QString();
    e.efecha = QStringLiteral(" 3 de marzo ");
    e.econdicion = QStringLiteral(" 3");
    e.ereplica = QStringLiteral("$4");                       // StrToInt's hexadecimal form
    e.stgdatos.fijaCelda(3, 0, QStringLiteral("40 °C 6 meses")); // a heading of the user's
    e.stgdatos.fijaCelda(0, 2, QStringLiteral(" Muestra B "));
    e.stgdatos.fijaCelda(2, 3, QStringLiteral(" 99,5 "));
    e.stgdatos.fijaCelda(4, 4, QString());                   // an empty cell stays empty

    const QByteArray bytes = EscribeW07(e);
    QCOMPARE(cuentaLineas(bytes), 6 + 3 + 2 * 4 + 3 * 4);
    QVERIFY(bytes.startsWith("  M\xe9todo \x80 \xf1 \x81\x9d" " con blancos  \r\n\r\n 3 de marzo \r\n 3\r\n$4\r\n"));
    const TEstudio leido = LeeW07(bytes);
    comparaEstudios(leido, e);
    QVERIFY(leido == e); // no hidden cells either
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
    QTest::newRow("2x2") << 2 << 2 << 16;
    QTest::newRow("10x10") << 10 << 10 << 136;
    QTest::newRow("limites del lector") << 10 << 20 << 256;
}

void TstArchivo::lineas()
{
    QFETCH(int, n);
    QFETCH(int, r);
    QFETCH(int, lineas);
    const TEstudio e = estudioLleno(n, r);
    const QByteArray bytes = EscribeW07(e);
    QCOMPARE(cuentaLineas(bytes), lineas);
    QVERIFY(bytes.endsWith("\r\n"));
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
    QCOMPARE(e.archivo, std::optional<QString>(ruta));
    QCOMPARE(EscribeW07(e), original);

    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("copia.w07"));
    GuardaW07(e, copia);
    QCOMPARE(leeBytes(copia), original);
}

void TstArchivo::ejemploTrabajado()
{
    const TEstudio e = AbreW07(ejemplo("ejemplo-trabajado.w07"));
    QCOMPARE(e.econdicion, QStringLiteral("2"));
    QCOMPARE(e.ereplica, QStringLiteral("3"));
    QCOMPARE(e.stgdatos.columnas(), 4);
    QCOMPARE(e.stgdatos.filas(), 4);
    QCOMPARE(e.stgdatos.celda(0, 0), QString());
    const QStringList esperadas[] = {
        {"", "Inicial", "CondTiemp1", "CondTiemp2"},
        {"Muestra 1", "100", "98", "95"},
        {"Muestra 2", "100", "99", "96"},
        {"Muestra 3", "100", "100", "97"},
    };
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(e.stgdatos.celda(c, f), esperadas[f].at(c));
}

void TstArchivo::encabezadoCambiado()
{
    const TEstudio e = AbreW07(ejemplo("encabezados-propios.w07"));
    QCOMPARE(e.stgdatos.celda(3, 0), QStringLiteral("40 °C/75 % HR 3 meses"));
    QCOMPARE(e.stgdatos.celda(1, 0), QStringLiteral("Inicial"));

    // Only the file's headings: a two-condition file keeps no generated third one.
    TEstudio corto = LeeW07(EscribeW07(estudioLleno(2, 2)));
    QCOMPARE(corto.stgdatos.celda(4, 0), QString());
    QCOMPARE(corto.stgdatos.celda(0, 3), QString());
}

void TstArchivo::lecturas_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::newRow("solo CR") << fixture("archivo-solo-cr.w07");
    QTest::newRow("lineas de mas") << fixture("archivo-lineas-extra.w07");
}

// Files that read exactly like the plain CR LF one.
void TstArchivo::lecturas()
{
    QFETCH(QString, ruta);
    const TEstudio e = AbreW07(ruta);
    const QByteArray crlf = leeBytes(fixture("archivo-solo-cr.w07")).replace('\r', "\r\n");
    comparaEstudios(e, LeeW07(crlf));
    QCOMPARE(e.emetodo, QStringLiteral("Método A"));
    QCOMPARE(e.stgdatos.celda(3, 2), QStringLiteral("95.5"));
    QCOMPARE(EscribeW07(e), crlf);
}

void TstArchivo::soloLf()
{
    QCOMPARE(mensajeDe([] { AbreW07(fixture("archivo-solo-lf.w07")); }),
             QStringLiteral("'' is not a valid integer value"));
    // A lone LF inside a value is part of it.
    const TEstudio e = LeeW07("a\nb\r\n\n\r\n\r\n1\r\n1\r\nI\r\nC\r\nM\r\n1\r\n2\r\n");
    QCOMPARE(e.emetodo, QStringLiteral("a\nb"));
    QCOMPARE(e.eanalista, QStringLiteral("\n"));
}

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
    QCOMPARE(vacio.emetodo, QString());
    QCOMPARE(vacio.stgdatos.columnas(), 3);
    QCOMPARE(vacio.stgdatos.filas(), 2);
    QCOMPARE(vacio.stgdatos.celda(1, 0), QString());
}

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
    const auto entero = [](const char *t) { return QStringLiteral("'%1' is not a valid integer value").arg(t); };
    QTest::newRow("0 condiciones") << "0" << "3" << fueraCondiciones.arg(0);
    QTest::newRow("-1 condiciones") << "-1" << "3" << fueraCondiciones.arg(-1);
    QTest::newRow("11 condiciones") << "11" << "3" << fueraCondiciones.arg(11);
    QTest::newRow("$B condiciones") << "$B" << "3" << fueraCondiciones.arg(11);
    QTest::newRow("enorme") << "2147483647" << "3" << fueraCondiciones.arg(2147483647);
    QTest::newRow("0 replicaciones") << "3" << "0" << fueraReplicaciones.arg(0);
    QTest::newRow("-5 replicaciones") << "3" << "-5" << fueraReplicaciones.arg(-5);
    QTest::newRow("21 replicaciones") << "3" << "21" << fueraReplicaciones.arg(21);
    QTest::newRow("ambas fuera") << "12" << "30" << fueraCondiciones.arg(12);
    QTest::newRow("condiciones no entero") << "3x" << "3" << entero("3x");
    QTest::newRow("blanco al final") << "3 " << "3" << entero("3 ");
    QTest::newRow("replicaciones vacias") << "3" << "" << entero("");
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
    const QByteArray archivo = "M\r\nA\r\nF\r\n" + HaciaCp1252(n) + "\r\n" + HaciaCp1252(r) + "\r\n";
    QCOMPARE(mensajeDe([&] { LeeW07(archivo); }), mensaje);

    TEstudio e = estudioLleno(3, 3);
    e.econdicion = n;
    e.ereplica = r;
    if (mensaje.isEmpty()) {
        const TEstudio leido = LeeW07(archivo);
        const int cn = StrToInt(n), cr = StrToInt(r);
        QCOMPARE(leido.stgdatos.columnas(), cn + 2);
        QCOMPARE(leido.stgdatos.filas(), cr + 1);
        QCOMPARE(leido.econdicion, n);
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
    const QString ca = QStringLiteral("No se puede guardar el estudio: %1 contiene un carácter que el archivo no admite.");
    QTest::newRow("CR en el metodo") << -1 << 0 << "a\rb" << ca.arg("el nombre del método");
    QTest::newRow("Ctrl-Z en una celda") << 2 << 3 << "98\x1a" << ca.arg("la celda de la columna 2, fila 3 de la rejilla");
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
    leido.archivo = e.archivo;
    QVERIFY(leido == e);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("estudio.w07")});
}

void TstArchivo::guardadoFallido_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("archivo de solo lectura") << "soloLectura" << "File access denied";
    QTest::newRow("carpeta inexistente") << "sinCarpeta" << "File not found";
    QTest::newRow("fallo al escribir") << "fallo" << "Disk full";
    QTest::newRow("fallo de E/S") << "falloEs" << "I/O error 5";
    QTest::newRow("es una carpeta") << "carpeta" << "File access denied";
    QTest::newRow("nombre vacio") << "vacio" << "Invalid filename";
    QTest::newRow("valor rechazado") << "rechazado" << fueraCondiciones.arg(11);
}

// A failed save throws the platform's message and leaves the old file byte for byte
// as it was, with no temporary file behind.
void TstArchivo::guardadoFallido()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
    const QByteArray anterior = leeBytes(ejemplo("ejemplo-trabajado.w07"));
    escribeBytes(ruta, anterior);
    TEstudio e = estudioLleno(3, 3);
    std::optional<SimulaFalloEscritura> fallo;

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

    QCOMPARE(mensajeDe([&] { GuardaW07(e, ruta); }), mensaje);
    const QString original = dir.filePath(QStringLiteral("estudio.w07"));
    QCOMPARE(leeBytes(original), anterior);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("estudio.w07")});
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
    QTest::newRow("una carpeta") << "" << "File access denied";
}

void TstArchivo::aperturaFallida()
{
    QFETCH(QString, nombre);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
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
    QTest::newRow("EMFILE") << EMFILE << QStringLiteral("I/O error %1").arg(EMFILE);
}

void TstArchivo::errorDeArchivo()
{
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    QCOMPARE(ErrorDeArchivo(codigo).mensaje(), mensaje);
}

QTEST_GUILESS_MAIN(TstArchivo)
#include "tst_archivo.moc"
