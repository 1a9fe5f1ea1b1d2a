// Every conversation with the record ends in bounded time and says why in one Spanish
// line: a PostgreSQL server (started by the test itself) stopped with SIGSTOP during a
// save fails it within 20 s, the file untouched, and a signer's own connection made then
// fails as soon; a server or database that is not there,
// an unknown login, a damaged SQLite file, each one line naming the record and the cause.
#include "ClavesDePrueba.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/types.h>

namespace {
const QByteArray A = EscribeW07(EjemploResuelto());


// The server's processes: the postmaster (its pid file's first line) and its children.
QList<pid_t> procesosDe(const QString &carpeta)
{
    const QByteArray pid = ContenidoDe(carpeta + QStringLiteral("/datos/postmaster.pid")).split('\n').value(0).trimmed();
    const pid_t maestro = pid.toInt();
    QList<pid_t> procesos{maestro};
    QDirIterator i(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (i.hasNext()) {
        const QString d = i.next();
        bool numero = false;
        const pid_t p = QFileInfo(d).fileName().toInt(&numero);
        if (!numero)
            continue;
        QFile stat(d + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so after its ")".
        const QByteArray linea = stat.readAll();
        const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
        if (campos.value(1).toInt() == maestro)
            procesos << p;
    }
    return procesos;
}

// Stops the processes while it lives; they go on when it goes, whatever happened.
class Parados {
public:
    explicit Parados(QList<pid_t> procesos) : procesos_(std::move(procesos))
    {
        for (pid_t p : procesos_)
            ::kill(p, SIGSTOP);
    }
    ~Parados()
    {
        for (pid_t p : procesos_)
            ::kill(p, SIGCONT);
    }

private:
    QList<pid_t> procesos_;
};
} // namespace

class TstVigiaPostgres : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ServidorDeRegistros pg_{{QStringLiteral("ana")}};
    QString sinPg_;
    bool omitePg_ = false;

    bool conServidor()
    {
        if (sinPg_.isEmpty())
            return true;
        if (omitePg_)
            QTest::qSkip(qPrintable(sinPg_), __FILE__, __LINE__);
        else
            QTest::qFail(qPrintable(sinPg_), __FILE__, __LINE__);
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        sinPg_ = pg_.prepara(omitePg_);
    }

    // A server whose every process stopped in the middle of a save: the save fails
    // within the limit with the program's one line, nothing written, the file as it was.
    void servidorParado()
    {
        if (!conServidor())
            return;
        const QString direccion = pg_.nuevoRegistro(QStringLiteral("parado"));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        Registro r(*almacen);
        const QString a = dir_.filePath(QStringLiteral("a.w07"));
        GuardaBytes(A, a);
        r.incorpora(A, a);
        QString mensaje;
        QElapsedTimer reloj;
        {
            const Parados parados(procesosDe(pg_.socket()));
            reloj.start();
            mensaje = MensajeDeError([&] { r.guardaArchivo(TGuardado{A, a, EjemploConValor(QStringLiteral("80")), a, QStringLiteral("otra valoración")}); });
        }
        QVERIFY2(reloj.elapsed() < 20000, qPrintable(QString::number(reloj.elapsed())));
        QCOMPARE(mensaje, MensajesRegistro::FalloRegistro.arg(almacen->direccion(),
                                                               MensajesRegistro::CausaSinRespuesta.arg(15)));
        QCOMPARE(ContenidoDe(a), A);
        // The server going on, the record holds nothing of the save.
        const auto otra = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        QCOMPARE(Registro(*otra).verificaArchivo(A, a).situacion, Situacion::Registrado);
    }

    // A signer's own connection, made while the server is stopped, gives up within the
    // limit too, with the program's one line.
    void firmanteConServidorParado()
    {
        if (!conServidor())
            return;
        const QString nombre = QStringLiteral("firmante");
        const QString direccion = pg_.nuevoRegistro(nombre);
        CreaRegistro(LeeDireccionRegistro(pg_.direccion(QStringLiteral("dueno"), nombre)),
                     TAdministradorInicial{QStringLiteral("admin"), QStringLiteral("Administración"),
                                           [] { return ClavesDePrueba::Administrador; }});
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        ServidorDeCuentas *servidor = almacen->cuentasEnServidor();
        QVERIFY(servidor);
        QString mensaje;
        QElapsedTimer reloj;
        {
            const Parados parados(procesosDe(pg_.socket()));
            reloj.start();
            mensaje = MensajeDeError([&] { servidor->comoCuenta(QStringLiteral("admin"), ClavesDePrueba::Administrador); });
        }
        QVERIFY2(reloj.elapsed() < 20000, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY2(mensaje.startsWith(MensajesRegistro::NoConecta.arg(almacen->direccion(),
                                                                    MensajesRegistro::CausaTiempoConexion.arg(15))),
                 qPrintable(mensaje));
        QVERIFY2(!mensaje.contains(QLatin1Char('\n')), qPrintable(mensaje));
    }

    // A record that cannot be used: one line, the record, the cause, the engine's text.
    void unaLinea_data()
    {
        QTest::addColumn<QString>("direccion"); // "{s}" stands for the test server's socket folder
        QTest::addColumn<QString>("causa");
        QTest::newRow("nadie escucha") << QStringLiteral("postgresql://ana@/x?host={s}&port=1")
                                       << MensajesRegistro::CausaSinServidor;
        QTest::newRow("la base no existe") << QStringLiteral("postgresql://ana@/no_existe?host={s}&port=54329")
                                           << MensajesRegistro::CausaSinBase;
        QTest::newRow("el usuario no existe") << QStringLiteral("postgresql://nadie@/postgres?host={s}&port=54329")
                                              << MensajesRegistro::CausaSinUsuario;
        QTest::newRow("archivo dañado") << QStringLiteral("dañado") << MensajesRegistro::CausaDanado;
    }
    void unaLinea()
    {
        QFETCH(QString, direccion);
        QFETCH(QString, causa);
        if (direccion == QStringLiteral("dañado")) {
            // A record whose pages after the header are garbage.
            const QString ruta = dir_.filePath(QStringLiteral("danado.sqlite"));
            direccion = QStringLiteral("sqlite:") + ruta;
            AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 tamano = f.size();
            f.seek(100);
            f.write(QByteArray(int(tamano - 100), '\xff'));
            f.close();
        } else if (!conServidor()) {
            return;
        }
        direccion.replace(QLatin1String("{s}"), pg_.socket());
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        const QString mensaje = MensajeDeError([&] { AbreAlmacen(d, Apertura::Existente); });
        QVERIFY2(!mensaje.contains(QLatin1Char('\n')), qPrintable(mensaje));
        QVERIFY2(mensaje.contains(d.mostrada() + QStringLiteral(" falló: ") + causa + QStringLiteral(" ("))
                     || mensaje.startsWith(MensajesRegistro::NoConecta.arg(d.mostrada(), causa) + QStringLiteral(" (")),
                 qPrintable(mensaje));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstVigiaPostgres)
#include "tst_vigiapostgres.moc"
