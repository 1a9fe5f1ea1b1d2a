/*
 * Remembers outside the record which identity and head were last seen at each address, and
 * compares a record against that memory. An address becomes a place key through LugarDe, the place
 * leads to identities, and an identity leads to heads, so CompruebaAncla can detect both another
 * record at the same place and a chain that no longer holds a known entry. The witness is either
 * settings files or memory, behind the same interface. Ordinary use calls anota, which moves a
 * head only forward; after a restoration reancla overwrites it, since the restored chain may end
 * earlier than the head kept.
 */
#include "core/registro/Anclaje.h"
#include "core/comun/TextosAncla.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/ClavesRegistro.h"
#include "core/registro/FallasDePrueba.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSettings>
#include <QSysInfo>
#include <algorithm>

namespace {
// Four groups of four hexadecimal digits.
QString agrupa(const QString &cifras)
{
    // "3f9a12cd88e0b7a1" becomes "3f9a-12cd-88e0-b7a1". The loop takes four groups whatever the
    // length, so input shorter than 16 digits gives empty or short groups and input beyond 16 is
    // dropped.
    QStringList grupos;
    for (qsizetype i = 0; i < 16; i += 4)
        grupos << cifras.mid(i, 4);
    return grupos.join(QLatin1Char('-'));
}

// The settings keys of a source.
QString claveCabeza(const QString &identidad, const char *campo)
{
    return QStringLiteral("Testigos/%1/%2").arg(identidad, QLatin1String(campo));
}
QString claveLugar(const QString &lugar, const char *campo)
{
    // A place contains slashes, which QSettings would read as nested groups, so the key carries
    // the first 16 characters of its hash. The hash cannot be turned back into the address, which
    // is why anota and reancla also store the place itself under "lugar".
    return QStringLiteral("Lugares/%1/%2").arg(Sha256(lugar.toUtf8()).left(16), QLatin1String(campo));
}

// The laboratory's witness file, as the system-wide settings name it.
const QString ClaveTestigo = QStringLiteral("Registro/testigo");

class TestigoEstacion final : public Testigo {
public:
    TestigoEstacion()
    {
        const QSettings sistema(QSettings::SystemScope, QCoreApplication::organizationName(),
                                QCoreApplication::applicationName());
        // Read once, when the witness is built: a change to the system-wide setting takes effect
        // only with a new witness. Without the setting the path is empty and fuentes yields only
        // the user's settings.
        laboratorio_ = sistema.value(ClaveTestigo).toString();
    }

    QList<TCabezaConocida> cabezas(const QString &identidad) override
    {
        QList<TCabezaConocida> lista;
        for (const auto &ajustes : fuentes()) {
            const qint64 s = ajustes->value(claveCabeza(identidad, "secuencia")).toLongLong();
            const QString h = ajustes->value(claveCabeza(identidad, "huella")).toString();
            // A source that never noted this identity yields 0 and an empty hash, and is left out.
            // The list therefore holds from zero to two heads, and they may differ, because each
            // source is written separately.
            if (s > 0 && !h.isEmpty())
                lista << TCabezaConocida{s, h, ajustes->value(claveCabeza(identidad, "restauracion")).toLongLong()};
        }
        return lista;
    }

    QStringList identidadesEn(const QString &lugar) override
    {
        // The user's settings come first and the laboratory's file second, and RegistroConocidoEn
        // relies on that order when it takes the front one. The same identity appears twice when
        // both sources hold it.
        QStringList lista;
        for (const auto &ajustes : fuentes())
            if (const QString id = ajustes->value(claveLugar(lugar, "identidad")).toString(); !id.isEmpty())
                lista << id;
        return lista;
    }

    void anota(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) override
    {
        for (const auto &ajustes : fuentes()) {
            // Written only when the place changes hands. The head of the previous identity stays
            // under its own key, so that record can still be checked if it turns up again.
            if (ajustes->value(claveLugar(lugar, "identidad")).toString() != identidad) {
                ajustes->setValue(claveLugar(lugar, "lugar"), lugar);
                ajustes->setValue(claveLugar(lugar, "identidad"), identidad);
            }
            // Each source is compared by itself. With 120 kept, a head at 118 changes nothing, and
            // neither does another at 120 with a different hash; 121 replaces both number and
            // hash. The restoration number is left as it was, since only reancla may move it.
            if (ajustes->value(claveCabeza(identidad, "secuencia")).toLongLong() < cabeza.secuencia) {
                ajustes->setValue(claveCabeza(identidad, "secuencia"), cabeza.secuencia);
                ajustes->setValue(claveCabeza(identidad, "huella"), cabeza.huella);
            }
            ajustes->sync();
        }
    }

