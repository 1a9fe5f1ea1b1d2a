// On PostgreSQL the server, not the workstation, decides who may write what. Against a
// real server the test starts itself (statements logged): the server hashes entries as
// the program does; forged entries built with the program's own canonical form are
// refused whichever road they take; nothing a member reads helps to guess a password; a
// reset cannot be used quietly (both engines, the program run whole); the owner names the
// first administrator; the entries of a study changed outside the program, of attempts on
// accounts and of the owner's unlock are taken from whom they may come from, and only
// from them; and a record made by the previous version upgrades and verifies.
#include "Ejecucion.h"
#include "LecturaPdf.h"
#include "ClavesDePrueba.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Criterios.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Firmas.h"
#include "core/registro/Registro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace {
// The path comes from the build through the PROGRAMA macro; ejecuta() starts this executable, so
// those tests cross the same command line and standard input a user would.
const QString Programa = QStringLiteral(PROGRAMA);
// The forged entries name this study by Sha256(Estudio), and the tests incorporate these same
// bytes, so an entry built without bytes still points at a content the record holds.
const QByteArray Estudio = EscribeW07(EjemploResuelto());
const QString ClaveAdmin = ClavesDePrueba::Administrador;
const QString ClaveInicial = ClavesDePrueba::Inicial;
// What an administrator's reset leaves on an account. It lets the account in only to choose a
// password of its own; restablecimientoNombrado checks that it signs nothing alone.
const QString ClaveProvisional = QStringLiteral("Restablecida-9");
QString clave(const QString &id) { return ClavesDePrueba::De(id); }
// Every clear password the test types: none may reach the server's log or a readable column.
QStringList todasLasClaves()
{
    // Both searches for leaked passwords, in the readable columns and in the server's log, look
    // for exactly what this list returns. "Pino-Bravo-70" is the one ana sets after her reset in
    // restablecimientoNombrado.
    QStringList c{ClaveAdmin, ClaveInicial, ClaveProvisional, QStringLiteral("Pino-Bravo-70")};
    for (const char *id : {"ana", "eva", "jon", "luz", "jefa"})
        c << clave(QLatin1String(id));
    return c;
}

// A text as an SQL literal.
QString literal(const QString &t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

// An entry as the record's function takes it.
QJsonObject entrada(Accion accion, const QString &contenido, const QJsonObject &detalles, const QByteArray &bytes = {})
{
    // The details travel as a string holding JSON, not as a nested object: the entry's hash covers
    // that text, so its exact characters have to arrive as DetallesJson wrote them.
    QJsonObject e{{QStringLiteral("accion"), ClaveAccion(accion)},
                  {QStringLiteral("contenido"), contenido},
                  {QStringLiteral("detalles"), DetallesJson(detalles)},
                  {QStringLiteral("estacion"), QStringLiteral("x")}};
    // Raw bytes do not fit in JSON, hence base64. With no bytes the key is left out altogether,
    // and the entry then refers to a content that must already be in the record.
    if (!bytes.isEmpty())
        e.insert(QStringLiteral("bytes"), QString::fromLatin1(bytes.toBase64()));
    return e;
}

// A review of the study's history up to entry hasta, in the account's name.
QJsonObject revision(const QString &id, qint64 hasta)
{
    // The name repeats the "Nombre de " pattern given to the accounts when they are created, so
    // the entry is right in that respect and a refusal has to come from the login, the role or the
    // value of hasta.
    return entrada(Accion::RevisionHistorial, Sha256(Estudio),
                   {{QStringLiteral("usuario"), id}, {QStringLiteral("nombre"), QStringLiteral("Nombre de ") + id},
                    {QStringLiteral("hasta"), hasta}});
}

// A version of a criterion for method "M", set by por, with its details changed as given.
QJsonObject criterio(const QString &por, int version, const QJsonObject &cambios = {})
{
    // The defaults describe an acceptable criterion, so a row of forjasRechazadas_data can spoil
    // one thing and be sure which one was refused: the login, the version or a single key of
    // cambios.
    QJsonObject d{{"confianza", 0.95}, {"lados", "dos"}, {"margen", 2}, {"metodo", "M"}, {"modelo", "bloques"},
                  {"motivo", "Del laboratorio"}, {"por", por}, {"regla", "simultanea"}, {"version", version}};
    // insert() replaces a key that is already there: {"margen", 0} turns the margin of 2 into 0
    // and leaves the other eight details as they were.
    for (auto c = cambios.begin(); c != cambios.end(); ++c)
        d.insert(c.key(), c.value());
    // The content is that of "M" whatever cambios says. A changed "metodo" therefore gives details
    // that name one method over the content of another, which is the forgery of the row "criterio
    // de otro método".
    return entrada(Accion::CriterioAceptacion, CriterioClave(QStringLiteral("M")), d, CriterioContenido(QStringLiteral("M")));
}

// A signature over Estudio as the record's function takes it. Left empty, nombre becomes the name
// the account was created with; given, it puts another printed name beside a true login.
QJsonObject firma(const QString &id, Significado s, const QString &nombre = {})
{
    return entrada(Accion::Firma, Sha256(Estudio),
                   {{QStringLiteral("usuario"), id},
                    {QStringLiteral("nombre"), nombre.isEmpty() ? QStringLiteral("Nombre de ") + id : nombre},
                    {QStringLiteral("significado"), ClaveSignificado(s)}});
}
// The same entry with one key more in its details.
QJsonObject conDetalle(QJsonObject e, const QString &clave, const QString &valor)
{
    // The details are text inside the entry, so they are parsed, extended and written again by
    // DetallesJson to stay in the program's canonical form. The entry is taken by value and the
    // caller's copy does not change.
    QJsonObject d = QJsonDocument::fromJson(e.value(QStringLiteral("detalles")).toString().toUtf8()).object();
    d.insert(clave, valor);
    e.insert(QStringLiteral("detalles"), DetallesJson(d));
    return e;
}
} // namespace

// Lets QTest::addColumn and QFETCH carry a TEntrada in the data table of huellaDelServidor. The
// macro has to stand outside any namespace, which is why it follows the anonymous one.
Q_DECLARE_METATYPE(TEntrada)

