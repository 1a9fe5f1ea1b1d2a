/*
 * Rebuilds accounts by replaying the record's entries, and turns each change to an account into
 * new entries. Reads go through leeCuenta, which folds one account's entries into a TCuenta and
 * caches nothing, so a later call sees what has been appended since. Operations that need a
 * password pass through conContrasena, directly or by way of administra: it checks the password,
 * then runs the operation's lambda inside anexaSegun, and the entries the lambda returns are
 * appended. Hashes and verifiers are prepared before that call because they are slow, while checks
 * that depend on an account's state are made, or made again, inside it.
 */
#include "core/registro/Cuentas.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/FallasDePrueba.h"
#include "core/registro/PoliticaContrasenas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace {
// Compared with the count that includes the attempt at hand: the first wrong password leaves 2
// attempts, the second gives the last-attempt message, the third locks.
constexpr int MaxFallos = 3;
// In days, and itself accepted by fijaVigencia; the lower end is 0, which turns expiry off.
constexpr int MaxVigencia = 3650;
// Counted as QString::size does, in UTF-16 units after trimming, so a character outside the basic
// plane takes two.
constexpr int MaxNombre = 80;
// The passwords an account may not take again.
constexpr int ContrasenasRecordadas = 5;

// These keys are shared by the functions that write entries and by leeCuenta, which reads them
// back: changing one would leave the entries already written without their value.
const QString Usuario = QStringLiteral("usuario");
const QString Por = QStringLiteral("por");
const QString Contrasena = QStringLiteral("contrasena");

// Text that is not a JSON object gives an empty one, so a missing key reads as an empty string, 0
// or an empty array instead of failing.
QJsonObject detallesDe(const TEntrada &e) { return QJsonDocument::fromJson(e.detalles.toUtf8()).object(); }

QString cita(const QString &id) { return CitaEnMensaje(id); }

// An entry of the account: its content, and the account's ID first among its details.
TEntradaNueva entradaDe(Accion accion, const QString &id, QJsonObject detalles = {})
{
    detalles.insert(Usuario, id);
    TEntradaNueva n;
    n.accion = accion;
    // The key and the bytes must come from the same ID, since the key is the hash of those bytes.
    // Both use the ID in lower case, while the detail above keeps it as passed in.
    n.contenido = CuentaClave(id);
    n.bytes = CuentaContenido(id);
    n.detalles = DetallesJson(detalles);
    return n;
}

// Checks the trimmed name, so one made of spaces counts as empty. The line and paragraph
// separators are tested by themselves because Unicode does not class them as control characters,
// yet they would break the one line the name is printed on.
void compruebaNombre(const QString &nombre)
{
    const QString n = nombre.trimmed();
    const bool control = std::any_of(n.cbegin(), n.cend(), [](QChar c) { return c.category() == QChar::Other_Control
                                                                                  || c == QChar::LineSeparator
                                                                                  || c == QChar::ParagraphSeparator; });
    if (n.isEmpty() || control || n.size() > MaxNombre)
        throw ErrorAplicacion(MensajesCuentas::NombreInvalido);
}

// Counts list items, not distinct roles: a list that holds Administrador twice is refused as well.
// LeeRoles drops repeats before it calls this; crea passes the list as given.
void compruebaRoles(const QList<Rol> &roles)
{
    if (roles.isEmpty())
        throw ErrorAplicacion(MensajesCuentas::SinRoles);
    if (roles.contains(Rol::Administrador) && roles.size() > 1)
        throw ErrorAplicacion(MensajesCuentas::AdministradorNoFirma);
}

// Must agree with the lower case of CuentaContenido: "Ana" and "ana" are one account there, so
// they have to be one here.
bool mismaCuenta(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void compruebaAdministrador(const TCuenta &quien)
{
    if (!quien.tieneRol(Rol::Administrador))
        throw ErrorAplicacion(MensajesCuentas::NoAdministrador.arg(cita(quien.id)));
}

void compruebaActiva(const TCuenta &c)
{
    if (!c.activa)
        throw ErrorAplicacion(MensajesCuentas::DeBaja.arg(cita(c.id)));
}
} // namespace

void CompruebaIdCuenta(const QString &id)
{
    // A letter or digit first, then up to 31 characters that may also be ".", "_" or "-": "a" and
    // "ana.2" match, ".ana" and "ana 2" do not. Being static, the expression is built once.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,31}$"));
    if (!valido.match(id).hasMatch())
        throw ErrorAplicacion(MensajesCuentas::IdInvalido.arg(cita(id)));
}

