// The record anchored outside itself, with the program's core and the program run whole:
// an SQLite record cut short, rewritten and chained again, replaced by another record of
// the program's or deleted is refused at the next save and by --verificar-registro on the
// workstation that knew its head (and on one that only shares the laboratory's witness);
// a record deleted is made again only by --registro-crear, which names the one it
// replaces; a clock set back is refused; a change row or a time rewritten and chained
// again is found by any workstation, on both engines; hundreds of checks while another
// process saves raise no alarm, on both engines; the laboratory's lock keeps saves
// on its record; a copy made while another process saves verifies and, put back, is the
// same record; an older copy put back is refused until the record's owner accepts the
// restoration, on both engines (PostgreSQL through pg_dump and pg_restore).
#include "Ejecucion.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/comun/TextosAncla.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/AlmacenSqlite.h"
#include "core/registro/Copias.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Registro.h"
#include "core/validacion/ControlesOQ.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

namespace {
const QString Programa = QStringLiteral(PROGRAMA);

QByteArray estudio(int version)
{
    TEstudio e = EjemploResuelto();
    e.stgdatos.fijaCelda(2, 1, QString::number(90 + version % 10) + QStringLiteral(".") + QString::number(version));
    return EscribeW07(e);
}

// A save's file step that writes no file: only the record is looked at.
class SinArchivo : public PasoArchivo {
public:
    void escribeTemporal() override {}
    void reemplaza() override {}
    void descarta() noexcept override {}
};

// A state saved after another (the record's entries of a save through the window).
void guarda(Registro &registro, const QByteArray &antes, const QByteArray &despues)
{
    SinArchivo paso;
    registro.guarda(TGuardado{antes, QStringLiteral("/datos/a.w07"), despues, QStringLiteral("/datos/a.w07"),
                              QStringLiteral("corrección")},
                    paso);
}

// Saves new contents one after another into the record until the file parar exists
// (another process, as a second workstation).
int escritor(const QString &direccion, const QString &parar)
{
    try {
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente, nullptr);
        Registro registro(*almacen);
        // From the study's current state (nuevoRegistro's last save): a save from one it
        // replaced would be refused.
        QByteArray antes = estudio(1);
        for (int v = 2; !QFile::exists(parar); ++v) {
            const QByteArray despues = estudio(v);
            guarda(registro, antes, despues);
            antes = despues;
            QThread::msleep(4);
        }
    } catch (const ErrorAplicacion &e) {
        QTextStream(stderr) << e.mensaje() << Qt::endl;
        return 1;
    }
    return 0;
}

QString cita(const QString &t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }
} // namespace

