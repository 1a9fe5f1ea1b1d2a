// The record's command-line modes with the program run whole on an SQLite record:
// what each writes and its exit status, the record chosen by option or environment,
// and the modes that only read studies never touching any record.
#include "Ejecucion.h"
#include "Prueba.h"
#include "core/files/ArchivoW07.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
const QString Programa = QStringLiteral(PROGRAMA);
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

struct Resultado {
    int estado = -1;
    QStringList salida;
    QStringList errores;
};

Resultado ejecuta(const QStringList &argumentos, const QString &registro, const QString &datos)
{
    const TEjecucion e = Ejecuta(Programa, argumentos, EntornoAislado(registro, datos));
    if (!e.terminado())
        return {};
    return {e.estado, e.lineas(), e.lineasDeError()};
}
} // namespace

class TstOrdenes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString a_, b_, registro_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        a_ = dir_.filePath(QStringLiteral("a.w07"));
        b_ = dir_.filePath(QStringLiteral("b.w07"));
        QVERIFY(QFile::copy(Trabajado, a_));
        GuardaW07(EstudioDePrueba({{"100", "101"}, {"98", "99"}, {"95", "96"}}), b_);
        registro_ = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("registro.sqlite"));
    }

    // In order, on one record: each mode's lines and status.
    void modos_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("salida"); // "a", "b" and "x" stand for the files' paths; prefixes of each line
        QTest::newRow("registrar, con un archivo que falta")
            << QStringList{"--registrar", "a", "x"} << 1 << QStringList{"a: incorporado (entrada 2)", "x: no se pudo leer: File not found."};
        QTest::newRow("registrar otra vez") << QStringList{"--registrar", "a", "b"} << 0
                                            << QStringList{"a: ya registrado", "b: incorporado (entrada 3)"};
        QTest::newRow("verificar, registrados") << QStringList{"--verificar", "a", "b"} << 0
                                                << QStringList{"a: registrado (incorporado por ", "a: sin firmas",
                                                              "b: registrado (incorporado por ", "b: sin firmas",
                                                              "Registro "};
        QTest::newRow("verificar, uno no registrado") << QStringList{"--verificar", "a", "t"} << 1
                                                      << QStringList{"a: registrado (", "a: sin firmas", "t: no registrado",
                                                                    "t: sin firmas", "Registro "};
        QTest::newRow("verificar el registro") << QStringList{"--verificar-registro"} << 0
                                               << QStringList{"Registro íntegro: 3 entradas", "Registro "};
        QTest::newRow("historial") << QStringList{"--historial", "b"} << 0
                                   << QStringList{MensajesRegistro::CabeceraHistorial, "", "# Registro "};
        QTest::newRow("crear, ya creado") << QStringList{"--registro-crear"} << 0
                                          << QStringList{"El registro «sqlite:"};
    }
    void modos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QStringList, salida);
        const QString t = dir_.filePath(QStringLiteral("t.w07"));
        if (!QFile::exists(t))
            GuardaW07(EstudioDePrueba({{"1", "2"}, {"3", "4"}, {"5", "6"}}), t);
        const auto ruta = [&](QString s) {
            for (const auto &[letra, archivo] : {std::pair{"a", a_}, {"b", b_}, {"t", t},
                                                  {"x", dir_.filePath(QStringLiteral("x.w07"))}})
                if (s == QLatin1String(letra) || s.startsWith(QLatin1String(letra) + QLatin1Char(':')))
                    s.replace(0, 1, archivo);
            return s;
        };
        for (QString &a : argumentos)
            a = ruta(a);
        const Resultado r = ejecuta(argumentos, registro_, dir_.path());
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.salida.size(), salida.size());
        for (qsizetype i = 0; i < salida.size(); ++i)
            QVERIFY2(r.salida[i].startsWith(ruta(salida[i])), qPrintable(r.salida[i]));
    }

    // A file changed outside the program: said so by --verificar, refused by --registrar
    // without a reason, recorded with one; a byte copy verifies as a copy; a file cut
    // short is warned of as the window does.
    void cambiosFueraDelPrograma()
    {
        QTemporaryDir d;
        const QString registro = QStringLiteral("sqlite:") + d.filePath(QStringLiteral("registro.sqlite"));
        const QString m = d.filePath(QStringLiteral("m.w07"));
        const QString c = d.filePath(QStringLiteral("c.w07"));
        QVERIFY(QFile::copy(Trabajado, m));
        QVERIFY(QFile::copy(Trabajado, c));
        const auto corre = [&](const QStringList &argumentos) { return ejecuta(argumentos, registro, d.path()); };
        QCOMPARE(corre({"--registrar", m}).estado, 0);
        Resultado r = corre({"--verificar", c});
        QCOMPARE(r.estado, 0);
        QVERIFY2(r.salida.value(0).startsWith(c + QStringLiteral(": copia de ") + m + QStringLiteral(" en el estado 2 (")),
                 qPrintable(r.salida.join('\n')));

        TEstudio e = AbreW07(m);
        e.stgdatos.fijaCelda(2, 1, QStringLiteral("80"));
        GuardaW07(e, m);
        r = corre({"--verificar", m});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.salida.value(0), m + QStringLiteral(": modificado fuera del programa (último estado registrado: entrada 2)"));
        QVERIFY2(r.salida.value(1).startsWith(m + QStringLiteral(": Celda columna 2, fila 1: «")), qPrintable(r.salida.value(1)));
        QVERIFY(r.salida.value(1).endsWith(QStringLiteral("» → «80»")));
        r = corre({"--registrar", m});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.salida, QStringList{MensajeConPunto(MensajesRegistro::FaltaMotivoExterno.arg(m))});
        QCOMPARE(corre({"--motivo", "x", "--verificar", m}).estado, 2);
        r = corre({"--registrar", m, "--motivo", "dato corregido en el cuaderno"});
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.salida, QStringList{MensajesRegistro::RegistradoFuera.arg(m).arg(3)});
        QCOMPARE(corre({"--verificar", m}).estado, 0);
        r = corre({"--historial", m});
        QVERIFY2(r.salida.value(1).endsWith(QStringLiteral("\t80\tdato corregido en el cuaderno")), qPrintable(r.salida.value(1)));

        const QString corto = d.filePath(QStringLiteral("corto.w07"));
        QFile f(corto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ContenidoDe(Trabajado).chopped(2));
        f.close();
        r = corre({"--registrar", corto});
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.errores, QStringList{Mensajes::ArchivoSinFinDeLinea.arg(CitaEnMensaje(corto))});
    }

    // The checks only read: a record on a read-only mount, or on a full disk, is checked
    // all the same. Each case in a mount namespace of its own (skipped where none can be made).
    void registroSoloLeido_data()
    {
        QTest::addColumn<QString>("monta"); // shell commands that make {d} unwritable ({t}: a folder aside)
        QTest::newRow("montaje de solo lectura") << "mount --bind {d} {d} && mount -o remount,bind,ro {d}";
        QTest::newRow("disco lleno") << "cp {d}/* {t} && mount -t tmpfs -o size=512k tmpfs {d} && cp {t}/* {d} && "
                                        "(dd if=/dev/zero of={d}/relleno bs=4k 2>/dev/null; true)";
    }
    void registroSoloLeido()
    {
        QFETCH(QString, monta);
        if (QProcess::execute(QStringLiteral("unshare"), {"-m", "sh", "-c", "mount -t tmpfs tmpfs /mnt"}) != 0)
            QSKIP("no mount namespace can be made here (unshare -m, mount)");
        QTemporaryDir d, t, casa; // d holds only the record and the study
        const QString estudio = d.filePath(QStringLiteral("a.w07"));
        QVERIFY(QFile::copy(Trabajado, estudio));
        const QString registro = QStringLiteral("sqlite:") + d.filePath(QStringLiteral("registro.sqlite"));
        QCOMPARE(ejecuta({"--registrar", estudio}, registro, casa.path()).estado, 0);
        monta.replace(QStringLiteral("{d}"), d.path()).replace(QStringLiteral("{t}"), t.path());
        const QString orden = QStringLiteral("%1 && '%2' --registro '%3' --verificar-registro && '%2' --registro '%3' --verificar '%4'")
                                  .arg(monta, Programa, registro, estudio);
        const TEjecucion r = Ejecuta(QStringLiteral("unshare"), {"-m", "sh", "-c", orden}, EntornoAislado(registro, t.path()));
        QCOMPARE(r.lineasDeError(), QStringList());
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.lineas().value(0), MensajesRegistro::Integro.arg(2));
        // After the record's head, the file.
        QVERIFY2(r.lineas().value(2).startsWith(estudio + QStringLiteral(": registrado (incorporado por ")),
                 qPrintable(r.lineas().join('\n')));
    }

    // Syncs the system interrupts (every other one, here) are made again: every record's
    // write and every study file's save goes through.
    void sincroniaInterrumpida()
    {
        QTemporaryDir d;
        const QString registro = QStringLiteral("sqlite:") + d.filePath(QStringLiteral("registro.sqlite"));
        QStringList argumentos{QStringLiteral("--registrar")};
        for (int i = 0; i < 5; ++i) {
            TEstudio e = AbreW07(Trabajado);
            e.emetodo = QStringLiteral("Método %1").arg(i);
            argumentos << d.filePath(QStringLiteral("e%1.w07").arg(i));
            GuardaW07(e, argumentos.back());
        }
        QProcessEnvironment entorno = EntornoAislado(registro, d.path());
        entorno.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SINCRONIA_INTERRUMPIDA));
        // Under AddressSanitizer the preload comes before its runtime: allowed here.
        entorno.insert(QStringLiteral("ASAN_OPTIONS"),
                       entorno.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        TEjecucion r = Ejecuta(Programa, argumentos, entorno);
        QCOMPARE(r.lineasDeError(), QStringList());
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.lineas().size(), 5);
        r = Ejecuta(Programa, {QStringLiteral("--verificar-registro")}, entorno);
        QCOMPARE(r.lineas().value(0), MensajesRegistro::Integro.arg(6)); // then the record's head
    }

    // The history of a changed record names the first altered entry.
    void registroAlterado()
    {
        const QString ruta = dir_.filePath(QStringLiteral("alterado.sqlite"));
        QCOMPARE(ejecuta({"--registro", "sqlite:" + ruta, "--registrar", a_, b_}, {}, dir_.path()).estado, 0);
        {
            QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altera"));
            b.setDatabaseName(ruta);
            QVERIFY(b.open());
            QSqlQuery q(b);
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER entradas_sin_update")));
            QVERIFY(q.exec(QStringLiteral("UPDATE entradas SET usuario = 'otro' WHERE secuencia = 2")));
            b.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("altera"));
        const Resultado r = ejecuta({"--registro", "sqlite:" + ruta, "--verificar-registro"}, {}, dir_.path());
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.salida.value(0), MensajesRegistro::Alterado.arg(2).arg(MensajesRegistro::CausaHuella));
        const Resultado v = ejecuta({"--registro", "sqlite:" + ruta, "--verificar", a_}, {}, dir_.path());
        QCOMPARE(v.estado, 1);
        // An altered history shows no signatures.
        QCOMPARE(v.salida.mid(0, 3), (QStringList{v.salida.value(0),
                                        a_ + QStringLiteral(": ") + MensajesRegistro::Alterado.arg(2).arg(MensajesRegistro::CausaHuella),
                                        MensajesFirmas::ArchivoSinFirmas.arg(a_)}));
    }

    void errores_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        QTest::newRow("contraseña en la dirección")
            << QStringList{"--registro", "postgresql://ana:s3creto@servidor/registro", "--verificar-registro"} << 1
            << MensajesRegistro::ConContrasena;
        QTest::newRow("dos modos") << QStringList{"--verificar", "--informe", "a"} << 2 << "Indique un solo modo.";
        QTest::newRow("verificar sin archivo") << QStringList{"--verificar"} << 2 << Mensajes::IndiqueArchivo;
        QTest::newRow("historial de dos archivos") << QStringList{"--historial", "a", "a"} << 2 << Mensajes::IndiqueArchivo;
        QTest::newRow("verificar el registro con un archivo") << QStringList{"--verificar-registro", "a"} << 2
                                                              << MensajesRegistro::SinArchivos;
    }
    void errores()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, error);
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^a$")), a_);
        const Resultado r = ejecuta(argumentos, registro_, dir_.path());
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.errores.value(0), error);
        QVERIFY(!r.errores.join(QLatin1Char('\n')).contains(QLatin1String("s3creto")));
    }

    // The modes that only read studies run whatever the record is, and touch none.
    void modosDeLecturaSinRegistro_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("informe") << QStringList{"--informe", "a"};
        QTest::newRow("json") << QStringList{"--json", "a"};
        QTest::newRow("csv") << QStringList{"--csv", "a"};
        QTest::newRow("pdf de la información general") << QStringList{"--pdf-info", "-", "a"};
        QTest::newRow("svg de la gráfica") << QStringList{"--svg-grafica", "-", "a"};
    }
    void modosDeLecturaSinRegistro()
    {
        QFETCH(QStringList, argumentos);
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^a$")), a_);
        const QString ajeno = dir_.filePath(QStringLiteral("ajeno.txt"));
        {
            QFile f(ajeno);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no es un registro\n");
        }
        QCOMPARE(ejecuta(argumentos, QStringLiteral("sqlite:") + ajeno, dir_.path()).estado, 0);
        QCOMPARE(ContenidoDe(ajeno), QByteArray("no es un registro\n"));
        QCOMPARE(ejecuta(argumentos << QStringLiteral("--registro") << QStringLiteral("postgresql://ana:s@x/y"), {},
                         dir_.path())
                     .estado,
                 0);
        // Nor the default one.
        QTemporaryDir datos;
        QCOMPARE(ejecuta(argumentos.mid(0, argumentos.size() - 2), {}, datos.path()).estado, 0);
        QCOMPARE(QDir(datos.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

    // Every PDF, SVG, CSV and JSON the command line makes of a recorded study is an entry
    // of its history with what was issued, where and its verdict; of a study the record
    // does not hold, none.
    void emisiones_data()
    {
        QTest::addColumn<QStringList>("argumentos"); // "a": the study, "s": where the output goes
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("emitido");
        namespace P = PalabrasRegistro;
        QTest::newRow("pdf de la información general")
            << QStringList{"--pdf-info", "s", "a"} << P::ImpresionPdf << P::PaginaInfoGeneral;
        QTest::newRow("pdf de resultados") << QStringList{"--pdf-resultados", "s", "a"} << P::ImpresionPdf
                                           << P::PaginaResultados;
        QTest::newRow("pdf de la gráfica") << QStringList{"--pdf-grafica", "s", "a"} << P::ImpresionPdf << P::PaginaGrafica;
        QTest::newRow("pdf de las tres, a la salida estándar")
            << QStringList{"--pdf-todas", "-", "a"} << P::ImpresionPdf << P::PaginasTodas;
        QTest::newRow("svg") << QStringList{"--svg-grafica", "s", "a"} << P::Exportacion << P::GraficaSvg;
        QTest::newRow("csv") << QStringList{"--csv", "a"} << P::Exportacion << Textos::FormatoCsv;
        QTest::newRow("json") << QStringList{"--json", "a", "t"} << P::Exportacion << Textos::FormatoJson;
    }
    void emisiones()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, accion);
        QFETCH(QString, emitido);
        const QString registro = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("emisiones.sqlite"));
        const QString t = dir_.filePath(QStringLiteral("suelto.w07"));
        if (!QFile::exists(t)) {
            GuardaW07(EstudioDePrueba({{"1", "2"}, {"3", "4"}, {"5", "6"}}), t);
            QCOMPARE(ejecuta({"--registrar", a_}, registro, dir_.path()).estado, 0);
        }
        const QString salida = dir_.filePath(QStringLiteral("salida"));
        const QString destino = argumentos.contains(QStringLiteral("s")) ? salida : PalabrasRegistro::SalidaEstandar;
        // Named as typed, from the folder the command runs in; the entry names them whole.
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^a$")), QDir::current().relativeFilePath(a_));
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^t$")), t);
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^s$")), QDir::current().relativeFilePath(salida));
        const auto entradas = [&] { return ejecuta({"--verificar-registro"}, registro, dir_.path()).salida.value(0); };
        const QString antes = entradas();
        const Resultado r = ejecuta(argumentos, registro, dir_.path());
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.errores, QStringList());
        // One entry more: the recorded study's, none for the other.
        const qint64 n = antes.section(QLatin1Char(' '), 2, 2).toLongLong();
        QCOMPARE(entradas(), MensajesRegistro::Integro.arg(n + 1));
        const QStringList ultima = ejecuta({"--historial", a_}, registro, dir_.path()).salida.value(1).split(QLatin1Char('\t'));
        QCOMPARE(ultima.value(2), accion);
        QCOMPARE(ultima.value(3), emitido);
        if (!argumentos.contains(QStringLiteral("--pdf-info")))
            QVERIFY2(ultima.value(5).contains(QStringLiteral("LA MUESTRA ES")), qPrintable(ultima.join('|')));
        // Where it went, in the entry's details.
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("emisiones"));
        b.setDatabaseName(dir_.filePath(QStringLiteral("emisiones.sqlite")));
        QVERIFY(b.open());
        {
            QSqlQuery q(b);
            QVERIFY(q.exec(QStringLiteral("SELECT detalles FROM entradas ORDER BY secuencia DESC LIMIT 1")));
            QVERIFY(q.next());
            const QJsonObject detalles = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object();
            QCOMPARE(detalles.value("destino").toString(), destino);
            QCOMPARE(detalles.value("ruta").toString(), a_);
        }
        b.close();
        b = {};
        QSqlDatabase::removeDatabase(QStringLiteral("emisiones"));
    }

    // A record the program wrote before its stored keys and shown words parted reads as
    // it did then: each mode's output byte for byte and its status (tools/registro_anterior.sh),
    // with the record's identity and head where outputs now carry them. It was made before
    // identities: it keeps the one its first entry's hash gives.
    void registroAnterior_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("verificar el registro") << "verificar-registro" << QStringList{"--verificar-registro"};
        QTest::newRow("verificar") << "verificar"
                                   << QStringList{"--verificar", "estudio-a.w07", "estudio-b.w07", "estudio-b-anterior.w07"};
        QTest::newRow("historial firmado") << "historial-a" << QStringList{"--historial", "estudio-a.w07"};
        QTest::newRow("historial con firma anulada") << "historial-b" << QStringList{"--historial", "estudio-b.w07"};
        QTest::newRow("usuarios") << "usuarios" << QStringList{"--usuarios"};
        QTest::newRow("informe firmado") << "informe-a" << QStringList{"--informe", "estudio-a.w07"};
        QTest::newRow("json firmado") << "json-a" << QStringList{"--json", "estudio-a.w07"};
    }
    void registroAnterior()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, argumentos);
        const QDir fijo(QStringLiteral(FIXTURES_DIR "/registro-anterior"));
        QTemporaryDir copia;
        for (const QString &f : fijo.entryList(QDir::Files))
            QVERIFY(QFile::copy(fijo.filePath(f), copia.filePath(f)));
        QMap<QString, int> estados;
        for (const QString &l : QString::fromUtf8(ContenidoDe(fijo.filePath(QStringLiteral("estados.txt")))).split(
                 QLatin1Char('\n'), Qt::SkipEmptyParts))
            estados.insert(l.section(QLatin1Char(' '), 0, 0), l.section(QLatin1Char(' '), 1).toInt());
        QVERIFY(estados.contains(nombre));

        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("XDG_DATA_HOME"), copia.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), copia.path());
        e.insert(QStringLiteral("ESTABILIDAD_REGISTRO"), QStringLiteral("sqlite:registro.sqlite"));
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(copia.path());
        p.start(Programa, argumentos);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        const QString ancla = QStringLiteral("Registro c81e-0b71-1d91-016a (registro local); última entrada: 31, huella "
                                             "0925b531148ecd9a");
        QString esperada = QString::fromUtf8(ContenidoDe(fijo.filePath(nombre + QStringLiteral(".txt"))));
        const QString obtenida = QString::fromUtf8(p.readAllStandardOutput());
        if (nombre.startsWith(QLatin1String("verificar")))
            esperada += ancla + u'\n';
        else if (nombre.startsWith(QLatin1String("historial")))
            esperada += QStringLiteral("# ") + ancla + u'\n';
        else if (nombre == QLatin1String("informe-a"))
            esperada.replace(QRegularExpression(QStringLiteral("(Código de verificación: \\w+\n)")),
                             QStringLiteral("\\1") + ancla + u'\n');
        if (nombre == QLatin1String("json-a")) {
            QJsonArray json = QJsonDocument::fromJson(esperada.toUtf8()).array();
            QJsonObject estudio = json.first().toObject();
            estudio.insert(QStringLiteral("registro"),
                           QJsonObject{{QStringLiteral("identidad"), QStringLiteral("c81e-0b71-1d91-016a")},
                                       {QStringLiteral("local"), true},
                                       {QStringLiteral("ultima_entrada"), 31},
                                       {QStringLiteral("huella_ultima_entrada"), QStringLiteral("0925b531148ecd9a")}});
            json.replace(0, estudio);
            QCOMPARE(QJsonDocument::fromJson(obtenida.toUtf8()), QJsonDocument(json));
        } else {
            QCOMPARE(obtenida, esperada);
        }
        QCOMPARE(p.exitCode(), estados.value(nombre));
    }

    // No record named and no home folder: the default record is refused, never made up.
    void sinCarpetaPersonal_data()
    {
        QTest::addColumn<QString>("casa");
        QTest::newRow("HOME sin definir") << QString();
        QTest::newRow("HOME que no existe") << QStringLiteral("/nonexistent");
    }
    void sinCarpetaPersonal()
    {
        QFETCH(QString, casa);
        QTemporaryDir otra;
        QProcessEnvironment e = EntornoAislado({}, otra.path());
        e.remove(QStringLiteral("XDG_DATA_HOME"));
        e.remove(QStringLiteral("HOME"));
        if (!casa.isNull())
            e.insert(QStringLiteral("HOME"), casa);
        const TEjecucion r = Ejecuta(Programa, {QStringLiteral("--registrar"), a_}, e);
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError(), QStringList{MensajeConPunto(MensajesRegistro::SinCarpetaPersonal)});
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.local")));
    }

    // Without any setting the default record is made on first use in the user's data folder.
    void registroPredeterminado()
    {
        QTemporaryDir datos;
        const Resultado r = ejecuta({"--registrar", a_}, {}, datos.path());
        QCOMPARE(r.estado, 0);
        QVERIFY(QFile::exists(datos.filePath(QStringLiteral("estabilidad/estabilidad/registro.sqlite"))));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstOrdenes)
#include "tst_ordenes.moc"
