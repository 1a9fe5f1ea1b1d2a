// Accounts and signatures, the same cases against SQLite and against a real PostgreSQL
// server the test starts itself: the account rules, the signing rules, a signed study
// changed, and the passwords kept only as Argon2id hashes (SQLite) or by the server. New hashes take the smallest
// cost (CostoMinimoDePrueba) so the cases stay quick; checking them is the program's.
#include "ClavesDePrueba.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Firmas.h"
#include "core/registro/PoliticaContrasenas.h"
#include "core/registro/Revision.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

namespace {
// The keys the accounts' entries carry, as the record stores them.
namespace Acciones {
const QString AltaUsuario = ClaveAccion(Accion::AltaUsuario);
const QString CambioContrasena = ClaveAccion(Accion::CambioContrasena);
const QString ContrasenaRestablecida = ClaveAccion(Accion::ContrasenaRestablecida);
const QString ContrasenaIncorrecta = ClaveAccion(Accion::ContrasenaIncorrecta);
const QString ContrasenaCorrecta = ClaveAccion(Accion::ContrasenaCorrecta);
const QString BloqueoUsuario = ClaveAccion(Accion::BloqueoUsuario);
const QString DesbloqueoUsuario = ClaveAccion(Accion::DesbloqueoUsuario);
const QString BajaUsuario = ClaveAccion(Accion::BajaUsuario);
const QString IntentoCuentaBloqueada = ClaveAccion(Accion::IntentoCuentaBloqueada);
} // namespace Acciones

// The bytes of the worked example, built once and shared by the cases. The record is asked about a
// study by the Sha256 of its bytes, so a case that needs another study must write new bytes, as
// estudioB does.
const QByteArray EstudioA = EscribeW07(EjemploResuelto());
const QString RutaA = QStringLiteral("/datos/a.w07");

// A second state of the same study, one cell away from EstudioA. It is written anew on each call,
// so the cases rely on EscribeW07 giving identical bytes for identical studies: one call saves
// them and a later one looks them up.
QByteArray estudioB()
{
    TEstudio e = EjemploResuelto();
    e.stgdatos.fijaCelda(3, 2, QStringLiteral("96.5"));
    return EscribeW07(e);
}

// Every password the cases use: none may be found in clear anywhere.
const QString ClaveAdmin = ClavesDePrueba::Administrador;
const QString ClaveInicial = ClavesDePrueba::Inicial;
QString clave(const QString &id) { return ClavesDePrueba::De(id); }

// The file steps of a save, all empty: Registro::guarda records the new state while no file is
// written at RutaA, a path that need not exist.
class NoFirma : public PasoArchivo {
public:
    void escribeTemporal() override {}
    void reemplaza() override {}
    void descarta() noexcept override {}
};

// A save whose file could not replace the old one.
class NoReemplaza : public NoFirma {
public:
    void reemplaza() override { throw ErrorAplicacion(QStringLiteral("disco lleno")); }
};

// A record with an administrator and four signers, each with a password of their own:
// ana analista; eva revisor and aprobador; jon aprobador; luz analista and revisor.
struct Laboratorio {
    // Must stay declared before registro and cuentas: members are initialised in declaration order
    // and both take *almacen. Destruction runs in reverse, so the store also outlives its two
    // users.
    std::unique_ptr<AlmacenRegistro> almacen;
    Registro registro;
    Cuentas cuentas;

    // delDueno: a PostgreSQL record's address for its owner, who names the first administrator.
    explicit Laboratorio(const QString &direccion, bool conFirmantes = true, const QString &delDueno = {})
        : almacen(AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::CreaSiFalta)), registro(*almacen),
          cuentas(*almacen)
    {
        if (!conFirmantes)
            return;
        if (!delDueno.isEmpty())
            CreaRegistro(LeeDireccionRegistro(delDueno),
                         TAdministradorInicial{QStringLiteral("admin"), QStringLiteral("Administración"),
                                               [] { return ClaveAdmin; }});
        else
            cuentas.crea({QStringLiteral("admin"), QStringLiteral("Administración"), {Rol::Administrador}, ClaveAdmin},
                         std::nullopt);
        const QList<std::pair<QString, QString>> firmantes{{"ana", "analista"},
                                                           {"eva", "revisor,aprobador"},
                                                           {"jon", "aprobador"},
                                                           {"luz", "analista,revisor"}};
        for (const auto &[id, roles] : firmantes) {
            cuentas.crea({id, QStringLiteral("Nombre de ") + id, LeeRoles(roles), ClaveInicial}, admin());
            cuentas.cambiaContrasena({id, ClaveInicial}, clave(id));
        }
    }
    static TCredencial admin() { return {QStringLiteral("admin"), ClaveAdmin}; }

    TFirma firma(const QByteArray &bytes, Significado s, const QString &id, const QString &contrasena = {})
    {
        return FirmaEstudio(registro, TPeticionFirma{bytes, RutaA, s, {id, contrasena.isEmpty() ? clave(id) : contrasena}, {}});
    }
    TRevision revisa(const QByteArray &bytes, const QString &id)
    {
        return RevisaHistorial(registro, TPeticionRevision{bytes, RutaA, {id, clave(id)}, {}});
    }
    void guarda(const QByteArray &antes, const QByteArray &despues, const QString &motivo)
    {
        NoFirma paso;
        registro.guarda(TGuardado{antes, RutaA, despues, RutaA, motivo}, paso);
    }
    QStringList acciones(const QString &id)
    {
        QStringList a;
        for (const TEntrada &e : almacen->entradasDeContenido(CuentaClave(id)))
            a << e.accion;
        return a;
    }
};

using Pasos = std::function<void(Laboratorio &)>;
} // namespace