class TstAnclaje : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ServidorDeRegistros pg_{{QStringLiteral("ana"), QStringLiteral("eva")}};
    QString sinPg_;
    bool omitePg_ = false;
    int registros_ = 0;

    static bool esPg(const QString &motor) { return motor == QLatin1String("postgresql"); }

    void saltaSinPg(const QString &motor)
    {
        if (!esPg(motor) || sinPg_.isEmpty())
            return;
        if (omitePg_)
            QSKIP(qPrintable(sinPg_));
        QFAIL(qPrintable(sinPg_));
    }

    // A new record: 1 its creation, 2 the incorporation of a study, 3 a save of it with
    // one change, 4 a print; written by this workstation, which keeps its head.
    QString nuevoRegistro(const QString &motor, QString *base = nullptr)
    {
        const QString nombre = QStringLiteral("registro%1").arg(++registros_);
        if (base)
            *base = nombre;
        const QString direccion = esPg(motor) ? pg_.nuevoRegistro(nombre)
                                              : QStringLiteral("sqlite:") + dir_.filePath(nombre + QStringLiteral(".sqlite"));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        Registro registro(*almacen);
        registro.incorpora(estudio(0), QStringLiteral("/datos/a.w07"));
        guarda(registro, estudio(0), estudio(1));
        registro.registraEmision(TEmision{Accion::Impresion, estudio(1), QStringLiteral("/datos/a.w07"),
                                          QStringLiteral("página de resultados"), QStringLiteral("Lasser"), {}});
        return direccion;
    }

    static TAnclaRegistro anclaDe(const QString &direccion)
    {
        return AnclaDe(*AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente, nullptr));
    }

    // Statements run on an SQLite file with its guards dropped first.
    static QString sqlite(const QString &ruta, const QStringList &sentencias) { return AlteraSqlite(ruta, sentencias); }

    // Entry 3 changed by cambia and the chain's hashes made again from it on, by the
    // record's owner with every guard off (SQLite's triggers; PostgreSQL's user triggers).
    QString reencadena(const QString &motor, const QString &direccion, const QString &base,
                       const std::function<void(TEntrada &)> &cambia)
    {
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente, nullptr);
        QList<TEntrada> entradas = almacen->entradas({1, 2, 3, 4});
        cambia(entradas[2]);
        QStringList sentencias;
        for (int i = 2; i < entradas.size(); ++i) {
            TEntrada &e = entradas[i];
            e.huellaAnterior = entradas[i - 1].huella;
            e.huella = HuellaDe(e);
            sentencias << QStringLiteral("UPDATE {e}entradas SET instante = %1, huella_anterior = %2, huella = %3 "
                                         "WHERE secuencia = %4")
                              .arg(cita(e.instante), cita(e.huellaAnterior), cita(e.huella))
                              .arg(e.secuencia);
            for (const TCambio &c : e.cambios)
                sentencias << QStringLiteral("UPDATE {e}cambios SET nuevo = %1 WHERE entrada = %2 AND orden = %3")
                                  .arg(cita(c.nuevo))
                                  .arg(e.secuencia)
                                  .arg(c.orden);
        }
        const QString prefijo = esPg(motor) ? QStringLiteral("estabilidad.") : QString();
        for (QString &s : sentencias)
            s = ConPrefijo(s, prefijo);
        if (!esPg(motor))
            return sqlite(LeeDireccionRegistro(direccion).ruta, sentencias);
        QStringList sinGuardas;
        for (const char *t : {"entradas", "cambios"})
            sinGuardas << QStringLiteral("ALTER TABLE estabilidad.%1 DISABLE TRIGGER USER").arg(QLatin1String(t));
        return pg_.sql(QStringLiteral("dueno"), base, sinGuardas + sentencias);
    }

    // The program run whole on the record, with this workstation's settings, or a fresh
    // workstation's in otra.
    static TEjecucion programa(const QStringList &argumentos, const QString &otra = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!otra.isEmpty())
            e.insert(QStringLiteral("XDG_CONFIG_HOME"), otra);
        e.remove(QStringLiteral("ESTABILIDAD_REGISTRO"));
        return Ejecuta(Programa, argumentos, e);
    }

    // The system-wide settings of this process and the programs it runs.
    static QString archivoSistema()
    {
        return QSettings(QSettings::SystemScope, QCoreApplication::organizationName(), QCoreApplication::applicationName())
            .fileName();
    }

    // The record's file replaced by the copy, as the laboratory restores it: the program
    // closed everywhere, the file and what SQLite keeps beside it moved away first.
    static void ponCopia(const QString &copia, const QString &ruta)
    {
        for (const char *cola : {"", "-wal", "-shm"})
            QFile::remove(ruta + QLatin1String(cola));
        QVERIFY(QFile::copy(copia, ruta));
    }

    // pg_dump of the record's database by its owner into the file, or pg_restore of the
    // file into the database once its schema is dropped; the programs' output when they fail.
    QString volcado(const QString &base, const QString &archivo, bool restaura)
    {
        if (restaura) {
            if (const QString e = pg_.sql(QStringLiteral("dueno"), base, {QStringLiteral("SET client_min_messages = warning"),
                                                                            QStringLiteral("DROP SCHEMA estabilidad CASCADE")});
                !e.isEmpty())
                return e;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString donde = pg_.direccion(QStringLiteral("dueno"), base);
        if (restaura)
            p.start(pg_.cliente("pg_restore"), {QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + donde, archivo});
        else
            p.start(pg_.cliente("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--file=") + archivo, donde});
        const bool bien = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return bien ? QString() : QString::fromLocal8Bit(p.readAll()) + p.errorString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The program's names, so this process and the programs it runs share one witness.
        QCoreApplication::setOrganizationName(QStringLiteral("estabilidad"));
        QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));
        sinPg_ = pg_.prepara(omitePg_);
    }

    void cleanup() { QFile::remove(archivoSistema()); }

    // What the owner of an SQLite file can do to it, seen by the workstation that wrote it.
    void recordRechazado_data()
    {
        QTest::addColumn<QString>("alteracion");
        QTest::newRow("cola recortada") << "cola";
        QTest::newRow("valor reescrito y encadenado de nuevo") << "reescrito";
        QTest::newRow("reemplazado por otro registro") << "reemplazado";
        QTest::newRow("borrado") << "borrado";
    }
    void recordRechazado()
    {
        QFETCH(QString, alteracion);
        const QString direccion = nuevoRegistro(QStringLiteral("sqlite"));
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        const TAnclaRegistro antes = anclaDe(direccion);
        QCOMPARE(antes.secuencia, qint64(4));
        const QString conocida = antes.huella.left(CifrasCabeza);
        QString esperado;
        if (alteracion == QLatin1String("cola")) {
            QCOMPARE(sqlite(d.ruta, {QStringLiteral("DELETE FROM cambios WHERE entrada > 2"),
                                     QStringLiteral("DELETE FROM contenidos WHERE entrada > 2"),
                                     QStringLiteral("DELETE FROM entradas WHERE secuencia > 2")}),
                     QString());
            esperado = MensajesAncla::Rechazo.arg(
                d.mostrada(), MensajesAncla::CausaCorto.arg(antes.identidad).arg(2).arg(4).arg(conocida));
        } else if (alteracion == QLatin1String("reescrito")) {
            QCOMPARE(reencadena(QStringLiteral("sqlite"), direccion, {}, [](TEntrada &e) { e.cambios[0].nuevo += u'0'; }),
                     QString());
            esperado = MensajesAncla::Rechazo.arg(
                d.mostrada(), MensajesAncla::CausaRehecho.arg(antes.identidad)
                                  .arg(4)
                                  .arg(anclaDe(direccion).huella.left(CifrasCabeza))
                                  .arg(conocida));
        } else if (alteracion == QLatin1String("reemplazado")) {
            // The same steps through the program: a record as genuine as the first.
            const QString otro = nuevoRegistro(QStringLiteral("sqlite"));
            QVERIFY(QFile::remove(d.ruta));
            QVERIFY(QFile::copy(LeeDireccionRegistro(otro).ruta, d.ruta));
            esperado = MensajesAncla::Rechazo.arg(d.mostrada(),
                                                  MensajesAncla::CausaOtro.arg(anclaDe(direccion).identidad, antes.identidad));
        } else {
            QVERIFY(QFile::remove(d.ruta));
            esperado = MensajesAncla::Falta.arg(d.mostrada(), antes.identidad).arg(4).arg(conocida);
        }

        // The next save.
        QCOMPARE(MensajeDeError([&] {
                     const auto almacen = AbreAlmacen(d, Apertura::CreaSiFalta);
                     Registro(*almacen).incorpora(estudio(7), QStringLiteral("/datos/c.w07"));
                 }),
                 esperado);
        QCOMPARE(QFile::exists(d.ruta), alteracion != QLatin1String("borrado"));
        // Nor does its owner's unlock, which asks no password.
        if (alteracion != QLatin1String("borrado"))
            QCOMPARE(MensajeDeError([&] {
                         const auto almacen = AbreAlmacen(d, Apertura::Existente);
                         Cuentas(*almacen).desbloqueaComoDueno(QStringLiteral("admin"));
                     }),
                     esperado);
        // The chain's check says it, whatever the chain itself says.
        const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")});
        QCOMPARE(r.estado, 1);
        if (alteracion == QLatin1String("borrado"))
            QCOMPARE(r.lineasDeError(), QStringList{esperado});
        else
            QCOMPARE(r.lineas().value(r.lineas().size() - 1), esperado);
        QVERIFY(!QFile::exists(d.ruta) || anclaDe(direccion).secuencia <= 4);
    }

    // The laboratory's witness file alone knows the head: a workstation whose own
    // settings were emptied refuses the record cut short all the same.
    void testigoDelLaboratorio()
    {
        const QString testigos = dir_.filePath(QStringLiteral("testigos.ini"));
        {
            QSettings sistema(archivoSistema(), QSettings::IniFormat);
            sistema.setValue(QStringLiteral("Registro/testigo"), testigos);
        }
        const QString direccion = nuevoRegistro(QStringLiteral("sqlite"));
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        const TAnclaRegistro antes = anclaDe(direccion);
        QVERIFY(QSettings(testigos, QSettings::IniFormat).allKeys().size() >= 4);
        QSettings().clear();
        QSettings().sync();
        QCOMPARE(sqlite(d.ruta, {QStringLiteral("DELETE FROM entradas WHERE secuencia = 4")}), QString());
        const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--registrar"),
                                       QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07")});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError(),
                 QStringList{MensajesAncla::Rechazo.arg(
                     d.mostrada(),
                     MensajesAncla::CausaCorto.arg(antes.identidad).arg(3).arg(4).arg(antes.huella.left(CifrasCabeza)))});
    }

    // A record deleted: nothing starts a new one but --registro-crear, whose first entry
    // names the one it replaces; then saves go on.
    void registroCrearDondeFalta()
    {
        const QString direccion = nuevoRegistro(QStringLiteral("sqlite"));
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        const TAnclaRegistro antes = anclaDe(direccion);
        QVERIFY(QFile::remove(d.ruta));
        const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--registro-crear")});
        QCOMPARE(r.estado, 0);
        const TAnclaRegistro nuevo = anclaDe(direccion);
        QVERIFY(nuevo.identidad != antes.identidad);
        COMPARA_LISTAS(r.lineas(), (QStringList{
                                       MensajesRegistro::Creado.arg(d.mostrada()).arg(AlmacenRegistro::VersionEsquema),
                                       MensajesAncla::Reemplaza.arg(antes.identidad).arg(4).arg(antes.huella.left(CifrasCabeza)),
                                       TextoAncla(nuevo)}));
        const auto almacen = AbreAlmacen(d, Apertura::CreaSiFalta);
        const QJsonObject reemplaza =
            QJsonDocument::fromJson(almacen->entrada(1)->detalles.toUtf8()).object().value("reemplaza").toObject();
        QCOMPARE(reemplaza, (QJsonObject{{QStringLiteral("identidad"), antes.identidad},
                                         {QStringLiteral("secuencia"), 4},
                                         {QStringLiteral("huella"), antes.huella}}));
        QVERIFY(Registro(*almacen).incorpora(estudio(3), QStringLiteral("/datos/c.w07")));
    }

    // A workstation's clock set back a year: the entry would come before the last one.
    void relojAtrasado()
    {
        const QString direccion = nuevoRegistro(QStringLiteral("sqlite"));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        const TEntrada ultima = *almacen->ultimaEntrada();
        const RelojDePrueba atrasado(-365LL * 24 * 3600 * 1000);
        const QString mensaje =
            MensajeDeError([&] { Registro(*almacen).incorpora(estudio(5), QStringLiteral("/datos/c.w07")); });
        const QString ahora = FechaHoraLocal(InstanteUtc(QDateTime::currentMSecsSinceEpoch() - 365LL * 24 * 3600 * 1000),
                                             QDateTime::currentDateTime().offsetFromUtc());
        QVERIFY2(mensaje.startsWith(MensajesAncla::HoraAtras.section(QStringLiteral("%2"), 0, 0).arg(almacen->direccion())
                                    + ahora.left(10)),
                 qPrintable(mensaje));
        QVERIFY2(mensaje.contains(QStringLiteral("(%1)").arg(FechaHoraLocal(ultima.instante, ultima.desplazamiento))),
                 qPrintable(mensaje));
        QCOMPARE(almacen->cuentaEntradas(), qint64(4));
    }

    // A change row or an entry's time rewritten and the chain made again: any workstation's
    // check finds it, on both engines.
    void reencadenado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("reescrito");
        for (const char *motor : {"sqlite", "postgresql"})
            for (const char *reescrito : {"cambio", "hora"})
                QTest::addRow("%s, %s", motor, reescrito) << motor << reescrito;
    }
    void reencadenado()
    {
        QFETCH(QString, motor);
        QFETCH(QString, reescrito);
        saltaSinPg(motor);
        QString base;
        const QString direccion = nuevoRegistro(motor, &base);
        const TEntrada segunda = *AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente, nullptr)->entrada(2);
        QString causa;
        QCOMPARE(reencadena(motor, direccion, base,
                            [&](TEntrada &e) {
                                if (reescrito == QLatin1String("cambio")) {
                                    e.cambios[0].nuevo = QStringLiteral("99.5");
                                    causa = MensajesAncla::CausaCambiosDistintos;
                                } else {
                                    e.instante = InstanteUtc(
                                        QDateTime::fromString(segunda.instante, Qt::ISODateWithMs).toMSecsSinceEpoch() - 60000);
                                    causa = MensajesAncla::CausaHoraAtras.arg(FechaHoraLocal(e.instante, e.desplazamiento),
                                                                             FechaHoraLocal(segunda.instante, segunda.desplazamiento));
                                }
                            }),
                 QString());
        QTemporaryDir otra;
        const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")},
                                      otra.path());
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineas().value(0), MensajesRegistro::Alterado.arg(3).arg(causa));
    }

    // Hundreds of whole checks while another process saves new contents into the record:
    // each reads one view of it, so none finds an intact record altered.
    void verificacionesMientrasOtroGuarda_data() { Motores(); }
    void verificacionesMientrasOtroGuarda()
    {
        QFETCH(QString, motor);
        saltaSinPg(motor);
        QString base;
        const QString direccion = nuevoRegistro(motor, &base);
        const QString parar = dir_.filePath(QStringLiteral("parar-%1").arg(registros_));
        QProcess otro;
        otro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        otro.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--escritor"), esPg(motor) ? pg_.direccion(QStringLiteral("eva"), base) : direccion, parar});
        QVERIFY(otro.waitForStarted());
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        QTRY_VERIFY(almacen->cuentaEntradas() > 10);
        constexpr int Verificaciones = 300;
        int alarmas = 0;
        QString primera;
        qint64 desde = 0, hasta = 0;
        for (int i = 0; i < Verificaciones; ++i) {
            qint64 n = 0;
            if (const std::optional<TAlteracion> a = Registro(*almacen).verificaRegistro(n)) {
                ++alarmas;
                if (primera.isEmpty())
                    primera = a->mensaje();
            }
            (i == 0 ? desde : hasta) = n;
        }
        QFile f(parar);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(otro.waitForFinished(60000));
        QCOMPARE(otro.exitCode(), 0);
        QVERIFY2(alarmas == 0, qPrintable(QStringLiteral("%1 de %2: %3").arg(alarmas).arg(Verificaciones).arg(primera)));
        // The other process did save while the checks ran.
        QVERIFY2(hasta > desde, qPrintable(QStringLiteral("%1 -> %2").arg(desde).arg(hasta)));
    }

    // The laboratory locks the address: what saves goes to its record, whatever the command
    // line, the environment or the user's settings say; what reads may look elsewhere.
    void direccionBloqueada_data()
    {
        QTest::addColumn<QString>("por");
        QTest::newRow("la línea de órdenes") << "linea";
        QTest::newRow("el entorno") << "entorno";
        QTest::newRow("la configuración del usuario") << "usuario";
    }
    void direccionBloqueada()
    {
        QFETCH(QString, por);
        const QString laboratorio = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("laboratorio-%1.sqlite").arg(por));
        const QString otra = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("otro-%1.sqlite").arg(por));
        {
            QSettings sistema(archivoSistema(), QSettings::IniFormat);
            sistema.setValue(ClaveDireccionRegistro, laboratorio);
            sistema.setValue(ClaveBloqueoRegistro, true);
        }
        QSettings().remove(ClaveDireccionRegistro);
        QStringList argumentos;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("ESTABILIDAD_REGISTRO"));
        if (por == QLatin1String("linea"))
            argumentos << QStringLiteral("--registro") << otra;
        else if (por == QLatin1String("entorno"))
            e.insert(QStringLiteral("ESTABILIDAD_REGISTRO"), otra);
        else
            QSettings().setValue(ClaveDireccionRegistro, otra);
        const TEjecucion r = Ejecuta(Programa, argumentos + QStringList{QStringLiteral("--registrar"),
                                                                         QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07")},
                                     e);
        QSettings().remove(ClaveDireccionRegistro);
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.lineasDeError(), QStringList{MensajesAncla::DireccionIgnorada.arg(laboratorio, otra)});
        QVERIFY(!QFile::exists(LeeDireccionRegistro(otra).ruta));
        QCOMPARE(AbreAlmacen(LeeDireccionRegistro(laboratorio), Apertura::Existente)->cuentaEntradas(), qint64(2));
        // Reading still looks where it is told.
        const TEjecucion v = Ejecuta(Programa, argumentos + QStringList{QStringLiteral("--verificar-registro")}, e);
        if (por != QLatin1String("usuario"))
            QCOMPARE(v.lineasDeError(), QStringList{MensajesRegistro::NoExiste.arg(LeeDireccionRegistro(otra).mostrada())});

        // An issue goes where writes go: the other record, read for the signatures, holds
        // the study too, and gains nothing.
        const QString ejemplo = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");
        {
            const auto otro = AbreAlmacen(LeeDireccionRegistro(otra), Apertura::CreaSiFalta);
            Registro(*otro).incorpora(ContenidoDe(ejemplo), ejemplo);
        }
        if (por == QLatin1String("usuario"))
            QSettings().setValue(ClaveDireccionRegistro, otra);
        const TEjecucion c = Ejecuta(Programa, argumentos + QStringList{QStringLiteral("--csv"), ejemplo}, e);
        QSettings().remove(ClaveDireccionRegistro);
        QVERIFY2(c.estado == 0, c.errores.constData());
        QCOMPARE(AbreAlmacen(LeeDireccionRegistro(laboratorio), Apertura::Existente)->entradasDeAccion(Accion::Exportacion).size(), 1);
        QCOMPARE(AbreAlmacen(LeeDireccionRegistro(otra), Apertura::Existente)->cuentaEntradas(), qint64(2));
    }

    // Copies made by the program while another process saves: each verifies and ends in
    // the head it reports; the last one, put back at the record's address, is the same
    // record with the head this workstation knew, and saves go on.
    void copiaMientrasOtroGuarda()
    {
        const QString direccion = nuevoRegistro(QStringLiteral("sqlite"));
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        const QString parar = dir_.filePath(QStringLiteral("parar-%1").arg(registros_));
        QProcess otro;
        otro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        otro.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escritor"), direccion, parar});
        QVERIFY(otro.waitForStarted());
        QTRY_VERIFY(anclaDe(direccion).secuencia > 10);
        const auto copia = [&](int i) {
            const QString destino = dir_.filePath(QStringLiteral("copia-%1-%2.sqlite").arg(registros_).arg(i));
            const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--registro-copia"), destino});
            const TAnclaRegistro a = anclaDe(QStringLiteral("sqlite:") + destino);
            [&] {
                QCOMPARE(r.estado, 0);
                COMPARA_LISTAS(r.lineas(), QStringList{MensajesCopia::Integra.arg(a.secuencia)
                                                           .arg(a.identidad)
                                                           .arg(a.secuencia)
                                                           .arg(a.huella.left(CifrasCabeza))});
                QCOMPARE(a.identidad, anclaDe(direccion).identidad);
                qint64 n = 0;
                QVERIFY(!Registro(*AbreAlmacen(LeeDireccionRegistro(QStringLiteral("sqlite:") + destino),
                                                Apertura::Consulta, nullptr))
                             .verificaRegistro(n));
                QCOMPARE(n, a.secuencia);
                QVERIFY(QDir(dir_.path()).entryList({QStringLiteral(".copia-*")}, QDir::Hidden | QDir::Files).isEmpty());
            }();
            return std::make_pair(destino, a);
        };
        qint64 antes = 0;
        for (int i = 0; i < 4; ++i) {
            const auto [destino, a] = copia(i);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(a.secuencia > antes, qPrintable(QStringLiteral("%1 -> %2").arg(antes).arg(a.secuencia)));
            antes = a.secuencia;
        }
        QFile f(parar);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(otro.waitForFinished(60000));
        QCOMPARE(otro.exitCode(), 0);
        const auto [ultima, a] = copia(9);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(a.secuencia > antes);
        // A name taken is never overwritten.
        const TEjecucion otra = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--registro-copia"), ultima});
        QCOMPARE(otra.estado, 1);
        QCOMPARE(otra.lineasDeError(), QStringList{MensajesCopia::NoHecha.arg(d.mostrada(), ultima, MensajesCopia::DestinoExiste)
                                                       + QLatin1Char('.')});

        ponCopia(ultima, d.ruta);
        const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")});
        QCOMPARE(r.estado, 0);
        COMPARA_LISTAS(r.lineas(), (QStringList{MensajesRegistro::Integro.arg(a.secuencia), TextoAncla(a)}));
        QVERIFY(Registro(*AbreAlmacen(d, Apertura::CreaSiFalta)).incorpora(estudio(3), QStringLiteral("/datos/c.w07")));
    }

    // An older copy put back loses the entries after it: refused by the workstations that
    // knew them, until the record's owner accepts the restoration with a reason (an entry
    // that names what was lost); then this workstation, and another that shares only the
    // laboratory's witness, take the record once, and a second rollback is refused again.
    // On PostgreSQL the copy is pg_dump's, put back by pg_restore, and only the owner accepts.
    void copiaAnteriorRestaurada_data() { Motores(); }
    void copiaAnteriorRestaurada()
    {
        QFETCH(QString, motor);
        saltaSinPg(motor);
        const QString testigos = dir_.filePath(QStringLiteral("testigos-%1.ini").arg(motor));
        {
            QSettings sistema(archivoSistema(), QSettings::IniFormat);
            sistema.setValue(QStringLiteral("Registro/testigo"), testigos);
        }
        QString base;
        const QString direccion = nuevoRegistro(motor, &base);
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        const QString copia = dir_.filePath(QStringLiteral("anterior-%1").arg(registros_));
        const auto copiaAhora = [&](const QString &archivo) {
            if (esPg(motor))
                return volcado(base, archivo, false);
            const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--registro-copia"), archivo});
            return r.estado == 0 ? QString() : QString::fromUtf8(r.errores);
        };
        const auto restaura = [&](const QString &archivo) {
            if (esPg(motor))
                return volcado(base, archivo, true);
            ponCopia(archivo, d.ruta);
            return QString();
        };
        QCOMPARE(copiaAhora(copia), QString());
        const TAnclaRegistro copiado = anclaDe(direccion);
        // Put back with nothing after it, the copy is the record as the workstation left it.
        QCOMPARE(restaura(copia), QString());
        QCOMPARE(programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")}).estado, 0);

        QVERIFY(Registro(*AbreAlmacen(d, Apertura::CreaSiFalta)).incorpora(estudio(5), QStringLiteral("/datos/c.w07")));
        const TAnclaRegistro perdida = anclaDe(direccion);
        QCOMPARE(perdida.secuencia, copiado.secuencia + 1);
        QCOMPARE(restaura(copia), QString());
        const QString rechazo = MensajesAncla::Rechazo.arg(d.mostrada(), MensajesAncla::CausaCorto.arg(copiado.identidad)
                                                                               .arg(copiado.secuencia)
                                                                               .arg(perdida.secuencia)
                                                                               .arg(perdida.huella.left(CifrasCabeza)));
        QTemporaryDir otraEstacion;
        for (const QString &estacion : {QString(), otraEstacion.path()}) {
            const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")}, estacion);
            QCOMPARE(r.estado, 1);
            QCOMPARE(r.lineas().value(r.lineas().size() - 1), rechazo);
        }

        // Without a reason, or by someone else than the record's owner, nothing is accepted.
        const QString dueno = esPg(motor) ? pg_.direccion(QStringLiteral("dueno"), base) : direccion;
        const QStringList restaurado{QStringLiteral("--registro-restaurado")};
        TEjecucion r = programa(QStringList{QStringLiteral("--registro"), dueno} + restaurado);
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError(), QStringList{MensajesCopia::SinMotivo});
        const QStringList motivo{QStringLiteral("--motivo"), QStringLiteral("disco sustituido; copia del lunes")};
        if (esPg(motor)) {
            r = programa(QStringList{QStringLiteral("--registro"), direccion} + restaurado + motivo);
            QCOMPARE(r.estado, 1);
            QCOMPARE(r.lineasDeError(), QStringList{MensajesCopia::SoloDueno.arg(d.mostrada())});
        }
        QCOMPARE(anclaDe(direccion).secuencia, copiado.secuencia);

        r = programa(QStringList{QStringLiteral("--registro"), dueno} + restaurado + motivo);
        QCOMPARE(r.estado, 0);
        const TAnclaRegistro aceptado = anclaDe(direccion);
        QCOMPARE(aceptado.secuencia, copiado.secuencia + 1);
        COMPARA_LISTAS(r.lineas(), (QStringList{MensajesCopia::Aceptada.arg(LeeDireccionRegistro(dueno).mostrada())
                                                    .arg(aceptado.secuencia)
                                                    .arg(copiado.secuencia)
                                                    .arg(copiado.huella.left(CifrasCabeza)),
                                                MensajesCopia::Abandonada.arg(perdida.secuencia)
                                                    .arg(perdida.huella.left(CifrasCabeza)),
                                                TextoAncla(aceptado)}));
        const TEntrada entrada = *AbreAlmacen(d, Apertura::Existente, nullptr)->ultimaEntrada();
        QCOMPARE(entrada.accion, ClaveAccion(Accion::RestauracionRegistro));
        const QJsonObject detalles = QJsonDocument::fromJson(entrada.detalles.toUtf8()).object();
        QCOMPARE(detalles.value("motivo").toString(), motivo.back());
        QCOMPARE(detalles.value("desde").toObject().value("huella").toString(), copiado.huella);
        QCOMPARE(detalles.value("abandonadas").toArray().first().toObject().value("huella").toString(), perdida.huella);

        // Both workstations take it and save on; each knows the new head.
        for (const QString &estacion : {otraEstacion.path(), QString()}) {
            r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")}, estacion);
            QCOMPARE(r.estado, 0);
            QCOMPARE(r.lineas().value(r.lineas().size() - 1), TextoAncla(aceptado));
        }
        QVERIFY(Registro(*AbreAlmacen(d, Apertura::CreaSiFalta)).incorpora(estudio(6), QStringLiteral("/datos/d.w07")));

        // The same older copy again: the restoration accepted does not cover this one.
        QCOMPARE(restaura(copia), QString());
        r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--verificar-registro")});
        QCOMPARE(r.estado, 1);
        QVERIFY2(r.lineas().value(r.lineas().size() - 1).startsWith(MensajesAncla::Rechazo.arg(d.mostrada(), QString())),
                 r.salida.constData());
    }

    // A PostgreSQL record is not copied by the program: it prints pg_dump's command for it.
    void copiaPostgres()
    {
        saltaSinPg(QStringLiteral("postgresql"));
        QString base;
        const QString direccion = nuevoRegistro(QStringLiteral("postgresql"), &base);
        const QString destino = dir_.filePath(QStringLiteral("volcado con espacio"));
        const TEjecucion r = programa({QStringLiteral("--registro"), direccion, QStringLiteral("--registro-copia"), destino});
        QCOMPARE(r.estado, 1);
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        COMPARA_LISTAS(r.lineas(), (QStringList{MensajesCopia::SoloSqlite.arg(d.mostrada()),
                                                QStringLiteral("    ") + OrdenPgDump(d, destino),
                                                MensajesCopia::ComprobarPostgres}));
        QVERIFY(!QFile::exists(destino));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir propia;
    AjustesEn(propia.path(), true);
    if (argc == 4 && qstrcmp(argv[1], "--escritor") == 0)
        return escritor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TstAnclaje prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_anclaje.moc"