// Lower case is what makes an ID unique whatever its case: "Ana" and "ANA" give the same bytes and
// so the same key. Changing a single byte of this text, the last line break included, would cut
// existing accounts off from their entries.
QByteArray CuentaContenido(const QString &id)
{
    return QByteArrayLiteral("estabilidad-cuenta 1\n") + id.toLower().toUtf8() + '\n';
}

QString CuentaClave(const QString &id) { return Sha256(CuentaContenido(id)); }

namespace {
const QByteArray VigenciaContenido = QByteArrayLiteral("estabilidad-vigencia-contrasenas 1\n");
}

QString VigenciaClave() { return Sha256(VigenciaContenido); }

// Shows one main state, where being given up hides a lock, and adds the pending password after it.
// Administrators are left out of that addition because it concerns what must be done before
// signing, which they do not do.
QString EstadoCuenta(Cuentas &cuentas, const TCuenta &c, const QString &instante)
{
    QStringList estado{!c.activa ? MensajesCuentas::EstadoDeBaja
                       : c.bloqueada ? MensajesCuentas::EstadoBloqueada
                                     : MensajesCuentas::Activa};
    if (c.activa && !c.tieneRol(Rol::Administrador) && cuentas.vencida(c, instante))
        estado << MensajesCuentas::EstadoVencida;
    return estado.join(QStringLiteral(", "));
}

QStringList SucesosPendientes(const QList<TCuenta> &cuentas)
{
    using namespace MensajesCuentas;
    QStringList lineas;
    for (const TCuenta &c : cuentas) {
        if (!c.activa)
            continue;
        // A lock takes the place of the count of wrong passwords. An empty bloqueadaPor marks the
        // automatic lock, whose entry carries a cause instead of an administrator.
        if (c.bloqueada)
            lineas << (c.bloqueadaPor.isEmpty() ? SucesoBloqueoAutomatico.arg(c.id, c.fechaBloqueo)
                                                : SucesoBloqueo.arg(c.id, c.fechaBloqueo, cita(c.bloqueadaPor)));
        else if (c.fallos == 1)
            lineas << SucesoFallo.arg(c.id, c.fechaFallo);
        else if (c.fallos > 1)
            lineas << SucesoFallos.arg(c.id).arg(c.fallos).arg(c.fechaFallo);
        // Separate from the chain above, so one account can give two lines, a lock and a reset. A
        // new account is provisional too, but it has no reset date and gives none.
        if (c.provisional && !c.fechaRestablecida.isEmpty())
            lineas << SucesoRestablecida.arg(c.id, cita(c.restablecidaPor), c.fechaRestablecida);
    }
    return lineas;
}

// Blank pieces are skipped and repeats dropped, keeping the order of first appearance: "analista,,
// revisor,analista" gives two roles. A text with no word in it reaches compruebaRoles as an empty
// list and is refused there.
QList<Rol> LeeRoles(const QString &texto)
{
    QList<Rol> roles;
    for (const QString &r : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = r.trimmed();
        if (t.isEmpty())
            continue;
        const std::optional<Rol> rol = RolDePalabra(t);
        if (!rol)
            throw ErrorAplicacion(MensajesCuentas::RolInvalido.arg(cita(t)));
        if (!roles.contains(*rol))
            roles << *rol;
    }
    compruebaRoles(roles);
    return roles;
}