class TstServidor : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // One server serves the whole class. PostgreSQL keeps logins per server and not per database,
    // so an account created in one test's record is already a login when a later test uses another
    // database; actualizacion counts on this for admin, ana and eva.
    ServidorDeRegistros pg_{{QStringLiteral("puesto")}};
    // Empty once the server is ready; otherwise the reason it is not, which saltaSinPg() reports.
    QString sinPg_;
    // Filled in by prepara(): it tells whether a missing server is reported as a skip or as a
    // failure.
    bool omitePg_ = false;
    // Makes names unique within a run: databases "servidor1", "servidor2" and so on, the "primero"
    // database and the SQLite files of the reset test all draw from it.
    int registros_ = 0;
    int anteriores_ = 0; // the earlier records loaded
    // A record where the forgeries are tried: admin; ana analista, eva revisor and aprobador,
    // jon aprobador, luz analista; the study incorporated and signed "realizado" by ana.
    QString forjas_, baseForjas_;
    // One where the entries of others' accounts are taken: sol analista and rui
    // administrador, both locked by three wrong passwords; the study incorporated.
    QString otras_, baseOtras_;

    void saltaSinPg()
    {
        // Tests that need the server call this before touching it. The SQLite row of
        // restablecimientoNombrado does not, so it still runs on a machine without PostgreSQL.
        if (sinPg_.isEmpty())
            return;
        if (omitePg_)
            QSKIP(qPrintable(sinPg_));
        QFAIL(qPrintable(sinPg_));
    }

    // Statements as a login, with its password when the server asks one; the first error.
    QString sql(const QString &login, const QString &contrasena, const QString &base, const QStringList &sentencias,
                QStringList *filas = nullptr)
    {
        // Qt keeps its connections in one registry by name; a fresh name for each call keeps calls
        // with different logins or databases from replacing one another's connection.
        const QString nombre = QUuid::createUuid().toString();
        QString error;
        {
            // The inner block destroys the QSqlDatabase and the queries made from it before
            // removeDatabase() runs; Qt warns and leaves the connection unusable if any of them is
            // still alive then.
            QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
            b.setHostName(pg_.socket());
            b.setPort(ServidorPostgres::Puerto);
            b.setUserName(login);
            b.setPassword(contrasena);
            b.setDatabaseName(base);
            // A login the server turns away is reported in the same way as a refused statement:
            // the error is kept, and the loop below stops before executing anything.
            if (!b.open())
                error = b.lastError().text();
            // The statements share one session, so a SET or a PREPARE holds for those after it, as
            // rutaPorIndice needs. There is no transaction around them: what ran before a failure
            // stays done.
            for (const QString &s : sentencias) {
                QSqlQuery q(b);
                if (!error.isEmpty())
                    break;
                if (!q.exec(s)) {
                    error = q.lastError().text();
                    break;
                }
                // Only the first column is kept, and the rows of successive statements end up in
                // the same list. Statements that return nothing, such as SET, add nothing to it.
                while (filas && q.next())
                    *filas << q.value(0).toString();
            }
            b.close();
        }
        QSqlDatabase::removeDatabase(nombre);
        return error;
    }

    // The passwords behind the login column of forjasRechazadas: "puesto" and "dueno" connect
    // without one, admin has a fixed one, and the rest have the one they set for themselves in
    // initTestCase.
    static QString contrasenaDe(const QString &login)
    {
        if (login == QLatin1String("puesto") || login == QLatin1String("dueno"))
            return {};
        return login == QLatin1String("admin") ? ClaveAdmin : clave(login);
    }

    // Calls the record's own function directly with an array of one entry. The program's checks
    // before writing are left out on purpose, so an empty result or an error is the server's
    // decision alone.
    QString anexa(const QString &login, const QString &contrasena, const QString &base, const QJsonObject &e)
    {
        return sql(login, contrasena, base,
                   {QStringLiteral("SELECT estabilidad.anexa(%1::jsonb)")
                        .arg(literal(QString::fromUtf8(QJsonDocument(QJsonArray{e}).toJson(QJsonDocument::Compact))))});
    }

    // A new record with its first administrator "admin"; its address for the workstation.
    QString nuevoRegistro(QString *base = nullptr)
    {
        // Two different addresses are at work: the record is created as "dueno", while the address
        // returned is the one for the workstation. base receives the bare database name, which
        // sql() and anexa() take instead of an address.
        const QString nombre = QStringLiteral("servidor%1").arg(++registros_);
        if (base)
            *base = nombre;
        const QString direccion = pg_.nuevoRegistro(nombre);
        CreaRegistro(LeeDireccionRegistro(pg_.direccion(QStringLiteral("dueno"), nombre)),
                     TAdministradorInicial{QStringLiteral("admin"), QStringLiteral("Administración"),
                                           [] { return ClaveAdmin; }});
        return direccion;
    }

    // The program run whole with that record, passwords on its standard input.
    // datos: the run's data and settings folder (its witness of the records it used), the
    // test's own unless given.
    TEjecucion ejecuta(const QString &registro, const QStringList &argumentos, const QStringList &contrasenas = {},
                       const QString &datos = {})
    {
        // The environment is built anew for each run. Runs that share a datos folder share what
        // the program remembers there of a record; by default that is the folder of the test
        // itself.
        QProcessEnvironment e = EntornoAislado(registro, datos.isEmpty() ? dir_.path() : datos);
        // The program is an interface application; the offscreen platform lets it run on a machine
        // with no display.
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // One password per line, in the order in which the command asks for them. Creating an
        // account with --como, for instance, takes the administrator's first and then the new
        // account's initial one.
        QByteArray entrada;
        for (const QString &c : contrasenas)
            entrada += c.toUtf8() + '\n';
        return Ejecuta(Programa, argumentos, e, entrada, 120000);
    }

