// The record's stores, the same cases against SQLite and against a real PostgreSQL
// server that the test starts itself (the PostgreSQL rows are skipped only when the
// server's programs are not installed): entries and chain, saves in their order with
// a stand-in for the file step, verification and history, tampering with any row of
// any table, the users' rights, two processes writing at once, and the refusals of
// what is not a record or cannot be reached.
#include "Ejecucion.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/files/LlamadasArchivo.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/AlmacenSqlite.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Cuentas.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <QUuid>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace {
// The keys of a save's entries, as the record stores them.
namespace Acciones {
// Built with ClaveAccion rather than written out, so the rows of expected actions below hold the
// very strings that an entry's accion is compared with.
const QString Incorporacion = ClaveAccion(Accion::Incorporacion);
const QString Guardado = ClaveAccion(Accion::Guardado);
const QString ArchivoNoReemplazado = ClaveAccion(Accion::ArchivoNoReemplazado);
} // namespace Acciones

// Kept as bytes, not as a study, because the record hashes and compares whole contents. Being a
// namespace constant, it is built before main creates the application object.
const QByteArray EstudioA = EscribeW07(EjemploResuelto());

QByteArray estudioB()
{
    // Differs from EstudioA in exactly two places: the method's name, and the cell at column 3,
    // row 2, which goes from 96 to 96.5. The tests count on those two changes, as in
    // cambios.size() == 2 and in the rows that alter orden 1 and orden 2, so a third edit here
    // would break them.
    TEstudio e = EjemploResuelto();
    e.emetodo = QStringLiteral("Valoración por HPLC, columna nueva");
    e.stgdatos.fijaCelda(3, 2, QStringLiteral("96.5"));
    return EscribeW07(e);
}

// The file step of a save, recording each call with the entries the record held then.
class PasoDePrueba : public PasoArchivo {
public:
    // Keeps a reference to the store, which must outlive the step. The tests hand it the real
    // store even when the save itself works on AlmacenQueFalla, so the counts noted are those of
    // the entries that truly exist.
    PasoDePrueba(AlmacenRegistro &almacen, const QString &fallaEn) : almacen_(almacen), fallaEn_(fallaEn) {}
    void escribeTemporal() override
    {
        // The call is noted before the chosen failure is thrown, so a step that fails still leaves
        // its mark. In a new record it reads "temporal 1", the one entry being the record's
        // creation.
        pasos << QStringLiteral("temporal %1").arg(almacen_.cuentaEntradas());
        if (fallaEn_ == QLatin1String("temporal"))
            throw ErrorAplicacion(Mensajes::DiscoLleno);
    }
    void reemplaza() override
    {
        // The count taken here proves that the commit came first: "reemplaza 3" after "temporal 1"
        // means that the incorporation and the save were already stored when the file was about to
        // be replaced.
        pasos << QStringLiteral("reemplaza %1").arg(almacen_.cuentaEntradas());
        if (fallaEn_ == QLatin1String("reemplaza"))
            throw ErrorAplicacion(Mensajes::AccesoDenegado);
    }
    // Notes no count: the method is noexcept, and a store query that threw from here would end the
    // process.
    void descarta() noexcept override { pasos << QStringLiteral("descarta"); }
    QStringList pasos;

private:
    AlmacenRegistro &almacen_;
    QString fallaEn_;
};

// A store whose appends fail, as an unreachable record's would.
class AlmacenQueFalla : public AlmacenRegistro {
public:
    // Only appending is broken. The reads go to the real store, which this object refers to but
    // does not own, so the code under test sees a normal record until it tries to write.
    explicit AlmacenQueFalla(AlmacenRegistro &real) : real_(real) {}
    QString direccion() const override { return real_.direccion(); }
    QList<TEntrada> anexa(const QList<TEntradaNueva> &) override
    {
        // Throws without touching the real store, whose count therefore stays as it was. The text
        // carries the real store's address, the one guardado and guardadoDelArchivo put into the
        // message they expect.
        throw ErrorAplicacion(MensajesRegistro::Ocupado.arg(direccion()));
    }
    qint64 cuentaEntradas() override { return real_.cuentaEntradas(); }
    std::optional<TEntrada> entrada(qint64 s) override { return real_.entrada(s); }
    QList<TEntrada> entradasDeContenido(const QString &h) override { return real_.entradasDeContenido(h); }
    std::optional<QByteArray> contenido(const QString &h) override { return real_.contenido(h); }
    void recorre(VerificaCadena &v) override { real_.recorre(v); }

private:
    AlmacenRegistro &real_;
};

// The system's step that fails with EIO, as the disk would: the rename or the folder's sync.
LlamadasArchivo conFalloEn(const QString &paso)
{
    // Starts from a copy of the calls in force and swaps one pointer at most. For a name that is
    // neither of the two, such as the empty string or "registro", the copy goes back unchanged and
    // nothing fails in the file step.
    LlamadasArchivo l = llamadasArchivo;
    if (paso == QLatin1String("renombra"))
        l.renombra = [](int, const char *, int, const char *) {
            // errno is set as the real call would leave it, since the tests expect the text of
            // ErrorDeArchivo(EIO) to come out of the save.
            errno = EIO;
            return -1;
        };
    else if (paso == QLatin1String("sincronizaCarpeta"))
        l.sincronizaCarpeta = [](int) {
            // The same EIO, but from a step that comes after the rename: here the tests expect a
            // warning and not an error.
            errno = EIO;
            return -1;
        };
    return l;
}

QStringList acciones(const QList<TEntrada> &entradas)
{
    // Keeps the order of the entries, which the tests compare as well. The callers write
    // ::acciones where a fetched variable of the same name hides this function.
    QStringList a;
    for (const TEntrada &e : entradas)
        a << e.accion;
    return a;
}

// A writer process for the concurrency case: appends n entries, one transaction each.
int escritor(const QString &direccion, int n)
{
    // The parent only sees this process from outside: the message goes to stderr, which
    // dosProcesos forwards, and the returned 1 becomes the exit code that it compares with 0.
    try {
        // With SQLite nothing exists yet when both writers start, so they may race to create the
        // record. CreaSiFalta must leave a single creation entry whichever of them wins.
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        for (int i = 0; i < n; ++i) {
            TEntradaNueva e;
            e.accion = Accion::Impresion;
            // The process number tells the entries of one writer from those of the other: both
            // count n from 0, so n alone would repeat.
            e.detalles = QStringLiteral(R"({"n":%1,"pid":%2})").arg(i).arg(QCoreApplication::applicationPid());
            // One call for each entry instead of a single batch, so that the two processes get the
            // chance to interleave and each append has to link to whatever entry is last at that
            // moment.
            almacen->anexa({e});
        }
    } catch (const ErrorAplicacion &e) {
        QTextStream(stderr) << e.mensaje() << Qt::endl;
        return 1;
    }
    return 0;
}
} // namespace

// Whether another process would be refused SQLite's exclusive lock on the file's shared
// bytes, that is, whether some connection here still holds the file.
bool retenidoPorOtroProceso(const QString &ruta)
{
    // Encoded before the fork, which leaves the child with little more than system calls to make.
    const QByteArray nombre = QFile::encodeName(ruta);
    // The question has to be asked from another process. POSIX record locks belong to the process,
    // so a request made here would never clash with the locks this process holds, and a forked
    // child does not inherit them.
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        // Opened in the child on purpose: closing any descriptor of the file in the parent would
        // drop all the POSIX locks the parent has on it, SQLite's included. It must be open for
        // writing, as a write lock requires it.
        const int fd = ::open(nombre.constData(), O_RDWR);
        // The keyword struct is needed, because sys/file.h also declares a function called flock.
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000002; // SQLite's shared range, after its pending and reserved bytes
        // The bytes from 0x40000002 to 0x400001FF. A reader holds a shared lock within them, so an
        // exclusive request over the whole range is refused while any connection is reading or, in
        // WAL mode, merely open.
        l.l_len = 510;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &l) != 0 ? 1 : 0);
    }
    int estado = 0;
    // True only when the child exits with 1, that is, when it opened the file and was refused the
    // lock. A fork that fails, a file that cannot be opened or a child killed by a signal all give
    // false, so the tests that expect the hold fail instead of passing by accident.
    return hijo > 0 && ::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 1;
}