// Replays the account's entries in the order the store gives them, each one overriding what came
// before. Gives none when no creation entry is found. Actions without a branch here change
// nothing, so a new kind of entry that alters an account needs its own.
std::optional<TCuenta> Cuentas::leeCuenta(const QString &id)
{
    const QString clave = CuentaClave(id);
    std::optional<TCuenta> c;
    for (const TEntrada &e : almacen_.entradasDeContenido(clave)) {
        if (e.contenido != clave)
            continue;
        const QJsonObject d = detallesDe(e);
        const std::optional<Accion> a = AccionDeClave(e.accion);
        if (a == Accion::AltaUsuario) {
            if (c)
                continue; // an ID is created once; the chain check shows any other
            c = TCuenta{};
            c->id = d.value(Usuario).toString();
            c->nombre = d.value(QLatin1String("nombre")).toString();
            // A role key this program does not know is skipped, not refused, so the account still
            // loads with the roles that are known.
            for (const QJsonValue &r : d.value(QLatin1String("roles")).toArray())
                if (const std::optional<Rol> rol = RolDeClave(r.toString()))
                    c->roles << *rol;
            c->hash = d.value(Contrasena).toString();
            c->hashes = QStringList{c->hash};
            c->instanteContrasena = e.instante;
            // An empty "por" means the account was created without an administrator, as the first
            // one is, with a password of its own choosing. Any other creator makes the password
            // provisional.
            c->provisional = !d.value(Por).toString().isEmpty();
            c->alta = e.secuencia;
            continue;
        }
        if (!c)
            continue;
        const QString fecha = FechaHoraLocal(e.instante, e.desplazamiento);
        if (a == Accion::ContrasenaRestablecida || a == Accion::CambioContrasena) {
            c->hash = d.value(Contrasena).toString();
            // The current password counts as one of the five: the sixth hash pushes out the
            // oldest. Where the server keeps passwords these are empty strings, which
            // compruebaNueva skips.
            c->hashes << c->hash;
            if (c->hashes.size() > ContrasenasRecordadas)
                c->hashes.removeFirst();
            c->instanteContrasena = e.instante;
            c->provisional = a == Accion::ContrasenaRestablecida;
            // A new password clears the wrong attempts but not a lock: a locked account that is
            // reset stays locked until an unlocking entry.
            c->fallos = 0;
            // Only the date goes when the account changes its own password. restablecidaPor and
            // restablecidaEn stay, because restablecimientoPendiente needs them until the next
            // signature.
            c->fechaRestablecida.clear();
            if (a == Accion::ContrasenaRestablecida) {
                c->restablecidaPor = d.value(Por).toString();
                c->restablecidaEn = e.secuencia;
                c->fechaRestablecida = fecha;
            }
        } else if (a == Accion::ContrasenaIncorrecta) {
            ++c->fallos;
            c->fechaFallo = fecha;
        } else if (a == Accion::ContrasenaCorrecta) {
            c->fallos = 0;
        } else if (a == Accion::BloqueoUsuario) {
            c->bloqueada = true;
            c->fechaBloqueo = fecha;
            c->bloqueadaPor = d.value(Por).toString();
        } else if (a == Accion::DesbloqueoUsuario || a == Accion::DesbloqueoPorDueno) {
            // The date and author of the lock are left in place; they have meaning only while
            // bloqueada is true.
            c->bloqueada = false;
            c->fallos = 0;
        } else if (a == Accion::BajaUsuario) {
            // No branch sets this back to true, which is what makes giving up an account final.
            c->activa = false;
        }
    }
    return c;
}

std::optional<TCuenta> Cuentas::cuenta(const QString &id) { return leeCuenta(id); }

QList<TCuenta> Cuentas::lista()
{
    QList<TCuenta> cuentas;
    // Each creation entry leads to a full replay of its account. The comparison with c->alta drops
    // a second creation entry for the same ID, which would otherwise list the account twice.
    for (const TEntrada &e : almacen_.entradasDeAccion(Accion::AltaUsuario))
        if (const std::optional<TCuenta> c = leeCuenta(detallesDe(e).value(Usuario).toString()); c && c->alta == e.secuencia)
            cuentas << *c;
    return cuentas;
}

// The last value read wins. A creation entry without the key reads as 0, which means no expiry.
int Cuentas::vigencia()
{
    // What the record's creation set, then what administrators set since.
    int dias = 0;
    if (const std::optional<TEntrada> creacion = almacen_.entrada(1); creacion && EsAccion(*creacion, Accion::CreacionRegistro))
        dias = detallesDe(*creacion).value(ClaveVigenciaInicial).toInt();
    for (const TEntrada &e : almacen_.entradasDeContenido(VigenciaClave()))
        if (EsAccion(e, Accion::VigenciaContrasenas) && e.contenido == VigenciaClave())
            dias = detallesDe(e).value(QLatin1String("dias")).toInt();
    return dias;
}

// A provisional password is due at once, even when the lifetime is 0.
bool Cuentas::vencida(const TCuenta &cuenta, const QString &instante)
{
    if (cuenta.provisional)
        return true;
    const int dias = vigencia();
    if (dias <= 0)
        return false;
    const QDateTime puesta = QDateTime::fromString(cuenta.instanteContrasena, Qt::ISODateWithMs);
    const QDateTime ahora = QDateTime::fromString(instante, Qt::ISODateWithMs);
    // The limit itself counts as expired: with 30 days, a password set on 1 March at 10:00 UTC is
    // due from 31 March at 10:00 UTC.
    return puesta.isValid() && ahora.isValid() && puesta.addDays(dias) <= ahora;
}