class TstFirmas : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The workstation's login: not an account, so it gets in without a password.
    ServidorDeRegistros pg_{{QStringLiteral("puesto")}};
    QHash<QString, QString> duenos_; // a PostgreSQL record's address -> its owner's
    QString sinPg_;
    bool omitePg_ = false;
    int registros_ = 0;
    std::optional<CostoMinimoDePrueba> costo_{std::in_place};

    // The rows of a table, each on both engines: "engine: case".
    template <typename Caso, typename Fila>
    static void enCadaMotor(const QList<std::pair<const char *, Caso>> &casos, const Fila &fila)
    {
        for (const char *motor : {"sqlite", "postgresql"})
            for (const auto &[nombre, caso] : casos)
                fila(QTest::addRow("%s: %s", motor, nombre) << QString::fromLatin1(motor), caso,
                     qstrcmp(motor, "postgresql") == 0);
    }

    // A new, empty record for the engine, reached as an analyst would.
    QString nuevoRegistro(const QString &motor)
    {
        if (motor == QLatin1String("postgresql") && !sinPg_.isEmpty()) {
            if (omitePg_)
                QTest::qSkip(qPrintable(sinPg_), __FILE__, __LINE__);
            else
                QTest::qFail(qPrintable(sinPg_), __FILE__, __LINE__);
            return {};
        }
        const QString nombre = QStringLiteral("firmas%1").arg(++registros_);
        if (motor != QLatin1String("postgresql"))
            return QStringLiteral("sqlite:") + dir_.filePath(nombre + QStringLiteral(".sqlite"));
        const QString direccion = pg_.nuevoRegistro(nombre);
        duenos_.insert(direccion, pg_.direccion(QStringLiteral("dueno"), nombre));
        return direccion;
    }

    // The record's laboratory: on PostgreSQL its owner names the first administrator.
    std::unique_ptr<Laboratorio> laboratorio(const QString &direccion, bool conFirmantes = true)
    {
        return std::make_unique<Laboratorio>(direccion, conFirmantes, duenos_.value(direccion));
    }
    // The same on a new record of the engine; none when the engine is not there (the case
    // is skipped or failed already).
    std::unique_ptr<Laboratorio> laboratorioDelMotor(const QString &motor, bool conFirmantes = true)
    {
        const QString direccion = nuevoRegistro(motor);
        return direccion.isEmpty() ? nullptr : laboratorio(direccion, conFirmantes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        sinPg_ = pg_.prepara(omitePg_);
    }

    // Each rule of the accounts: the steps, then the one-line refusal of the last (none:
    // it is accepted), and the account's entries as the record then holds them.
    void cuentas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("conFirmantes");
        QTest::addColumn<Pasos>("pasos");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QStringList>("entradas");
        using namespace MensajesCuentas;
        using namespace Acciones;
        struct Caso {
            bool conFirmantes;
            Pasos pasos;
            QString error, cuenta;
            QStringList entradas;
            // On PostgreSQL the record's owner names the first administrator: no login does.
            bool primeraEnServidor = false;
        };
        const auto alta = [](const QString &id, const QString &roles, const QString &contrasena = ClaveInicial) {
            return TAltaCuenta{id, QStringLiteral("Nombre de ") + id, LeeRoles(roles), contrasena};
        };
        const QList<std::pair<const char *, Caso>> casos{
            {"la primera cuenta, de administrador, sin otra",
             {false, [=](Laboratorio &l) { l.cuentas.crea(alta("admin", "administrador", ClaveAdmin), std::nullopt); }, {},
              "admin", {AltaUsuario}, true}},
            {"la primera cuenta no es de administrador",
             {false, [=](Laboratorio &l) { l.cuentas.crea(alta("ana", "analista"), std::nullopt); }, PrimeraAdministrador,
              "ana", {}, true}},
            {"una cuenta más sin administrador",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("sol", "administrador"), std::nullopt); },
              FaltaAdministrador, "sol", {}}},
            {"una cuenta creada por un analista",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("sol", "analista"), TCredencial{"ana", clave("ana")}); },
              NoAdministrador.arg("ana"), "sol", {}}},
            {"un identificador usado, en otras mayúsculas",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("ANA", "revisor"), Laboratorio::admin()); },
              IdUsado.arg("ANA"), "ana", {AltaUsuario, CambioContrasena}}},
            {"el identificador de una cuenta dada de baja",
             {true,
              [=](Laboratorio &l) {
                  l.cuentas.daDeBaja("jon", Laboratorio::admin());
                  l.cuentas.crea(alta("jon", "aprobador"), Laboratorio::admin());
              },
              IdUsado.arg("jon"), "jon", {AltaUsuario, CambioContrasena, BajaUsuario}}},
            {"identificador con espacio",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("ana maría", "analista"), Laboratorio::admin()); },
              IdInvalido.arg("ana maría"), "ana maría", {}}},
            {"contraseña de 9 caracteres",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("sol", "analista", "Rio-Sur-9"), Laboratorio::admin()); },
              ContrasenaCorta, "sol", {}}},
            {"contraseña con el identificador",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("solgarcia", "analista", "Marea-SolGarcia-8"), Laboratorio::admin()); },
              ContrasenaConId, "solgarcia", {}}},
            {"contraseña del administrador incorrecta",
             {true, [=](Laboratorio &l) { l.cuentas.crea(alta("sol", "analista"), TCredencial{"admin", "otra-clave"}); },
              Incorrecta.arg("admin").arg(2), "admin", {AltaUsuario, ContrasenaIncorrecta}}},
            {"tres contraseñas incorrectas bloquean",
             {true,
              [=](Laboratorio &l) {
                  for (int i = 0; i < 2; ++i)
                      QVERIFY(!MensajeDeError([&] { l.cuentas.cambiaContrasena({"eva", "no-es-la-suya"}, "Mesa-Verde-77"); }).isNull());
                  l.cuentas.cambiaContrasena({"eva", "no-es-la-suya"}, "Mesa-Verde-77");
              },
              IncorrectaBloquea.arg("eva"), "eva",
              {AltaUsuario, CambioContrasena, ContrasenaIncorrecta, ContrasenaIncorrecta, ContrasenaIncorrecta,
               BloqueoUsuario}}},
            {"bloqueada, la contraseña correcta no entra",
             {true,
              [=](Laboratorio &l) {
                  l.cuentas.bloquea("eva", Laboratorio::admin());
                  l.cuentas.cambiaContrasena({"eva", clave("eva")}, "Mesa-Verde-77");
              },
              Bloqueada.arg("eva"), "eva", {AltaUsuario, CambioContrasena, BloqueoUsuario, IntentoCuentaBloqueada}}},
            {"una correcta entre incorrectas vuelve a contar",
             {true,
              [=](Laboratorio &l) {
                  for (int i = 0; i < 2; ++i)
                      MensajeDeError([&] { l.cuentas.cambiaContrasena({"eva", "no-es-la-suya"}, "Mesa-Verde-77"); });
                  l.cuentas.cambiaContrasena({"eva", clave("eva")}, "Mesa-Verde-77");
                  l.cuentas.cambiaContrasena({"eva", "no-es-la-suya"}, "Mesa-Verde-78");
              },
              Incorrecta.arg("eva").arg(2), "eva",
              {AltaUsuario, CambioContrasena, ContrasenaIncorrecta, ContrasenaIncorrecta, ContrasenaCorrecta,
               CambioContrasena, ContrasenaIncorrecta}}},
            {"desbloqueada por un administrador",
             {true,
              [=](Laboratorio &l) {
                  for (int i = 0; i < 3; ++i)
                      MensajeDeError([&] { l.cuentas.cambiaContrasena({"eva", "no-es-la-suya"}, "Mesa-Verde-77"); });
                  l.cuentas.desbloquea("eva", Laboratorio::admin());
                  l.cuentas.cambiaContrasena({"eva", clave("eva")}, "Mesa-Verde-77");
              },
              {}, "eva",
              {AltaUsuario, CambioContrasena, ContrasenaIncorrecta, ContrasenaIncorrecta, ContrasenaIncorrecta,
               BloqueoUsuario, DesbloqueoUsuario, CambioContrasena}}},
            {"desbloqueo por quien no administra",
             {true, [=](Laboratorio &l) { l.cuentas.desbloquea("eva", TCredencial{"luz", clave("luz")}); },
              NoAdministrador.arg("luz"), "eva", {AltaUsuario, CambioContrasena}}},
            {"un administrador no se bloquea a sí mismo",
             {true, [=](Laboratorio &l) { l.cuentas.bloquea("admin", Laboratorio::admin()); }, ASiMismo, "admin",
              {AltaUsuario}}},
            {"dada de baja, no entra",
             {true,
              [=](Laboratorio &l) {
                  l.cuentas.daDeBaja("luz", Laboratorio::admin());
                  l.cuentas.cambiaContrasena({"luz", clave("luz")}, "Mesa-Verde-77");
              },
              DeBaja.arg("luz"), "luz", {AltaUsuario, CambioContrasena, BajaUsuario}}},
            {"restablecida, la contraseña nueva entra",
             {true,
              [=](Laboratorio &l) {
                  l.cuentas.restablece("luz", "Restablecida-1", Laboratorio::admin());
                  l.cuentas.cambiaContrasena({"luz", "Restablecida-1"}, "Mesa-Verde-77");
              },
              {}, "luz", {AltaUsuario, CambioContrasena, ContrasenaRestablecida, CambioContrasena}}},
            {"vigencia fijada por quien no administra",
             {true, [=](Laboratorio &l) { l.cuentas.fijaVigencia(30, TCredencial{"luz", clave("luz")}); },
              NoAdministrador.arg("luz"), "luz", {AltaUsuario, CambioContrasena}}},
        };
        enCadaMotor(casos, [](QTestData &fila, const Caso &c, bool pg) {
            const bool enServidor = pg && c.primeraEnServidor;
            fila << c.conFirmantes << c.pasos << (enServidor ? PrimeraEnServidor : c.error) << c.cuenta
                 << (enServidor ? QStringList() : c.entradas);
        });
    }
    void cuentas()
    {
        QFETCH(QString, motor);
        QFETCH(bool, conFirmantes);
        QFETCH(Pasos, pasos);
        QFETCH(QString, error);
        QFETCH(QString, cuenta);
        QFETCH(QStringList, entradas);
        const QString direccion = nuevoRegistro(motor);
        if (direccion.isEmpty())
            return;
        const auto l = laboratorio(direccion, conFirmantes);
        QCOMPARE(MensajeDeError([&] { pasos(*l); }), error.isEmpty() ? QString() : error);
        COMPARA_LISTAS(l->acciones(cuenta), entradas);
    }

    // A password older than the lifetime (180 days on a new record, until an administrator
    // sets another), or one an administrator set, is replaced before the next signature;
    // none expires while the lifetime is 0.
    void vigencia()
    {
        Laboratorio l(nuevoRegistro(QStringLiteral("sqlite")));
        const TCuenta ana = *l.cuentas.cuenta(QStringLiteral("ana"));
        const auto dentroDe = [&](int dias) {
            return QDateTime::fromString(ana.instanteContrasena, Qt::ISODateWithMs)
                .addDays(dias)
                .toString(Qt::ISODateWithMs);
        };
        QCOMPARE(l.cuentas.vigencia(), VigenciaInicial);
        QVERIFY(!l.cuentas.vencida(ana, dentroDe(VigenciaInicial - 1)));
        QVERIFY(l.cuentas.vencida(ana, dentroDe(VigenciaInicial)));
        l.cuentas.fijaVigencia(0, Laboratorio::admin());
        QVERIFY(!l.cuentas.vencida(ana, dentroDe(4000)));
        QCOMPARE(MensajeDeError([&] { l.cuentas.fijaVigencia(3651, Laboratorio::admin()); }),
                 MensajesCuentas::VigenciaInvalida);
        l.cuentas.fijaVigencia(30, Laboratorio::admin());
        QCOMPARE(l.cuentas.vigencia(), 30);
        QVERIFY(!l.cuentas.vencida(ana, dentroDe(29)));
        QVERIFY(l.cuentas.vencida(ana, dentroDe(31)));
        l.cuentas.restablece(QStringLiteral("ana"), QStringLiteral("Restablecida-1"), Laboratorio::admin());
        const TCuenta restablecida = *l.cuentas.cuenta(QStringLiteral("ana"));
        QVERIFY(restablecida.provisional);
        QVERIFY(l.cuentas.vencida(restablecida, restablecida.instanteContrasena));

        // Signing with it asks for a new one first; given, both are recorded.
        l.registro.incorpora(EstudioA, RutaA);
        TPeticionFirma p{EstudioA, RutaA, Significado::Realizado, {"ana", "Restablecida-1"}, {}};
        try {
            FirmaEstudio(l.registro, p);
            QFAIL("signed with a password an administrator set");
        } catch (const ContrasenaVencida &e) {
            QCOMPARE(e.mensaje(), MensajesCuentas::Provisional.arg("ana"));
        }
        p.contrasenaNueva = QStringLiteral("Restablecida-1");
        QCOMPARE(MensajeDeError([&] { FirmaEstudio(l.registro, p); }), MensajesCuentas::ContrasenaRepetida);
        p.contrasenaNueva = QStringLiteral("Olmo-Seco-4321");
        QCOMPARE(FirmaEstudio(l.registro, p).usuario, QStringLiteral("ana"));
        QVERIFY(!l.cuentas.cuenta(QStringLiteral("ana"))->provisional);
        QCOMPARE(l.acciones(QStringLiteral("ana")).mid(2),
                 (QStringList{Acciones::ContrasenaRestablecida, Acciones::CambioContrasena}));
    }

    // What an administrator must see: wrong passwords in a row, a lock, a reset the account
    // has not replaced, each with its date and time; none once each is dealt with.
    void sucesosPendientes_data() { Motores(); }
    void sucesosPendientes()
    {
        QFETCH(QString, motor);
        const auto lab = laboratorioDelMotor(motor);
        if (!lab)
            return;
        Laboratorio &l = *lab;
        QCOMPARE(SucesosPendientes(l.cuentas.lista()), QStringList());
        const auto equivocada = [&](const char *id, int veces) {
            for (int i = 0; i < veces; ++i)
                QVERIFY(!MensajeDeError([&] { l.cuentas.cambiaContrasena({id, "no-es-la-suya"}, "Mesa-Verde-77"); }).isNull());
        };
        equivocada("eva", 3);
        equivocada("jon", 2);
        l.cuentas.restablece(QStringLiteral("luz"), QStringLiteral("Restablecida-1"), Laboratorio::admin());
        const QString fecha = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d\\d:\\d\\d");
        const QStringList sucesos = SucesosPendientes(l.cuentas.lista());
        const QStringList esperados{QStringLiteral("eva: bloqueada desde %1 por tres contraseñas incorrectas seguidas"),
                                    QStringLiteral("jon: 2 contraseñas incorrectas seguidas, la última el %1"),
                                    QStringLiteral("luz: contraseña restablecida por «admin» el %1, todavía sin cambiar")};
        QCOMPARE(sucesos.size(), esperados.size());
        for (qsizetype i = 0; i < esperados.size(); ++i)
            QVERIFY2(QRegularExpression(QLatin1Char('^') + esperados[i].arg(fecha) + QLatin1Char('$')).match(sucesos[i]).hasMatch(),
                     qPrintable(sucesos[i]));
        l.cuentas.desbloquea(QStringLiteral("eva"), Laboratorio::admin());
        l.cuentas.cambiaContrasena({QStringLiteral("jon"), clave(QStringLiteral("jon"))}, QStringLiteral("Mesa-Verde-77"));
        l.cuentas.cambiaContrasena({QStringLiteral("luz"), QStringLiteral("Restablecida-1")}, QStringLiteral("Mesa-Verde-77"));
        QCOMPARE(SucesosPendientes(l.cuentas.lista()), QStringList());
    }

    // The password policy, for the account "eva" printed "Eva Ruiz": each password and its
    // refusal in the program's words (none: accepted).
    void politica_data()
    {
        QTest::addColumn<QString>("contrasena");
        QTest::addColumn<QString>("error");
        using namespace MensajesCuentas;
        QTest::newRow("ocho iguales") << "aaaaaaaa" << ContrasenaCorta;
        QTest::newRow("ocho cifras") << "12345678" << ContrasenaCorta;
        QTest::newRow("password") << "password" << ContrasenaCorta;
        QTest::newRow("nueve caracteres") << "Rio-Sur-9" << ContrasenaCorta;
        QTest::newRow("diez cifras en fila") << "1234567890" << ContrasenaSimple;
        QTest::newRow("una palabra del diccionario") << "password12" << ContrasenaDiccionario;
        QTest::newRow("las letras de un teclado") << "qwertyuiop" << ContrasenaDiccionario;
        QTest::newRow("pocos caracteres distintos") << "abcabcabcabc" << ContrasenaPocosDistintos;
        QTest::newRow("un palíndromo") << "Ab3-x99x-3bA" << ContrasenaPalindromo;
        QTest::newRow("el identificador dentro") << "Lago-EVA-2025" << ContrasenaConId;
        QTest::newRow("el apellido") << "Ruiz-Marino-44" << ContrasenaConNombre;
        QTest::newRow("el apellido con acento") << "RUÍZ-marino-44" << ContrasenaConNombre;
        QTest::newRow("aceptada") << "Torre-Negra-57" << QString();
    }
    void politica()
    {
        QFETCH(QString, contrasena);
        QFETCH(QString, error);
        QCOMPARE(MensajeDeError([&] { CompruebaContrasenaNueva(contrasena, QStringLiteral("eva"), QStringLiteral("Eva Ruiz")); }),
                 error);
    }

    // None of an account's last five passwords is taken again where the record keeps their
    // hashes (SQLite); the sixth-last is. The server keeps only the current one: there the
    // program refuses the current one typed again, and no more.
    void ultimasCinco_data() { Motores(); }
    void ultimasCinco()
    {
        QFETCH(QString, motor);
        const auto lab = laboratorioDelMotor(motor);
        if (!lab)
            return;
        Laboratorio &l = *lab;
        // ana: ClaveInicial, then clave("ana"), then four more.
        QString actual = clave(QStringLiteral("ana"));
        for (const char *nueva : {"Pino-Bravo-70", "Sierra-Baja-19", "Viento-Sur-42", "Trigo-Dorado-8"}) {
            l.cuentas.cambiaContrasena({QStringLiteral("ana"), actual}, QString::fromLatin1(nueva));
            actual = QString::fromLatin1(nueva);
        }
        const bool recuerda = motor == QLatin1String("sqlite");
        QCOMPARE(MensajeDeError([&] { l.cuentas.cambiaContrasena({QStringLiteral("ana"), actual}, actual); }),
                 MensajesCuentas::ContrasenaRepetida);
        // The fifth-last: the first one of her own.
        QCOMPARE(MensajeDeError([&] { l.cuentas.cambiaContrasena({QStringLiteral("ana"), actual}, clave(QStringLiteral("ana"))); }),
                 recuerda ? MensajesCuentas::ContrasenaUsada : QString());
        if (!recuerda)
            return;
        // The sixth-last: the administrator's first.
        QCOMPARE(MensajeDeError([&] { l.cuentas.cambiaContrasena({QStringLiteral("ana"), actual}, ClaveInicial); }), QString());
        // A reset to one of them is refused too.
        QCOMPARE(MensajeDeError([&] { l.cuentas.restablece(QStringLiteral("ana"), QStringLiteral("Viento-Sur-42"), Laboratorio::admin()); }),
                 MensajesCuentas::ContrasenaUsada);
    }

    // Each rule of signing: the signatures made before (meaning:account), the one asked
    // for and its refusal (none: it is made).
    void firmas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("error");
        using namespace MensajesFirmas;
        struct Caso {
            QStringList antes;
            QString firma, error;
        };
        const QList<std::pair<const char *, Caso>> casos{
            {"realizado", {{}, "realizado:ana", {}}},
            {"las tres, en orden", {{"realizado:ana", "revision:luz", "revisado:eva"}, "aprobado:jon", {}}},
            {"revisado antes de revisar el historial",
             {{"realizado:ana"}, "revisado:eva", SinRevision.arg("{cambio}", "Revisado por")}},
            {"revisado tras una revisión de quien revisa", {{"realizado:ana", "revision:eva"}, "revisado:eva", {}}},
            {"revisado sin realizado", {{}, "revisado:eva", Orden.arg("Realizado por")}},
            {"aprobado sin revisado", {{"realizado:ana"}, "aprobado:jon", Orden.arg("Revisado por")}},
            {"realizado dos veces", {{"realizado:ana"}, "realizado:luz", Repetida.arg("Realizado por")}},
            {"revisa quien realizó", {{"realizado:luz"}, "revisado:luz",
                                      MismaPersona.arg("luz", "Realizado por", "Revisado por")}},
            {"aprueba quien revisó", {{"realizado:ana", "revision:luz", "revisado:eva"}, "aprobado:eva",
                                      MismaPersona.arg("eva", "Revisado por", "Aprobado por")}},
            {"revisa sin el rol", {{"realizado:luz"}, "revisado:ana", SinRol.arg("ana", "revisor", "Revisado por")}},
            {"realiza sin el rol", {{}, "realizado:jon", SinRol.arg("jon", "analista", "Realizado por")}},
            {"un administrador no firma", {{}, "realizado:admin:Torre-Negra-57", SinRol.arg("admin", "analista", "Realizado por")}},
            {"contraseña incorrecta", {{}, "realizado:ana:otra-clave", MensajesCuentas::Incorrecta.arg("ana").arg(2)}},
            {"usuario que no existe", {{}, "realizado:sol", MensajesCuentas::NoExiste.arg("sol")}},
        };
        enCadaMotor(casos, [](QTestData &fila, const Caso &c, bool) { fila << c.antes << c.firma << c.error; });
    }
    void firmas()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, antes);
        QFETCH(QString, firma);
        QFETCH(QString, error);
        const QString direccion = nuevoRegistro(motor);
        if (direccion.isEmpty())
            return;
        const auto lab = laboratorio(direccion);
        Laboratorio &l = *lab;
        const qint64 incorporacion = l.registro.incorpora(EstudioA, RutaA)->secuencia;
        QList<TFirma> hechas;
        // A signature (meaning:account[:password]), or a review of the history (revision:account).
        const auto paso = [&](const QString &texto) {
            const QStringList p = texto.split(QLatin1Char(':'));
            if (p[0] == QLatin1String("revision"))
                l.revisa(EstudioA, p[1]);
            else
                hechas << l.firma(EstudioA, *SignificadoDeClave(p[0]), p[1], p.value(2));
        };
        for (const QString &a : antes)
            paso(a);
        const qint64 entradas = l.almacen->cuentaEntradas();
        const QString mensaje = MensajeDeError([&] { paso(firma); });
        QCOMPARE(mensaje, QString(error).replace(QLatin1String("{cambio}"), QString::number(incorporacion)));
        // A refusal records nothing, but a wrong password or an account that is not there.
        const bool registra = error.isEmpty() || error.startsWith("Contraseña") || error.startsWith("El usuario");
        QCOMPARE(l.almacen->cuentaEntradas(), entradas + (registra ? 1 : 0));
        if (error.startsWith(QLatin1String("Contraseña")))
            QCOMPARE(l.almacen->entrada(entradas + 1)->accion, Acciones::ContrasenaIncorrecta);

        const TFirmasEstudio vistas = FirmasDe(l.registro, EstudioA);
        QCOMPARE(vistas.firmas, hechas);
        QCOMPARE(vistas.codigo, Sha256(EstudioA).left(12));
        for (const TFirma &f : hechas) {
            QCOMPARE(f.nombre, QStringLiteral("Nombre de ") + f.usuario);
            const TEntrada e = *l.almacen->entrada(f.entrada);
            QCOMPARE(e.contenido, Sha256(EstudioA));
            const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
            const QStringList veredicto = VeredictoDe(CalculaEstudio(EjemploResuelto()));
            QCOMPARE(d.value("huella_veredicto").toString(), Sha256(veredicto.join(QLatin1Char('\n')).toUtf8()));
        }
    }

    // The history's review: by an account holding the role that took no part in the history
    // (no signature, no save or incorporation of it), up to its latest entry; it shows in the
    // signatures the views take, in what --verificar says and in the history.
    void revision_data() { Motores(); }
    void revision()
    {
        QFETCH(QString, motor);
        const auto lab = laboratorioDelMotor(motor);
        if (!lab)
            return;
        Laboratorio &l = *lab;
        const qint64 incorporada = l.registro.incorpora(EstudioA, RutaA)->secuencia;
        const TFirma realizada = l.firma(EstudioA, Significado::Realizado, "luz");
        QCOMPARE(MensajeDeError([&] { l.revisa(EstudioA, "ana"); }), MensajesRevision::SinRol.arg("ana"));
        QCOMPARE(MensajeDeError([&] { l.revisa(EstudioA, "luz"); }),
                 MensajesRevision::Autor.arg("luz", MensajesFirmas::RealizadoPor).arg(realizada.entrada));
        const qint64 antes = l.almacen->cuentaEntradas();
        const TRevision r = l.revisa(EstudioA, "jon");
        QCOMPARE(l.almacen->cuentaEntradas(), antes + 1);
        QCOMPARE(r.usuario, QStringLiteral("jon"));
        QCOMPARE(r.nombre, QStringLiteral("Nombre de jon"));
        QCOMPARE(r.hasta, realizada.entrada);

        QCOMPARE(FirmasDe(l.registro, EstudioA).revisiones, QList<TRevision>{r});
        QCOMPARE(LineasVerificacion(RutaA, l.registro.verificaArchivo(EstudioA)).last(),
                 MensajesFirmas::ArchivoFirma.arg(RutaA, TextoRevision(r)));
        QVERIFY(TextoRevision(r).startsWith(QStringLiteral("Historial revisado por: Nombre de jon (jon), ")));
        const TFilaHistorial fila = FilasHistorial(l.registro.linaje(Sha256(EstudioA))).front();
        QCOMPARE((QStringList{fila.accion, fila.lugar, fila.nuevo}),
                 (QStringList{PalabrasRegistro::RevisionHistorial, MensajesFirmas::HastaLaEntrada.arg(realizada.entrada),
                              QStringLiteral("Nombre de jon (jon)")}));
        if (motor != QLatin1String("sqlite"))
            return;
        // On SQLite a save's user is the workstation's: an account of that name saved it.
        const QString puesto = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        l.cuentas.crea({puesto, QStringLiteral("Puesto"), {Rol::Revisor}, ClaveInicial}, Laboratorio::admin());
        QCOMPARE(MensajeDeError([&] { RevisaHistorial(l.registro, {EstudioA, RutaA, {puesto, ClaveInicial}, {}}); }),
                 MensajesRevision::Autor.arg(puesto, PalabrasRegistro::Incorporacion).arg(incorporada));
    }

    // The record's history across studies and accounts: one exception of each kind, each
    // with its study or account; the filters; and a study's history as a reviewer reads it,
    // its exceptions first.
    void excepciones_data() { Motores(); }
    void excepciones()
    {
        QFETCH(QString, motor);
        const auto lab = laboratorioDelMotor(motor);
        if (!lab)
            return;
        Laboratorio &l = *lab;
        l.registro.incorpora(EstudioA, RutaA);
        l.firma(EstudioA, Significado::Realizado, "ana");
        l.guarda(EstudioA, estudioB(), QStringLiteral("corrección de la celda"));
        TEstudio c = EjemploResuelto();
        c.emetodo = QStringLiteral("Otro método");
        const QByteArray estudioC = EscribeW07(c);
        NoFirma paso;
        TGuardado sinMotivo{estudioB(), RutaA, estudioC, RutaA, {}};
        sinMotivo.motivoObligatorio = false;
        l.registro.guarda(sinMotivo, paso);
        // The file edited outside the program, then taken in again with its reason.
        TEstudio d = EjemploResuelto();
        d.eanalista = QStringLiteral("Editado a mano");
        l.registro.incorporaArchivo(EscribeW07(d), RutaA, QStringLiteral("corregido en el cuaderno"));
        TEstudio e = d;
        e.eanalista = QStringLiteral("Otra mano");
        NoReemplaza falla;
        MensajeDeError([&] { l.registro.guarda(TGuardado{EscribeW07(d), RutaA, EscribeW07(e), RutaA, QStringLiteral("otra mano")}, falla); });
        for (int i = 0; i < 3; ++i)
            MensajeDeError([&] { l.cuentas.cambiaContrasena({"eva", "no-es-la-suya"}, "Mesa-Verde-77"); });
        l.cuentas.restablece(QStringLiteral("luz"), QStringLiteral("Restablecida-1"), Laboratorio::admin());

        TFiltroRegistro filtro;
        filtro.excepciones = true;
        const QList<TFilaHistorial> filas = FilasRegistro(l.registro, filtro);
        QMap<QString, QSet<QString>> vistas; // exception -> its studies or accounts
        for (const TFilaHistorial &f : filas) {
            QVERIFY(!f.excepcion.isEmpty());
            vistas[f.excepcion] << f.estudio;
        }
        namespace P = PalabrasRegistro;
        const QString eva = MensajesRegistro::DeCuenta.arg("eva");
        const QMap<QString, QSet<QString>> esperadas{
            {P::Incorporacion, {RutaA}},
            {MensajesFirmas::FirmaAnulada, {RutaA}},
            {P::MotivoVacio, {RutaA}},
            {P::CambioFueraDelPrograma, {RutaA}},
            {P::ArchivoNoReemplazado, {RutaA}},
            {P::ContrasenaIncorrecta, {eva}},
            {P::BloqueoUsuario, {eva}},
            {P::ContrasenaRestablecida, {MensajesRegistro::DeCuenta.arg("luz")}},
        };
        QCOMPARE(vistas, esperadas);

        // Filtered: by user or account, by action, by study, by date.
        const auto cuantas = [&](const std::function<void(TFiltroRegistro &)> &ajusta) {
            TFiltroRegistro f;
            ajusta(f);
            return FilasRegistro(l.registro, f).size();
        };
        const qsizetype todas = cuantas([](TFiltroRegistro &) {});
        QCOMPARE(cuantas([](TFiltroRegistro &f) { f.usuario = QStringLiteral("EVA"); }), qsizetype(6)); // alta, cambio, 3 wrong, lock
        QCOMPARE(cuantas([](TFiltroRegistro &f) { f.accion = MensajesFirmas::FirmaAnulada; }), qsizetype(1));
        QCOMPARE(cuantas([](TFiltroRegistro &f) { f.estudio = QStringLiteral("cuenta «luz»"); }), qsizetype(3));
        QCOMPARE(cuantas([](TFiltroRegistro &f) { f.hasta = QDate::currentDate().addDays(-2); }), qsizetype(0));
        QCOMPARE(cuantas([](TFiltroRegistro &f) { f.desde = QDate::currentDate().addDays(-1); }), todas);

        // The study's history for its review: the unreasoned save, the annulled signature and
        // the incorporation before the rest.
        const QList<TFilaHistorial> revision = FilasParaRevision(l.registro, l.registro.linaje(Sha256(estudioC)));
        QStringList orden;
        for (const TFilaHistorial &f : revision)
            if (orden.isEmpty() || orden.back() != f.excepcion)
                orden << f.excepcion;
        COMPARA_LISTAS(orden, (QStringList{P::MotivoVacio, MensajesFirmas::FirmaAnulada, P::Incorporacion, QString()}));
    }

    // What cannot be signed: not recorded, an earlier state, a study that does not compute.
    void noSeFirma_data() { Motores(); }
    void noSeFirma()
    {
        QFETCH(QString, motor);
        const auto lab = laboratorioDelMotor(motor);
        if (!lab)
            return;
        Laboratorio &l = *lab;
        QCOMPARE(MensajeDeError([&] { l.firma(EstudioA, Significado::Realizado, "ana"); }),
                 MensajesFirmas::NoRegistrado.arg(RutaA));
        l.registro.incorpora(EstudioA, RutaA);
        l.guarda(EstudioA, estudioB(), QStringLiteral("otra valoración"));
        // The file still holding the state before its last save: that save never reached it.
        QCOMPARE(MensajeDeError([&] { l.firma(EstudioA, Significado::Realizado, "ana"); }),
                 MensajesFirmas::Interrumpido.arg(RutaA));
        l.guarda(estudioB(), EstudioA + "x\r\n", QStringLiteral("otra valoración"));
        QCOMPARE(MensajeDeError([&] { l.firma(EstudioA, Significado::Realizado, "ana"); }),
                 MensajesFirmas::VersionAnterior.arg(RutaA));
        TEstudio incompleto = EjemploResuelto();
        incompleto.stgdatos.fijaCelda(2, 2, QString());
        const QByteArray bytes = EscribeW07(incompleto);
        // Another content in the same file: taken in as changed outside the program.
        l.registro.incorporaArchivo(bytes, RutaA, QStringLiteral("se vació una celda"));
        QVERIFY(MensajeDeError([&] { l.firma(bytes, Significado::Realizado, "ana"); })
                    .startsWith(MensajesFirmas::Incompleto.arg(QString())));
        QCOMPARE(l.almacen->entradasDeAccion(Accion::Firma).size(), 0);
    }

    // A change of a recorded state without a reason is refused, nothing written, unless
    // the laboratory does not require one; a signed one needs it always.
    void motivoObligatorio_data() { Motores(); }
    void motivoObligatorio()
    {
        QFETCH(QString, motor);
        const QString direccion = nuevoRegistro(motor);
        if (direccion.isEmpty())
            return;
        const auto lab = laboratorio(direccion, false);
        Laboratorio &l = *lab;
        l.registro.incorpora(EstudioA, RutaA);
        const qint64 antes = l.almacen->cuentaEntradas();
        NoFirma paso;
        TGuardado g{EstudioA, RutaA, estudioB(), RutaA, QStringLiteral("   ")};
        QCOMPARE(MensajeDeError([&] { l.registro.guarda(g, paso); }), MensajesRegistro::MotivoRequerido);
        QCOMPARE(l.almacen->cuentaEntradas(), antes);
        g.motivoObligatorio = false;
        QCOMPARE(MensajeDeError([&] { l.registro.guarda(g, paso); }), QString());
        QCOMPARE(l.almacen->cuentaEntradas(), antes + 1);
        // A new study's first save changes no recorded state.
        QCOMPARE(MensajeDeError([&] { l.registro.guarda(TGuardado{std::nullopt, {}, EstudioA, RutaA, {}}, paso); }),
                 QString());
    }

    // A signed study changed: the save needs a reason and names what it annuls; the new
    // state carries none, the old one shows none any more, and the history keeps them.
    void cambioDeUnEstudioFirmado_data() { Motores(); }
    void cambioDeUnEstudioFirmado()
    {
        QFETCH(QString, motor);
        const auto lab = laboratorioDelMotor(motor);
        if (!lab)
            return;
        Laboratorio &l = *lab;
        l.registro.incorpora(EstudioA, RutaA);
        const TFirma realizada = l.firma(EstudioA, Significado::Realizado, "ana");
        l.revisa(EstudioA, "jon");
        const TFirma revisada = l.firma(EstudioA, Significado::Revisado, "eva");
        const TGuardado g{EstudioA, RutaA, estudioB(), RutaA, QStringLiteral("  ")};
        const TPlanGuardado plan = l.registro.planea(g);
        QVERIFY(plan.anulaFirmas());
        QCOMPARE(plan.firmas, (QList<TFirma>{realizada, revisada}));
        const qint64 entradas = l.almacen->cuentaEntradas();
        QCOMPARE(MensajeDeError([&] { l.guarda(EstudioA, estudioB(), QStringLiteral("  ")); }),
                 MensajesFirmas::MotivoObligatorio);
        QCOMPARE(l.almacen->cuentaEntradas(), entradas);
        // Saving the same bytes again changes nothing and needs no reason.
        QVERIFY(!l.registro.planea(TGuardado{EstudioA, RutaA, EstudioA, RutaA, {}}).anulaFirmas());

        l.guarda(EstudioA, estudioB(), QStringLiteral("error de captura"));
        QVERIFY(FirmasDe(l.registro, estudioB()).vacio());
        QVERIFY(FirmasDe(l.registro, EstudioA).vacio());
        QCOMPARE(l.registro.verificaArchivo(EstudioA).situacion, Situacion::VersionAnterior);
        const QString historial = LineasHistorial(FilasHistorial(l.registro.linaje(Sha256(estudioB())))).join('\n');
        for (const QString &fila : {QStringLiteral("\tfirma anulada\tRealizado por\t\tNombre de ana (ana)\t"),
                                    QStringLiteral("\tfirma anulada\tRevisado por\t\tNombre de eva (eva)\t")})
            QVERIFY2(historial.contains(fila), qPrintable(historial));

        // Back to the first numbers: a new state, unsigned.
        l.guarda(estudioB(), EstudioA, QStringLiteral("se deshace el cambio"));
        QVERIFY(FirmasDe(l.registro, EstudioA).vacio());
        QCOMPARE(l.firma(EstudioA, Significado::Realizado, "ana").significado, Significado::Realizado);
    }

    // Passwords are kept only as Argon2id hashes, which a check accepts at any cost; no
    // password is anywhere in the record in clear.
    void sinContrasenasEnClaro_data() { Motores(); }
    void sinContrasenasEnClaro()
    {
        QFETCH(QString, motor);
        const QString direccion = nuevoRegistro(motor);
        if (direccion.isEmpty())
            return;
        QStringList claves{ClaveAdmin, ClaveInicial, QStringLiteral("otra-clave"), QStringLiteral("Restablecida-1")};
        {
            const auto lab = laboratorio(direccion);
            Laboratorio &l = *lab;
            for (const char *id : {"ana", "eva", "jon", "luz"})
                claves << clave(id);
            l.registro.incorpora(EstudioA, RutaA);
            l.firma(EstudioA, Significado::Realizado, "ana");
            MensajeDeError([&] { l.firma(EstudioA, Significado::Revisado, "eva", "otra-clave"); });
            l.cuentas.restablece("jon", "Restablecida-1", Laboratorio::admin());

            QString todo;
            int hashes = 0;
            for (qint64 s = 1; s <= l.almacen->cuentaEntradas(); ++s) {
                const TEntrada e = *l.almacen->entrada(s);
                todo += e.detalles + e.usuario + e.estacion;
                if (!e.contenido.isEmpty())
                    todo += QString::fromUtf8(l.almacen->contenido(e.contenido).value_or(QByteArray()));
                const QString hash = QJsonDocument::fromJson(e.detalles.toUtf8()).object().value("contrasena").toString();
                if (hash.isEmpty())
                    continue;
                ++hashes;
                QVERIFY2(hash.startsWith(QLatin1String("$argon2id$v=19$")), qPrintable(hash));
            }
            // SQLite: each account created, each signer's own, one reset. PostgreSQL: none,
            // the server keeps the logins' passwords.
            QCOMPARE(hashes, motor == QLatin1String("sqlite") ? 1 + 4 * 2 + 1 : 0);
            for (const QString &c : claves)
                QVERIFY2(!todo.contains(c), qPrintable(c));
        }
        if (motor == QLatin1String("sqlite")) {
            QFile f(LeeDireccionRegistro(direccion).ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            for (const QString &c : claves) {
                QVERIFY2(!bytes.contains(c.toUtf8()), qPrintable(c));
                QVERIFY2(!bytes.contains(QByteArray(reinterpret_cast<const char *>(c.utf16()), c.size() * 2)), qPrintable(c));
            }
        }
    }

    // A hash at the program's cost and at the test's both check; a wrong password does not.
    void hashArgon2id()
    {
        const QString minimo = HashContrasena(QStringLiteral("Contraseña-ñ-1"));
        // Lifts the small cost so that the next hash is made at the program's own, then restores
        // it for whatever is hashed later.
        costo_.reset();
        const QString programa = HashContrasena(QStringLiteral("Contraseña-ñ-1"));
        costo_.emplace();
        QVERIFY2(programa.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(programa));
        // The small cost is in force again, yet the costlier hash still checks: the parameters
        // come from the hash text, so stored passwords outlive a change of cost.
        QVERIFY(ContrasenaCoincide(programa, QStringLiteral("Contraseña-ñ-1")));
        QVERIFY(minimo.startsWith(QLatin1String("$argon2id$v=19$m=8,t=1,p=1$")));
        QVERIFY(ContrasenaCoincide(minimo, QStringLiteral("Contraseña-ñ-1")));
        // The same password without its two ñ is a different one. Text that is not a hash gives
        // false and not an exception.
        QVERIFY(!ContrasenaCoincide(minimo, QStringLiteral("Contrasena-n-1")));
        QVERIFY(!ContrasenaCoincide(QStringLiteral("no es una huella"), QStringLiteral("Contraseña-ñ-1")));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstFirmas)
#include "tst_firmas.moc"
