/*
 * Keeps each method's acceptance criterion as a series of numbered entries in the record, tied
 * together by a content key made from the method's name. Criterios::fija writes a version once the
 * password, the role and the change itself have been checked. The reading methods rebuild versions
 * from the entries through deEntrada and pass over those that do not read as one. TablaCriterios
 * then answers lookups by method from a list already read, without going back to the record.
 */
#include "core/registro/Criterios.h"
#include "core/comun/FechaHora.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/Cp1252.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
// Counted in QString's UTF-16 units, after trimming.
constexpr qsizetype MaxMetodo = 80;

// Written by elecciones and fija and read back by deEntrada; a changed key would leave the entries
// already recorded unreadable.
const QString Metodo = QStringLiteral("metodo");
const QString Version = QStringLiteral("version");
const QString Margen = QStringLiteral("margen");
const QString Confianza = QStringLiteral("confianza");
const QString Regla = QStringLiteral("regla");
const QString Lados = QStringLiteral("lados");
const QString Modelo = QStringLiteral("modelo");
const QString Motivo = QStringLiteral("motivo");
const QString Por = QStringLiteral("por");

// The criterion's choices as an entry holds them.
QJsonObject elecciones(const TCriterioEquivalencia &c)
{
    // Shared by the recorded entry and DetalleCriterio, so both write the choices alike; method
    // and version are added by the callers.
    return {{Margen, c.margen},
            {Confianza, c.confianza},
            {Regla, ClaveRegla(c.regla)},
            {Lados, ClaveLados(c.lados)},
            {Modelo, ClaveModelo(c.modelo)}};
}

// A version as its entry records it; none when the details do not read as one (a later
// program's choice this one does not know).
std::optional<TCriterioRegistrado> deEntrada(const TEntrada &e)
{
    if (!EsAccion(e, Accion::CriterioAceptacion))
        return std::nullopt;
    // Text that is not JSON gives an empty object, not an error. Its missing version reads as 0,
    // which the check further down turns away at the latest.
    const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
    const std::optional<ReglaEquivalencia> regla = ReglaDeClave(d.value(Regla).toString());
    const std::optional<LadosEquivalencia> lados = LadosDeClave(d.value(Lados).toString());
    const std::optional<ModeloEquivalencia> modelo = ModeloDeClave(d.value(Modelo).toString());
    if (!regla || !lados || !modelo)
        return std::nullopt;
    TCriterioRegistrado r;
    r.vigente.metodo = d.value(Metodo).toString();
    r.vigente.version = d.value(Version).toInt();
    r.vigente.criterio = {d.value(Margen).toDouble(), d.value(Confianza).toDouble(), *regla, *lados, *modelo};
    // The same test fija applies before writing, so values it would refuse are not read back as a
    // criterion either.
    if (r.vigente.version <= 0 || DefectoCriterio(r.vigente.criterio))
        return std::nullopt;
    r.motivo = d.value(Motivo).toString();
    r.por = d.value(Por).toString();
    r.instante = e.instante;
    r.desplazamiento = e.desplazamiento;
    r.entrada = e.secuencia;
    return r;
}

void compruebaMetodo(const QString &metodo)
{
    if (metodo.isEmpty())
        throw ErrorAplicacion(MensajesCriterios::SinMetodo);
    // The line and paragraph separators have Unicode categories of their own, outside the control
    // characters, so they are tested by name.
    const bool control = std::any_of(metodo.cbegin(), metodo.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    // A name no study file can hold would never judge a study.
    if (control || metodo.size() > MaxMetodo || !CabeEnCp1252(metodo))
        throw ErrorAplicacion(MensajesCriterios::MetodoInvalido);
}
} // namespace

QByteArray PrefijoCriterio()
{
    // Part of the hashed content: another prefix would change each method's key, and the versions
    // recorded before would no longer be found.
    return QByteArrayLiteral("estabilidad-criterio 1\n");
}

QByteArray CriterioContenido(const QString &metodo)
{
    // Method HPLC gives "estabilidad-criterio 1", a line break, "HPLC" and a line break. Spaces
    // around the name make no difference, but upper and lower case do.
    return PrefijoCriterio() + metodo.trimmed().toUtf8() + '\n';
}

QString CriterioClave(const QString &metodo)
{
    return Sha256(CriterioContenido(metodo));
}

QJsonObject DetalleCriterio(const TCriterioVigente &v)
{
    QJsonObject d = elecciones(v.criterio);
    // Only a criterion taken from the record has a method and a version to cite; any other is
    // described by its choices alone.
    if (v.delRegistro()) {
        d.insert(Metodo, v.metodo);
        d.insert(Version, v.version);
    }
    return d;
}

QStringList VeredictoEquivalenciaDe(const TEquivalenciaEstudio &e)
{
    // Without a result the error is the only line; otherwise there is one line for each condition.
    if (!e.resultado)
        return {e.error};
    QStringList lineas;
    for (const TEquivalenciaCondicion &c : e.resultado->condiciones)
        lineas << c.condicion + QStringLiteral(": ") + c.veredicto;
    return lineas;
}