namespace {
// The password's own key in an entry's details, where the record keeps its hash.
QJsonObject conHash(const TContrasenaNueva &nueva, QJsonObject detalles = {})
{
    // With a verifier there is no hash, and the key is left out of the details altogether.
    if (!nueva.hash.isEmpty())
        detalles.insert(Contrasena, nueva.hash);
    return detalles;
}

// An account that can be used at all: it exists, is active and unlocked.
void compruebaUtilizable(const std::optional<TCuenta> &c, const QString &id)
{
    if (!c)
        throw ErrorAplicacion(MensajesCuentas::NoExiste.arg(cita(id)));
    compruebaActiva(*c);
    if (c->bloqueada)
        throw ErrorAplicacion(MensajesCuentas::Bloqueada.arg(cita(c->id)));
}

// A password tried on an account that does not exist or is locked: the entry that records
// it and the refusal it ends in; none for an account that can be used. One no longer
// active is refused at once, nothing recorded.
struct TIntento {
    TEntradaNueva entrada;
    QString rechazo;
};
std::optional<TIntento> intentoRechazado(const std::optional<TCuenta> &c, const QString &usuario)
{
    using namespace MensajesCuentas;
    if (!c) {
        // No account content goes with this entry, since there is no such account: the ID as typed
        // is kept in the details alone.
        TEntradaNueva n;
        n.accion = Accion::IntentoCuentaDesconocida;
        n.detalles = DetallesJson({{Usuario, usuario}});
        return TIntento{n, NoExiste.arg(cita(usuario))};
    }
    // Throws, so a caller inside anexaSegun leaves without handing over an entry.
    compruebaActiva(*c);
    if (c->bloqueada)
        return TIntento{entradaDe(Accion::IntentoCuentaBloqueada, c->id), Bloqueada.arg(cita(c->id))};
    return std::nullopt;
}
} // namespace

// The hash travels in the entry's details and the verifier in a field of its own;
// preparaContrasena fills one of the two, according to the engine.
TEntradaNueva Cuentas::cambio(const TCuenta &cuenta, const TContrasenaNueva &nueva)
{
    TEntradaNueva n = entradaDe(Accion::CambioContrasena, cuenta.id, conHash(nueva));
    n.verificador = nueva.verificador;
    return n;
}

// An empty "por" is written as it is: leeCuenta takes it as the sign that the password is not
// provisional.
TEntradaNueva Cuentas::entradaAlta(const TAltaCuenta &alta, const QString &por, const TContrasenaNueva &nueva)
{
    QStringList roles;
    for (Rol r : alta.roles)
        roles << ClaveRol(r);
    TEntradaNueva n = entradaDe(Accion::AltaUsuario, alta.id,
                                conHash(nueva, {{QStringLiteral("nombre"), alta.nombre.trimmed()},
                                                {QStringLiteral("roles"), QJsonArray::fromStringList(roles)},
                                                {Por, por}}));
    n.verificador = nueva.verificador;
    return n;
}

TEntradaNueva Cuentas::entradaVigencia(int dias, const QString &por)
{
    TEntradaNueva n;
    n.accion = Accion::VigenciaContrasenas;
    n.contenido = VigenciaClave();
    n.bytes = VigenciaContenido;
    n.detalles = DetallesJson({{QStringLiteral("dias"), dias}, {Por, por}});
    return n;
}

// The server's verifier is made for an ID, so callers that know the account pass the ID as created
// and not as typed. The pair is in the order of TContrasenaNueva: hash, then verifier.
TContrasenaNueva Cuentas::preparaContrasena(const QString &id, const QString &contrasena)
{
    if (ServidorDeCuentas *servidor = almacen_.cuentasEnServidor())
        return {QString(), servidor->verificador(id, contrasena)};
    return {HashContrasena(contrasena), QString()};
}

void Cuentas::compruebaNueva(const QString &id, const QString &contrasena)
{
    const std::optional<TCuenta> c = leeCuenta(id);
    // For an unknown account the policy is applied to the typed ID with no name, and no refusal
    // for its absence is given here: the password operation that follows finds the account missing
    // and refuses it.
    CompruebaContrasenaNueva(contrasena, c ? c->id : id, c ? c->nombre : QString());
    if (!c)
        return;
    // Each comparison is a slow hash, up to five of them, which is why callers run this before
    // taking the lock.
    for (const QString &hash : c->hashes)
        if (!hash.isEmpty() && ContrasenaCoincide(hash, contrasena))
            throw ErrorAplicacion(MensajesCuentas::ContrasenaUsada);
}