    void reancla(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) override
    {
        // No comparison with what is kept: a head at 90 replaces one at 120. Storing the
        // restoration number with it means that the same restoration no longer excuses a missing
        // head in CompruebaAncla.
        for (const auto &ajustes : fuentes()) {
            ajustes->setValue(claveLugar(lugar, "lugar"), lugar);
            ajustes->setValue(claveLugar(lugar, "identidad"), identidad);
            ajustes->setValue(claveCabeza(identidad, "secuencia"), cabeza.secuencia);
            ajustes->setValue(claveCabeza(identidad, "huella"), cabeza.huella);
            ajustes->setValue(claveCabeza(identidad, "restauracion"), cabeza.restauracion);
            ajustes->sync();
        }
    }

private:
    // Read afresh each time: another process may have written since.
    std::vector<std::unique_ptr<QSettings>> fuentes() const
    {
        // Held by pointer because a QSettings cannot be copied or moved into a vector.
        std::vector<std::unique_ptr<QSettings>> f;
        f.push_back(std::make_unique<QSettings>());
        // Only the user's own file: a system-wide one is no workstation's memory.
        f.back()->setFallbacksEnabled(false);
        if (!laboratorio_.isEmpty())
            f.push_back(std::make_unique<QSettings>(laboratorio_, QSettings::IniFormat));
        return f;
    }

    QString laboratorio_;
};
} // namespace

