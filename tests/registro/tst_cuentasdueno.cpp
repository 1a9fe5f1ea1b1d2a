// The last administrator is never locked out for good: the record's owner (the SQLite
// file's owner on the system, the owner of the PostgreSQL record) unlocks an administrator's
// account without a password, recorded; nobody else can. Attempts on an account that does
// not exist or is locked are recorded before they are refused. On SQLite and on a real
// PostgreSQL server the test starts itself; and --usuario-desbloquear without --como.
#include "ClavesDePrueba.h"
#include "Ejecucion.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Registro.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {
const TCredencial Admin{QStringLiteral("admin"), ClavesDePrueba::Administrador};
const QString Mala = QStringLiteral("No-es-esta-1");

// The actions of the last n entries of the record, oldest first.
QStringList ultimas(AlmacenRegistro &almacen, int n)
{
    QStringList acciones;
    for (qint64 s = almacen.cuentaEntradas() - n + 1; s <= almacen.cuentaEntradas(); ++s)
        acciones << almacen.entrada(s)->accion;
    return acciones;
}
} // namespace

class TstCuentasDueno : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ServidorDeRegistros pg_{{QStringLiteral("ana")}};
    QString sinPg_;
    bool omitePg_ = false;
    int registros_ = 0;
    CostoMinimoDePrueba costo_;

    // A record's address as its owner and as someone else uses it; empty when the engine
    // is missing (the case is skipped or failed then).
    std::pair<QString, QString> nuevo(const QString &motor)
    {
        const QString nombre = QStringLiteral("dueno%1").arg(++registros_);
        if (motor != QLatin1String("postgresql")) {
            const QString sqlite = QStringLiteral("sqlite:") + dir_.filePath(nombre + QStringLiteral(".sqlite"));
            return {sqlite, sqlite};
        }
        if (!sinPg_.isEmpty()) {
            if (omitePg_)
                QTest::qSkip(qPrintable(sinPg_), __FILE__, __LINE__);
            else
                QTest::qFail(qPrintable(sinPg_), __FILE__, __LINE__);
            return {};
        }
        const QString ana = pg_.nuevoRegistro(nombre);
        return {pg_.direccion(QStringLiteral("dueno"), nombre), ana};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        sinPg_ = pg_.prepara(omitePg_);
    }

    void desbloqueoPorElDueno_data() { Motores(); }
    void desbloqueoPorElDueno()
    {
        QFETCH(QString, motor);
        const auto [comoDueno, comoOtro] = nuevo(motor);
        if (comoDueno.isEmpty())
            return;
        const auto otro = AbreAlmacen(LeeDireccionRegistro(comoOtro), Apertura::CreaSiFalta);
        Cuentas cuentas(*otro);
        // A PostgreSQL record's first administrator is named by its owner.
        if (motor == QLatin1String("postgresql"))
            CreaRegistro(LeeDireccionRegistro(comoDueno), TAdministradorInicial{Admin.usuario, QStringLiteral("Administración"),
                                                                                 [] { return Admin.contrasena; }});
        else
            cuentas.crea({Admin.usuario, QStringLiteral("Administración"), {Rol::Administrador}, Admin.contrasena},
                         std::nullopt);
        cuentas.crea({QStringLiteral("ana"), QStringLiteral("Ana Pérez"), {Rol::Analista}, ClavesDePrueba::Inicial},
                     Admin);

        // Attempts on an account that is not there, or locked: recorded, then refused.
        QCOMPARE(MensajeDeError([&] { cuentas.entraAdministrador({QStringLiteral("nadie"), Mala}); }),
                 MensajesCuentas::NoExiste.arg(CitaEnMensaje(QStringLiteral("nadie"))));
        QCOMPARE(ultimas(*otro, 1), QStringList{ClaveAccion(Accion::IntentoCuentaDesconocida)});
        for (int i = 0; i < 3; ++i)
            MensajeDeError([&] { cuentas.entraAdministrador({Admin.usuario, Mala}); });
        QVERIFY(cuentas.cuenta(Admin.usuario)->bloqueada);
        QCOMPARE(MensajeDeError([&] { cuentas.entraAdministrador(Admin); }),
                 MensajesCuentas::Bloqueada.arg(CitaEnMensaje(Admin.usuario)));
        QCOMPARE(ultimas(*otro, 1), QStringList{ClaveAccion(Accion::IntentoCuentaBloqueada)});

        // Nobody but the owner unlocks without a password.
        if (motor == QLatin1String("sqlite"))
            QCOMPARE(::chown(QFile::encodeName(LeeDireccionRegistro(comoOtro).ruta).constData(), 65534, 65534), 0);
        QCOMPARE(MensajeDeError([&] { cuentas.desbloqueaComoDueno(Admin.usuario); }), MensajesCuentas::NoEsDueno);
        if (motor == QLatin1String("sqlite"))
            QCOMPARE(::chown(QFile::encodeName(LeeDireccionRegistro(comoOtro).ruta).constData(), geteuid(), getegid()), 0);

        const auto delDueno = AbreAlmacen(LeeDireccionRegistro(comoDueno), Apertura::Existente);
        Cuentas comoElDueno(*delDueno);
        QCOMPARE(MensajeDeError([&] { comoElDueno.desbloqueaComoDueno(QStringLiteral("ana")); }),
                 MensajesCuentas::DuenoSoloAdministradores);
        comoElDueno.desbloqueaComoDueno(Admin.usuario);
        QCOMPARE(ultimas(*delDueno, 1), QStringList{ClaveAccion(Accion::DesbloqueoPorDueno)});
        QVERIFY(delDueno->entrada(delDueno->cuentaEntradas())->detalles.contains(QStringLiteral("\"dueno\":")));
        QCOMPARE(comoElDueno.entraAdministrador(Admin).id, Admin.usuario);
        // And administers again: the server, too, counts the owner's unlock.
        cuentas.bloquea(QStringLiteral("ana"), Admin);
        QVERIFY(cuentas.cuenta(QStringLiteral("ana"))->bloqueada);
        qint64 n = 0;
        QCOMPARE(Registro(*delDueno).verificaRegistro(n), std::nullopt);
    }

    // The command line: --usuario-desbloquear without --como, run by the file's owner.
    void desdeLaLineaDeOrdenes()
    {
        const QString registro = nuevo(QStringLiteral("sqlite")).first;
        {
            const auto almacen = AbreAlmacen(LeeDireccionRegistro(registro), Apertura::CreaSiFalta);
            Cuentas cuentas(*almacen);
            cuentas.crea({Admin.usuario, QStringLiteral("Administración"), {Rol::Administrador}, Admin.contrasena},
                         std::nullopt);
            for (int i = 0; i < 3; ++i)
                MensajeDeError([&] { cuentas.entraAdministrador({Admin.usuario, Mala}); });
        }
        const TEjecucion r = Ejecuta(QStringLiteral(PROGRAMA), {QStringLiteral("--registro"), registro,
                                                                QStringLiteral("--usuario-desbloquear"), Admin.usuario});
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.lineas(), QStringList{MensajesCuentas::HechoDesbloqueo.arg(Admin.usuario)});
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstCuentasDueno)
#include "tst_cuentasdueno.moc"