// The tests are driven by rows: each _data function fills the columns that its test fetches, and
// where both engines are tried the motor column says which one. The server and the temporary
// folder are shared by the whole run, while the tests that need a record make a new one, so what
// one row alters cannot reach the next.
class TstAlmacen : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The two logins the tests connect with: ana is the usual analyst, and eva is the second
    // writer in dosProcesos.
    ServidorDeRegistros pg_{{QStringLiteral("ana"), QStringLiteral("eva")}};
    QString sinPg_;      // why the PostgreSQL rows cannot run; empty when they can
    // Filled by prepara along with the reason. It decides in saltaSinPg between skipping and
    // failing.
    bool omitePg_ = false;
    // Never reset, so the names stay unique across tests. Besides nuevoRegistro, noEsRegistro and
    // sinRegistro draw their numbers from it.
    int registros_ = 0;

    // Whatever is not "postgresql" is treated as SQLite, so a misspelt engine in a row would
    // silently run against a file.
    bool esPg(const QString &motor) const { return motor == QLatin1String("postgresql"); }

    // A new, empty record for the engine; its address for the analysts, and (PostgreSQL)
    // the database's name for the owner.
    QString nuevoRegistro(const QString &motor, QString *base = nullptr)
    {
        // Incremented before use: the first record is registro1.
        const QString nombre = QStringLiteral("registro%1").arg(++registros_);
        if (base)
            *base = nombre;
        // For SQLite only a path is chosen and no file is made. The record appears when a test
        // calls CreaAlmacen or opens the address with CreaSiFalta.
        if (!esPg(motor))
            return QStringLiteral("sqlite:") + dir_.filePath(nombre + QStringLiteral(".sqlite"));
        // Here, in contrast, the record already exists on return, which is why entradasEnCadena
        // expects the first CreaAlmacen to return false for PostgreSQL.
        return pg_.nuevoRegistro(nombre);
    }

    // Changes rows behind the program's back, with every guard against it removed first:
    // SQLite's triggers dropped; PostgreSQL as the owner with the user triggers off.
    QString altera(const QString &motor, const QString &direccion, const QString &base, QStringList sentencias)
    {
        // The statements carry {e} where the schema goes: "{e}entradas" has to become
        // "estabilidad.entradas" on the server and plain "entradas" in the file. The list is taken
        // by value, so the caller's copy keeps its marks.
        const QString prefijo = esPg(motor) ? QStringLiteral("estabilidad.") : QString();
        for (QString &s : sentencias)
            s = ConPrefijo(s, prefijo);
        QStringList quita;
        // Each of the record's four tables loses its guards whichever table the caller means to
        // alter. A guard left in place would refuse the change, and the test would then say
        // nothing about the check.
        for (const char *t : {"esquema", "entradas", "cambios", "contenidos"})
            quita << (esPg(motor) ? QStringLiteral("ALTER TABLE estabilidad.%1 DISABLE TRIGGER USER").arg(QLatin1String(t))
                                  : QStringLiteral("DROP TRIGGER IF EXISTS %1_sin_update; DROP TRIGGER IF EXISTS %1_sin_delete")
                                        .arg(QLatin1String(t)));
        // Disabling a trigger takes the table's owner, hence dueno and not ana. The guards go
        // first in the same list, since sql runs the statements in order and stops at the first
        // error.
        if (esPg(motor))
            return pg_.sql(QStringLiteral("dueno"), base, quita + sentencias);
        QStringList todas;
        // Each SQLite item holds two DROP statements, but the driver runs one statement per exec.
        // Splitting them turns the four items into eight statements.
        for (const QString &q : quita)
            todas << q.split(QStringLiteral("; "));
        return sqlite(LeeDireccionRegistro(direccion).ruta, todas + sentencias);
    }

    static QString sqlite(const QString &ruta, const QStringList &sentencias)
    {
        // Qt keeps its connections by name for the whole process, so a fresh UUID prevents a clash
        // with those that the stores under test may have open.
        const QString nombre = QUuid::createUuid().toString();
        QString error;
        {
            // The handle lives in an inner block because removeDatabase must run when no
            // QSqlDatabase or QSqlQuery on the connection is left, or Qt warns that it is still in
            // use.
            QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            b.setDatabaseName(ruta);
            if (!b.open())
                error = b.lastError().text();
            // After an error the loop goes on but runs nothing more, and an open that failed has
            // the same effect. There is no transaction around the list, so the statements before
            // the one that failed stay applied.
            for (const QString &s : sentencias) {
                QSqlQuery q(b);
                if (error.isEmpty() && !q.exec(s))
                    error = q.lastError().text();
            }
            b.close();
        }
        QSqlDatabase::removeDatabase(nombre);
        return error;
    }

    // A record holding: 1 its creation, 2 the incorporation of A, 3 the save A -> B with
    // two changes, 4 a print of B.
    QString registroConHistoria(const QString &motor, QString *base = nullptr)
    {
        // The numbers of these four entries are fixed points for the tests: the alterations name
        // them in their WHERE clauses, and the checks expect them back. Adding or reordering a
        // step here means changing those rows too.
        const QString direccion = nuevoRegistro(motor, base);
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        Registro registro(*almacen);
        registro.incorpora(EstudioA, QStringLiteral("/datos/a.w07"));
        PasoDePrueba paso(*almacen, {});
        // A is already incorporated and the path is the one it was opened from, so the save adds a
        // single entry, number 3. The step never fails and touches no file, so /datos need not
        // exist.
        registro.guarda(TGuardado{EstudioA, QStringLiteral("/datos/a.w07"), estudioB(), QStringLiteral("/datos/a.w07"),
                                  QStringLiteral("columna cambiada")},
                        paso);
        // A print leaves the study as it was. It is here so that the tests can tell the last entry
        // that mentions B, 4, from the one that gave B its state, 3.
        registro.registraEmision(TEmision{Accion::Impresion, estudioB(), QStringLiteral("/datos/a.w07"),
                                          QStringLiteral("página de resultados"), QStringLiteral("Lasser"),
                                          {QStringLiteral("CondTiemp1: LA MUESTRA ES ESTABLE")}});
        // The store goes out of scope here, so altera works on a record that this function no
        // longer has open.
        return direccion;
    }

    void saltaSinPg(const QString &motor)
    {
        if (!esPg(motor) || sinPg_.isEmpty())
            return;
        // A server whose programs are missing is a matter of the machine and is skipped. One that
        // is installed but could not be made ready is reported as a failure, so that a broken
        // setup does not pass unnoticed.
        if (omitePg_)
            QSKIP(qPrintable(sinPg_));
        QFAIL(qPrintable(sinPg_));
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps Qt Test from running any of the tests, which is right
        // here as the SQLite records need the folder.
        QVERIFY(dir_.isValid());
        // The reason is stored and not asserted, so that a missing server leaves the SQLite rows
        // running.
        sinPg_ = pg_.prepara(omitePg_);
    }

    void entradasEnCadena_data() { Motores(); }
    void entradasEnCadena()
    {
        QFETCH(QString, motor);
        saltaSinPg(motor);
        QString base;
        const QString direccion = nuevoRegistro(motor, &base);
        // Created once (SQLite: now, on first use); a second creation changes nothing.
        const TDireccionRegistro delDueno =
            esPg(motor) ? LeeDireccionRegistro(pg_.direccion(QStringLiteral("dueno"), base)) : LeeDireccionRegistro(direccion);
        // The expected value depends on nuevoRegistro: for PostgreSQL it already made the record,
        // so this creation is a repeat and returns false, while for SQLite it only gave a path, so
        // this one is real and returns true.
        QCOMPARE(CreaAlmacen(delDueno), !esPg(motor));
        QVERIFY(!CreaAlmacen(delDueno));

        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        // The true near the end makes the entry conditional: it is appended only if that content
        // is not incorporated yet. The second anexa of a, further down, relies on it; b carries
        // false.
        TEntradaNueva a{Accion::Incorporacion, {}, Sha256(EstudioA), EstudioA, QStringLiteral("{}"), {}, true, {}};
        TEntradaNueva b{Accion::Guardado, Sha256(EstudioA), Sha256(estudioB()), estudioB(), QStringLiteral("{}"),
                        ComparaEstudios(LeeW07(EstudioA), LeeW07(estudioB())), false, {}};
        // Both go in a single call and must come back in the order given, numbered and linked.
        const QList<TEntrada> anexadas = almacen->anexa({a, b});
        QCOMPARE(anexadas.size(), 2);
        // Incorporated already: left out inside the transaction.
        QCOMPARE(almacen->anexa({a}).size(), 0);
        // The creation plus a and b. Had the repeated incorporation been appended, there would be
        // 4.
        QCOMPARE(almacen->cuentaEntradas(), qint64(3));

        // Entry 1 is the creation. It has no predecessor, so its link is the fixed HuellaInicial
        // and not the hash of another entry.
        const TEntrada creacion = *almacen->entrada(1);
        QCOMPARE(creacion.accion, ClaveAccion(Accion::CreacionRegistro));
        QCOMPARE(creacion.huellaAnterior, HuellaInicial());
        // A new record's passwords expire after 180 days until an administrator says otherwise.
        QCOMPARE(Cuentas(*almacen).vigencia(), VigenciaInicial);
        // Numbers follow on from the creation's 1 without gaps, and each entry stores the hash of
        // the one before it: 2 points to 1, and 3 points to 2.
        QCOMPARE(anexadas[0].secuencia, qint64(2));
        QCOMPARE(anexadas[0].huellaAnterior, creacion.huella);
        QCOMPARE(anexadas[1].huellaAnterior, anexadas[0].huella);
        // What was stored reads back as it was hashed, changes included.
        QCOMPARE(*almacen->entrada(3), anexadas[1]);
        QCOMPARE(anexadas[1].cambios.size(), 2);
        // Hashing the entry again from its fields must give the stored value. This is what lets a
        // later check notice a changed field.
        QCOMPARE(HuellaDe(anexadas[1]), anexadas[1].huella);
        QCOMPARE(*almacen->contenido(Sha256(estudioB())), estudioB());
        // The user is the server's login with PostgreSQL, the account otherwise.
        QCOMPARE(anexadas[0].usuario, esPg(motor) ? QStringLiteral("ana") : QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
        // The instant is text in ISO form with milliseconds, and the Z says UTC. As the text is
        // part of what the record keeps, its form matters and not just the moment it names.
        QVERIFY(QDateTime::fromString(anexadas[0].instante, Qt::ISODateWithMs).isValid());
        QVERIFY(anexadas[0].instante.endsWith(QLatin1Char('Z')));

        Registro registro(*almacen);
        qint64 n = 0;
        // No value means no alteration. The count comes back through n, so that a check which
        // looked at fewer entries than there are would show.
        QCOMPARE(registro.verificaRegistro(n), std::nullopt);
        QCOMPARE(n, qint64(3));
    }

    // A save runs the file step around the commit, in this order, and records what it must.
    void guardado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("nuevo");      // a study never saved: no opened content
        QTest::addColumn<bool>("registrado"); // the opened content is already recorded
        QTest::addColumn<bool>("cambia");
        QTest::addColumn<QString>("fallaEn");
        QTest::addColumn<QStringList>("pasos");
        // Only what the save itself appended: the test reads from the entry after the last one
        // that existed before it.
        QTest::addColumn<QStringList>("acciones");
        QTest::addColumn<QString>("error");

        using namespace Acciones;
        // The text still has its %1, because the address of the record is not known while the rows
        // are being built. The test fills it in.
        const QString ocupado = MensajesRegistro::Ocupado;
        for (const QString motor : {"sqlite", "postgresql"}) {
            // Adds the row and pushes the engine as its first value, so what follows at the call
            // starts with the nuevo column.
            const auto fila = [&](const char *nombre) -> QTestData & {
                return QTest::addRow("%s: %s", qPrintable(motor), nombre) << motor;
            };
            // With no opened content there is nothing to incorporate: the record goes from 1 entry
            // to 2, the save alone.
            fila("estudio nuevo") << true << false << true << "" << QStringList{"temporal 1", "reemplaza 2"}
                                  << QStringList{Guardado} << "";
            // The opened content was unknown to the record, so it is incorporated together with
            // the save. Both are there before the file is replaced, hence the jump from 1 to 3.
            fila("abierto sin registrar y cambiado") << false << false << true << ""
                                                     << QStringList{"temporal 1", "reemplaza 3"}
                                                     << QStringList{Incorporacion, Guardado} << "";
            // The opened content was incorporated beforehand, so the count starts at 2 and the
            // save brings it to 3.
            fila("abierto registrado y cambiado") << false << true << true << "" << QStringList{"temporal 2", "reemplaza 3"}
                                                  << QStringList{Guardado} << "";
            // Saved to another file, the same content starts a study of its own there.
            fila("abierto registrado, sin cambios") << false << true << false << ""
                                                    << QStringList{"temporal 2", "reemplaza 3"}
                                                    << QStringList{Incorporacion} << "";
            // Nothing changed, so there is no save to record, yet two incorporations are expected:
            // the content as opened from a.w07 and the same content as the start of the study at
            // b.w07.
            fila("abierto sin registrar, sin cambios") << false << false << false << ""
                                                       << QStringList{"temporal 1", "reemplaza 3"}
                                                       << QStringList{Incorporacion, Incorporacion} << "";
            // The temporary file comes before the commit, so its failure leaves the record as it
            // was. No descarta is expected either when writing the temporary file is the step that
            // fails.
            fila("falla el archivo temporal") << false << false << true << "temporal" << QStringList{"temporal 1"}
                                              << QStringList{} << Mensajes::DiscoLleno;
            // The append fails after the temporary file was written: the file is never replaced,
            // and the temporary one must be thrown away.
            fila("falla el registro") << false << false << true << "registro" << QStringList{"temporal 1", "descarta"}
                                      << QStringList{} << ocupado;
            // The commit cannot be taken back once the replacement fails. The two entries stay,
            // and a third, ArchivoNoReemplazado, records that the file did not follow. The caller
            // still gets the error of the replacement, and the temporary file is discarded.
            fila("falla el reemplazo") << false << false << true << "reemplaza"
                                       << QStringList{"temporal 1", "reemplaza 3", "descarta"}
                                       << QStringList{Incorporacion, Guardado, ArchivoNoReemplazado}
                                       << Mensajes::AccesoDenegado;
        }
    }
    void guardado()
    {
        QFETCH(QString, motor);
        QFETCH(bool, nuevo);
        QFETCH(bool, registrado);
        QFETCH(bool, cambia);
        QFETCH(QString, fallaEn);
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, acciones);
        QFETCH(QString, error);
        saltaSinPg(motor);
        const auto real = AbreAlmacen(LeeDireccionRegistro(nuevoRegistro(motor)), Apertura::CreaSiFalta);
        AlmacenQueFalla queFalla(*real);
        // The code under test writes to this one, while the preparation and all the checks use the
        // real store, which still answers when the save cannot append.
        AlmacenRegistro &almacen = fallaEn == QLatin1String("registro") ? queFalla : *real;
        if (registrado)
            Registro(*real).incorpora(EstudioA, QStringLiteral("/datos/a.w07"));
        // 1 in a new record, or 2 when the opened content was incorporated just above.
        const qint64 antes = real->cuentaEntradas();

        Registro registro(almacen);
        // For a new study, abierto keeps its default value, which is how the save learns that no
        // content was opened.
        TGuardado g;
        if (!nuevo)
            g.abierto = EstudioA;
        g.rutaAbierto = QStringLiteral("/datos/a.w07");
        g.nuevo = cambia ? estudioB() : EstudioA;
        // A path other than the opened one, in each row. This is why unchanged content still gives
        // an incorporation, instead of nothing to record.
        g.ruta = QStringLiteral("/datos/b.w07");
        g.motivo = QStringLiteral("columna cambiada");
        PasoDePrueba paso(*real, fallaEn);
        QList<TEntrada> anexadas;
        // When guarda throws, anexadas stays empty, so it is compared only in the rows without an
        // error. The address is put in only where the expected text has a %1, as QString::arg
        // warns when there is no place left to fill.
        QCOMPARE(MensajeDeError([&] { anexadas = registro.guarda(g, paso); }),
                 error.isEmpty() ? QString() : error.contains(QLatin1String("%1")) ? error.arg(real->direccion()) : error);
        COMPARA_LISTAS(paso.pasos, pasos);
        QList<TEntrada> todas;
        // Read back from the real store and not taken from the return value, so that entries left
        // by a save that threw are seen as well.
        for (qint64 s = antes + 1; s <= real->cuentaEntradas(); ++s)
            todas << *real->entrada(s);
        COMPARA_LISTAS(::acciones(todas), acciones);
        if (error.isEmpty())
            QCOMPARE(anexadas, todas);
        // The rows without a save entry pass through here with nothing to check.
        for (const TEntrada &e : todas) {
            if (!EsAccion(e, Accion::Guardado))
                continue;
            QCOMPARE(e.contenido, Sha256(estudioB()));
            QCOMPARE(e.contenidoAnterior, nuevo ? QString() : Sha256(EstudioA));
            // A new study is compared with an empty one, so all that it contains counts as a
            // change. The others are compared with what was opened.
            QCOMPARE(e.cambios, ComparaEstudios(nuevo ? EstudioVacio() : LeeW07(EstudioA), LeeW07(estudioB())));
            QVERIFY(e.detalles.contains(QLatin1String("\"motivo\":\"columna cambiada\"")));
            QVERIFY(e.detalles.contains(QLatin1String("\"ruta\":\"/datos/b.w07\"")));
        }
        qint64 n = 0;
        // The chain has to verify in the rows that fail too: an interrupted save may add entries
        // or none, but never leave a broken link.
        QCOMPARE(Registro(*real).verificaRegistro(n), std::nullopt);
        // The file saved from stays its study's recorded state: the save to another file
        // started a study of its own there.
        if (!nuevo && fallaEn != QLatin1String("temporal") && fallaEn != QLatin1String("registro"))
            QCOMPARE(Registro(*real).verificaArchivo(EstudioA, g.rutaAbierto).situacion, Situacion::Registrado);
    }

    // The save through the checked save: the commit inside it, before the rename, and
    // a rename that fails after the commit recorded; a folder that could not be synced
    // after the rename leaves the file replaced with a warning, and the record says
    // nothing against it.
    void guardadoDelArchivo_data()
    {
        QTest::addColumn<QString>("fallaEn");
        QTest::addColumn<QStringList>("acciones");
        QTest::addColumn<bool>("reemplazado");
        QTest::addColumn<QString>("error");
        using namespace Acciones;
        // The content on disk was never recorded, so even the plain save brings its incorporation
        // with it.
        QTest::newRow("sin fallos") << "" << QStringList{Incorporacion, Guardado} << true << "";
        QTest::newRow("falla el registro") << "registro" << QStringList{} << false << MensajesRegistro::Ocupado;
        // The file keeps A although the save to B is recorded. The third entry settles it: A must
        // then verify as Registrado, whereas after the same save without that entry, in
        // verificacionEHistorial, A is a VersionAnterior.
        QTest::newRow("falla renombrar") << "renombra" << QStringList{Incorporacion, Guardado, ArchivoNoReemplazado}
                                         << false << ErrorDeArchivo(EIO).mensaje();
        // Not an error: the file stands, and the save warns that the disk did not confirm it.
        QTest::newRow("falla sincronizar la carpeta") << "sincronizaCarpeta" << QStringList{Incorporacion, Guardado}
                                                      << true << "";
    }
    void guardadoDelArchivo()
    {
        QFETCH(QString, fallaEn);
        QFETCH(QStringList, acciones);
        QFETCH(bool, reemplazado);
        QFETCH(QString, error);
        // Only SQLite here: what varies is the file step, and the rows have no motor column.
        const auto real =
            AbreAlmacen(LeeDireccionRegistro(nuevoRegistro(QStringLiteral("sqlite"))), Apertura::CreaSiFalta);
        AlmacenQueFalla queFalla(*real);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("a.w07"));
        // Written before the faulty calls are put in place, so the failure can only hit the save
        // under test.
        GuardaBytes(EstudioA, ruta);
        TGuardado g{EstudioA, ruta, estudioB(), ruta, QStringLiteral("columna cambiada")};
        Registro registro(fallaEn == QLatin1String("registro") ? static_cast<AlmacenRegistro &>(queFalla) : *real);
        QString mensaje, aviso;
        {
            // Its life is limited to this block, around the save alone. The checks that follow
            // read the file and the record outside it.
            const SustituyeLlamadas sustitucion(conFalloEn(fallaEn));
            mensaje = MensajeDeError([&] { registro.guardaArchivo(g, &aviso); });
        }
        QCOMPARE(mensaje, error.contains(QLatin1String("%1")) ? error.arg(real->direccion()) : error);
        // Compares two truth values, so it demands the warning in the row where the folder's sync
        // fails and its absence in the others.
        QCOMPARE(aviso.contains(ErrorDeArchivo(EIO).mensaje()), fallaEn == QLatin1String("sincronizaCarpeta"));
        QList<TEntrada> todas;
        // Starts at 2 to leave out the record's creation.
        for (qint64 s = 2; s <= real->cuentaEntradas(); ++s)
            todas << *real->entrada(s);
        COMPARA_LISTAS(::acciones(todas), acciones);
        QCOMPARE(ContenidoDe(ruta), reemplazado ? estudioB() : EstudioA);
        // Hidden files are listed too, so a temporary file left behind by a failed save would show
        // up here.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.w07")});
        // The entry that reports the failed replacement must also say why, with the system's own
        // reason in its details.
        if (fallaEn == QLatin1String("renombra"))
            QVERIFY(todas.back().detalles.contains(ErrorDeArchivo(EIO).mensaje()));
        // Whatever the file holds now is what the record says it holds.
        QCOMPARE(Registro(*real).verificaArchivo(ContenidoDe(ruta)).situacion,
                 acciones.isEmpty() ? Situacion::NoRegistrado : Situacion::Registrado);
    }

    // What a file is to the record, through a save, its reversal and an unknown file,
    // and the history of each.
    void verificacionEHistorial_data() { Motores(); }
    void verificacionEHistorial()
    {
        QFETCH(QString, motor);
        saltaSinPg(motor);
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(registroConHistoria(motor)), Apertura::CreaSiFalta);
        Registro registro(*almacen);
        // The situation and the entry it names; an altered history would name it instead.
        const auto situacion = [&](const QByteArray &bytes) {
            // The entry number comes out negative when the check reports an alteration, so an
            // unexpected one breaks the comparison and shows where it is: -3 instead of 3. With
            // neither an alteration nor an entry the number is 0.
            const TEstadoArchivo e = registro.verificaArchivo(bytes);
            return std::pair(e.situacion, e.alteracion ? -e.alteracion->entrada : e.entrada ? e.entrada->secuencia : 0);
        };
        // Both answers name entry 3: the save that replaced A is also the one that made B current.
        // The print of B, entry 4, does not count, since it changes no content.
        QCOMPARE(situacion(EstudioA), std::pair(Situacion::VersionAnterior, qint64(3)));
        QCOMPARE(situacion(estudioB()), std::pair(Situacion::Registrado, qint64(3)));
        QCOMPARE(situacion(EscribeW07(EstudioDePrueba({{"1", "2"}, {"3", "4"}}))), std::pair(Situacion::NoRegistrado, qint64(0)));

        // Back to A: A is the recorded state again, B the earlier version.
        PasoDePrueba paso(*almacen, {});
        // The opened path is left empty. B is already recorded, so nothing is incorporated and the
        // save back takes number 5.
        registro.guarda(TGuardado{estudioB(), {}, EstudioA, QStringLiteral("/datos/a.w07"), QStringLiteral("vuelta atrás")},
                        paso);
        // The same content passes from earlier version to recorded state once it is saved again:
        // what counts is the latest save, not when the content was first seen.
        QCOMPARE(situacion(EstudioA), std::pair(Situacion::Registrado, qint64(5)));
        QCOMPARE(situacion(estudioB()), std::pair(Situacion::VersionAnterior, qint64(5)));

        QStringList secuencias;
        for (const TEntrada &e : registro.linaje(Sha256(EstudioA)))
            secuencias << QString::number(e.secuencia);
        // The save back, the print of B, the save to B, the incorporation.
        COMPARA_LISTAS(secuencias, (QStringList{"5", "4", "3", "2"}));
        // Starts from B instead of A. The history goes from newest to oldest, and a save takes one
        // line for each of its changes.
        const QStringList lineas = LineasHistorial(FilasHistorial(registro.linaje(Sha256(estudioB()))));
        const QString usuario = esPg(motor) ? QStringLiteral("ana") : QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        // The 2 stands for the changes of entry 3, found at indexes 2 and 3 with the reason
        // repeated on both. The last 1 is the incorporation, at index 4.
        QCOMPARE(lineas.size(), 1 + 1 + 2 + 1);
        QVERIFY(lineas[2].contains(QStringLiteral("\t%1\tguardado\tNombre del método\tValoración por HPLC\t"
                                                  "Valoración por HPLC, columna nueva\tcolumna cambiada")
                                       .arg(usuario)));
        QVERIFY(lineas[3].contains(QStringLiteral("\tguardado\tCelda columna 3, fila 2\t96\t96.5\tcolumna cambiada")));
        QVERIFY(lineas[4].contains(QStringLiteral("\tincorporación\t")));
        QCOMPARE(*registro.contenido(Sha256(EstudioA)), EstudioA);
    }

    // Any row of any table changed, removed or reordered behind the program's back.
    void alteraciones_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("sentencias");
        // The entry that the check must name. When the damage reaches several, it is the first
        // one, not the last or the one that received the row.
        QTest::addColumn<qint64>("entrada");
        QTest::addColumn<QString>("causa");
        using namespace MensajesRegistro;
        for (const QString motor : {"sqlite", "postgresql"}) {
            const auto fila = [&](const char *nombre, const QStringList &s, qint64 n, const QString &causa) {
                QTest::addRow("%s: %s", qPrintable(motor), nombre) << motor << s << n << causa;
            };
            // The hash stored in entry 3 no longer matches its fields.
            fila("entradas, un campo", {"UPDATE {e}entradas SET usuario = 'eva' WHERE secuencia = 3"}, 3, CausaHuella);
            // Reported as entry 2 missing, and not as a broken link in entry 3, although 3 now has
            // no predecessor to match.
            fila("entradas, una borrada", {"DELETE FROM {e}entradas WHERE secuencia = 2"}, 2, CausaFalta);
            // The swap goes through -2. Without it both rows would carry the number 3 after the
            // first UPDATE, and the next one would move the two together. Afterwards the row
            // numbered 2 is the old 3, whose link is the hash of the old 2 and not that of the
            // creation, so the chain fails there.
            fila("entradas, dos intercambiadas",
                 {"UPDATE {e}entradas SET secuencia = -2 WHERE secuencia = 2",
                  "UPDATE {e}entradas SET secuencia = 2 WHERE secuencia = 3",
                  "UPDATE {e}entradas SET secuencia = 3 WHERE secuencia = -2"},
                 2, CausaEnlace);
            // The second change of entry 3 is the cell, from 96 to 96.5. The entry's hash covers
            // its changes, so editing one is noticed although the row in entradas is intact.
            fila("cambios, un valor", {"UPDATE {e}cambios SET nuevo = '97' WHERE entrada = 3 AND orden = 2"}, 3, CausaHuella);
            fila("cambios, uno borrado", {"DELETE FROM {e}cambios WHERE entrada = 3 AND orden = 1"}, 3, CausaHuella);
            // Both changes are still there with their values; only their order differs, and that
            // alone must alter the hash. The detour through -1 keeps the two rows apart, as in the
            // swap of entries.
            fila("cambios, dos intercambiados",
                 {"UPDATE {e}cambios SET orden = -1 WHERE entrada = 3 AND orden = 1",
                  "UPDATE {e}cambios SET orden = 1 WHERE entrada = 3 AND orden = 2",
                  "UPDATE {e}cambios SET orden = 2 WHERE entrada = 3 AND orden = -1"},
                 3, CausaHuella);
            // This damages two entries, as 3 loses a change and 4 gains one. The check names 3,
            // the first it reaches.
            fila("cambios, de otra entrada", {"UPDATE {e}cambios SET entrada = 4 WHERE entrada = 3 AND orden = 2"}, 3,
                 CausaHuella);
            // Doubles the bytes, so they no longer give the hash under which the entry refers to
            // them. The entry itself is untouched, hence a cause of its own.
            fila("contenidos, uno alterado", {"UPDATE {e}contenidos SET bytes = bytes || bytes WHERE entrada = 2"}, 2,
                 CausaContenidoAlterado);
            fila("contenidos, uno borrado", {"DELETE FROM {e}contenidos WHERE entrada = 3"}, 3, CausaContenidoFalta);
            // The bytes still match their hash, but the row says that entry 4 brought them when it
            // was entry 3.
            fila("contenidos, atribuido a otra entrada", {"UPDATE {e}contenidos SET entrada = 4 WHERE entrada = 3"}, 3,
                 CausaContenidoAjeno);
            // The schema row points to the entry that created the record, number 1, so a wrong
            // pointer or a missing row is charged to that entry.
            fila("esquema, su entrada", {"UPDATE {e}esquema SET entrada = 2"}, 1, CausaEsquema);
            fila("esquema, borrado", {"DELETE FROM {e}esquema"}, 1, CausaEsquema);
        }
    }
    void alteraciones()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, sentencias);
        QFETCH(qint64, entrada);
        QFETCH(QString, causa);
        saltaSinPg(motor);
        QString base;
        const QString direccion = registroConHistoria(motor, &base);
        // An empty answer proves that the damage was really done. Without this, a refused
        // statement would leave an intact record and a confusing failure further on.
        QCOMPARE(altera(motor, direccion, base, sentencias), QString());
        // Opening an altered record has to succeed: finding the damage is the task of
        // verificaRegistro, not of the opening.
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        qint64 n = 0;
        const std::optional<TAlteracion> a = Registro(*almacen).verificaRegistro(n);
        QVERIFY(a);
        QCOMPARE(a->mensaje(), (TAlteracion{entrada, causa}.mensaje()));
    }

    // A record longer than the pages the check reads it in (entries, then their contents),
    // a study saved 2 100 times: intact, then altered far from the start.
    void alteracionesEnUnRegistroLargo_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("sentencias");
        QTest::addColumn<qint64>("entrada");
        QTest::addColumn<QString>("causa");
        using namespace MensajesRegistro;
        // No statements and no cause: the test then skips altera and expects the check to find
        // nothing.
        QTest::newRow("sqlite: íntegro") << "sqlite" << QStringList{} << qint64(0) << QString();
        // Version v of the loop below lands in entry v + 2, after the creation and the
        // incorporation, so 2051 holds the content of v = 2049.
        QTest::newRow("sqlite: un contenido alterado")
            << "sqlite" << QStringList{"UPDATE {e}contenidos SET bytes = bytes || bytes WHERE entrada = 2051"} << qint64(2051)
            << CausaContenidoAlterado;
        QTest::newRow("sqlite: un contenido borrado")
            << "sqlite" << QStringList{"DELETE FROM {e}contenidos WHERE entrada = 1777"} << qint64(1777) << CausaContenidoFalta;
        // The content is moved far ahead, from 600 to 2090, so the check meets the two entries a
        // long way apart. It must still blame 600, which lost it.
        QTest::newRow("sqlite: un contenido atribuido a una entrada posterior")
            << "sqlite" << QStringList{"UPDATE {e}contenidos SET entrada = 2090 WHERE entrada = 600"} << qint64(600)
            << CausaContenidoAjeno;
        QTest::newRow("postgresql: un contenido borrado")
            << "postgresql" << QStringList{"DELETE FROM {e}contenidos WHERE entrada = 2051"} << qint64(2051)
            << CausaContenidoFalta;
    }
    void alteracionesEnUnRegistroLargo()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, sentencias);
        QFETCH(qint64, entrada);
        QFETCH(QString, causa);
        saltaSinPg(motor);
        QString base;
        const QString direccion = nuevoRegistro(motor, &base);
        {
            const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
            // The whole history goes in with one anexa call, which is far quicker than 2 100
            // separate saves.
            QList<TEntradaNueva> lote;
            TEstudio antes = EjemploResuelto();
            QByteArray previo = EscribeW07(antes);
            lote << TEntradaNueva{Accion::Incorporacion, {}, Sha256(previo), previo, QStringLiteral("{}"), {}, true, {}};
            // v runs from 1 to 2099: 2 099 saves and the incorporation make the 2 100 entries of
            // the batch.
            for (int v = 1; v < 2100; ++v) {
                TEstudio despues = antes;
                // Writes the version's number into one cell, so each content has its own hash and
                // differs from the previous one in that cell alone.
                despues.stgdatos.fijaCelda(3, 2, QStringLiteral("%1").arg(v));
                const QByteArray bytes = EscribeW07(despues);
                lote << TEntradaNueva{Accion::Guardado, Sha256(previo), Sha256(bytes), bytes, QStringLiteral("{}"),
                                      ComparaEstudios(antes, despues), false, {}};
                // The next version is compared with this one and linked to its hash, so the two
                // variables must move on together.
                antes = despues;
                previo = bytes;
            }
            almacen->anexa(lote);
        }
        if (!sentencias.isEmpty())
            QCOMPARE(altera(motor, direccion, base, sentencias), QString());
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        qint64 n = 0;
        const std::optional<TAlteracion> a = Registro(*almacen).verificaRegistro(n);
        // The batch plus the creation. The same total is expected in the damaged rows, so the
        // check must go through to the end even when it has already found an alteration.
        QCOMPARE(n, qint64(2101));
        if (causa.isEmpty())
            QCOMPARE(a, std::nullopt);
        else
            QCOMPARE(a, (std::optional(TAlteracion{entrada, causa})));
    }

    // A file whose history rests on an altered entry is not reported intact.
    void verificacionDeUnArchivoAlterado_data() { Motores(); }
    void verificacionDeUnArchivoAlterado()
    {
        QFETCH(QString, motor);
        saltaSinPg(motor);
        QString base;
        const QString direccion = registroConHistoria(motor, &base);
        // Changes only what the record says about the change, leaving the content of B and the row
        // in entradas as they were.
        QCOMPARE(altera(motor, direccion, base, {QStringLiteral("UPDATE {e}cambios SET nuevo = '97' WHERE entrada = 3 AND orden = 2")}),
                 QString());
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        const TEstadoArchivo e = Registro(*almacen).verificaArchivo(estudioB());
        // The situation and the alteration are separate answers. B is still the recorded state;
        // that its history cannot be relied on is told by alteracion.
        QCOMPARE(e.situacion, Situacion::Registrado);
        QVERIFY(e.alteracion);
        QCOMPARE(e.alteracion->entrada, qint64(3));
    }

    // Nobody changes or removes a row through the program's own roads: SQLite's triggers
    // refuse it; with PostgreSQL the users' role has no right to write any table at all.
    void cambiosRechazados_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("error");
        for (const char *t : {"esquema", "entradas", "cambios", "contenidos"}) {
            const QString tabla = QLatin1String(t);
            // The column has to exist in the table: entradas is numbered by secuencia, while the
            // other three refer to an entry by entrada. A wrong name would give a syntax or column
            // error instead of the refusal being tested.
            const QString columna = tabla == QLatin1String("entradas") ? QStringLiteral("secuencia") : QStringLiteral("entrada");
            QTest::addRow("sqlite: UPDATE %s", t)
                << "sqlite" << QStringLiteral("UPDATE %1 SET %2 = 9").arg(tabla, columna)
                << MensajesRegistro::SinCambiosNiBorrados;
            QTest::addRow("sqlite: DELETE %s", t) << "sqlite" << QStringLiteral("DELETE FROM %1").arg(tabla)
                                                  << MensajesRegistro::SinCambiosNiBorrados;
            // INSERT copies an existing row, so its values have the right shape and the right to
            // write is what remains to be judged. TRUNCATE is tried apart because it is a right of
            // its own and does not fire the triggers for deleted rows.
            for (const QString &o : {QStringLiteral("INSERT INTO estabilidad.%1 SELECT * FROM estabilidad.%1 LIMIT 1").arg(tabla),
                                     QStringLiteral("UPDATE estabilidad.%1 SET %2 = 9").arg(tabla, columna),
                                     QStringLiteral("DELETE FROM estabilidad.%1").arg(tabla),
                                     QStringLiteral("TRUNCATE estabilidad.%1").arg(tabla)})
                QTest::addRow("postgresql: %s", qPrintable(o)) << "postgresql" << o << QStringLiteral("permission denied");
        }
    }
    void cambiosRechazados()
    {
        QFETCH(QString, motor);
        QFETCH(QString, sentencia);
        QFETCH(QString, error);
        saltaSinPg(motor);
        QString base;
        const QString direccion = registroConHistoria(motor, &base);
        // The guards are left in place here, unlike in altera, and the PostgreSQL statement runs
        // as ana, a user, and not as the owner.
        const QString obtenido = esPg(motor) ? pg_.sql(QStringLiteral("ana"), base, {sentencia})
                                             : sqlite(LeeDireccionRegistro(direccion).ruta, {sentencia});
        QVERIFY2(obtenido.contains(error), qPrintable(obtenido));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        // The four entries of registroConHistoria are still there after the refusal.
        QCOMPARE(almacen->cuentaEntradas(), qint64(4));
    }

    // The server's trigger refuses an entry forged by hand even by the owner, who alone
    // may insert rows (a member may not: cambiosRechazados).
    void entradaFalsificadaRechazada_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("instante"); // SQL expression
        QTest::addColumn<int>("secuencia");
        QTest::addColumn<bool>("enlazada");
        QTest::addColumn<QString>("error");
        // Builds the server's own time in the form the record uses: cut to milliseconds, in UTC,
        // with the T and the final Z. The rows that test something else use it so that the time is
        // not what gets them refused.
        const QString ahora = QStringLiteral("to_char(date_trunc('milliseconds', clock_timestamp()) AT TIME ZONE 'UTC', "
                                             "'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')");
        // The session is always dueno's; this column is the name written in the entry. Here it
        // says eva, so the two disagree.
        QTest::newRow("otro usuario") << "eva" << ahora << 5 << true << "el usuario de la entrada no es el de la sesión";
        QTest::newRow("hora pasada") << "dueno" << "'2020-01-01T00:00:00.000Z'" << 5 << true
                                     << "la hora de la entrada no es la del servidor";
        QTest::newRow("hora futura") << "dueno" << "'2999-01-01T00:00:00.000Z'" << 5 << true
                                     << "la hora de la entrada no es la del servidor";
        QTest::newRow("otra forma de hora") << "dueno" << "'2026-01-01 00:00:00'" << 5 << true
                                            << "la hora de la entrada no es la del servidor";
        // The history ends at entry 4, so 5 is the only number that may follow, and 6 leaves a
        // gap.
        QTest::newRow("número saltado") << "dueno" << ahora << 6 << true << "no sigue a la última del registro";
        // The number is right, but the link is HuellaInicial in place of the hash of entry 4.
        QTest::newRow("sin enlace") << "dueno" << ahora << 5 << false << "no sigue a la última del registro";
        // The control row: with a right user, time, number and link the insertion goes through,
        // which shows that each refusal above comes from the one value that was changed.
        QTest::newRow("bien formada") << "dueno" << ahora << 5 << true << "";
    }
    void entradaFalsificadaRechazada()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, instante);
        QFETCH(int, secuencia);
        QFETCH(bool, enlazada);
        QFETCH(QString, error);
        saltaSinPg(QStringLiteral("postgresql"));
        QString base;
        const QString direccion = registroConHistoria(QStringLiteral("postgresql"), &base);
        // Entry 4, the print, is the last one of the history, so its hash is the link that a
        // genuine entry 5 would carry.
        const QString previa = enlazada
            ? AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta)->entrada(4)->huella
            : HuellaInicial();
        // The instant goes in without quotes because it is an SQL expression; the rows that give a
        // literal bring their own. The user and the link are quoted in the text.
        const QString obtenido = pg_.sql(
            QStringLiteral("dueno"), base,
            {QStringLiteral("INSERT INTO estabilidad.entradas VALUES (%1, %2, 0, '%3', 'x', 'impresión', '', '', '{}', "
                            "'%4', 'x')")
                 .arg(secuencia)
                 .arg(instante, usuario, previa)});
        if (error.isEmpty())
            QCOMPARE(obtenido, QString());
        else
            QVERIFY2(obtenido.contains(error), qPrintable(obtenido));
    }

    // Two processes appending at once keep one chain with every entry.
    void dosProcesos_data() { Motores(); }
    void dosProcesos()
    {
        QFETCH(QString, motor);
        saltaSinPg(motor);
        QString base;
        const QString direccion = nuevoRegistro(motor, &base);
        constexpr int Cada = 40;
        QList<QProcess *> procesos;
        // On SQLite the role makes no difference and both processes get the same path. On
        // PostgreSQL they write as two different users.
        for (const QString &quien : {QStringLiteral("ana"), QStringLiteral("eva")}) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Runs this same test program again, with the four arguments that main recognises as a
            // writer. Both processes are started before either is waited for, since otherwise they
            // would not overlap.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--escritor"),
                      esPg(motor) ? pg_.direccion(quien, base) : direccion, QString::number(Cada)});
            procesos << p;
        }
        for (QProcess *p : procesos) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            delete p;
        }
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        qint64 n = 0;
        const std::optional<TAlteracion> a = Registro(*almacen).verificaRegistro(n);
        QVERIFY2(!a, qPrintable(a ? a->mensaje() : QString()));
        // One creation and 40 entries from each process: 81. A lost append or a second creation
        // would change the count even if the chain held together.
        QCOMPARE(n, qint64(1 + 2 * Cada));
    }

    // Whatever stands at an SQLite record's path and is not a record stays as it was.
    void noEsRegistro_data()
    {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("texto") << "texto" << MensajesRegistro::NoEsRegistro;
        QTest::newRow("vacío") << "vacio" << MensajesRegistro::NoEsRegistro;
        QTest::newRow("otra base de datos") << "otra" << MensajesRegistro::NoEsRegistro;
        QTest::newRow("esquema más nuevo") << "nuevo" << MensajesRegistro::EsquemaMasNuevo;
        QTest::newRow("carpeta") << "carpeta" << MensajesRegistro::NoEsArchivoRegistro;
    }
    void noEsRegistro()
    {
        QFETCH(QString, cual);
        QFETCH(QString, mensaje);
        // Takes a name of its own, apart from the records of the other tests, because the end of
        // the test lists what stands beside it.
        const QString ruta = dir_.filePath(QStringLiteral("ajeno-%1").arg(++registros_));
        if (cual == QLatin1String("texto") || cual == QLatin1String("vacio")) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The "vacio" case skips the write: opening the file has already created it with no
            // bytes.
            if (cual == QLatin1String("texto"))
                f.write("Registro de muestras\r\nlote 1\r\n");
        } else if (cual == QLatin1String("otra")) {
            // The table has the name of one of the record's own, so finding an entradas table must
            // not be enough to take the file for a record.
            QCOMPARE(sqlite(ruta, {"CREATE TABLE entradas (x)", "INSERT INTO entradas VALUES (1)"}), QString());
        } else if (cual == QLatin1String("nuevo")) {
            // A genuine record, of which only the version is then raised: the refusal has to come
            // from user_version and not from the tables.
            CreaAlmacen(LeeDireccionRegistro(QStringLiteral("sqlite:") + ruta));
            QCOMPARE(sqlite(ruta, {"PRAGMA user_version = 2"}), QString());
        } else {
            QVERIFY(QDir().mkdir(ruta));
        }
        // Taken before any attempt to open. A folder has no bytes to compare, so that case leaves
        // antes empty and skips the comparison further down.
        const QFileInfo info(ruta);
        QByteArray antes;
        if (info.isFile()) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            antes = f.readAll();
        }
        const TDireccionRegistro d = LeeDireccionRegistro(QStringLiteral("sqlite:") + ruta);
        QString esperado = mensaje.arg(d.mostrada());
        // This message has three places: the address, the version found, which is the 2 written
        // above, and the version this program knows.
        if (cual == QLatin1String("nuevo"))
            esperado = mensaje.arg(d.mostrada()).arg(2).arg(AlmacenRegistro::VersionEsquema);
        // Refused alike whatever the opening: something stands there.
        for (Apertura apertura : {Apertura::CreaSiFalta, Apertura::Existente, Apertura::SiExiste})
            QCOMPARE(MensajeDeError([&] { AbreAlmacen(d, apertura); }), esperado);
        // Creating must fail as well: it neither writes over what stands there nor answers that
        // the record already exists.
        QCOMPARE(MensajeDeError([&] { CreaAlmacen(d); }), esperado);
        if (info.isFile()) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), antes);
        }
        // Nothing new beside it either (no journal, no half-made record).
        QCOMPARE(QDir(dir_.path()).entryList({QFileInfo(ruta).fileName() + QStringLiteral("*"),
                                               QStringLiteral(".") + QFileInfo(ruta).fileName() + QStringLiteral("*")},
                                              QDir::AllEntries | QDir::Hidden | QDir::System),
                 QStringList{QFileInfo(ruta).fileName()});
    }

    // The owner creates the record from the command line; run again, it says so and
    // changes nothing.
    void registroCrearPostgres()
    {
        saltaSinPg(QStringLiteral("postgresql"));
        // The database comes from the administrator but belongs to dueno, who then has the right
        // to make the schema in it.
        QCOMPARE(pg_.sql(QStringLiteral("administrador"), QStringLiteral("postgres"),
                         {QStringLiteral("CREATE DATABASE laboratorio OWNER dueno")}),
                 QString());
        const QString direccion = pg_.direccion(QStringLiteral("dueno"), QStringLiteral("laboratorio"));
        const auto crea = [&] {
            // Runs the real program and keeps its exit status and first line. Empty lines are
            // kept, so a blank line before the message would be noticed.
            const TEjecucion r =
                Ejecuta(QStringLiteral(PROGRAMA), {QStringLiteral("--registro"), direccion, QStringLiteral("--registro-crear")});
            return std::pair(r.estado, r.lineas(Qt::KeepEmptyParts).value(0));
        };
        const QString mostrada = LeeDireccionRegistro(direccion).mostrada();
        QCOMPARE(crea(), std::pair(0, MensajesRegistro::Creado.arg(mostrada).arg(AlmacenPostgres::VersionEsquema)));
        // A repeat is not an error: the status is 0 again and only the message differs.
        QCOMPARE(crea(), std::pair(0, MensajesRegistro::YaCreado.arg(mostrada).arg(AlmacenPostgres::VersionEsquema)));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        // Two runs and a single creation entry: the second one appended nothing.
        QCOMPARE(almacen->cuentaEntradas(), qint64(1));
        QCOMPARE(almacen->entrada(1)->usuario, QStringLiteral("dueno"));
    }

    // A PostgreSQL database that holds no record, or a newer one, is refused.
    void postgresSinRegistro()
    {
        saltaSinPg(QStringLiteral("postgresql"));
        QCOMPARE(pg_.sql(QStringLiteral("administrador"), QStringLiteral("postgres"),
                         {QStringLiteral("CREATE DATABASE vacia OWNER dueno")}),
                 QString());
        const TDireccionRegistro vacia = LeeDireccionRegistro(pg_.direccion(QStringLiteral("ana"), QStringLiteral("vacia")));
        // CreaSiFalta does not make a record here as it does with SQLite: on a server the record
        // has to be created beforehand, and the user is told so.
        QCOMPARE(MensajeDeError([&] { AbreAlmacen(vacia, Apertura::CreaSiFalta); }),
                 MensajesRegistro::NoCreado.arg(vacia.mostrada()));

        QString base;
        const TDireccionRegistro d = LeeDireccionRegistro(nuevoRegistro(QStringLiteral("postgresql"), &base));
        const int nueva = AlmacenPostgres::VersionEsquema + 1;
        // The added row holds a version and the entry it refers to. The owner inserts it because
        // users have no right to write the table.
        QCOMPARE(pg_.sql(QStringLiteral("dueno"), base,
                         {QStringLiteral("INSERT INTO estabilidad.esquema VALUES (%1, 1)").arg(nueva)}),
                 QString());
        QCOMPARE(MensajeDeError([&] { AbreAlmacen(d, Apertura::CreaSiFalta); }),
                 MensajesRegistro::EsquemaMasNuevo.arg(d.mostrada()).arg(nueva).arg(AlmacenPostgres::VersionEsquema));
    }

    // Where no record exists (no SQLite file, in a folder that is not there either; a
    // database without the record's schema) the modes that look at one or work on one say
    // so in one line, with status 1, and make none; the core's openings alike.
    void sinRegistro_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("argumentos");
        // The "a" stands for the path of a study and is replaced in the test, as the temporary
        // folder's path is known only there.
        const std::pair<const char *, QStringList> modos[] = {
            {"verificar el registro", {"--verificar-registro"}},
            {"verificar", {"--verificar", "a"}},
            {"historial", {"--historial", "a"}},
            {"usuarios", {"--usuarios"}},
            {"firmar", {"--firmar", "a", "--usuario", "ana", "--significado", "realizado"}},
        };
        for (const char *motor : {"sqlite", "postgresql"})
            for (const auto &[nombre, argumentos] : modos)
                QTest::addRow("%s, %s", motor, nombre) << QString::fromLatin1(motor) << argumentos;
    }
    void sinRegistro()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, argumentos);
        saltaSinPg(motor);
        // The same name serves as the missing folder for SQLite and as the empty database for
        // PostgreSQL.
        const QString base = QStringLiteral("vacia%1").arg(++registros_);
        QString direccion = QStringLiteral("sqlite:") + dir_.filePath(base + QStringLiteral("/registro.sqlite"));
        if (esPg(motor)) {
            QCOMPARE(pg_.sql(QStringLiteral("administrador"), QStringLiteral("postgres"),
                             {QStringLiteral("CREATE DATABASE %1 OWNER dueno").arg(base)}),
                     QString());
            direccion = pg_.direccion(QStringLiteral("ana"), base);
        }
        // On the server the block raises an error if the schema exists, so an empty answer from
        // sql means that there is none. For SQLite the folder itself must still be missing, which
        // also covers a program that made the folder but no file.
        const auto ningunRegistro = [&] {
            if (esPg(motor))
                return pg_.sql(QStringLiteral("dueno"), base,
                               {QStringLiteral("DO $$ BEGIN IF to_regnamespace('estabilidad') IS NOT NULL THEN"
                                               " RAISE EXCEPTION 'esquema creado'; END IF; END $$")})
                    .isEmpty();
            return !QFileInfo::exists(dir_.filePath(base));
        };
        const QString estudio = dir_.filePath(QStringLiteral("sin-registro.w07"));
        // The study is written once and shared by the rows, so the modes that need a file fail for
        // lack of a record and not for lack of a study.
        if (!QFileInfo::exists(estudio))
            GuardaBytes(EstudioA, estudio, ObjetoGuardado::Estudio);
        // Anchored at both ends, so only the argument that is exactly "a" changes; "ana" and the
        // options stay as they are.
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^a$")), estudio);

        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The program keeps its data and settings under the test's folder, away from those of
        // whoever runs the test, and the variable removed below cannot reach it from the caller's
        // environment.
        e.insert(QStringLiteral("XDG_DATA_HOME"), dir_.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        e.remove(QStringLiteral("ESTABILIDAD_REGISTRO"));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(PROGRAMA), QStringList{QStringLiteral("--registro"), direccion} + argumentos);
        // Closes its standard input, so a mode that reads from it meets the end at once instead of
        // waiting until the time runs out.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const TDireccionRegistro d = LeeDireccionRegistro(direccion);
        // The whole output is compared, not a part of it, so an extra warning or a second line
        // would fail.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), MensajesRegistro::NoExiste.arg(d.mostrada()) + u'\n');
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(ningunRegistro());

        QCOMPARE(MensajeDeError([&] { AbreAlmacen(d, Apertura::Existente); }),
                 MensajesRegistro::NoExiste.arg(d.mostrada()));
        // With SiExiste an absent record is an ordinary answer: a null store and no exception.
        QVERIFY(!AbreAlmacen(d, Apertura::SiExiste));
        // Asked again because the two openings above ran in this process, after the first check.
        QVERIFY(ningunRegistro());
    }

    // What a creation killed halfway left (the file being made and its journal) goes at
    // the next start; one a live creation holds stays.
    void creacionMuerta()
    {
        QTemporaryDir d;
        const QString muerta = d.filePath(QStringLiteral(".registro.sqlite.creando-Ab12Cd"));
        const QString viva = d.filePath(QStringLiteral(".registro.sqlite.creando-Ef34Gh"));
        // Empty files are enough, since the names and the lock are what decide here. The live one
        // has no lock yet at this point.
        for (const QString &r : {muerta, muerta + QStringLiteral("-wal"), muerta + QStringLiteral("-shm"), viva})
            QVERIFY(QFile(r).open(QIODevice::WriteOnly));
        // The lock is what marks a creation as alive. flock locks belong to the open file and not
        // to the process, so this one stops the store's code even though both run in the same
        // process.
        const int fd = ::open(QFile::encodeName(viva).constData(), O_RDONLY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        // Making a new record is what triggers the cleaning. The store returned is dropped at
        // once, so it is closed before the folder is listed.
        AbreAlmacen(LeeDireccionRegistro(QStringLiteral("sqlite:") + d.filePath(QStringLiteral("registro.sqlite"))),
                    Apertura::CreaSiFalta);
        ::close(fd);
        // The journal files of the dead creation are gone with it, the live one remains, and the
        // new record has left no files of its own beside it.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral(".registro.sqlite.creando-Ef34Gh"), QStringLiteral("registro.sqlite")}));
    }

    // Another store opened on a record this process reads keeps the first one's hold of
    // the file: a process elsewhere never finds the record unused and takes its WAL away.
    void segundaAperturaConservaLaRetencion()
    {
        const TDireccionRegistro d = LeeDireccionRegistro(nuevoRegistro(QStringLiteral("sqlite")));
        QVERIFY(CreaAlmacen(d));
        const auto primero = AbreAlmacen(d, Apertura::Existente);
        // A first read, so that the connection is really using the file before the hold is
        // checked.
        primero->cuentaEntradas();
        QVERIFY(retenidoPorOtroProceso(d.ruta));
        for (Apertura apertura : {Apertura::Existente, Apertura::Consulta, Apertura::CreaSiFalta}) {
            // The second store is opened, read and closed within this statement. Closing is the
            // delicate part: a process that closes any descriptor of a file loses all its POSIX
            // locks on it, including those of the first store.
            AbreAlmacen(d, apertura)->cuentaEntradas();
            QVERIFY(retenidoPorOtroProceso(d.ruta));
        }
        // Creating over an existing record also has to look at the file, so the same check follows
        // it.
        QVERIFY(!CreaAlmacen(d));
        QVERIFY(retenidoPorOtroProceso(d.ruta));
    }

    // A server that never answers is given up after the connection timeout; one that is
    // not there at once. No timed assertion: libpq's connect_timeout bounds the wait.
    void servidorInalcanzable()
    {
        const int escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(escucha >= 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, so the system picks a free one, and getsockname below tells
        // which.
        QCOMPARE(::bind(escucha, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        QCOMPARE(::listen(escucha, 4), 0); // connections wait in the backlog, never accepted
        socklen_t largo = sizeof a;
        QCOMPARE(::getsockname(escucha, reinterpret_cast<sockaddr *>(&a), &largo), 0);
        // The kernel completes the connection by itself, so libpq is left waiting for a reply that
        // never comes, until the 2 seconds of connect_timeout are over.
        const TDireccionRegistro mudo = LeeDireccionRegistro(
            QStringLiteral("postgresql://ana@127.0.0.1:%1/registro?connect_timeout=2").arg(ntohs(a.sin_port)));
        const QString mensaje = MensajeDeError([&] { AbreAlmacen(mudo, Apertura::CreaSiFalta); });
        ::close(escucha);
        // Only the start is compared: the reason is left empty in the expected text, since its
        // wording comes from libpq.
        QVERIFY2(mensaje.startsWith(MensajesRegistro::NoConecta.arg(mudo.mostrada(), QString())), qPrintable(mensaje));

        // A folder with no server socket in it, so the connection fails at once, without any wait.
        const TDireccionRegistro ausente =
            LeeDireccionRegistro(QStringLiteral("postgresql://ana@/registro?host=%1&port=9").arg(dir_.path()));
        QVERIFY(MensajeDeError([&] { AbreAlmacen(ausente, Apertura::CreaSiFalta); })
                    .startsWith(MensajesRegistro::NoConecta.arg(ausente.mostrada(), QString())));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication aplicacion(argc, argv);
    // Settings of the program's own: the record's witness is never the user's.
    QTemporaryDir propia;
    // Done before the branch below, so a writer process keeps its settings in a folder of its own
    // too, as the test process does.
    AjustesEn(propia.path(), true);
    // Four arguments counting the program's name, as dosProcesos starts it. It has to be settled
    // before qExec, which would reject an option it does not know.
    if (argc == 4 && qstrcmp(argv[1], "--escritor") == 0)
        return escritor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    TstAlmacen prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_almacen.moc"
