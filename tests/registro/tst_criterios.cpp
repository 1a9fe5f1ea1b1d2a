// The laboratory's acceptance criteria in the record, the same cases against SQLite and a
// real PostgreSQL server the test starts itself: who may set one, its versions and history,
// its refusals, and the criterion in force recorded with a save and with a signature.
#include "ClavesDePrueba.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Criterios.h"
#include "core/registro/Firmas.h"
#include "core/registro/Registro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
// Cases are built around one pattern: a data row names the engine, laboratorio makes a new record
// with four accounts, and the case sets criteria through Criterios. What follows is read back
// either as versions or as the JSON details of an entry, so the checks look at what was stored and
// not only at what a call returned. The server, the folder and the name counter are shared, but no
// case reads another's record, so their order does not matter.
const QString ClaveAdmin = ClavesDePrueba::Administrador;
QString clave(const QString &id) { return ClavesDePrueba::De(id); }
// The passwords of the accounts other than admin come from clave, the same function laboratorio
// uses when it changes each initial password. A credential made here is therefore valid only after
// that change.
TCredencial credencial(const QString &id) { return {id, id == QLatin1String("admin") ? ClaveAdmin : clave(id)}; }

const QString Metodo = QStringLiteral("Valoración HPLC-12");

// Only the method differs from the worked example, so whether a criterion is found depends on the
// name alone and the calculated figures stay the same in each case.
TEstudio estudioDe(const QString &metodo)
{
    TEstudio e = EjemploResuelto();
    e.emetodo = metodo;
    return e;
}

// Stands in for the file half of a save: guarda needs a step to drive, and this one does nothing,
// so the cases exercise the record alone and a path such as /a.w07 is just a text in it.
class SinArchivo : public PasoArchivo {
public:
    void escribeTemporal() override {}
    void reemplaza() override {}
    void descarta() noexcept override {}
};

// Details that are not a JSON object give an empty one. A missing key then reads as 0 or an empty
// text, which is why the checks compare with values other than those.
QJsonObject detallesDe(const TEntrada &e) { return QJsonDocument::fromJson(e.detalles.toUtf8()).object(); }
} // namespace

