// The record's command-line modes with the program run whole on an SQLite record:
// what each writes and its exit status, the record chosen by option or environment,
// and the modes that only read studies never touching any record.
#include "Ejecucion.h"
#include "Prueba.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/TextosRegistro.h"

#include <QFile>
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
                                                              "b: registrado (incorporado por ", "b: sin firmas"};
        QTest::newRow("verificar, uno no registrado") << QStringList{"--verificar", "a", "t"} << 1
                                                      << QStringList{"a: registrado (", "a: sin firmas", "t: no registrado",
                                                                    "t: sin firmas"};
        QTest::newRow("verificar el registro") << QStringList{"--verificar-registro"} << 0
                                               << QStringList{"Registro íntegro: 3 entradas"};
        QTest::newRow("historial") << QStringList{"--historial", "b"} << 0
                                   << QStringList{MensajesRegistro::CabeceraHistorial, ""};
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
        QCOMPARE(r.salida.size(), argumentos.contains(QLatin1String("--historial")) ? 2 : salida.size());
        for (qsizetype i = 0; i < salida.size(); ++i)
            QVERIFY2(r.salida[i].startsWith(ruta(salida[i])), qPrintable(r.salida[i]));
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
        QCOMPARE(r.salida, QStringList{MensajesRegistro::Alterado.arg(2).arg(MensajesRegistro::CausaHuella)});
        const Resultado v = ejecuta({"--registro", "sqlite:" + ruta, "--verificar", a_}, {}, dir_.path());
        QCOMPARE(v.estado, 1);
        // An altered history shows no signatures.
        QCOMPARE(v.salida, (QStringList{v.salida.value(0),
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