std::optional<TContrasenaNueva> Cuentas::nuevaPropia(const TCredencial &propia, const QString &nueva)
{
    if (nueva.isEmpty())
        return std::nullopt;
    // Compares the two typed texts, so it also works where the record holds no hash to compare
    // with.
    if (nueva == propia.contrasena)
        throw ErrorAplicacion(MensajesCuentas::ContrasenaRepetida);
    compruebaNueva(propia.usuario, nueva);
    const std::optional<TCuenta> cual = cuenta(propia.usuario);
    return preparaContrasena(cual ? cual->id : propia.usuario, nueva);
}

// Returns no entry when the password is still good, even if a new one was given, which is then not
// used. When it is due, the new one becomes an entry to append with the operation's own, and
// without one the exception tells the caller to ask for it.
QList<TEntradaNueva> Cuentas::renovacion(const TCuenta &c, const QString &instante,
                                         const std::optional<TContrasenaNueva> &nueva)
{
    if (!vencida(c, instante))
        return {};
    if (!nueva)
        throw ContrasenaVencida((c.provisional ? MensajesCuentas::Provisional : MensajesCuentas::Vencida).arg(cita(c.id)));
    return {cambio(c, *nueva)};
}

QString Cuentas::restablecimientoPendiente(const TCuenta &cuenta)
{
    if (cuenta.restablecidaEn <= 0)
        return {};
    // Sequence numbers decide, not dates: after a reset at entry 40, a signature at entry 35 does
    // not count and one at entry 52 ends the notice.
    for (const TEntrada &e : almacen_.entradasDeAccion(Accion::Firma))
        if (e.secuencia > cuenta.restablecidaEn
            && detallesDe(e).value(Usuario).toString().compare(cuenta.id, Qt::CaseInsensitive) == 0)
            return {};
    return cuenta.restablecidaPor;
}

// Counts again from the entries read under the lock, so two wrong attempts at once cannot both
// take the same number. The refusal is thrown after anexaSegun returns: thrown inside, it would
// leave the attempt unrecorded.
void Cuentas::fallaContrasena(AlmacenRegistro &almacen, const QString &id)
{
    using namespace MensajesCuentas;
    int fallos = 0;
    QString cual = id;
    almacen.anexaSegun([&](const QString &) {
        const std::optional<TCuenta> c = Cuentas(almacen).leeCuenta(id);
        // If the account was locked or given up in the meantime, that refusal is thrown and this
        // attempt is not counted.
        compruebaUtilizable(c, id);
        cual = c->id;
        fallos = c->fallos + 1;
        QList<TEntradaNueva> nuevas{entradaDe(Accion::ContrasenaIncorrecta, c->id, {{QStringLiteral("intentos"), fallos}})};
        // With 2 earlier failures, fallos is 3 and both entries, the wrong password and the lock,
        // go in the same append.
        if (fallos >= MaxFallos && !FallaPlantada(FallaDePrueba::SinBloqueo))
            nuevas << entradaDe(Accion::BloqueoUsuario, c->id, {{QStringLiteral("causa"), ClaveCausaBloqueo()}});
        return nuevas;
    });
    if (fallos >= MaxFallos)
        throw ErrorAplicacion(IncorrectaBloquea.arg(cita(cual)));
    if (fallos == MaxFallos - 1)
        throw ErrorAplicacion(IncorrectaUltimo.arg(cita(cual)));
    throw ErrorAplicacion(Incorrecta.arg(cita(cual)).arg(MaxFallos - fallos));
}

void Cuentas::registraIntento(const QString &usuario)
{
    std::optional<QString> rechazo;
    almacen_.anexaSegun([&](const QString &) {
        // Cleared first, so that the refusal always belongs to the latest run of this lambda.
        rechazo.reset();
        const std::optional<TIntento> intento = intentoRechazado(leeCuenta(usuario), usuario);
        if (!intento)
            return QList<TEntradaNueva>{};
        rechazo = intento->rechazo;
        return QList<TEntradaNueva>{intento->entrada};
    });
    if (rechazo)
        throw ErrorAplicacion(*rechazo);
}