class TstCriterios : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ServidorDeRegistros pg_{{QStringLiteral("puesto")}};
    // Empty means the server is ready. Otherwise it holds the reason it is not, which becomes the
    // message of each PostgreSQL case.
    QString sinPg_;
    bool omitePg_ = false;
    // Raised before use, giving criterios1, criterios2 and so on. The name serves as both file
    // name and PostgreSQL record name, so a repeated one would reopen an earlier case's accounts
    // and versions.
    int registros_ = 0;
    std::optional<CostoMinimoDePrueba> costo_{std::in_place};

    // A new record for the engine with an administrator, an analyst (ana), a reviewer (eva)
    // and an approver (jon), each with a password of their own; none when PostgreSQL is
    // missing (the case is skipped or failed, as the machine says).
    std::unique_ptr<AlmacenRegistro> laboratorio(const QString &motor)
    {
        const QString nombre = QStringLiteral("criterios%1").arg(++registros_);
        QString direccion = QStringLiteral("sqlite:") + dir_.filePath(nombre + QStringLiteral(".sqlite"));
        if (motor == QLatin1String("postgresql")) {
            if (!sinPg_.isEmpty()) {
                // The functions are called directly because the QSKIP and QFAIL macros hold a
                // plain return, which does not compile in a method that returns a pointer. They
                // only note the result, so the null pointer below is what makes the caller stop.
                if (omitePg_)
                    QTest::qSkip(qPrintable(sinPg_), __FILE__, __LINE__);
                else
                    QTest::qFail(qPrintable(sinPg_), __FILE__, __LINE__);
                return nullptr;
            }
            direccion = pg_.nuevoRegistro(nombre);
            // The record is created through its owner's address, with the first administrator in
            // it, and opened further down through the address nuevoRegistro gave. The accounts and
            // criteria are then written by a user who is not the owner.
            CreaRegistro(LeeDireccionRegistro(pg_.direccion(QStringLiteral("dueno"), nombre)),
                         TAdministradorInicial{QStringLiteral("admin"), QStringLiteral("Administración"),
                                               [] { return ClaveAdmin; }});
        }
        auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta);
        Cuentas cuentas(*almacen);
        // On SQLite the first administrator is an ordinary account made with no credential, since
        // nobody exists yet to vouch for it. On PostgreSQL CreaRegistro has already made it.
        if (motor != QLatin1String("postgresql"))
            cuentas.crea({QStringLiteral("admin"), QStringLiteral("Administración"), {Rol::Administrador}, ClaveAdmin},
                         std::nullopt);
        for (const auto &[id, roles] : QList<std::pair<QString, QString>>{{"ana", "analista"},
                                                                            {"eva", "revisor"},
                                                                            {"jon", "aprobador"}}) {
            cuentas.crea({id, QStringLiteral("Nombre de ") + id, LeeRoles(roles), ClavesDePrueba::Inicial},
                         credencial(QStringLiteral("admin")));
            // Each holder replaces the initial password. Without this step credencial would give a
            // wrong password for ana, eva and jon.
            cuentas.cambiaContrasena({id, ClavesDePrueba::Inicial}, clave(id));
        }
        // The caller owns the store and must keep it alive longer than the Criterios and Registro
        // objects it builds on it.
        return almacen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Started once for the whole run. The second value, filled by reference, decides between
        // skipping and failing when there is no server.
        sinPg_ = pg_.prepara(omitePg_);
    }

    // Each change is a new version by an administrator or an approver; the history lists
    // them all, the list the one in force of each method.
    void versiones_data() { Motores(); }
    void versiones()
    {
        QFETCH(QString, motor);
        const auto almacen = laboratorio(motor);
        if (!almacen)
            return;
        Criterios criterios(*almacen);
        QVERIFY(!criterios.vigente(Metodo));
        // Two blanks before the name and one after it: the stored method must come back trimmed,
        // or the later lookups by Metodo would find nothing.
        const TCriterioRegistrado primera = criterios.fija(QStringLiteral("  ") + Metodo + QStringLiteral(" "), {},
                                                           QStringLiteral("Criterio del laboratorio"),
                                                           credencial(QStringLiteral("admin")));
        QCOMPARE(primera.vigente.metodo, Metodo);
        QCOMPARE(primera.vigente.version, 1);
        QCOMPARE(primera.por, QStringLiteral("admin"));
        const TCriterioEquivalencia cinco{5.0, 0.9, ReglaEquivalencia::PorCondicion, LadosEquivalencia::SoloPerdida,
                                          ModeloEquivalencia::MetodoOriginal};
        criterios.fija(Metodo, cinco, QStringLiteral("Nueva guía"), credencial(QStringLiteral("jon")));
        // A second method set between the checks shows that versions are counted per method: it
        // must not lengthen the history of the first.
        criterios.fija(QStringLiteral("Otro método"), {}, QStringLiteral("Primero"), credencial(QStringLiteral("jon")));

        const QList<TCriterioRegistrado> historial = criterios.historial(Metodo);
        QCOMPARE(historial.size(), 2);
        QCOMPARE(historial[0].vigente.criterio, TCriterioEquivalencia{});
        QCOMPARE(historial[1].vigente.criterio, cinco);
        QCOMPARE(historial[1].vigente.version, 2);
        QCOMPARE(historial[1].motivo, QStringLiteral("Nueva guía"));
        QCOMPARE(historial[1].por, QStringLiteral("jon"));
        QCOMPARE(criterios.vigente(Metodo)->vigente.version, 2);
        // Compared as typed: another case is another method.
        QVERIFY(!criterios.vigente(Metodo.toUpper()));

        const QList<TCriterioRegistrado> lista = criterios.lista();
        // Three calls to fija but two methods, so two rows. The one set first leads although its
        // name sorts later in the alphabet.
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[0].vigente.metodo, Metodo);
        QCOMPARE(lista[0].vigente.version, 2);
        QCOMPARE(lista[1].vigente.metodo, QStringLiteral("Otro método"));
        // The table ignores the blank at the end of the name, as fija does, while a difference of
        // case still counts.
        QCOMPARE(TablaCriterios(lista).de(Metodo + QStringLiteral(" ")), lista[0].vigente);

        qint64 leidas = 0;
        // An empty result means the whole record verified, with the new versions in it.
        QVERIFY(!Registro(*almacen).verificaRegistro(leidas));
    }

    // What is refused, with its one line, and leaves no version (a wrong password is recorded
    // as the accounts record it).
    void rechazos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<double>("margen");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("error");
        for (const char *motor : {"sqlite", "postgresql"}) {
            // Adds the row and fills its first column. It returns the row itself so that each line
            // below can stream the other five values, which must follow the order of the columns
            // above.
            const auto fila = [&](const char *caso) -> QTestData & {
                return QTest::addRow("%s: %s", motor, caso) << QString::fromLatin1(motor);
            };
            fila("un analista") << "ana" << Metodo << 2.0 << "Motivo" << MensajesCriterios::SinPermiso.arg("ana");
            fila("un revisor") << "eva" << Metodo << 2.0 << "Motivo" << MensajesCriterios::SinPermiso.arg("eva");
            fila("sin motivo") << "jon" << Metodo << 2.0 << "  " << MensajesCriterios::SinMotivo;
            fila("sin método") << "jon" << " " << 2.0 << "Motivo" << MensajesCriterios::SinMetodo;
            fila("método que un estudio no guarda") << "jon" << "Valoración ≥ 2" << 2.0 << "Motivo"
                                                   << MensajesCriterios::MetodoInvalido;
            fila("margen de 0") << "jon" << Metodo << 0.0 << "Motivo" << MensajesEquivalencia::MargenFueraDeRango;
            // The case has already set a margin of 3 with the rest by default, so this asks for
            // the criterion in force at version 1. A new reason alone does not make a new version.
            fila("el mismo criterio") << "jon" << Metodo << 3.0 << "Otra vez"
                                      << MensajesCriterios::SinCambio.arg(Metodo).arg(1);
            // The part after the colon replaces the right password. The 2 is the attempts left:
            // the third wrong one locks the account, and this is the first.
            fila("contraseña incorrecta") << "jon:otra-clave" << Metodo << 2.0 << "Motivo"
                                          << MensajesCuentas::Incorrecta.arg("jon").arg(2);
        }
    }
    void rechazos()
    {
        QFETCH(QString, motor);
        QFETCH(QString, quien);
        QFETCH(QString, metodo);
        QFETCH(double, margen);
        QFETCH(QString, motivo);
        QFETCH(QString, error);
        const auto almacen = laboratorio(motor);
        if (!almacen)
            return;
        Criterios criterios(*almacen);
        criterios.fija(Metodo, {3.0}, QStringLiteral("Primero"), credencial(QStringLiteral("admin")));
        // Counted after the accounts and the first criterion are written, so the difference at the
        // end belongs to the refused call alone.
        const qint64 antes = almacen->cuentaEntradas();
        const QStringList q = quien.split(QLatin1Char(':'));
        // "ana" splits into one part and takes its real password; "jon:otra-clave" splits into two
        // and uses the second.
        const TCredencial c{q[0], q.size() > 1 ? q[1] : credencial(q[0]).contrasena};
        TCriterioEquivalencia criterio;
        criterio.margen = margen;
        QCOMPARE(MensajeDeError([&] { criterios.fija(metodo, criterio, motivo, c); }), error);
        QCOMPARE(criterios.historial(Metodo).size(), 1);
        const bool contrasena = error.startsWith(QStringLiteral("Contraseña"));
        // A wrong password adds exactly one entry, the attempt; the other refusals add none.
        QCOMPARE(almacen->cuentaEntradas(), antes + (contrasena ? 1 : 0));
    }

    // A save records the criterion in force for the new content's method, under the lock;
    // a method without one records nothing new, and an earlier entry stays as it was.
    void guardadoConCriterio_data() { Motores(); }
    void guardadoConCriterio()
    {
        QFETCH(QString, motor);
        const auto almacen = laboratorio(motor);
        if (!almacen)
            return;
        Registro registro(*almacen);
        SinArchivo paso;
        const QByteArray sin = EscribeW07(estudioDe(QStringLiteral("Sin criterio")));
        registro.guarda(TGuardado{std::nullopt, {}, sin, QStringLiteral("/a.w07"), {}}, paso);
        // Entries are numbered from 1, so the count is also the number of the last one. The key
        // must be absent, not present and empty.
        QVERIFY(!detallesDe(*almacen->entrada(almacen->cuentaEntradas())).contains(ClaveDetalleCriterio));

        Criterios(*almacen).fija(Metodo, {2.5}, QStringLiteral("Del laboratorio"), credencial(QStringLiteral("jon")));
        const QByteArray con = EscribeW07(estudioDe(Metodo));
        // The content before belongs to a method with no criterion and the content after to
        // Metodo, so finding one in the entry proves it was looked up by the new content.
        registro.guarda(TGuardado{sin, QStringLiteral("/a.w07"), con, QStringLiteral("/a.w07"), QStringLiteral("Método")},
                        paso);
        const TEntrada guardado = *almacen->entrada(almacen->cuentaEntradas());
        QCOMPARE(guardado.accion, ClaveAccion(Accion::Guardado));
        const QJsonObject criterio = detallesDe(guardado).value(ClaveDetalleCriterio).toObject();
        QCOMPARE(criterio.value("metodo").toString(), Metodo);
        QCOMPARE(criterio.value("version").toInt(), 1);
        QCOMPARE(criterio.value("margen").toDouble(), 2.5);
        // Only the margin was given, so this is the default rule, written as its text.
        QCOMPARE(criterio.value("regla").toString(), QStringLiteral("simultanea"));
        QCOMPARE(detallesDe(guardado).value("motivo").toString(), QStringLiteral("Método"));
    }

    // A signature records the criterion in force with the equivalence verdicts it gives,
    // the verdict lines of the original method as before.
    void firmaConCriterio_data() { Motores(); }
    void firmaConCriterio()
    {
        QFETCH(QString, motor);
        const auto almacen = laboratorio(motor);
        if (!almacen)
            return;
        Registro registro(*almacen);
        const QByteArray bytes = EscribeW07(estudioDe(Metodo));
        // Content that is not in the record cannot be signed, so it is incorporated first.
        registro.incorpora(bytes, QStringLiteral("/a.w07"));
        const TCriterioEquivalencia criterio{5.0};
        Criterios(*almacen).fija(Metodo, criterio, QStringLiteral("Del laboratorio"), credencial(QStringLiteral("admin")));
        const TFirma firma = FirmaEstudio(registro, TPeticionFirma{bytes, QStringLiteral("/a.w07"), Significado::Realizado,
                                                                   credencial(QStringLiteral("ana")), {}});
        const QJsonObject d = detallesDe(*almacen->entrada(firma.entrada));
        const TEstudioCalculado calculado = CalculaEstudio(estudioDe(Metodo));
        // The verdicts of the original method stay at the top level of the details; those under
        // the criterion go inside its own object, checked below.
        QCOMPARE(d.value("veredicto").toArray(), QJsonArray::fromStringList(VeredictoDe(calculado)));
        const QJsonObject c = d.value(ClaveDetalleCriterio).toObject();
        QCOMPARE(c.value("version").toInt(), 1);
        QCOMPARE(c.value("margen").toDouble(), 5.0);
        // The expected verdicts are calculated again from the same study and a margin of 5, then
        // written as "condition: verdict", one for each condition and in the same order.
        const TEquivalencia esperada = CalculaEquivalencia(calculado, criterio);
        QStringList veredictos;
        for (const TEquivalenciaCondicion &f : esperada.condiciones)
            veredictos << f.condicion + QStringLiteral(": ") + f.veredicto;
        QCOMPARE(c.value("veredicto").toArray(), QJsonArray::fromStringList(veredictos));
        QCOMPARE(FirmasDe(registro, bytes).firmas.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstCriterios)
#include "tst_criterios.moc"
