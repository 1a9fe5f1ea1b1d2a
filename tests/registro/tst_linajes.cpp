// A study's identity in the record, on SQLite and on a real PostgreSQL server the test
// starts itself, with real files: a byte copy at another file never shares the
// original's fate; a file changed outside the program is said so and recorded only with
// a reason; a save killed between its commit and its rename is recognised and repaired
// by the next save; a save from a state another window has replaced since is refused.
// And a record made by the earlier program keeps its studies.
#include "ClavesDePrueba.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Firmas.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QByteArray A = EscribeW07(EjemploResuelto());


const QString ClaveAdmin = ClavesDePrueba::Administrador;
const QString ClaveAna = ClavesDePrueba::De(QStringLiteral("ana"));

// What a kill between the commit and the rename leaves: nothing after it runs.
struct Muerte {};

QString historial(Registro &r, const QByteArray &bytes, const QString &ruta)
{
    return LineasHistorial(FilasHistorial(r.linaje(Sha256(bytes), ruta))).join(QLatin1Char('\n'));
}
} // namespace

class TstLinajes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The workstation's login; the account ana signs through a login of her own.
    ServidorDeRegistros pg_{{QStringLiteral("puesto")}};
    QString sinPg_;
    bool omitePg_ = false;
    int registros_ = 0;
    QString direccion_; // the last record's address
    std::optional<CostoMinimoDePrueba> costo_{std::in_place};

    // A new record with an administrator and the analyst ana; none when the engine is
    // missing (the case is skipped or failed then).
    std::unique_ptr<AlmacenRegistro> nuevo(const QString &motor)
    {
        if (motor == QLatin1String("postgresql") && !sinPg_.isEmpty()) {
            if (omitePg_)
                QTest::qSkip(qPrintable(sinPg_), __FILE__, __LINE__);
            else
                QTest::qFail(qPrintable(sinPg_), __FILE__, __LINE__);
            return nullptr;
        }
        const QString nombre = QStringLiteral("linajes%1").arg(++registros_);
        const QString direccion = motor == QLatin1String("postgresql")
                                      ? pg_.nuevoRegistro(nombre)
                                      : QStringLiteral("sqlite:") + dir_.filePath(nombre + QStringLiteral(".sqlite"));
        direccion_ = direccion;
        auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        Cuentas cuentas(*almacen);
        const TCredencial admin{QStringLiteral("admin"), ClaveAdmin};
        // A PostgreSQL record's first administrator is named by its owner.
        if (motor == QLatin1String("postgresql"))
            CreaRegistro(LeeDireccionRegistro(pg_.direccion(QStringLiteral("dueno"), nombre)),
                         TAdministradorInicial{admin.usuario, QStringLiteral("Administración"), [] { return ClaveAdmin; }});
        else
            cuentas.crea({admin.usuario, QStringLiteral("Administración"), {Rol::Administrador}, ClaveAdmin},
                         std::nullopt);
        cuentas.crea({QStringLiteral("ana"), QStringLiteral("Ana Pérez"), {Rol::Analista}, ClavesDePrueba::Inicial},
                     admin);
        cuentas.cambiaContrasena({QStringLiteral("ana"), ClavesDePrueba::Inicial}, ClaveAna);
        return almacen;
    }

    // A file of the case's own folder with those bytes, written as the program writes.
    QString archivo(const QString &nombre, const QByteArray &bytes)
    {
        const QString ruta = dir_.filePath(QStringLiteral("%1-%2").arg(registros_).arg(nombre));
        GuardaBytes(bytes, ruta);
        return ruta;
    }

    static TFirma firma(Registro &r, const QByteArray &bytes, const QString &ruta)
    {
        return FirmaEstudio(r, TPeticionFirma{bytes, ruta, Significado::Realizado, {QStringLiteral("ana"), ClaveAna}, {}});
    }
    // A change of a recorded state always carries its reason.
    static QList<TEntrada> guarda(Registro &r, const QByteArray &antes, const QString &ruta, const QByteArray &despues,
                                  const QString &motivo = QStringLiteral("corrección de prueba"))
    {
        return r.guardaArchivo(TGuardado{antes, ruta, despues, ruta, motivo});
    }
    static QStringList acciones(const QList<TEntrada> &entradas)
    {
        QStringList a;
        for (const TEntrada &e : entradas)
            a << e.accion;
        return a;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        sinPg_ = pg_.prepara(omitePg_);
    }

    // cp a.w07 b.w07: b is a copy of a's state with its signatures, whatever a becomes;
    // saved or incorporated, a copy is a study of its own, and a's history is not its.
    void copia_data() { Motores(); }
    void copia()
    {
        QFETCH(QString, motor);
        const auto almacen = nuevo(motor);
        if (!almacen)
            return;
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        const TEntrada estado = *r.incorpora(A, a);
        const TFirma firmada = firma(r, A, a);
        const QString b = archivo(QStringLiteral("b.w07"), A);
        const QString c = archivo(QStringLiteral("c.w07"), A);

        const TEstadoArchivo copia = r.verificaArchivo(A, b);
        QCOMPARE(copia.situacion, Situacion::Copia);
        QCOMPARE(copia.rutaEstudio, a);
        QCOMPARE(copia.firmas, QList<TFirma>{firmada});
        QCOMPARE(copia.alteracion, std::nullopt);
        QVERIFY(LineasVerificacion(b, copia).front().startsWith(MensajesRegistro::ArchivoCopia.arg(b, a).arg(estado.secuencia)));
        QCOMPARE(FirmasDe(r, A, b).firmas, QList<TFirma>{firmada});
        QVERIFY(MensajeDeError([&] { firma(r, A, b); }).startsWith(MensajesFirmas::Copia.arg(b, a)));
        // Incorporated, c is a study of its own, unsigned.
        const TIncorporacion incorporada = r.incorporaArchivo(A, c);
        QCOMPARE(incorporada.antes.situacion, Situacion::Copia);
        QCOMPARE(r.verificaArchivo(A, c).situacion, Situacion::Registrado);
        QVERIFY(r.verificaArchivo(A, c).firmas.isEmpty());

        // The original changes: the copies do not.
        const QByteArray a2 = EjemploConValor(QStringLiteral("80"));
        guarda(r, A, a, a2, QStringLiteral("cambio de lote"));
        QCOMPARE(r.verificaArchivo(a2, a).situacion, Situacion::Registrado);
        const TEstadoArchivo despues = r.verificaArchivo(A, b);
        QCOMPARE(despues.situacion, Situacion::Copia);
        QCOMPARE(despues.firmas, QList<TFirma>{firmada});
        QCOMPARE(r.verificaArchivo(A, c).situacion, Situacion::Registrado);
        // c signs as the study it is, though a moved on from the state it copied.
        const TFirma deC = firma(r, A, c);
        QCOMPARE(r.verificaArchivo(A, c).firmas, QList<TFirma>{deC});

        // The copy saved with a change: a study of its own that says what it copies.
        const QByteArray b2 = EjemploConValor(QStringLiteral("81"));
        const QList<TEntrada> deB = guarda(r, A, b, b2);
        QCOMPARE(acciones(deB), QStringList{ClaveAccion(Accion::Guardado)});
        QCOMPARE(r.verificaArchivo(b2, b).situacion, Situacion::Registrado);
        QCOMPARE(r.verificaArchivo(a2, a).situacion, Situacion::Registrado);
        const QString deLaCopia = historial(r, b2, b);
        QVERIFY2(deLaCopia.contains(PalabrasRegistro::CopiaDe.arg(a).arg(estado.secuencia)), qPrintable(deLaCopia));
        QVERIFY2(!deLaCopia.contains(QStringLiteral("cambio de lote")), qPrintable(deLaCopia));
        QVERIFY(!historial(r, a2, a).contains(QStringLiteral("\t81\t")));
        firma(r, b2, b);
        QVERIFY(FirmasDe(r, a2, a).vacio());
        qint64 n = 0;
        QCOMPARE(r.verificaRegistro(n), std::nullopt);
    }

    // A signed study edited in a text editor: said so with its changes, not signable,
    // recorded only with a reason, as a change against the state recorded at the file.
    void modificadoFuera_data() { Motores(); }
    void modificadoFuera()
    {
        QFETCH(QString, motor);
        const auto almacen = nuevo(motor);
        if (!almacen)
            return;
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        const TEntrada estado = *r.incorpora(A, a);
        firma(r, A, a);
        const QByteArray editado = EjemploConValor(QStringLiteral("80"));
        GuardaBytes(editado, a);

        const TEstadoArchivo fuera = r.verificaArchivo(editado, a);
        QCOMPARE(fuera.situacion, Situacion::ModificadoFuera);
        QCOMPARE(fuera.entrada->secuencia, estado.secuencia);
        const QList<TCambio> cambios = ComparaEstudios(LeeW07(A), LeeW07(editado));
        QCOMPARE(fuera.cambios, cambios);
        const QStringList lineas = LineasVerificacion(a, fuera);
        QCOMPARE(lineas.mid(0, 2),
                 (QStringList{MensajesRegistro::ArchivoModificadoFuera.arg(a)
                                  + MensajesRegistro::UltimoRegistrado.arg(estado.secuencia),
                              MensajesRegistro::CambioFuera.arg(a, PalabraLugar(cambios[0].lugar), cambios[0].anterior,
                                                                QStringLiteral("80"))}));
        QCOMPARE(MensajeDeError([&] { firma(r, editado, a); }), MensajesFirmas::ModificadoFuera.arg(a));

        // Nothing is recorded without its reason, from the command line or a save.
        const qint64 entradas = almacen->cuentaEntradas();
        QCOMPARE(MensajeDeError([&] { r.incorporaArchivo(editado, a); }),
                 MensajesRegistro::FaltaMotivoExterno.arg(a));
        const TPlanGuardado plan = r.planea(TGuardado{editado, a, editado, a, {}});
        QVERIFY(plan.externo);
        QVERIFY(!plan.cambia);
        QCOMPARE(plan.cambiosExternos, cambios);
        QCOMPARE(MensajeDeError([&] { guarda(r, editado, a, editado); }),
                 MensajesRegistro::MotivoExternoObligatorio.arg(CitaEnMensaje(a)));
        QCOMPARE(almacen->cuentaEntradas(), entradas);

        TGuardado g{editado, a, EjemploConValor(QStringLiteral("81")), a, QStringLiteral("otra corrección")};
        g.motivoExterno = QStringLiteral("corregido en el cuaderno");
        const QList<TEntrada> hechas = r.guardaArchivo(g);
        QCOMPARE(acciones(hechas), (QStringList{ClaveAccion(Accion::CambioExterno), ClaveAccion(Accion::Guardado)}));
        QCOMPARE(hechas.front().cambios, cambios);
        QCOMPARE(hechas.front().contenidoAnterior, Sha256(A));
        QCOMPARE(r.verificaArchivo(g.nuevo, a).situacion, Situacion::Registrado);
        const QString h = historial(r, g.nuevo, a);
        QVERIFY2(h.contains(PalabrasRegistro::CambioExterno + QLatin1Char('\t')), qPrintable(h));
        QVERIFY2(h.contains(QStringLiteral("\t80\tcorregido en el cuaderno")), qPrintable(h));
        // The signature of the state changed outside no longer stands.
        QVERIFY2(h.contains(QLatin1Char('\t') + MensajesFirmas::FirmaAnulada + QLatin1Char('\t')), qPrintable(h));
        firma(r, g.nuevo, a);
    }

    // Killed between the commit and the rename: the file holds the state before, and the
    // record says so (not while another save of the file runs); the next save of the file
    // marks that save not replaced, and the file can be signed again.
    void interrumpido_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("cambia");
        for (const char *motor : {"sqlite", "postgresql"}) {
            QTest::addRow("%s: guardado sin cambios", motor) << QString::fromLatin1(motor) << false;
            QTest::addRow("%s: guardado con un cambio", motor) << QString::fromLatin1(motor) << true;
        }
    }
    void interrumpido()
    {
        QFETCH(QString, motor);
        QFETCH(bool, cambia);
        const auto almacen = nuevo(motor);
        if (!almacen)
            return;
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        r.incorpora(A, a);
        TGuardado g{A, a, EjemploConValor(QStringLiteral("80")), a, QStringLiteral("corrección de prueba")};
        g.trasConfirmar = [] { throw Muerte{}; };
        bool muerto = false;
        try {
            r.guardaArchivo(g);
        } catch (const Muerte &) {
            muerto = true;
        }
        QVERIFY(muerto);
        QCOMPARE(ContenidoDe(a), A);
        const TEntrada perdido = *almacen->entrada(almacen->cuentaEntradas());
        QVERIFY(EsAccion(perdido, Accion::Guardado));

        {
            // While a save of the file runs, its state is only an earlier one.
            const QString temporal = dir_.filePath(QStringLiteral(".%1.guardando-ABCDEF").arg(QFileInfo(a).fileName()));
            QVERIFY(QFile(temporal).open(QIODevice::WriteOnly));
            const int fd = ::open(QFile::encodeName(temporal).constData(), O_RDONLY);
            QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
            QCOMPARE(r.verificaArchivo(A, a).situacion, Situacion::VersionAnterior);
            ::close(fd);
            QFile::remove(temporal);
        }
        const TEstadoArchivo estado = r.verificaArchivo(A, a);
        QCOMPARE(estado.situacion, Situacion::Interrumpido);
        QCOMPARE(estado.entrada->secuencia, perdido.secuencia);
        QCOMPARE(LineasVerificacion(a, estado).front(), MensajesRegistro::ArchivoInterrumpido.arg(a).arg(perdido.secuencia));
        QCOMPARE(MensajeDeError([&] { firma(r, A, a); }), MensajesFirmas::Interrumpido.arg(a));

        const QByteArray despues = cambia ? EjemploConValor(QStringLiteral("81")) : A;
        const QList<TEntrada> hechas = guarda(r, A, a, despues);
        QStringList esperadas{ClaveAccion(Accion::ArchivoNoReemplazado)};
        if (cambia)
            esperadas << ClaveAccion(Accion::Guardado);
        QCOMPARE(acciones(hechas), esperadas);
        QCOMPARE(hechas.front().contenido, perdido.contenido);
        QCOMPARE(r.verificaArchivo(despues, a).situacion, Situacion::Registrado);
        QCOMPARE(ContenidoDe(a), despues);
        firma(r, despues, a);
        qint64 n = 0;
        QCOMPARE(r.verificaRegistro(n), std::nullopt);
    }

    // Two windows open the same study; the first saves: the second's save is refused and
    // nothing of the first is lost.
    void bifurcacion_data() { Motores(); }
    void bifurcacion()
    {
        QFETCH(QString, motor);
        const auto almacen = nuevo(motor);
        if (!almacen)
            return;
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        r.incorpora(A, a);
        const QByteArray primera = EjemploConValor(QStringLiteral("80"));
        guarda(r, A, a, primera);
        const qint64 entradas = almacen->cuentaEntradas();
        QCOMPARE(MensajeDeError([&] { guarda(r, A, a, EjemploConValor(QStringLiteral("81"))); }),
                 MensajesRegistro::EstudioCambiado.arg(CitaEnMensaje(a)));
        QCOMPARE(almacen->cuentaEntradas(), entradas);
        QCOMPARE(ContenidoDe(a), primera);
        QCOMPARE(r.verificaArchivo(primera, a).situacion, Situacion::Registrado);
    }

    // An earlier version opened from the history and saved over its study's file: a
    // change of the study's current state back to those numbers, not a fork.
    void versionDelHistorial_data() { Motores(); }
    void versionDelHistorial()
    {
        QFETCH(QString, motor);
        const auto almacen = nuevo(motor);
        if (!almacen)
            return;
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        r.incorpora(A, a);
        const QByteArray b = EjemploConValor(QStringLiteral("80"));
        guarda(r, A, a, b);
        const QList<TEntrada> hechas = r.guardaArchivo(TGuardado{A, {}, A, a, QStringLiteral("vuelta atrás")});
        QCOMPARE(acciones(hechas), QStringList{ClaveAccion(Accion::Guardado)});
        QCOMPARE(hechas.front().contenidoAnterior, Sha256(b));
        QCOMPARE(hechas.front().cambios, ComparaEstudios(LeeW07(b), LeeW07(A)));
        QCOMPARE(ContenidoDe(a), A);
        QCOMPARE(r.verificaArchivo(A, a).situacion, Situacion::Registrado);
    }

    // Two workstations saving one study alternately as fast as they can: every save lands
    // on the latest state or is refused with the message, and none is lost: the study's
    // lineage holds each one that landed, one after another.
    void dosEstaciones_data() { Motores(); }
    void dosEstaciones()
    {
        QFETCH(QString, motor);
        const auto almacen = nuevo(motor);
        if (!almacen)
            return;
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        r.incorpora(A, a);
        constexpr int Veces = 60;
        QList<QProcess *> estaciones;
        for (const char *marca : {"Estación uno", "Estación dos"}) {
            auto *p = new QProcess(this);
            p->start(QStringLiteral(GUARDADOR), {direccion_, a, QString::number(Veces), QString::fromUtf8(marca)});
            estaciones << p;
        }
        QSet<QString> aceptados;
        int rechazados = 0;
        for (QProcess *p : std::as_const(estaciones)) {
            QVERIFY(p->waitForFinished(120000));
            QStringList lineas = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QString cuentas = lineas.takeLast();
            qInfo("%s", qPrintable(cuentas));
            QVERIFY2(cuentas.endsWith(QStringLiteral(", fallidos 0")), qPrintable(lineas.join(QLatin1Char('\n'))));
            rechazados += cuentas.section(QStringLiteral("rechazados "), 1).section(QLatin1Char(','), 0, 0).toInt();
            for (const QString &l : std::as_const(lineas))
                aceptados.insert(l);
            delete p;
        }
        QCOMPARE(aceptados.size() + rechazados, 2 * Veces);
        // The file holds the last save that landed; its lineage, every one of them in a row.
        const QByteArray final = ContenidoDe(a);
        QCOMPARE(r.verificaArchivo(final, a).situacion, Situacion::Registrado);
        QList<TEntrada> estados;
        for (const TEntrada &e : r.linaje(Sha256(final), a))
            if (EsAccionDeEstado(e))
                estados.prepend(e);
        QCOMPARE(estados.size(), aceptados.size() + 1);
        QCOMPARE(estados.front().contenido, Sha256(A));
        for (qsizetype i = 1; i < estados.size(); ++i) {
            QCOMPARE(estados[i].contenidoAnterior, estados[i - 1].contenido);
            QVERIFY(aceptados.contains(estados[i].contenido));
        }
        qint64 n = 0;
        QCOMPARE(r.verificaRegistro(n), std::nullopt);
    }

    // A reason is one line of text: one holding a control character is refused and
    // nothing is recorded.
    void motivoConControl_data()
    {
        QTest::addColumn<QString>("motivo");
        QTest::newRow("nulo") << QStringLiteral("lote") + QChar(0) + QStringLiteral("12");
        QTest::newRow("tabulador") << QStringLiteral("lote\t12");
        QTest::newRow("salto de línea") << QStringLiteral("lote\n12");
        QTest::newRow("separador de línea") << QStringLiteral("lote") + QChar::LineSeparator + QStringLiteral("12");
    }
    void motivoConControl()
    {
        QFETCH(QString, motivo);
        const auto almacen = nuevo(QStringLiteral("sqlite"));
        Registro r(*almacen);
        const QString a = archivo(QStringLiteral("a.w07"), A);
        r.incorpora(A, a);
        const qint64 entradas = almacen->cuentaEntradas();
        QCOMPARE(MensajeDeError([&] { guarda(r, A, a, EjemploConValor(QStringLiteral("80")), motivo); }),
                 MensajesRegistro::MotivoConControl);
        GuardaBytes(EjemploConValor(QStringLiteral("82")), a);
        QCOMPARE(MensajeDeError([&] { r.incorporaArchivo(EjemploConValor(QStringLiteral("82")), a, motivo); }),
                 MensajesRegistro::MotivoConControl);
        QCOMPARE(almacen->cuentaEntradas(), entradas);
    }

    // The earlier program's record: its studies name no identity and no file, so they
    // are found wherever their files are now; the first save names both, and from then on
    // the study lives at that file.
    void registroAnterior()
    {
        const QDir fijo(QStringLiteral(FIXTURES_DIR "/registro-anterior"));
        QTemporaryDir copia;
        for (const QString &f : fijo.entryList(QDir::Files))
            QVERIFY(QFile::copy(fijo.filePath(f), copia.filePath(f)));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(QStringLiteral("sqlite:") + copia.filePath("registro.sqlite")),
                                         Apertura::Existente);
        Registro r(*almacen);
        const QString a = copia.filePath(QStringLiteral("estudio-a.w07"));
        const QByteArray bytes = ContenidoDe(a);
        const TEstadoArchivo antes = r.verificaArchivo(bytes, a);
        QCOMPARE(antes.situacion, Situacion::Registrado);
        QCOMPARE(antes.firmas.size(), 2);
        QCOMPARE(r.verificaArchivo(ContenidoDe(copia.filePath(QStringLiteral("estudio-b-anterior.w07"))),
                                   copia.filePath(QStringLiteral("estudio-b-anterior.w07")))
                     .situacion,
                 Situacion::VersionAnterior);
        const QString historia = historial(r, bytes, a);

        TEstudio cambiado = LeeW07(bytes);
        cambiado.stgdatos.fijaCelda(2, 1, QStringLiteral("97.5"));
        const QByteArray nuevo = EscribeW07(cambiado);
        const QList<TEntrada> hechas = guarda(r, bytes, a, nuevo, QStringLiteral("nuevo lote"));
        QCOMPARE(hechas.size(), 1);
        QCOMPARE(EstudioNombrado(hechas.front()), QStringLiteral("e2"));
        QCOMPARE(RutaDeEstudio(hechas.front()), a);
        QCOMPARE(r.verificaArchivo(nuevo, a).situacion, Situacion::Registrado);
        // Its whole history stays its own under the new state, its signatures annulled.
        QString anterior = historia.section(QLatin1Char('\n'), 1);
        anterior.replace(QStringLiteral("\tfirma\t"), QStringLiteral("\tfirma anulada\t"));
        QVERIFY(historial(r, nuevo, a).endsWith(anterior));
        // Elsewhere, the state it had is now a copy of it.
        const QString otro = copia.filePath(QStringLiteral("otro.w07"));
        GuardaBytes(bytes, otro);
        QCOMPARE(r.verificaArchivo(bytes, otro).situacion, Situacion::Copia);
        qint64 n = 0;
        QCOMPARE(r.verificaRegistro(n), std::nullopt);
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstLinajes)
#include "tst_linajes.moc"