// The server tells whether the password is right, by accepting or refusing a connection as the
// login. Two stores are in play: almacen_ records failed attempts, and the account's own
// connection writes what the operation returns.
QList<TEntrada> Cuentas::conContrasenaEnServidor(ServidorDeCuentas &servidor, const TCredencial &credencial,
                                                 const Operacion &operacion)
{
    std::optional<TCuenta> antes = leeCuenta(credencial.usuario);
    // Recorded through the operator's own connection: there is no login to try.
    if (intentoRechazado(antes, credencial.usuario)) {
        registraIntento(credencial.usuario);
        // registraIntento returned without throwing, so the account became usable in between; it
        // is read again because the earlier copy is out of date.
        antes = leeCuenta(credencial.usuario);
    }
    compruebaUtilizable(antes, credencial.usuario);
    std::unique_ptr<AlmacenRegistro> propio;
    try {
        // After this block propio is set: a refused password ends in fallaContrasena, which does
        // not return.
        propio = servidor.comoCuenta(antes->id, credencial.contrasena);
    } catch (const ContrasenaRechazada &) {
        // Recorded through the operator's own connection: the login could not open one.
        fallaContrasena(almacen_, antes->id);
    }
    // Everything the operation writes goes through the account's own login.
    Cuentas suyas(*propio);
    // The account is read again through the same store that writes, since it may have been locked
    // or given up while the connection was opened. Such a refusal throws and appends nothing.
    return propio->anexaSegun([&](const QString &instante) {
        const std::optional<TCuenta> c = suyas.leeCuenta(credencial.usuario);
        compruebaUtilizable(c, credencial.usuario);
        QList<TEntradaNueva> nuevas;
        if (c->fallos > 0)
            nuevas << entradaDe(Accion::ContrasenaCorrecta, c->id);
        return nuevas + operacion(*c, instante);
    });
}

// Wrong passwords and unusable accounts leave the lambda as entries to append, with the refusal
// kept in variables and thrown afterwards. Refusals from operacion are thrown from inside instead,
// so nothing is appended.
QList<TEntrada> Cuentas::conContrasena(const TCredencial &credencial, const Operacion &operacion)
{
    using namespace MensajesCuentas;
    if (ServidorDeCuentas *servidor = almacen_.cuentasEnServidor())
        return conContrasenaEnServidor(*servidor, credencial, operacion);
    const std::optional<TCuenta> antes = leeCuenta(credencial.usuario);
    if (antes)
        compruebaActiva(*antes);
    // The slow part, outside the lock; done again inside only if the password changed.
    bool correcta = antes && !antes->bloqueada && ContrasenaCoincide(antes->hash, credencial.contrasena);
    int fallos = 0;
    QString id = antes ? antes->id : credencial.usuario;
    // An attempt on an account that is not there or is locked: recorded, then refused.
    std::optional<QString> rechazo;
    const QList<TEntrada> anexadas = almacen_.anexaSegun([&](const QString &instante) {
        const std::optional<TCuenta> c = leeCuenta(credencial.usuario);
        rechazo.reset();
        if (const std::optional<TIntento> intento = intentoRechazado(c, credencial.usuario)) {
            rechazo = intento->rechazo;
            return QList<TEntradaNueva>{intento->entrada};
        }
        // The result from outside the lock stands while the hash is the same one. If the password
        // was changed in between, or the account has just appeared, it is checked against the
        // current hash.
        if (!antes || c->hash != antes->hash)
            correcta = ContrasenaCoincide(c->hash, credencial.contrasena);
        if (!correcta) {
            fallos = c->fallos + 1;
            QList<TEntradaNueva> nuevas{entradaDe(Accion::ContrasenaIncorrecta, c->id, {{QStringLiteral("intentos"), fallos}})};
            if (fallos >= MaxFallos && !FallaPlantada(FallaDePrueba::SinBloqueo))
                nuevas << entradaDe(Accion::BloqueoUsuario, c->id, {{QStringLiteral("causa"), ClaveCausaBloqueo()}});
            return nuevas;
        }
        QList<TEntradaNueva> nuevas;
        // This entry is what sets the count back to 0 in leeCuenta. It is written only after
        // failures, so ordinary use adds none.
        if (c->fallos > 0)
            nuevas << entradaDe(Accion::ContrasenaCorrecta, c->id);
        return nuevas + operacion(*c, instante);
    });
    if (rechazo)
        throw ErrorAplicacion(*rechazo);
    // fallos stays 0 when the password was right, so these three tests fall through to the return.
    if (fallos >= MaxFallos)
        throw ErrorAplicacion(IncorrectaBloquea.arg(cita(id)));
    if (fallos == MaxFallos - 1)
        throw ErrorAplicacion(IncorrectaUltimo.arg(cita(id)));
    if (fallos > 0)
        throw ErrorAplicacion(Incorrecta.arg(cita(id)).arg(MaxFallos - fallos));
    return anexadas;
}