QString IdentidadNueva()
{
    // Padded with zeros to 16 digits, so a small number still fills the four groups: 0x1f gives
    // "0000-0000-0000-001f".
    return agrupa(QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
}

QString IdentidadDe(const TEntrada &creacion)
{
    // Details that are empty, not JSON or without the field all end as an empty string here, and
    // so fall back to the entry's hash instead of failing.
    const QString propia = QJsonDocument::fromJson(creacion.detalles.toUtf8()).object().value(QLatin1String("identidad")).toString();
    return propia.isEmpty() ? agrupa(creacion.huella.left(16)) : propia;
}

TAnclaRegistro AnclaDe(AlmacenRegistro &almacen)
{
    TAnclaRegistro a;
    // One view for both reads, so an entry added by another process in between cannot pair the
    // identity with a head from a different moment. A record with no entries leaves identity,
    // number and hash at their defaults.
    almacen.enUnaVista([&] {
        if (const std::optional<TEntrada> creacion = almacen.entrada(1))
            a.identidad = IdentidadDe(*creacion);
        if (const std::optional<TEntrada> ultima = almacen.ultimaEntrada()) {
            a.secuencia = ultima->secuencia;
            a.huella = ultima->huella;
        }
    });
    a.local = almacen.esLocal();
    return a;
}

QString LugarDe(const TDireccionRegistro &d)
{
    if (d.motor == TDireccionRegistro::Motor::Sqlite)
        return QStringLiteral("sqlite:%1:%2").arg(QSysInfo::machineHostName(), d.ruta);
    return QStringLiteral("postgresql://%1:%2/%3").arg(d.anfitrion).arg(d.puerto).arg(d.baseDatos);
}

std::unique_ptr<Testigo> TestigoDeLaEstacion() { return std::make_unique<TestigoEstacion>(); }

QList<TCabezaConocida> TestigoEnMemoria::cabezas(const QString &identidad)
{
    return cabezas_.contains(identidad) ? QList<TCabezaConocida>{cabezas_.value(identidad)} : QList<TCabezaConocida>{};
}

QStringList TestigoEnMemoria::identidadesEn(const QString &lugar)
{
    return lugares_.contains(lugar) ? QStringList{lugares_.value(lugar)} : QStringList{};
}

void TestigoEnMemoria::anota(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza)
{
    lugares_.insert(lugar, identidad);
    // An identity seen for the first time gets a default head with number 0, so a first head
    // numbered 1 or more is taken. As in the settings witness, the restoration number is not
    // touched.
    TCabezaConocida &c = cabezas_[identidad];
    if (c.secuencia < cabeza.secuencia) {
        c.secuencia = cabeza.secuencia;
        c.huella = cabeza.huella;
    }
}

void TestigoEnMemoria::reancla(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza)
{
    lugares_.insert(lugar, identidad);
    cabezas_.insert(identidad, cabeza);
}

QString CompruebaAncla(AlmacenRegistro &almacen, const TDireccionRegistro &direccion, Testigo &testigo,
                       qint64 *restaurado)
{
    if (FallaPlantada(FallaDePrueba::SinAncla)) {
        if (restaurado)
            *restaurado = 0;
        return {};
    }
    // The witness first, the chain after: a head another workstation noted was committed
    // before it was noted, so the view taken after reading it holds it.
    const std::optional<TEntrada> creacion = almacen.entrada(1);
    // A record without entries has an empty identity, so it is refused wherever the witness
    // remembers some identity for the place.
    const QString identidad = creacion ? IdentidadDe(*creacion) : QString();
    const QStringList identidades = testigo.identidadesEn(LugarDe(direccion));
    const QList<TCabezaConocida> cabezas = testigo.cabezas(identidad);
    QString causa;
    for (const QString &id : identidades)
        if (id != identidad)
            causa = MensajesAncla::CausaOtro.arg(identidad, id);
    if (restaurado)
        *restaurado = 0;
    // Heads are compared only when the identity agrees, as those of another record would say
    // nothing about this one. The last entry and the lookups share one view, so the length and the
    // entries belong to the same state of the chain.
    if (causa.isEmpty() && !cabezas.isEmpty())
        almacen.enUnaVista([&] {
            const std::optional<TEntrada> ultima = almacen.ultimaEntrada();
            const qint64 hasta = ultima ? ultima->secuencia : 0;
            std::optional<QList<TEntrada>> restauraciones; // read only when a head is not held
            // A restoration the head's source had not taken, at or before the head, gave it up.
            const auto perdida = [&](const TCabezaConocida &c) {
                if (!restauraciones)
                    restauraciones = almacen.entradasDeAccion(Accion::RestauracionRegistro);
                for (const TEntrada &r : *restauraciones)
                    if (r.secuencia > c.restauracion && r.secuencia <= c.secuencia) {
                        if (restaurado)
                            *restaurado = restauraciones->back().secuencia;
                        return true;
                    }
                return false;
            };
            for (const TCabezaConocida &c : cabezas) {
                const QString corta = c.huella.left(CifrasCabeza);
                const std::optional<TEntrada> e = c.secuencia > hasta ? std::nullopt : almacen.entrada(c.secuencia);
                // The restorations are consulted only for a head that is missing or differs, and
                // one lost head does not end the loop. A later head may still be refused, so
                // restaurado can be other than 0 together with a refusal: the returned text has to
                // be looked at first.
                if ((!e || e->huella != c.huella) && perdida(c))
                    continue;
                // With a kept head at 120, a record that ends at 90 is reported as cut short, and
                // one that reaches 130 but has another hash at 120 as rebuilt. The first such head
                // ends the comparison.
                if (c.secuencia > hasta) {
                    causa = MensajesAncla::CausaCorto.arg(identidad).arg(hasta).arg(c.secuencia).arg(corta);
                    return;
                }
                if (!e || e->huella != c.huella) {
                    causa = MensajesAncla::CausaRehecho.arg(identidad)
                                .arg(c.secuencia)
                                .arg(e ? e->huella.left(CifrasCabeza) : QString())
                                .arg(corta);
                    return;
                }
            }
        });
    return causa.isEmpty() ? QString() : MensajesAncla::Rechazo.arg(direccion.mostrada(), causa);
}

std::optional<TRegistroConocido> RegistroConocidoEn(const TDireccionRegistro &direccion, Testigo &testigo)
{
    const QStringList ids = testigo.identidadesEn(LugarDe(direccion));
    if (ids.isEmpty())
        return std::nullopt;
    // The head starts at number 0 and is replaced only by a higher one, so an identity without
    // heads keeps the default and equal numbers keep the first source's.
    TRegistroConocido r{ids.front(), {}};
    for (const TCabezaConocida &c : testigo.cabezas(r.identidad))
        if (c.secuencia > r.cabeza.secuencia)
            r.cabeza = c;
    return r;
}

QJsonObject DetallesCreacion(const std::optional<TRegistroConocido> &reemplazado)
{
    QJsonObject d{{QStringLiteral("identidad"), IdentidadNueva()}};
    if (reemplazado)
        d.insert(QStringLiteral("reemplaza"), QJsonObject{{QStringLiteral("identidad"), reemplazado->identidad},
                                                          {QStringLiteral("secuencia"), reemplazado->cabeza.secuencia},
                                                          {QStringLiteral("huella"), reemplazado->cabeza.huella}});
    return d;
}

QStringList RegistraCambioDireccion(const TDireccionRegistro &desde, const TDireccionRegistro &hacia)
{
    // Addresses written differently may still point to the same place, for instance a PostgreSQL
    // one with another user, and then there is no move to record.
    if (LugarDe(desde) == LugarDe(hacia))
        return {};
    QStringList fallos;
    std::unique_ptr<AlmacenRegistro> almacenes[2];
    QString identidades[2];
    const TDireccionRegistro *direcciones[2] = {&desde, &hacia};
    // Both records are opened before either is written, because each entry names both identities.
    // One that cannot be opened leaves its message, an empty identity and a null store, which the
    // second loop skips while the other record still gets its entry.
    for (int i = 0; i < 2; ++i) {
        try {
            almacenes[i] = AbreAlmacen(*direcciones[i], Apertura::Existente);
            identidades[i] = AnclaDe(*almacenes[i]).identidad;
        } catch (const ErrorAplicacion &e) {
            fallos << e.mensaje();
        }
    }
    TEntradaNueva n;
    n.accion = Accion::CambioDireccion;
    n.detalles = DetallesJson({{QStringLiteral("desde"), desde.texto},
                               {QStringLiteral("hacia"), hacia.texto},
                               {QStringLiteral("registro_desde"), identidades[0]},
                               {QStringLiteral("registro_hacia"), identidades[1]}});
    for (const auto &almacen : almacenes)
        if (almacen) {
            try {
                almacen->anexa({n});
            } catch (const ErrorAplicacion &e) {
                fallos << e.mensaje();
            }
        }
    return fallos;
}