QList<QStringList> FilasCriterios(const QList<TCriterioRegistrado> &criterios)
{
    // Fifteen significant digits keep a typed decimal as it was typed: 0.95 shows as 0.95 and 5.0
    // as 5, without binary rounding noise.
    const auto cifra = [](double v) { return QString::number(v, 'g', 15); };
    QList<QStringList> filas;
    for (const TCriterioRegistrado &r : criterios) {
        const TCriterioEquivalencia &c = r.vigente.criterio;
        filas << QStringList{r.vigente.metodo,
                             QString::number(r.vigente.version),
                             cifra(c.margen),
                             cifra(c.confianza),
                             ClaveRegla(c.regla),
                             ClaveLados(c.lados),
                             ClaveModelo(c.modelo),
                             FechaHoraLocal(r.instante, r.desplazamiento),
                             r.por,
                             CitaEnMensaje(r.motivo)};
    }
    return filas;
}

QList<TCriterioRegistrado> Criterios::historial(const QString &metodo)
{
    const QString m = metodo.trimmed();
    const QString clave = CriterioClave(m);
    QList<TCriterioRegistrado> versiones;
    // The key and the name in the details must both match, so an entry filed under this key but
    // naming another method is left out. The versions keep the order the store gives them.
    for (const TEntrada &e : almacen_.entradasDeContenido(clave))
        if (e.contenido == clave)
            if (std::optional<TCriterioRegistrado> r = deEntrada(e); r && r->vigente.metodo == m)
                versiones << *r;
    return versiones;
}

std::optional<TCriterioRegistrado> Criterios::vigente(const QString &metodo)
{
    const QList<TCriterioRegistrado> versiones = historial(metodo);
    if (versiones.isEmpty())
        return std::nullopt;
    // The current version is the last in the store's order, not the one with the highest number,
    // so this relies on entries coming oldest first.
    return versiones.back();
}

QList<TCriterioRegistrado> Criterios::lista()
{
    // The last version of each method, in the order the methods were first set.
    QList<TCriterioRegistrado> criterios;
    // Where each method stands in the list, so a later version overwrites in place: entries A1,
    // B1, A2 give A2, B1.
    QHash<QString, qsizetype> posicion;
    for (const TEntrada &e : almacen_.entradasDeAccion(Accion::CriterioAceptacion)) {
        std::optional<TCriterioRegistrado> r = deEntrada(e);
        // The key is worked out again from the name in the details, the same match historial asks
        // for.
        if (!r || e.contenido != CriterioClave(r->vigente.metodo))
            continue;
        const auto i = posicion.constFind(r->vigente.metodo);
        if (i == posicion.cend()) {
            posicion.insert(r->vigente.metodo, criterios.size());
            criterios << *r;
        } else {
            criterios[*i] = *r;
        }
    }
    return criterios;
}

TCriterioRegistrado Criterios::fija(const QString &metodoDado, const TCriterioEquivalencia &criterio,
                                    const QString &motivo, const TCredencial &credencial)
{
    // Trimmed once for the key, the bytes and the details alike: historial compares the stored
    // name with a trimmed one.
    const QString metodo = metodoDado.trimmed();
    compruebaMetodo(metodo);
    if (const std::optional<QString> defecto = DefectoCriterio(criterio))
        throw ErrorAplicacion(*defecto);
    if (motivo.trimmed().isEmpty())
        throw ErrorAplicacion(MensajesCriterios::SinMotivo);
    Cuentas cuentas(almacen_);
    const QList<TEntrada> anexadas = cuentas.conContrasena(credencial, [&](const TCuenta &quien, const QString &) {
        // Either role is enough, judged on the account that conContrasena hands over.
        if (!quien.tieneRol(Rol::Administrador) && !quien.tieneRol(Rol::Aprobador))
            throw ErrorAplicacion(MensajesCriterios::SinPermiso.arg(CitaEnMensaje(quien.id)));
        // Under the lock: the version that follows the last one recorded.
        const std::optional<TCriterioRegistrado> anterior = vigente(metodo);
        // A version must change the criterion; a new reason alone does not make one.
        if (anterior && anterior->vigente.criterio == criterio)
            throw ErrorAplicacion(MensajesCriterios::SinCambio.arg(CitaEnMensaje(metodo)).arg(anterior->vigente.version));
        QJsonObject detalles = elecciones(criterio);
        detalles.insert(Metodo, metodo);
        // A method's first version is 1, and after version 3 comes 4. Reading the previous one
        // before the lock could give two simultaneous changes the same number.
        detalles.insert(Version, anterior ? anterior->vigente.version + 1 : 1);
        detalles.insert(Motivo, motivo.trimmed());
        detalles.insert(Por, quien.id);
        TEntradaNueva n;
        n.accion = Accion::CriterioAceptacion;
        n.contenido = CriterioClave(metodo);
        n.bytes = CriterioContenido(metodo);
        n.detalles = DetallesJson(detalles);
        return QList<TEntradaNueva>{n};
    });
    // Parsed from the appended entry, so the caller gets the instant and sequence the store gave
    // it. This needs the criterion's entry to be the last one appended, and deEntrada to accept
    // whatever was written above.
    return *deEntrada(anexadas.back());
}

TablaCriterios::TablaCriterios(const QList<TCriterioRegistrado> &criterios)
{
    // A later item replaces an earlier one of the same method, so a list with several versions
    // must come oldest first.
    for (const TCriterioRegistrado &c : criterios)
        porMetodo_.insert(c.vigente.metodo, c.vigente);
}

std::optional<TCriterioVigente> TablaCriterios::de(const QString &metodo) const
{
    // Trimmed as fija stores the name, so a study's method with stray spaces still finds its
    // criterion.
    const auto i = porMetodo_.constFind(metodo.trimmed());
    if (i == porMetodo_.cend())
        return std::nullopt;
    return *i;
}