// The role is looked at after the password, so a wrong password is counted whoever typed it. A
// refusal in here also drops the "correct password" entry, and the earlier failures stay counted.
QList<TEntrada> Cuentas::administra(
    const TCredencial &administrador, const QString &id,
    const std::function<QList<TEntradaNueva>(const TCuenta &, const TCuenta &)> &operacion)
{
    return conContrasena(administrador, [&](const TCuenta &quien, const QString &) {
        compruebaAdministrador(quien);
        // Read under the lock, so operacion decides on the account as it stands and not as a list
        // showed it earlier.
        const std::optional<TCuenta> c = leeCuenta(id);
        if (!c)
            throw ErrorAplicacion(MensajesCuentas::NoExiste.arg(cita(id)));
        return operacion(quien, *c);
    });
}

TCuenta Cuentas::crea(const TAltaCuenta &alta, const std::optional<TCredencial> &administrador)
{
    using namespace MensajesCuentas;
    CompruebaIdCuenta(alta.id);
    compruebaNombre(alta.nombre);
    compruebaRoles(alta.roles);
    CompruebaContrasenaNueva(alta.contrasena, alta.id, alta.nombre);
    // Looks for the content, not for an active account, so the ID of one given up is still taken.
    const auto sinUsar = [&] {
        if (almacen_.contenido(CuentaClave(alta.id)))
            throw ErrorAplicacion(IdUsado.arg(cita(alta.id)));
    };
    const auto hayCuentas = [&] { return !almacen_.entradasDeAccion(Accion::AltaUsuario).isEmpty(); };
    const auto primera = [&] {
        if (hayCuentas())
            throw ErrorAplicacion(FaltaAdministrador);
        // The owner names a PostgreSQL record's first administrator; no login names itself.
        if (almacen_.cuentasEnServidor())
            throw ErrorAplicacion(PrimeraEnServidor);
        if (!alta.roles.contains(Rol::Administrador))
            throw ErrorAplicacion(PrimeraAdministrador);
    };
    if (!administrador) {
        // Run here to refuse before the slow hash, and again under the lock, where it counts: two
        // first accounts created at once would both pass here, and the second one is stopped
        // inside.
        primera();
        const TContrasenaNueva nueva = preparaContrasena(alta.id, alta.contrasena);
        almacen_.anexaSegun([&](const QString &) {
            primera();
            sinUsar();
            return QList<TEntradaNueva>{entradaAlta(alta, QString(), nueva)};
        });
    } else {
        // An early refusal that spares the hash and the password check; the same test under the
        // lock is the one that decides.
        sinUsar();
        const TContrasenaNueva nueva = preparaContrasena(alta.id, alta.contrasena);
        conContrasena(*administrador, [&](const TCuenta &quien, const QString &) {
            compruebaAdministrador(quien);
            sinUsar();
            return QList<TEntradaNueva>{entradaAlta(alta, quien.id, nueva)};
        });
    }
    return *leeCuenta(alta.id);
}

void Cuentas::bloquea(const QString &id, const TCredencial &administrador)
{
    administra(administrador, id, [&](const TCuenta &quien, const TCuenta &c) {
        if (mismaCuenta(quien.id, c.id))
            throw ErrorAplicacion(MensajesCuentas::ASiMismo);
        compruebaActiva(c);
        if (c.bloqueada)
            throw ErrorAplicacion(MensajesCuentas::YaBloqueada.arg(cita(c.id)));
        // The "por" detail is how leeCuenta and SucesosPendientes tell this lock from the
        // automatic one.
        return QList<TEntradaNueva>{entradaDe(Accion::BloqueoUsuario, c.id, {{Por, quien.id}})};
    });
}

void Cuentas::desbloquea(const QString &id, const TCredencial &administrador)
{
    // Needs no check for the administrator's own account: a locked one is refused by conContrasena
    // before it gets here.
    administra(administrador, id, [&](const TCuenta &quien, const TCuenta &c) {
        compruebaActiva(c);
        if (!c.bloqueada)
            throw ErrorAplicacion(MensajesCuentas::NoBloqueada.arg(cita(c.id)));
        return QList<TEntradaNueva>{entradaDe(Accion::DesbloqueoUsuario, c.id, {{Por, quien.id}})};
    });
}