private slots:
    // Prepares the two shared records. The rows of forjasRechazadas rely on the exact state left
    // here (who has which role, who has signed, who was reset), so a change to this setup can make
    // a row fail for a reason other than the one it names.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Logging each statement is what gives bitacoraSinContrasenas something to search at the
        // end.
        pg_.ajusta({QStringLiteral("log_statement=all")});
        // On failure the function returns early with forjas_ and otras_ still empty, which is why
        // the tests that open them ask saltaSinPg() first.
        sinPg_ = pg_.prepara(omitePg_);
        if (!sinPg_.isEmpty())
            return;
        forjas_ = nuevoRegistro(&baseForjas_);
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(forjas_), Apertura::Existente);
        Cuentas cuentas(*almacen);
        const TCredencial admin{QStringLiteral("admin"), ClaveAdmin};
        for (const auto &[id, roles] : QList<std::pair<QString, QString>>{
                 {"ana", "analista"}, {"eva", "revisor,aprobador"}, {"jon", "aprobador"}, {"luz", "analista"}}) {
            cuentas.crea({id, QStringLiteral("Nombre de ") + id, LeeRoles(roles), ClaveInicial}, admin);
            // The initial password was chosen by the administrator. Each account replaces it
            // itself, and from here on clave(id) is the one that opens its login.
            cuentas.cambiaContrasena({id, ClaveInicial}, clave(id));
        }
        Registro registro(*almacen);
        registro.incorpora(Estudio, QStringLiteral("/datos/a.w07"));
        // Several refusals hang on this signature. With "realizado" present and "revisado" absent,
        // jon's approval is out of order, eva's review is in order but lacks the review of the
        // history, and a second "realizado" is a repeat.
        FirmaEstudio(registro, {Estudio, QStringLiteral("/datos/a.w07"), Significado::Realizado,
                                {QStringLiteral("ana"), clave(QStringLiteral("ana"))}, {}});
        // luz: reset, then her own password set; she has not signed since.
        cuentas.restablece(QStringLiteral("luz"), ClaveProvisional, admin);
        // From here luz's next signature has to say who reset her password. One row leaves that
        // out and is refused for it; another says it and gets as far as the refusal of a repeated
        // meaning.
        cuentas.cambiaContrasena({QStringLiteral("luz"), ClaveProvisional}, clave(QStringLiteral("luz")));

        otras_ = nuevoRegistro(&baseOtras_);
        const auto otras = AbreAlmacen(LeeDireccionRegistro(otras_), Apertura::Existente);
        Cuentas deOtras(*otras);
        for (const auto &[id, roles] : QList<std::pair<QString, QString>>{{"sol", "analista"}, {"rui", "administrador"}}) {
            deOtras.crea({id, QStringLiteral("Nombre de ") + id, LeeRoles(roles), ClaveInicial}, admin);
            // MensajeDeError takes the error of each attempt so that the loop goes on; the third
            // wrong password is the one that locks the account, and the check after the loop makes
            // sure that it did.
            for (int i = 0; i < 3; ++i)
                MensajeDeError([&] { deOtras.cambiaContrasena({id, QStringLiteral("no-es-la-suya")}, QStringLiteral("Otra-clave-1")); });
            QVERIFY(deOtras.cuenta(id)->bloqueada);
        }
        Registro(*otras).incorpora(Estudio, QStringLiteral("/datos/a.w07"));
    }

    // The server writes the bytes FormaCanonica writes: its hash is HuellaDe's.
    void huellaDelServidor_data()
    {
        QTest::addColumn<TEntrada>("e");
        // The smallest entry: the first of a chain, with the initial hash before it and its texts
        // left empty. It shows whether both sides write an empty field in the same way.
        TEntrada vacia;
        vacia.secuencia = 1;
        vacia.huellaAnterior = HuellaInicial();
        TEntrada acentos = vacia;
        // Too large for 32 bits, so a server function that narrowed the sequence number could not
        // give the same hash.
        acentos.secuencia = 123456789012;
        acentos.instante = QStringLiteral("2027-01-04T22:15:20.123Z");
        // A negative offset, so that the sign is covered too.
        acentos.desplazamiento = -21600;
        acentos.usuario = QStringLiteral("añadido");
        acentos.estacion = QStringLiteral("estación-ü");
        acentos.accion = QStringLiteral("guardado");
        acentos.contenido = Sha256("b");
        acentos.contenidoAnterior = Sha256("a");
        // Quotes, accents and 𝔸, which takes two units in a QString but four bytes in UTF-8.
        // Counting characters on one side and bytes on the other would show here.
        acentos.detalles = QStringLiteral(R"({"motivo":"corrección: «lote» 𝔸 ½","ruta":"/d/ñ.w07"})");
        TEntrada cambios = acentos;
        // Forty changes, so the order goes past one digit: sorted as text, 10 would come before 2.
        // Every third one has no earlier value (3, 6, up to 39), the others have "91.5", "92.5"
        // and so on, and each new value contains a line break.
        for (int i = 1; i <= 40; ++i)
            cambios.cambios << TCambio{i, QStringLiteral("Celda columna %1, fila 2").arg(i), i % 3 ? QStringLiteral("9%1.5").arg(i) : QString(),
                                       QStringLiteral("Valor ñ %1\ncon línea").arg(i)};
        QTest::newRow("campos vacíos") << vacia;
        QTest::newRow("texto no ASCII") << acentos;
        QTest::newRow("muchos cambios") << cambios;
    }
    void huellaDelServidor()
    {
        QFETCH(TEntrada, e);
        saltaSinPg();
        // The server takes the changes as JSON. A null earlier value becomes an empty string here
        // and not a JSON null, because QJsonValue built from a QString is always a string.
        QJsonArray cambios;
        for (const TCambio &c : e.cambios)
            cambios.append(QJsonObject{{"orden", c.orden}, {"lugar", c.lugar}, {"anterior", c.anterior}, {"nuevo", c.nuevo}});
        QStringList filas;
        // The first three values go in one by one and the last eight in a single arg() call, which
        // does not look for placeholders inside the texts it has just inserted. The earlier
        // content comes before the present one, the reverse of the order in which the test data
        // sets them.
        const QString error = sql(
            QStringLiteral("dueno"), {}, baseForjas_,
            {QStringLiteral("SELECT estabilidad.huella(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10::jsonb, %11)")
                 .arg(e.secuencia)
                 .arg(literal(e.instante))
                 .arg(e.desplazamiento)
                 .arg(literal(e.usuario), literal(e.estacion), literal(e.accion), literal(e.contenidoAnterior),
                      literal(e.contenido), literal(e.detalles),
                      literal(QString::fromUtf8(QJsonDocument(cambios).toJson(QJsonDocument::Compact))),
                      literal(e.huellaAnterior))},
            &filas);
        QCOMPARE(error, QString());
        // Comparing the whole list also requires that the server returned exactly one row.
        QCOMPARE(filas, QStringList{HuellaDe(e)});
    }

    // Forgeries, each built with the program's canonical form where a row takes it: straight
    // to the tables (no privilege) or through the function as a login not entitled to them.
    void forjasRechazadas_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QJsonObject>("entrada"); // through the function; empty: straight to the tables
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("error");
        namespace S = MensajesRegistro::Servidor;
        // Fills the "%s" marks of a server message from left to right, one value each: {"firma",
        // "jon"} puts the action in the first and the account in the second. A template needs at
        // least as many marks as there are values.
        const auto como = [](const QString &t, const QStringList &valores) {
            QString r = t;
            for (const QString &v : valores)
                r.replace(r.indexOf(QLatin1String("%s")), 2, v);
            return r;
        };
        // A complete "Aprobado por" in jon's name, chained and hashed as the program does.
        TEntrada e;
        // Neither the number nor the previous hash has to fit the real chain: PostgreSQL checks
        // the privilege on the table before it looks at the values, so "permission denied" comes
        // first.
        e.secuencia = 20;
        e.instante = InstanteUtc(QDateTime::currentMSecsSinceEpoch());
        e.usuario = QStringLiteral("puesto");
        e.accion = ClaveAccion(Accion::Firma);
        e.contenido = Sha256(Estudio);
        e.detalles = firma(QStringLiteral("jon"), Significado::Aprobado).value("detalles").toString();
        e.huellaAnterior = HuellaInicial();
        e.huella = HuellaDe(e);
        // The login has no INSERT on the tables, so writing goes through the function. The values
        // follow the order of the table's columns, with an empty earlier content before the
        // study's.
        QTest::newRow("firma ajena, a la tabla")
            << "puesto" << QJsonObject() << QStringLiteral("INSERT INTO estabilidad.entradas VALUES (%1, '%2', 0, 'puesto', 'x', '%3', '', '%4', %5, '%6', '%7')")
                                                .arg(e.secuencia).arg(e.instante, e.accion, e.contenido, literal(e.detalles), e.huellaAnterior, e.huella)
            << "permission denied";
        // The same refusal for the table of contents: no bytes can be planted there without an
        // entry that accounts for them.
        QTest::newRow("contenido huérfano, a la tabla")
            << "puesto" << QJsonObject()
            << QStringLiteral("INSERT INTO estabilidad.contenidos VALUES ('%1', 99, '\\x00')").arg(Sha256("huérfano"))
            << "permission denied";
        // "puesto" is an ordinary workstation login. The server compares the account in the
        // details with the login of the session, so naming jon is not enough to sign as jon.
        QTest::newRow("firma en nombre de otro") << "puesto" << firma(QStringLiteral("jon"), Significado::Aprobado) << QString()
                                                 << como(S::SoloPropia, {ClaveAccion(Accion::Firma), "jon"});
        // Being entitled to sign oneself does not help either: eva has the approver's role and
        // still cannot use jon's name.
        QTest::newRow("firma de otro desde un firmante") << "eva" << firma(QStringLiteral("jon"), Significado::Aprobado)
                                                         << QString() << como(S::SoloPropia, {ClaveAccion(Accion::Firma), "jon"});
        // Here login and role are right, and what fails is the sequence: the study has been signed
        // "realizado" but not yet "revisado".
        QTest::newRow("firma propia fuera de orden") << "jon" << firma(QStringLiteral("jon"), Significado::Aprobado)
                                                     << QString() << como(S::FirmaFueraDeOrden, {ClaveSignificado(Significado::Aprobado)});
        // The step is the right one for eva this time, but she has not recorded a review of the
        // study's history, which the server asks for before "revisado".
        QTest::newRow("revisado sin revisar el historial")
            << "eva" << firma(QStringLiteral("eva"), Significado::Revisado) << QString()
            << como(S::SinRevision, {ClaveSignificado(Significado::Revisado)});
        QTest::newRow("revisión en nombre de otro") << "puesto" << revision(QStringLiteral("jon"), 99) << QString()
                                                   << como(S::SoloPropia, {ClaveAccion(Accion::RevisionHistorial), "jon"});
        // ana is an analyst only. The review is in her own name, so the role is what stops it.
        QTest::newRow("revisión sin el rol") << "ana" << revision(QStringLiteral("ana"), 99) << QString()
                                            << como(S::SinRolRevision, {"ana"});
        // jon may review, but his review ends at entry 1 and the study's history goes further. A
        // review that leaves out the latest entries is not accepted.
        QTest::newRow("revisión que no llega a la última entrada")
            << "jon" << revision(QStringLiteral("jon"), 1) << QString()
            << como(S::DatosInvalidos, {ClaveAccion(Accion::RevisionHistorial)});
        // eva has not reviewed the history here either, as in the row for "revisado" above, yet
        // the expected refusal is the one about the name: the server looks at the printed name
        // before it looks for the review.
        QTest::newRow("firma con otro nombre impreso")
            << "eva" << firma(QStringLiteral("eva"), Significado::Revisado, QStringLiteral("Director"))
            << QString() << como(S::NombreAjeno, {"eva"});
        QTest::newRow("firma sin nombrar el restablecimiento")
            << "luz" << firma(QStringLiteral("luz"), Significado::Realizado) << QString() << como(S::RestablecimientoOmitido, {"luz"});
        // With the reset named, the entry passes the check that stopped the previous row. The
        // repeat is of ana's "realizado": the meaning counts once for the study, whoever signs.
        QTest::newRow("firma dos veces el mismo significado")
            << "luz" << conDetalle(firma(QStringLiteral("luz"), Significado::Realizado), "restablecida_por", "admin")
            << QString() << como(S::FirmaRepetida, {ClaveSignificado(Significado::Realizado)});
        // ana already signed with this meaning, but the expected answer is about the study, so the
        // server compares the study named in the details before it looks for a repeat.
        QTest::newRow("firma a nombre de otro estudio")
            << "ana" << conDetalle(firma(QStringLiteral("ana"), Significado::Realizado), "estudio", "otro")
            << QString() << S::NoVigente;
        // A password change is recorded by the account itself; from another login it is refused,
        // like a signature in someone else's name.
        QTest::newRow("cambio de contraseña de un colega")
            << "puesto" << entrada(Accion::CambioContrasena, CuentaClave("eva"), {{"usuario", "eva"}}) << QString()
            << como(S::SoloPropia, {ClaveAccion(Accion::CambioContrasena), "eva"});
        // eva names herself truthfully as the author and sends a verifier of the accepted form, so
        // nothing but her missing administrator role is left to refuse.
        QTest::newRow("restablecimiento por un firmante")
            << "eva"
            << [] { QJsonObject r = entrada(Accion::ContrasenaRestablecida, CuentaClave("jon"), {{"por", "eva"}, {"usuario", "jon"}});
                    r.insert("verificador", "SCRAM-SHA-256$4096:c2FsdA==$YQ==:Yg==");
                    return r; }()
            << QString() << como(S::SoloAdministrador, {ClaveAccion(Accion::ContrasenaRestablecida)});
        // Nothing in the entry is false, not even "por"; it is refused because the session's login
        // is not an administrator of the record.
        QTest::newRow("un segundo administrador")
            << "puesto"
            << [] { QJsonObject a = entrada(Accion::AltaUsuario, CuentaClave("intruso"),
                                            {{"nombre", "Intruso"}, {"por", "puesto"}, {"roles", QJsonArray{"administrador"}}, {"usuario", "intruso"}},
                                            CuentaContenido("intruso"));
                    a.insert("verificador", "SCRAM-SHA-256$4096:c2FsdA==$YQ==:Yg==");
                    return a; }()
            << QString() << como(S::SoloAdministrador, {ClaveAccion(Accion::AltaUsuario)});
        // The login is entitled to create accounts this time. The function takes a verifier
        // already computed by the client, and refuses a clear password put in its place.
        QTest::newRow("un administrador con la contraseña en claro")
            << "admin"
            << [] { QJsonObject a = entrada(Accion::AltaUsuario, CuentaClave("intruso"),
                                            {{"nombre", "Intruso"}, {"por", "admin"}, {"roles", QJsonArray{"analista"}}, {"usuario", "intruso"}},
                                            CuentaContenido("intruso"));
                    a.insert("verificador", "Intruso-clave-1");
                    return a; }()
            << QString() << S::SinVerificador;
        // A member may report that an account locked itself, but the server looks for the three
        // failed attempts in the record, and eva has none.
        QTest::newRow("bloqueo automático sin tres fallos")
            << "puesto" << entrada(Accion::BloqueoUsuario, CuentaClave("eva"), {{"causa", ClaveCausaBloqueo()}, {"usuario", "eva"}})
            << QString() << como(S::SinBloqueo, {"eva"});
        // The bytes sent do not hash to the content the entry declares.
        QTest::newRow("contenido que no es su huella")
            << "puesto" << entrada(Accion::Incorporacion, Sha256("otro"), {{"ruta", "x"}}, QByteArrayLiteral("este"))
            << QString() << S::ContenidoAjeno;
        // No bytes are sent and the record holds none with this hash, so the entry would point at
        // nothing.
        QTest::newRow("contenido que falta") << "puesto" << entrada(Accion::Impresion, Sha256("nunca guardado"), {})
                                             << QString() << S::ContenidoFalta;
        // The contents that stand for accounts and criteria are reserved for their own actions.
        // Without this check, and its twin for criteria further down, any member could store one
        // by calling it an incorporation.
        QTest::newRow("contenido de una cuenta bajo otra acción")
            << "puesto" << entrada(Accion::Incorporacion, CuentaClave("nueva"), {}, CuentaContenido("nueva")) << QString()
            << S::ContenidoDeCuenta;
        // ClaveAccion has no key for an action that does not exist, so a valid entry is built
        // first and its action overwritten.
        QTest::newRow("acción desconocida")
            << "puesto" << [] { QJsonObject x = entrada(Accion::Impresion, {}, {}); x.insert("accion", "borrado"); return x; }()
            << QString() << como(S::AccionDesconocida, {"borrado"});
        // This row and the next two get the same answer from three directions: a member with no
        // role, an analyst, and a member who writes an approver in "por". The session's login
        // decides, not the name in the details.
        QTest::newRow("criterio desde un miembro") << "puesto" << criterio("puesto", 1) << QString()
                                                  << como(S::SoloCriterios, {ClaveAccion(Accion::CriterioAceptacion)});
        QTest::newRow("criterio de un analista") << "ana" << criterio("ana", 1) << QString()
                                                << como(S::SoloCriterios, {ClaveAccion(Accion::CriterioAceptacion)});
        QTest::newRow("criterio en nombre de un aprobador") << "puesto" << criterio("jon", 1) << QString()
                                                           << como(S::SoloCriterios, {ClaveAccion(Accion::CriterioAceptacion)});
        // "M" has no criterion yet, so its first version has to be 1; a start at 2 would leave a
        // gap.
        QTest::newRow("criterio que salta una versión") << "jon" << criterio("jon", 2) << QString()
                                                       << como(S::VersionCriterio, {"M"});
        QTest::newRow("criterio con margen 0") << "jon" << criterio("jon", 1, {{"margen", 0}}) << QString()
                                              << como(S::DatosInvalidos, {ClaveAccion(Accion::CriterioAceptacion)});
        QTest::newRow("criterio con una regla desconocida")
            << "eva" << criterio("eva", 1, {{"regla", "a ojo"}}) << QString()
            << como(S::DatosInvalidos, {ClaveAccion(Accion::CriterioAceptacion)});
        // The details say "Otro" while the content is still that of "M", since criterio() does not
        // derive one from the other.
        QTest::newRow("criterio de otro método") << "jon" << criterio("jon", 1, {{"metodo", "Otro"}}) << QString()
                                                << como(S::DatosInvalidos, {ClaveAccion(Accion::CriterioAceptacion)});
        QTest::newRow("contenido de un criterio bajo otra acción")
            << "puesto" << entrada(Accion::Incorporacion, CriterioClave("N"), {}, CriterioContenido("N")) << QString()
            << S::ContenidoDeCriterio;
        QTest::newRow("creación del registro por un miembro")
            << "puesto" << entrada(Accion::CreacionRegistro, {}, {{"esquema", 9}}) << QString()
            << como(S::SoloDueno, {ClaveAccion(Accion::CreacionRegistro)});
        QTest::newRow("modificación fuera del programa sin motivo")
            << "puesto" << entrada(Accion::CambioExterno, Sha256(Estudio), {{"estudio", "x"}, {"ruta", "/datos/a.w07"}})
            << QString() << como(S::SinMotivo, {ClaveAccion(Accion::CambioExterno)});
        // An attempt on an unknown account may come from anyone, so the server makes sure the
        // account really is unknown; otherwise a member could record false attempts against eva
        // under that action.
        QTest::newRow("intento con cuenta desconocida sobre una que existe")
            << "puesto" << entrada(Accion::IntentoCuentaDesconocida, {}, {{"usuario", "eva"}}) << QString()
            << como(S::CuentaExiste, {"eva"});
        // The counterpart on a known account: an attempt on a locked account is taken only while
        // the account is locked, and eva's is not.
        QTest::newRow("intento con cuenta bloqueada sobre una que no lo está")
            << "puesto" << entrada(Accion::IntentoCuentaBloqueada, CuentaClave("eva"), {{"usuario", "eva"}}) << QString()
            << como(S::NoBloqueada, {"eva"});
        // Two rows, with the login in their names. Each names itself as the owner, and not even
        // the record's administrator passes for it.
        for (const char *quien : {"puesto", "admin"})
            QTest::addRow("desbloqueo por el dueño desde %s", quien)
                << quien << entrada(Accion::DesbloqueoPorDueno, CuentaClave("admin"), {{"dueno", quien}, {"usuario", "admin"}})
                << QString() << como(S::SoloDueno, {ClaveAccion(Accion::DesbloqueoPorDueno)});
        QTest::newRow("cambio de dirección que no nombra adónde")
            << "puesto" << entrada(Accion::CambioDireccion, {}, {{"desde", "sqlite:/datos/registro.sqlite"}}) << QString()
            << como(S::DatosInvalidos, {ClaveAccion(Accion::CambioDireccion)});
        // The details name the true owner this time, and the answer is the same: what counts is
        // the login that opened the session.
        QTest::newRow("desbloqueo por el dueño en nombre del dueño")
            << "puesto" << entrada(Accion::DesbloqueoPorDueno, CuentaClave("admin"), {{"dueno", "dueno"}, {"usuario", "admin"}})
            << QString() << como(S::SoloDueno, {ClaveAccion(Accion::DesbloqueoPorDueno)});
    }
    void forjasRechazadas()
    {
        QFETCH(QString, login);
        // QFETCH declares a local with the column's name, so inside this test entrada is the
        // fetched object and hides the helper function of the same name.
        QFETCH(QJsonObject, entrada);
        QFETCH(QString, sentencia);
        QFETCH(QString, error);
        saltaSinPg();
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(forjas_), Apertura::Existente);
        // Counted before the attempt, to prove afterwards that a refusal leaves no entry behind.
        const qint64 antes = almacen->cuentaEntradas();
        // An empty entry marks the rows that go straight to the tables with their own statement;
        // the others go through the function. Both use the password of the row's login.
        const QString obtenido = entrada.isEmpty() ? sql(login, contrasenaDe(login), baseForjas_, {sentencia})
                                                   : anexa(login, contrasenaDe(login), baseForjas_, entrada);
        // The driver wraps the server's message in text of its own, so the expected reason is
        // looked for inside it. rechazoEnUnaLinea checks the exact line the program shows.
        QVERIFY2(obtenido.contains(error), qPrintable(obtenido));
        QCOMPARE(almacen->cuentaEntradas(), antes);
        qint64 n = 0;
        // An empty result means that the chain verifies. It is checked after each attempt, so a
        // forgery that damaged the record would be caught at its own row.
        QVERIFY(!Registro(*almacen).verificaRegistro(n));
    }

    // What a member records about others' accounts, a change made outside the program and
    // a change of the record's address, and the owner's unlock from the owner: taken, with
    // the session's login as the user.
    void admitidas_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QJsonObject>("entrada");
        // The example study with one value changed: different bytes, and at least one difference
        // for ComparaEstudios to list.
        const QByteArray cambiado = EjemploConValor(QStringLiteral("80"));
        QJsonObject fuera = entrada(Accion::CambioExterno, Sha256(cambiado),
                                    {{"estudio", "e2"}, {"motivo", "dato corregido en el cuaderno"}, {"ruta", "/datos/a.w07"}},
                                    cambiado);
        // Ties the change to the state it started from; without it the entry would not say which
        // content was replaced.
        fuera.insert(QStringLiteral("contenido_anterior"), Sha256(Estudio));
        // Its changes, as the chain's check derives them from the two contents.
        QJsonArray cambios;
        for (const TCambio &c : ComparaEstudios(LeeW07(Estudio), LeeW07(cambiado)))
            cambios.append(QJsonObject{{"orden", c.orden}, {"lugar", c.lugar}, {"anterior", c.anterior}, {"nuevo", c.nuevo}});
        fuera.insert(QStringLiteral("cambios"), cambios);
        QTest::newRow("modificación fuera del programa, de un miembro") << "puesto" << fuera;
        QTest::newRow("intento con cuenta desconocida, de un miembro")
            << "puesto" << entrada(Accion::IntentoCuentaDesconocida, {}, {{"usuario", "nadie"}});
        // sol was locked in initTestCase. The same entry about eva, who is not locked, is refused
        // in forjasRechazadas.
        QTest::newRow("intento con cuenta bloqueada, de un miembro")
            << "puesto" << entrada(Accion::IntentoCuentaBloqueada, CuentaClave("sol"), {{"usuario", "sol"}});
        QTest::newRow("cambio de dirección del registro, de un miembro")
            << "puesto" << entrada(Accion::CambioDireccion, {},
                                   {{"desde", "sqlite:/datos/registro.sqlite"}, {"hacia", "postgresql://puesto@/otras"},
                                    {"registro_desde", ""}, {"registro_hacia", "r-otras"}});
        // rui is an administrator with a locked account, the case this action serves. It is the
        // only row here whose login is the owner.
        QTest::newRow("desbloqueo por el dueño, del dueño")
            << "dueno" << entrada(Accion::DesbloqueoPorDueno, CuentaClave("rui"), {{"dueno", "dueno"}, {"usuario", "rui"}});
    }
    void admitidas()
    {
        QFETCH(QString, login);
        QFETCH(QJsonObject, entrada);
        saltaSinPg();
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(otras_), Apertura::Existente);
        const qint64 antes = almacen->cuentaEntradas();
        // The rows use "puesto" and "dueno" only, and neither has a password, hence the empty one.
        QCOMPARE(anexa(login, {}, baseOtras_, entrada), QString());
        // Each row counts afresh, so the rows do not depend on how many came before them. Sequence
        // numbers run without gaps, and antes + 1 is therefore the entry just written.
        QCOMPARE(almacen->cuentaEntradas(), antes + 1);
        // The entry sent carries no user at all: the server takes it from the session, and a
        // client cannot choose it.
        QCOMPARE(almacen->entrada(antes + 1)->usuario, login);
        qint64 n = 0;
        QCOMPARE(Registro(*almacen).verificaRegistro(n), std::nullopt);
        // An account's state follows from its entries, so the unlock has to be visible in rui's
        // account as soon as it is written.
        if (EsAccion(*almacen->entrada(antes + 1), Accion::DesbloqueoPorDueno))
            QVERIFY(!Cuentas(*almacen).cuenta(QStringLiteral("rui"))->bloqueada);
    }

    // The function's refusal reaches the program as one line: the record and the reason.
    void rechazoEnUnaLinea()
    {
        saltaSinPg();
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(forjas_), Apertura::Existente);
        // This goes through the store's own anexa, as the program writes, and not through the
        // test's SQL. That way the translation of the server's error is tested as well.
        TEntradaNueva n;
        n.accion = Accion::DesbloqueoPorDueno;
        n.contenido = CuentaClave(QStringLiteral("admin"));
        n.detalles = DetallesJson({{QStringLiteral("dueno"), QStringLiteral("puesto")}, {QStringLiteral("usuario"), QStringLiteral("admin")}});
        // Compared whole and not by containment: any extra line from the driver or the server,
        // such as a context or a code, would make it fail.
        QCOMPARE(MensajeDeError([&] { almacen->anexa({n}); }),
                 MensajesRegistro::Rechazada.arg(almacen->direccion(),
                                                  QString(MensajesRegistro::Servidor::SoloDueno)
                                                      .replace(QLatin1String("%s"), ClaveAccion(Accion::DesbloqueoPorDueno))));
    }

    // The server keeps the review's separation: whoever signed the history does not review
    // it, even from the account's own login; a review from someone else lets the next
    // signature in.
    void revisionEnElServidor()
    {
        // The test adds reviews and signatures, so it works on a record of its own; in forjas_
        // they would change the state that the refused rows expect.
        saltaSinPg();
        QString base;
        const QString direccion = nuevoRegistro(&base);
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        Cuentas cuentas(*almacen);
        const TCredencial admin{QStringLiteral("admin"), ClaveAdmin};
        // luz has both roles on purpose. Her review can then be refused only because she wrote
        // part of the history, not for lack of the reviewer's role.
        for (const auto &[id, roles] : QList<std::pair<QString, QString>>{{"luz", "analista,revisor"}, {"eva", "revisor"}}) {
            cuentas.crea({id, QStringLiteral("Nombre de ") + id, LeeRoles(roles), ClaveInicial}, admin);
            cuentas.cambiaContrasena({id, ClaveInicial}, clave(id));
        }
        Registro registro(*almacen);
        registro.incorpora(Estudio, QStringLiteral("/datos/a.w07"));
        // The number of the entry that holds this signature serves twice: as the end of the
        // history under review, and as the entry the refusal names.
        const TFirma realizada = FirmaEstudio(registro, {Estudio, QStringLiteral("/datos/a.w07"), Significado::Realizado,
                                                         {QStringLiteral("luz"), clave(QStringLiteral("luz"))}, {}});
        const QString autora = anexa(QStringLiteral("luz"), clave(QStringLiteral("luz")), base,
                                     revision(QStringLiteral("luz"), realizada.entrada));
        // The message has two "%s", for the account and for the entry. They are replaced one at a
        // time by position, because replacing the text at once would put "luz" in both.
        QString esperado = MensajesRegistro::Servidor::AutorDelHistorial;
        esperado.replace(esperado.indexOf(QLatin1String("%s")), 2, QStringLiteral("luz"));
        esperado.replace(esperado.indexOf(QLatin1String("%s")), 2, QString::number(realizada.entrada));
        QVERIFY2(autora.contains(esperado), qPrintable(autora));
        // luz's refused review wrote nothing, so realizada.entrada is still the end of the history
        // and eva's review reaches it.
        QCOMPARE(anexa(QStringLiteral("eva"), clave(QStringLiteral("eva")), base, revision(QStringLiteral("eva"), realizada.entrada)),
                 QString());
        // The same signature that forjasRechazadas sees refused for lack of a review goes in now
        // that eva's review precedes it.
        QCOMPARE(FirmaEstudio(registro, {Estudio, QStringLiteral("/datos/a.w07"), Significado::Revisado,
                                         {QStringLiteral("eva"), clave(QStringLiteral("eva"))}, {}})
                     .significado,
                 Significado::Revisado);
        qint64 n = 0;
        QVERIFY(!registro.verificaRegistro(n));
    }

    // A locked account's signature is refused by the server even with its right password.
    void bloqueadaNoFirma()
    {
        saltaSinPg();
        QString base;
        const QString direccion = nuevoRegistro(&base);
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        Cuentas cuentas(*almacen);
        const TCredencial admin{QStringLiteral("admin"), ClaveAdmin};
        cuentas.crea({QStringLiteral("sol"), QStringLiteral("Nombre de sol"), {Rol::Analista}, ClaveInicial}, admin);
        cuentas.cambiaContrasena({QStringLiteral("sol"), ClaveInicial}, clave(QStringLiteral("sol")));
        Registro(*almacen).incorpora(Estudio, QStringLiteral("/datos/a.w07"));
        // The message is checked at each attempt, the third included: the caller is told of a
        // wrong password even when that attempt locks the account. The new password offered is
        // never set.
        for (int i = 0; i < 3; ++i) {
            const QString m = MensajeDeError([&] {
                cuentas.cambiaContrasena({QStringLiteral("sol"), QStringLiteral("no-es-la-suya")}, QStringLiteral("Mesa-Verde-77"));
            });
            QVERIFY2(m.startsWith(QStringLiteral("Contraseña incorrecta")), qPrintable(m));
        }
        QVERIFY(cuentas.cuenta(QStringLiteral("sol"))->bloqueada);
        // The login itself still opens with its right password, since the message expected comes
        // from the record's function. The lock lives in the record's entries, and the server
        // consults them.
        const QString obtenido = anexa(QStringLiteral("sol"), clave(QStringLiteral("sol")), base, firma(QStringLiteral("sol"), Significado::Realizado));
        QVERIFY2(obtenido.contains(QString(MensajesRegistro::Servidor::CuentaBloqueada).replace("%s", "sol")), qPrintable(obtenido));
    }

    // Nothing a member can read holds password material: every readable column of every
    // relation, read as the workstation's login; the server's own table refused.
    void nadaLegibleAyudaAAdivinar()
    {
        saltaSinPg();
        QStringList relaciones;
        // Lists tables, views and materialized views of every schema, the system's included, that
        // this login has the right to select. quote_ident keeps names with capitals or odd
        // characters usable in the statements built from them.
        QCOMPARE(sql(QStringLiteral("puesto"), {}, baseForjas_,
                     {QStringLiteral("SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname) FROM pg_class c"
                                     " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'v', 'm')"
                                     " AND has_table_privilege(c.oid, 'SELECT') ORDER BY 1")},
                     &relaciones),
                 QString());
        // Guards against an empty search: if the query returned too little, the loop below would
        // pass without having read the record.
        QVERIFY(relaciones.contains(QStringLiteral("estabilidad.entradas")));
        // The forms in which password material is stored: PostgreSQL's SCRAM verifiers, its older
        // md5 hashes, and argon2 hashes.
        static const QRegularExpression material(QStringLiteral("SCRAM-SHA-256\\$|\\$argon2|md5[0-9a-f]{32}"));
        int leidas = 0;
        for (const QString &r : relaciones) {
            QStringList filas;
            // sql() keeps only the first column, so row_to_json folds the whole row into one text.
            // A relation may still fail when read despite the privilege; it is passed over and not
            // counted.
            if (!sql(QStringLiteral("puesto"), {}, baseForjas_, {QStringLiteral("SELECT row_to_json(t)::text FROM %1 t").arg(r)}, &filas).isEmpty())
                continue;
            ++leidas;
            const QString todo = filas.join(QLatin1Char('\n'));
            QVERIFY2(!material.match(todo).hasMatch(), qPrintable(r));
            for (const QString &c : todasLasClaves())
                QVERIFY2(!todo.contains(c), qPrintable(r + QStringLiteral(": ") + c));
        }
        // Because failing relations are passed over, this floor makes sure that the search really
        // covered the system's views and not just a handful of tables.
        QVERIFY(leidas > 50);
        // pg_authid is where the server keeps the verifiers of its logins. It does not appear in
        // the list above, so the refusal is asked for explicitly.
        QVERIFY(sql(QStringLiteral("puesto"), {}, baseForjas_, {QStringLiteral("SELECT rolpassword FROM pg_authid")})
                    .contains(QLatin1String("permission denied")));
    }

    // After a reset the account signs only once a password of its own is set from its own
    // login, and that signature names the administrator in --verificar, the report and
    // the dossier; a signature with no reset before it reads as ever.
    void restablecimientoNombrado_data() { Motores(); }
    // Motores() supplies one row per engine, in the column "motor". The steps are the same for
    // both; only the way the record and its first administrator come about differs.
    void restablecimientoNombrado()
    {
        QFETCH(QString, motor);
        const bool pg = motor == QLatin1String("postgresql");
        if (pg)
            saltaSinPg();
        // On PostgreSQL nuevoRegistro() already names admin through the owner. An SQLite record
        // starts as a file without accounts, so the next step creates admin with the program, with
        // no --como because nobody is there to authorise it.
        const QString registro = pg ? nuevoRegistro()
                                    : QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("reset%1.sqlite").arg(++registros_));
        if (!pg)
            QCOMPARE(ejecuta(registro, {"--usuario-alta", "admin", "--nombre", "Administración", "--rol", "administrador"}, {ClaveAdmin}).estado, 0);
        const QString a = dir_.filePath(QStringLiteral("reset-%1.w07").arg(motor));
        GuardaBytes(Estudio, a, ObjetoGuardado::Estudio);
        // Two runs for each account: the administrator creates it with the initial password, then
        // the account changes it from its own side. Only ana is reset later, which makes eva the
        // control case.
        for (const auto &[id, rol] : {std::pair("ana", "analista"), std::pair("eva", "revisor")}) {
            const TEjecucion alta = ejecuta(registro, {"--usuario-alta", id, "--nombre", QStringLiteral("Nombre de ") + id, "--rol", rol, "--como", "admin"},
                                            {ClaveAdmin, ClaveInicial});
            QVERIFY2(alta.estado == 0, alta.errores.constData());
            QCOMPARE(ejecuta(registro, {"--usuario-contrasena", id}, {ClaveInicial, clave(id)}).estado, 0);
        }
        QCOMPARE(ejecuta(registro, {"--registrar", a}).estado, 0);
        // With --como this is a reset and not a change: the administrator's password comes first,
        // then the provisional one the account will hold.
        QCOMPARE(ejecuta(registro, {"--usuario-contrasena", "ana", "--como", "admin"}, {ClaveAdmin, ClaveProvisional}).estado, 0);

        // The provisional password alone signs nothing; the old one no longer opens.
        const QStringList firmar{"--firmar", a, "--usuario", "ana", "--significado", "realizado"};
        // Only one line on standard input, so there is no new password to read. The program has to
        // refuse, and not sign with the provisional one.
        TEjecucion r = ejecuta(registro, firmar, {ClaveProvisional});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError().value(0), MensajeConPunto(MensajesCuentas::Provisional.arg("ana")));
        QCOMPARE(ejecuta(registro, firmar, {clave("ana")}).estado, 1);
        // The same command with two passwords: the provisional one opens the account, the second
        // becomes its own, and the signature follows within the same run.
        r = ejecuta(registro, firmar, {ClaveProvisional, QStringLiteral("Pino-Bravo-70")});
        QVERIFY2(r.estado == 0, r.errores.constData());
        const QString nombrado = MensajesFirmas::TrasRestablecer.arg("admin");
        QVERIFY2(r.lineas().value(0).endsWith(nombrado), qPrintable(r.lineas().value(0)));
        // The review has to come before eva's "revisado", since the signature is refused without
        // it.
        QCOMPARE(ejecuta(registro, {"--revisar-historial", a, "--usuario", "eva"}, {clave("eva")}).estado, 0);
        QCOMPARE(ejecuta(registro, {"--firmar", a, "--usuario", "eva", "--significado", "revisado"}, {clave("eva")}).estado, 0);

        // The state, its two signatures and the review of its history.
        const QStringList verificar = ejecuta(registro, {"--verificar", a}).lineas();
        QCOMPARE(verificar.size(), 5); // then the record's head
        QVERIFY2(verificar[3].startsWith(a + QStringLiteral(": Historial revisado por: Nombre de eva (eva), ")), qPrintable(verificar[3]));
        // Index 1 is ana's signature and has to name the administrator; index 2 is eva's, who was
        // never reset, and must not mention a reset at all.
        QVERIFY2(verificar[1].endsWith(nombrado), qPrintable(verificar[1]));
        QVERIFY2(!verificar[2].contains(QLatin1String("restablec")), qPrintable(verificar[2]));
        const QString informe = QString::fromUtf8(ejecuta(registro, {"--informe", a}).salida);
        // Exactly once: the report has two signatures and only ana's carries the mention.
        QCOMPARE(informe.count(nombrado), 1);
        const QString pdf = dir_.filePath(QStringLiteral("expediente-%1.pdf").arg(motor));
        QCOMPARE(ejecuta(registro, {"--expediente", pdf, a}).estado, 0);
        // Text taken from a PDF breaks lines where the page did. simplified() reduces every run of
        // white space to one space, and the expected text gets the same treatment before the
        // search.
        const QString texto = TextoPdf(pdf, {QStringLiteral("-raw")}).simplified();
        QVERIFY2(texto.contains(nombrado.simplified()), qPrintable(texto.right(2000)));
    }

    // Only the owner names the first administrator; no login makes itself one.
    void primerAdministrador()
    {
        saltaSinPg();
        // Uses the server's nuevoRegistro and not the class's own, which would name admin at once;
        // here the record has to start without an administrator.
        const QString base = QStringLiteral("primero%1").arg(++registros_);
        const QString direccion = pg_.nuevoRegistro(base);
        const QString delDueno = pg_.direccion(QStringLiteral("dueno"), base);
        const QStringList alta{"--usuario-alta", "yo", "--nombre", "Yo", "--rol", "administrador"};
        // The same command is tried twice. Now, with no administrator at all, the answer points to
        // the owner; once jefa exists, it says that an administrator has to authorise it.
        TEjecucion r = ejecuta(direccion, alta, {clave("yo")});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError().value(0), MensajesCuentas::PrimeraEnServidor);

        // A login with privileges of its own is never adopted.
        r = ejecuta(delDueno, {"--registro-crear", "--administrador", "dueno"});
        QCOMPARE(r.estado, 1);
        QVERIFY2(r.lineasDeError().value(0).contains(QString(MensajesRegistro::Servidor::NoAdoptable).replace("%s", "dueno")),
                 r.errores.constData());
        r = ejecuta(delDueno, {"--registro-crear", "--administrador", "jefa", "--nombre", "Jefa de calidad"}, {clave("jefa")});
        QVERIFY2(r.estado == 0, r.errores.constData());
        QCOMPARE(r.lineas(), QStringList{MensajesRegistro::AdministradorNombrado.arg("jefa")});
        // The first line is passed over; the account's own holds login, name, role and state
        // separated by tabs. It is read through the workstation's address, not the owner's.
        QCOMPARE(ejecuta(direccion, {"--usuarios"}).lineas().value(1), QStringLiteral("jefa\tJefa de calidad\tadministrador\tactiva"));
        r = ejecuta(direccion, alta, {clave("yo")});
        QCOMPARE(r.lineasDeError().value(0), MensajesCuentas::FaltaAdministrador);
        // Naming an administrator works once per record: even the owner cannot add another this
        // way.
        r = ejecuta(delDueno, {"--registro-crear", "--administrador", "otro"}, {clave("otro")});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError().value(0), MensajeConPunto(MensajesRegistro::YaHayAdministrador));
        // A member running it changes nothing either.
        QVERIFY(ejecuta(direccion, {"--registro-crear", "--administrador", "puesto"}).estado != 0);
        // The administrator works through the login's own password.
        r = ejecuta(direccion, {"--usuario-alta", "ana", "--nombre", "Ana", "--rol", "analista", "--como", "jefa"}, {clave("jefa"), ClaveInicial});
        // jefa was named with clave("jefa") and that same password now authorises creating ana, so
        // the first administrator is a working account and not just a name in the record.
        QVERIFY2(r.estado == 0, r.errores.constData());

        // In an SQLite file there is no owner apart from its users, so --administrador is refused;
        // the last check makes sure that the refusal came before any file was created.
        const QString sqlite = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("primero.sqlite"));
        r = ejecuta(sqlite, {"--registro-crear", "--administrador", "jefa"});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError().value(0), MensajeConPunto(MensajesRegistro::AdministradorSoloPostgres));
        QVERIFY(!QFileInfo::exists(LeeDireccionRegistro(sqlite).ruta));
    }

    // A file's entries are found through the index on the details' "ruta": the plan of the
    // lookup's own statement names it. A record of this schema without its indexes (an
    // earlier build's) reads them by a pattern, and gets them when its owner creates it again.
    void rutaPorIndice()
    {
        saltaSinPg();
        QString base;
        const QString direccion = nuevoRegistro(&base);
        // On an error the list holds the error's text, so the comparison with the expected names
        // fails and shows the reason.
        const auto indices = [&] {
            QStringList filas;
            const QString error = sql(QStringLiteral("puesto"), {}, base,
                                      {QStringLiteral("SELECT indexname FROM pg_catalog.pg_indexes WHERE schemaname ="
                                                      " 'estabilidad' AND indexname LIKE 'entradas_%' ORDER BY 1")},
                                      &filas);
            return error.isEmpty() ? filas : QStringList{error};
        };
        // In the order of ORDER BY, the primary key's index included. The same list is expected
        // again once the owner has created the record a second time.
        const QStringList todos{"entradas_accion", "entradas_contenido", "entradas_contenido_anterior", "entradas_pkey",
                                "entradas_ruta"};
        QCOMPARE(indices(), todos);
        // Leaves the record as an earlier build would have: same schema number, without these two
        // indexes. The owner does it, as dropping an index takes ownership of its table.
        QCOMPARE(sql(QStringLiteral("dueno"), {}, base,
                     {QStringLiteral("DROP INDEX estabilidad.entradas_ruta"), QStringLiteral("DROP INDEX estabilidad.entradas_accion")}),
                 QString());
        const QString ruta = QStringLiteral("/datos/a.w07");
        QList<qint64> porPatron;
        {
            const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
            // An empty statement is how the store says that it has no index to use and will search
            // by pattern.
            QCOMPARE(almacen->postgres()->consultaDeRuta(), QString());
            Registro registro(*almacen);
            registro.incorpora(Estudio, ruta);
            // A second file with the same bytes, so the content cannot tell the entries apart:
            // just one of them may be found for ruta.
            registro.incorpora(Estudio, QStringLiteral("/datos/b.w07"));
            for (const TEntrada &e : almacen->entradasDeRuta(ruta))
                porPatron << e.secuencia;
        }
        QCOMPARE(porPatron.size(), 1);
        // The record already exists and the call says so, yet it also restores what is missing;
        // that is why the indexes are listed again right after it.
        QVERIFY(CreaRegistro(LeeDireccionRegistro(pg_.direccion(QStringLiteral("dueno"), base)), std::nullopt).como
                == TCreacion::Como::YaCreado);
        QCOMPARE(indices(), todos);

        // A store opened anew, after the indexes came back; the earlier one was closed at the end
        // of its block.
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        QString consulta = almacen->postgres()->consultaDeRuta();
        QVERIFY(!consulta.isEmpty());
        // Qt marks parameters with "?", while PREPARE in SQL wants $1, $2 and so on. The leftmost
        // mark is replaced on each turn, so the numbers follow the order of the parameters.
        for (int i = 1; consulta.contains(QLatin1Char('?')); ++i)
            consulta.replace(consulta.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i));
        // The plan a prepared statement keeps, on a table too small for the planner to
        // prefer an index unless told.
        QStringList plan;
        // Everything goes in one call because the settings and the prepared statement last only as
        // long as the session. EXECUTE passes four values, the path last, so a change in the
        // parameters of the lookup has to be followed here.
        QCOMPARE(sql(QStringLiteral("puesto"), {}, base,
                     {QStringLiteral("SET enable_seqscan = off"), QStringLiteral("SET plan_cache_mode = force_generic_plan"),
                      QStringLiteral("PREPARE ruta AS ") + consulta,
                      QStringLiteral("EXPLAIN EXECUTE ruta('a', 'b', 'c', %1)").arg(literal(ruta))},
                     &plan),
                 QString());
        // EXPLAIN names the index it would use; the whole plan is printed when the name is absent.
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QLatin1String("entradas_ruta")), qPrintable(plan.join(QLatin1Char('\n'))));
        QList<qint64> porIndice;
        for (const TEntrada &e : almacen->entradasDeRuta(ruta))
            porIndice << e.secuencia;
        // Both ways of looking have to find the same entries; the index may change the speed but
        // not the answer.
        QCOMPARE(porIndice, porPatron);
    }

    // A record of an earlier schema (1: the previous version's, with the rows that version
    // wrote; 2: the functions before the history's review, over the same rows) is read but
    // not written until its owner upgrades it; upgraded, every earlier entry still verifies
    // and reads the same, and its accounts work through logins.
    void actualizacion_data()
    {
        QTest::addColumn<QString>("esquema");
        QTest::newRow("desde el esquema 1") << QStringLiteral("esquema-1.sql");
        QTest::newRow("desde las funciones del esquema 2") << QStringLiteral("esquema-2.sql");
    }
    void actualizacion()
    {
        saltaSinPg();
        QFETCH(QString, esquema);
        // A database for each row, "anterior1" and "anterior2", since the first row leaves its own
        // upgraded.
        const QString base = QStringLiteral("anterior%1").arg(++anteriores_);
        QCOMPARE(pg_.sql(QStringLiteral("administrador"), QStringLiteral("postgres"),
                         {QStringLiteral("CREATE DATABASE %1 OWNER dueno").arg(base)}),
                 QString());
        // Only the definitions come from this file and differ between the rows; the data loaded
        // afterwards is the same for both.
        QFile definiciones(QStringLiteral(FIXTURES_DIR "/registro-anterior-pg/") + esquema);
        QVERIFY(definiciones.open(QIODevice::ReadOnly));
        QStringList carga{QString::fromUtf8(definiciones.readAll())};
        // The rows the previous version wrote, as a restore loads them.
        const QString fijo = QStringLiteral(FIXTURES_DIR "/registro-anterior");
        {
            // Read-only, so that opening the fixture cannot alter it for later runs.
            QSqlDatabase l = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anterior"));
            l.setDatabaseName(fijo + QStringLiteral("/registro.sqlite"));
            l.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(l.open());
            for (const char *t : {"entradas", "cambios", "contenidos", "esquema"}) {
                // The table's own triggers are off only while the old rows go in with the numbers
                // and hashes they already have; they are on again before the program touches the
                // record.
                carga << QStringLiteral("ALTER TABLE estabilidad.%1 DISABLE TRIGGER USER").arg(QLatin1String(t));
                QSqlQuery q(l);
                QVERIFY(q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t))));
                while (q.next()) {
                    QStringList valores;
                    // Each value is written by its type: bytes as a hexadecimal bytea, text as a
                    // quoted literal, numbers as they are. The INSERT names no columns, so both
                    // databases must have them in the same order.
                    for (int i = 0; i < q.record().count(); ++i) {
                        const QVariant v = q.value(i);
                        valores << (v.typeId() == QMetaType::QByteArray ? QStringLiteral("'\\x%1'::bytea").arg(QString::fromLatin1(v.toByteArray().toHex()))
                                    : v.typeId() == QMetaType::QString  ? literal(v.toString())
                                                                        : v.toString());
                    }
                    carga << QStringLiteral("INSERT INTO estabilidad.%1 VALUES (%2)").arg(QLatin1String(t), valores.join(", "));
                }
                carga << QStringLiteral("ALTER TABLE estabilidad.%1 ENABLE TRIGGER USER").arg(QLatin1String(t));
            }
            // Closed and out of scope before removeDatabase(), as in sql(). The fixed connection
            // name can then be used again by the next row.
            l.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("anterior"));
        QCOMPARE(pg_.sql(QStringLiteral("dueno"), base, carga), QString());
        const QString direccion = pg_.direccion(QStringLiteral("puesto"), base);
        // Both rows load the same rows, so the same record: each row's runs keep a witness of
        // their own, as another workstation would.
        const QString datos = dir_.filePath(base);
        QVERIFY(QDir().mkpath(datos));
        // Every run of this test goes through here so that none falls back on the shared folder,
        // where the other row's record would have left its witness.
        const auto corre = [&](const QString &registro, const QStringList &argumentos, const QStringList &contrasenas = {}) {
            return ejecuta(registro, argumentos, contrasenas, datos);
        };
        const QString delDueno = pg_.direccion(QStringLiteral("dueno"), base);
        // The line saved with the fixture for its record. It must come out the same from
        // PostgreSQL, which shows that the loaded rows kept their hashes.
        QFile verificado(fijo + QStringLiteral("/verificar-registro.txt"));
        QVERIFY(verificado.open(QIODevice::ReadOnly));
        const QString integro = QString::fromUtf8(verificado.readAll()).trimmed();
        QCOMPARE(corre(direccion, {"--verificar-registro"}).lineas().value(0), integro);

        // Not written before the upgrade.
        const QString a = dir_.filePath(base + QStringLiteral("-a.w07"));
        QFile::copy(fijo + QStringLiteral("/estudio-a.w07"), a);
        const QString b = dir_.filePath(base + QStringLiteral("-b.w07"));
        GuardaBytes(Estudio, b, ObjetoGuardado::Estudio);
        TEjecucion r = corre(direccion, {"--registrar", b});
        QCOMPARE(r.estado, 1);
        // Both rows expect "esquema 1", the second one too: the version comes from the rows loaded
        // into the "esquema" table, not from the functions installed around them.
        QVERIFY2(r.lineasDeError().value(0).contains(QLatin1String("esquema 1")), r.errores.constData());

        r = corre(delDueno, {"--registro-crear", "--administrador", "admin"}, {ClaveAdmin});
        QVERIFY2(r.estado == 0, r.errores.constData());
        const QString mostrada = LeeDireccionRegistro(delDueno).mostrada();
        // admin, ana and eva are logins of this server already (initTestCase): adopted; luis
        // has none yet. jon, given up, needs none.
        QCOMPARE(r.lineas().mid(0, 2),
                 (QStringList{MensajesRegistro::Actualizado.arg(mostrada).arg(1).arg(AlmacenPostgres::VersionEsquema),
                              MensajesRegistro::SinLogin.arg("luis")}));
        QCOMPARE(r.lineas().size(), 3); // then the record's identity and its new head
        // Creating it again changes nothing and says so, with the version the first run reached;
        // the owner can repeat the command without harm.
        QCOMPARE(corre(delDueno, {"--registro-crear"}).lineas(),
                 QStringList{MensajesRegistro::YaCreado.arg(mostrada).arg(AlmacenPostgres::VersionEsquema)});
        QStringList indices;
        QCOMPARE(sql(QStringLiteral("dueno"), {}, base,
                     {QStringLiteral("SELECT indexname FROM pg_catalog.pg_indexes WHERE indexname IN"
                                     " ('entradas_ruta', 'entradas_accion') ORDER BY 1")},
                     &indices),
                 QString());
        // The upgrade also brings the indexes on the path and the action, which the lookup in
        // rutaPorIndice uses.
        QCOMPARE(indices, (QStringList{"entradas_accion", "entradas_ruta"}));

        // Every earlier entry verifies, one more for the upgrade; the files read as before.
        const qint64 antes = integro.section(QLatin1Char(' '), 2, 2).toLongLong();
        // The number of entries is the third word of the saved line, section 2 counting from 0. If
        // it said 12, the upgraded record would have to report 13: the old entries and the one for
        // the upgrade.
        QCOMPARE(corre(direccion, {"--verificar-registro"}).lineas().value(0),
                 MensajesRegistro::Integro.arg(antes + 1));
        QFile verificar(fijo + QStringLiteral("/verificar.txt"));
        QVERIFY(verificar.open(QIODevice::ReadOnly));
        // The saved output covers more than this file; only the lines that begin with its name are
        // of interest. The copy lies in a temporary folder, so its path is put back to the
        // fixture's name before comparing.
        const QStringList esperadas = QString::fromUtf8(verificar.readAll()).split(QLatin1Char('\n')).filter(QStringLiteral("estudio-a.w07:"));
        QStringList vistas = corre(direccion, {"--verificar", a}).lineas();
        vistas.replaceInStrings(a, QStringLiteral("estudio-a.w07"));
        QCOMPARE(vistas.mid(0, vistas.size() - 1), esperadas); // then the record's head

        // The administrator gives ana a login; she sets her own password and signs.
        QCOMPARE(corre(direccion, {"--usuario-contrasena", "ana", "--como", "admin"}, {ClaveAdmin, ClaveProvisional}).estado, 0);
        QCOMPARE(corre(direccion, {"--registrar", b}).estado, 0);
        // ana uses the provisional password and sets her own in the same run, so an account from
        // the earlier version ends up with a login that signs.
        r = corre(direccion, {"--firmar", b, "--usuario", "ana", "--significado", "realizado"}, {ClaveProvisional, clave("ana")});
        QVERIFY2(r.estado == 0, r.errores.constData());
        // And the administrator sets a criterion, which the earlier functions did not take.
        r = corre(direccion, {"--criterio-alta", "M", "--margen", "2", "--motivo", "Del laboratorio", "--como", "admin"},
                  {ClaveAdmin});
        QVERIFY2(r.estado == 0, r.errores.constData());
        QCOMPARE(corre(direccion, {"--criterios"}).lineas().size(), 2);
        // The last word on the upgraded record: the chain has to verify with old entries, the
        // upgrade, a reset, a signature and a criterion all in it.
        QCOMPARE(corre(direccion, {"--verificar-registro"}).estado, 0);
    }

    // With every statement logged, no clear password the test typed reached the log.
    void bitacoraSinContrasenas()
    {
        saltaSinPg();
        // Qt Test runs the functions in the order they are declared. This one stays last so that
        // the log already holds the statements of all the others.
        const QByteArray bitacora = pg_.bitacora();
        // Shows that the log really recorded calls to the function; an empty log would pass the
        // search below without proving anything.
        QVERIFY(bitacora.contains("estabilidad.anexa"));
        // A password change reaches the server as a verifier computed by the client, so the
        // statement can be logged without giving the password away.
        QVERIFY(bitacora.contains("ALTER ROLE CURRENT_USER PASSWORD 'SCRAM-SHA-256$"));
        for (const QString &c : todasLasClaves())
            QVERIFY2(!bitacora.contains(c.toUtf8()), qPrintable(c));
    }
};

// No graphical application is needed in this process; the program under test runs in its own, with
// the offscreen platform.
QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