void Cuentas::desbloqueaComoDueno(const QString &id)
{
    using namespace MensajesCuentas;
    const std::optional<QString> dueno = almacen_.dueno();
    // An owner's name stands in for the password here, so without one nothing goes further. It is
    // also what the entry records.
    if (!dueno)
        throw ErrorAplicacion(NoEsDueno);
    almacen_.anexaSegun([&](const QString &) {
        const std::optional<TCuenta> c = leeCuenta(id);
        if (!c)
            throw ErrorAplicacion(NoExiste.arg(cita(id)));
        compruebaActiva(*c);
        // Other accounts are left to an administrator; this way in exists for when none can get
        // in.
        if (!c->tieneRol(Rol::Administrador))
            throw ErrorAplicacion(DuenoSoloAdministradores);
        if (!c->bloqueada)
            throw ErrorAplicacion(NoBloqueada.arg(cita(c->id)));
        return QList<TEntradaNueva>{entradaDe(Accion::DesbloqueoPorDueno, c->id, {{QStringLiteral("dueno"), *dueno}})};
    });
}

void Cuentas::restablece(const QString &id, const QString &nueva, const TCredencial &administrador)
{
    // The checks and the hash come first, outside the lock. An unknown ID passes through here and
    // is refused in administra, once the administrator's password has been checked.
    compruebaNueva(id, nueva);
    const std::optional<TCuenta> cual = leeCuenta(id);
    const TContrasenaNueva preparada = preparaContrasena(cual ? cual->id : id, nueva);
    administra(administrador, id, [&](const TCuenta &quien, const TCuenta &c) {
        compruebaActiva(c);
        TEntradaNueva n = entradaDe(Accion::ContrasenaRestablecida, c.id, conHash(preparada, {{Por, quien.id}}));
        n.verificador = preparada.verificador;
        return QList<TEntradaNueva>{n};
    });
}

void Cuentas::daDeBaja(const QString &id, const TCredencial &administrador)
{
    administra(administrador, id, [&](const TCuenta &quien, const TCuenta &c) {
        // The administrator who acts stays active, so giving up accounts cannot leave the record
        // without one. A locked account is accepted.
        if (mismaCuenta(quien.id, c.id))
            throw ErrorAplicacion(MensajesCuentas::ASiMismo);
        compruebaActiva(c);
        return QList<TEntradaNueva>{entradaDe(Accion::BajaUsuario, c.id, {{Por, quien.id}})};
    });
}

void Cuentas::fijaVigencia(int dias, const TCredencial &administrador)
{
    // Tested before the password, so a number out of range does not spend an attempt.
    if (dias < 0 || dias > MaxVigencia)
        throw ErrorAplicacion(MensajesCuentas::VigenciaInvalida);
    conContrasena(administrador, [&](const TCuenta &quien, const QString &) {
        compruebaAdministrador(quien);
        return QList<TEntradaNueva>{entradaVigencia(dias, quien.id)};
    });
}

// The current password is checked last, by conContrasena, after the new one has been accepted and
// prepared. A lock refuses the change there, but an expired or provisional password does not,
// since replacing it is the purpose.
void Cuentas::cambiaContrasena(const TCredencial &propia, const QString &nueva)
{
    if (nueva == propia.contrasena)
        throw ErrorAplicacion(MensajesCuentas::ContrasenaRepetida);
    compruebaNueva(propia.usuario, nueva);
    const std::optional<TCuenta> cual = leeCuenta(propia.usuario);
    const TContrasenaNueva preparada = preparaContrasena(cual ? cual->id : propia.usuario, nueva);
    conContrasena(propia, [&](const TCuenta &c, const QString &) { return QList<TEntradaNueva>{cambio(c, preparada)}; });
}

TCuenta Cuentas::entraAdministrador(const TCredencial &administrador)
{
    std::optional<TCuenta> cuenta;
    // Used for its check alone: the lambda adds no entries, though one may still be appended to
    // clear earlier failures.
    conContrasena(administrador, [&](const TCuenta &quien, const QString &) {
        compruebaAdministrador(quien);
        cuenta = quien;
        return QList<TEntradaNueva>{};
    });
    // Set whenever this is reached, because conContrasena throws if it does not run the lambda to
    // its end.
    return *cuenta;
}
