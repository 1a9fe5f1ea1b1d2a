/*
 * Exercises the controls of the record: signatures, accounts and passwords, the witness of the
 * record's head, copies, the locked address and the PostgreSQL server's own rules.
 * CompruebaControles builds one Laboratorio, a base record with its accounts, and runs a table of
 * cases over it; the cases that need a record work on a copy of that base, so what one does is not
 * seen by the next. Within a case, rechazado, aceptado and exige add a difference and let the case
 * go on, while other exceptions end it in SinExcepcion. Steps in a case build on the earlier ones,
 * so their order matters. CompruebaControlesPostgres works on the record it is given, and
 * AlteraSqlite is the tool that changes a SQLite record from outside.
 */
#include "core/validacion/ControlesOQ.h"

#include "core/comun/Textos.h"
#include "core/comun/TextosAncla.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenPostgres.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Copias.h"
#include "core/registro/Cuentas.h"
#include "core/registro/DireccionRegistro.h"
#include "core/registro/Firmas.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/PoliticaContrasenas.h"
#include "core/registro/Registro.h"
#include "core/registro/Revision.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/validacion/Manifiesto.h"
#include "core/validacion/TextosValidacion.h"

#include <QDateTime>
#include <QJsonObject>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <thread>

namespace {
// The accounts' IDs. The roles noted beside them are given in Laboratorio's constructor, and the
// cases choose their signers by those roles.
const QString Admin = QStringLiteral("oq-admin");
const QString Ana = QStringLiteral("oq-ana"); // analista
const QString Eva = QStringLiteral("oq-eva"); // revisor, aprobador
const QString Jon = QStringLiteral("oq-jon"); // aprobador
const QString Luz = QStringLiteral("oq-luz"); // analista, revisor
// Can never match a drawn password, since those begin with "Vz-" and this does not.
const QString Incorrecta = QStringLiteral("no-es-la-clave-0");

// A password of the run's own, never shown: 24 random consonants and digits between marks.
// Without vowels it never holds an account's ID or a word of its name, as a password
// policy may forbid. The policy's library finds now and then a run of such a draw too
// simple ("bcdf", "3456"): drawn again until the policy takes it, so that the check's own
// accounts never make its cases differ. After many draws refused the last one is used, and
// the preparation says what the policy answered.
QString claveNueva()
{
    // Also leaves out l, 0 and 1, besides the vowels.
    static const QString letras = QStringLiteral("bcdfghjkmnpqrstvwxzBCDFGHJKLMNPQRSTVWXZ23456789");
    constexpr int Intentos = 64;
    QString c;
    for (int intento = 0; intento < Intentos; ++intento) {
        // The result has 30 characters: 3 of opening mark, 24 drawn and 3 of closing mark.
        c = QStringLiteral("Vz-");
        // Drawn from the system's generator, not from a seeded sequence, so passwords cannot be
        // repeated from run to run.
        for (int i = 0; i < 24; ++i)
            c += letras[QRandomGenerator::system()->bounded(int(letras.size()))];
        c += QStringLiteral("-7k");
        try {
            // Accepting ends the loop; a refusal is swallowed by the catch and the next turn draws
            // again.
            CompruebaContrasenaNueva(c, QStringLiteral("oq"), QString());
            break;
        } catch (const ErrorAplicacion &) {
        }
    }
    return c;
}

// A save's file step that writes no file: only the record is exercised.
class SinArchivo final : public PasoArchivo {
public:
    // All three steps succeed without doing anything, so a refusal seen in a case comes from the
    // record and not from the disk.
    void escribeTemporal() override {}
    void reemplaza() override {}
    void descarta() noexcept override {}
};

// A witness the case keeps across the openings of its record.
class TestigoPrestado final : public Testigo {
public:
    // AbreAlmacen takes ownership of the witness it is given, and would destroy it with the store.
    // This wrapper is what it owns; the witness behind it keeps its heads and must outlive each
    // store opened with it.
    explicit TestigoPrestado(Testigo &testigo) : t_(testigo) {}
    QList<TCabezaConocida> cabezas(const QString &identidad) override { return t_.cabezas(identidad); }
    QStringList identidadesEn(const QString &lugar) override { return t_.identidadesEn(lugar); }
    void anota(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) override
    {
        // Passes on what the store notes, so the next opening is judged against the heads this one
        // left.
        t_.anota(lugar, identidad, cabeza);
    }
    void reancla(const QString &lugar, const QString &identidad, const TCabezaConocida &cabeza) override
    {
        t_.reancla(lugar, identidad, cabeza);
    }

private:
    Testigo &t_;
};

// The step refused with exactly that message; otherwise a difference naming the step.
void rechazado(QStringList &d, const QString &paso, const QString &esperado, const std::function<void()> &trabajo)
{
    try {
        trabajo();
    } catch (const ErrorAplicacion &e) {
        if (e.mensaje() != esperado)
            d << QStringLiteral("%1: «%2»; se esperaba «%3»").arg(paso, e.mensaje(), esperado);
        // Returns after a refusal, right or wrong; the line after the try is reached only when the
        // step was let through.
        return;
    }
    d << QStringLiteral("%1: se aceptó; se esperaba «%2»").arg(paso, esperado);
}

// The step done; its refusal otherwise, as a difference naming the step.
void aceptado(QStringList &d, const QString &paso, const std::function<void()> &trabajo)
{
    try {
        trabajo();
    } catch (const ErrorAplicacion &e) {
        d << QStringLiteral("%1: %2").arg(paso, MensajeConPunto(e.mensaje()));
    }
}

// For conditions read from the record. The message is built before the call, whether or not it is
// needed.
void exige(QStringList &d, bool cumple, const QString &falta)
{
    if (!cumple)
        d << falta;
}

// The check's records: one made once with the accounts, copied for each case (the copy
// taken by the store itself, as --registro-copia does), with the reference study at a
// path of the folder.
class Laboratorio {
public:
    // Builds all that the cases share. An exception here leaves no laboratory, and
    // CompruebaControles then reports the failure in each case.
    explicit Laboratorio(const QString &estudio)
    {
        if (!carpeta_.isValid())
            throw ErrorAplicacion(QStringLiteral("no se pudo crear una carpeta temporal: %1").arg(carpeta_.errorString()));
        bytes_ = LeeBytes(estudio);
        ruta_ = carpeta_.filePath(QStringLiteral("estudio.w07"));
        // A second study that differs from the first in one cell: a "12.5" there becomes "12.51",
        // and an empty cell becomes "1". The cases use it as the study after an edit.
        TEstudio otro = LeeW07(bytes_);
        otro.stgdatos.fijaCelda(2, 1, otro.stgdatos.celda(2, 1) + QLatin1Char('1'));
        cambiado_ = EscribeW07(otro);
        // Passwords are drawn before the accounts exist, since the creation below reads them
        // through clave.
        for (const QString &id : {Admin, Ana, Eva, Jon, Luz})
            claves_.insert(id, claveNueva());
        base_ = AbreAlmacen(direccion(QStringLiteral("base")), Apertura::CreaSiFalta, nullptr);
        Cuentas cuentas(*base_);
        // The first account is created without a credential, because there is no administrator yet
        // to give one. The others need admin().
        cuentas.crea({Admin, QStringLiteral("Administración (OQ)"), {Rol::Administrador}, clave(Admin)}, std::nullopt);
        // Luz and Eva hold two roles each so that a case can refuse them for having signed before,
        // and not for lacking a role.
        const QList<std::pair<QString, QList<Rol>>> firmantes{{Ana, {Rol::Analista}},
                                                             {Eva, {Rol::Revisor, Rol::Aprobador}},
                                                             {Jon, {Rol::Aprobador}},
                                                             {Luz, {Rol::Analista, Rol::Revisor}}};
        for (const auto &[id, roles] : firmantes) {
            // The password an administrator sets is provisional and does not serve for signing.
            // Each signer therefore changes it at once for the one kept in claves_.
            const QString provisional = claveNueva();
            cuentas.crea({id, QStringLiteral("Firmante %1 (OQ)").arg(id), roles, provisional}, admin());
            cuentas.cambiaContrasena({id, provisional}, clave(id));
        }
        // The study enters the base record at ruta_, so each copy already knows its content and
        // its path.
        Registro(*base_).incorpora(bytes_, ruta_);
    }

    // The name becomes the file's name in the temporary folder, so two records need different
    // names and "base" is taken.
    TDireccionRegistro direccion(const QString &nombre) const
    {
        return LeeDireccionRegistro(QStringLiteral("sqlite:") + carpeta_.filePath(nombre + QStringLiteral(".sqlite")));
    }
    // The case's own record, a copy of the base, opened without the workstation's witness.
    std::unique_ptr<AlmacenRegistro> nuevo(const QString &nombre)
    {
        // Copies the base as it stands after the constructor; the cases write to their copies and
        // leave the base alone.
        base_->copiaEn(direccion(nombre).ruta);
        return AbreAlmacen(direccion(nombre), Apertura::Existente, nullptr);
    }
    QString carpeta(const QString &nombre) const { return carpeta_.filePath(nombre); }

    // An ID that is not among the accounts gives an empty password, not an error.
    QString clave(const QString &id) const { return claves_.value(id); }
    TCredencial admin() const { return {Admin, clave(Admin)}; }
    const QByteArray &estudio() const { return bytes_; }
    const QByteArray &cambiado() const { return cambiado_; } // the study with one cell changed
    const QString &ruta() const { return ruta_; }

    // Signs through FirmaEstudio with defaults for what a case does not vary: the reference study
    // and the account's own password. An empty argument means that default, so an empty password
    // cannot be tried through here. nueva asks for a change of password along with the signature.
    TFirma firma(Registro &registro, Significado s, const QString &id, const QString &contrasena = {},
                 const QString &nueva = {}, const QByteArray &bytes = {}) const
    {
        return FirmaEstudio(registro, TPeticionFirma{bytes.isEmpty() ? bytes_ : bytes, ruta_, s,
                                                     {id, contrasena.isEmpty() ? clave(id) : contrasena}, nueva});
    }

    // Records the review of the study's history by that account, which a signature as reviewer
    // needs first.
    TRevision revisa(Registro &registro, const QString &id) const
    {
        return RevisaHistorial(registro, TPeticionRevision{bytes_, ruta_, {id, clave(id)}, {}});
    }

private:
    // Declared first so that it is destroyed last: base_ closes its file before the folder is
    // removed.
    QTemporaryDir carpeta_;
    QByteArray bytes_, cambiado_;
    QString ruta_;
    // Passwords in the base record by ID. A case that changes one does so in its own copy, and
    // this value stays right for the rest.
    QHash<QString, QString> claves_;
    // Stays open for the whole run, since each new case copies from it.
    std::unique_ptr<AlmacenRegistro> base_;
};

QString etiqueta(Significado s) { return QStringLiteral("«%1»").arg(EtiquetaSignificado(s)); }

// Tries each signature before the one it depends on and then in order, so every refusal is
// followed by the step that lifts it.
void ordenFirmas(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoOrdenFirmas);
    Registro r(*almacen);
    using S = Significado;
    // The history reviewed first: only the order is in question.
    aceptado(d, QStringLiteral("revisión del historial"), [&] { l.revisa(r, Eva); });
    // Eva has the role and the history is reviewed, so the missing earlier signature is the only
    // reason left for a refusal.
    rechazado(d, etiqueta(S::Revisado) + QStringLiteral(" sin ") + etiqueta(S::Realizado),
              MensajesFirmas::Orden.arg(EtiquetaSignificado(S::Realizado)), [&] { l.firma(r, S::Revisado, Eva); });
    aceptado(d, etiqueta(S::Realizado), [&] { l.firma(r, S::Realizado, Ana); });
    // The same for approval: only "Realizado" is there, and the message must name the missing
    // "Revisado".
    rechazado(d, etiqueta(S::Aprobado) + QStringLiteral(" sin ") + etiqueta(S::Revisado),
              MensajesFirmas::Orden.arg(EtiquetaSignificado(S::Revisado)), [&] { l.firma(r, S::Aprobado, Jon); });
    aceptado(d, etiqueta(S::Revisado), [&] { l.firma(r, S::Revisado, Eva); });
    aceptado(d, etiqueta(S::Aprobado), [&] { l.firma(r, S::Aprobado, Jon); });
    // Three accepted signatures and two refused ones: a count other than 3 means that a refusal
    // left a trace or a signature was lost.
    const qsizetype n = FirmasDe(r, l.estudio()).firmas.size();
    exige(d, n == 3, QStringLiteral("el estudio muestra %1 firmas; se esperaban 3").arg(n));
}

// Each signature is tried by an account that lacks the role it needs, and the message must name
// that role.
void rolesFirmas(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoRolesFirmas);
    Registro r(*almacen);
    using S = Significado;
    const auto sinRol = [&](const QString &id, Rol rol, S s) {
        rechazado(d, QStringLiteral("%1 por %2").arg(etiqueta(s), id),
                  MensajesFirmas::SinRol.arg(CitaEnMensaje(id), PalabraRol(rol), EtiquetaSignificado(s)),
                  [&] { l.firma(r, s, id); });
    };
    sinRol(Jon, Rol::Analista, S::Realizado);
    // Administering accounts gives no right to sign: Admin holds only that role.
    sinRol(Admin, Rol::Analista, S::Realizado);
    // Signed so that the next refusal is about the role and not about the order. The history is
    // left unreviewed, so the expected message also requires that the role be looked at before the
    // review.
    aceptado(d, etiqueta(S::Realizado), [&] { l.firma(r, S::Realizado, Ana); });
    sinRol(Jon, Rol::Revisor, S::Revisado);
}

// Luz and Eva each hold the roles for two consecutive signatures, so only having signed the
// earlier one can stop them.
void personasFirmas(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoPersonasFirmas);
    Registro r(*almacen);
    using S = Significado;
    const auto misma = [&](const QString &id, S antes, S s) {
        rechazado(d, QStringLiteral("%1 por %2, que firmó %3").arg(etiqueta(s), id, etiqueta(antes)),
                  MensajesFirmas::MismaPersona.arg(CitaEnMensaje(id), EtiquetaSignificado(antes), EtiquetaSignificado(s)),
                  [&] { l.firma(r, s, id); });
    };
    aceptado(d, etiqueta(S::Realizado), [&] { l.firma(r, S::Realizado, Luz); });
    // The review comes before Luz's attempt; without it the missing review could be the reason
    // given for the refusal.
    aceptado(d, QStringLiteral("revisión del historial"), [&] { l.revisa(r, Eva); });
    misma(Luz, S::Realizado, S::Revisado);
    aceptado(d, etiqueta(S::Revisado), [&] { l.firma(r, S::Revisado, Eva); });
    // Eva may approve by role, but has just signed as reviewer of this same study.
    misma(Eva, S::Revisado, S::Aprobado);
}

// A signature belongs to the content signed. Saving changed content over it must announce the
// loss, ask for a reason, clear the signature and leave the mark in the history.
void firmasAnuladas(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoFirmasAnuladas);
    Registro r(*almacen);
    aceptado(d, etiqueta(Significado::Realizado), [&] { l.firma(r, Significado::Realizado, Ana); });
    // A save over the same path, from the signed study to the changed one; only the reason varies.
    const auto guardado = [&](const QString &motivo) {
        return TGuardado{l.estudio(), l.ruta(), l.cambiado(), l.ruta(), motivo};
    };
    // Asks for the plan without saving, which is where a user would be told of the loss
    // beforehand.
    exige(d, r.planea(guardado({})).anulaFirmas(), QStringLiteral("el guardado no dice que anula la firma"));
    // A reason made of blanks must count as none.
    rechazado(d, QStringLiteral("guardado sin motivo"), MensajesFirmas::MotivoObligatorio, [&] {
        SinArchivo paso;
        r.guarda(guardado(QStringLiteral("  ")), paso);
    });
    aceptado(d, QStringLiteral("guardado con motivo"), [&] {
        SinArchivo paso;
        r.guarda(guardado(QStringLiteral("corrección de captura (OQ)")), paso);
    });
    // Both contents are asked for: the new one must not inherit the signature, nor the old one
    // still show it.
    exige(d, FirmasDe(r, l.estudio()).vacio() && FirmasDe(r, l.cambiado()).vacio(),
          QStringLiteral("después del cambio el estudio sigue mostrando una firma"));
    // The history is reached from the new content's hash, so the line also proves that the two
    // contents are linked.
    const QStringList historial = LineasHistorial(FilasHistorial(r.linaje(Sha256(l.cambiado()))));
    // The tabs on both sides require the mark to fill a column of its own; the same words inside a
    // longer text would not do.
    exige(d, historial.join(QLatin1Char('\n')).contains(QLatin1Char('\t') + MensajesFirmas::FirmaAnulada + QLatin1Char('\t')),
          QStringLiteral("el historial no marca la firma anulada"));
}

void revisionHistorial(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoRevisionHistorial);
    Registro r(*almacen);
    using S = Significado;
    // Kept for its entry number, which the refusal of Luz's own review must quote.
    TFirma realizada;
    aceptado(d, etiqueta(S::Realizado), [&] { realizada = l.firma(r, S::Realizado, Luz); });
    // The last change of the study, which the message about the missing review names as the one to
    // review up to.
    const qint64 ultimo = r.verificaArchivo(l.estudio(), l.ruta()).ultimoCambio;
    rechazado(d, etiqueta(S::Revisado) + QStringLiteral(" sin revisión"),
              MensajesFirmas::SinRevision.arg(ultimo).arg(EtiquetaSignificado(S::Revisado)),
              [&] { l.firma(r, S::Revisado, Eva); });
    // Luz has the reviewer's role, so the refusal can only come from her having signed the work.
    rechazado(d, QStringLiteral("revisión por quien firmó ") + etiqueta(S::Realizado),
              MensajesRevision::Autor.arg(CitaEnMensaje(Luz), EtiquetaSignificado(S::Realizado)).arg(realizada.entrada),
              [&] { l.revisa(r, Luz); });
    // Ana signed nothing in this record but lacks the role, so this is the other reason for
    // refusing a review.
    rechazado(d, QStringLiteral("revisión sin el rol"), MensajesRevision::SinRol.arg(CitaEnMensaje(Ana)),
              [&] { l.revisa(r, Ana); });
    // Recorded by a reviewer who did not do the work; the signature refused above is then accepted
    // on the next step.
    aceptado(d, QStringLiteral("revisión del historial"), [&] { l.revisa(r, Eva); });
    aceptado(d, etiqueta(S::Revisado) + QStringLiteral(" tras la revisión"), [&] { l.firma(r, S::Revisado, Eva); });
}

void politicaContrasenas(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoPoliticaContrasenas);
    Cuentas cuentas(*almacen);
    // Each attempt gives Ana's current password, so the refusal is about the new one. That holds
    // only until a change is accepted, so the refused ones come first.
    const auto cambia = [&](const QString &nueva) { cuentas.cambiaContrasena({Ana, l.clave(Ana)}, nueva); };
    // Nine characters, mixed like the accepted ones, so that only the length is wrong.
    rechazado(d, QStringLiteral("contraseña de 9 caracteres"), MensajesCuentas::ContrasenaCorta,
              [&] { cambia(QStringLiteral("Vz-7kQ2x9")); });
    // Long enough at 20 characters, but with the whole ID oq-ana inside.
    rechazado(d, QStringLiteral("contraseña con el usuario"), MensajesCuentas::ContrasenaConId,
              [&] { cambia(QStringLiteral("Vz-7kQ2x9-") + Ana + QStringLiteral("-Wp4")); });
    // "Firmante" is a word of the name given to the account in Laboratorio; the ID does not
    // appear.
    rechazado(d, QStringLiteral("contraseña con el nombre"), MensajesCuentas::ContrasenaConNombre,
              [&] { cambia(QStringLiteral("Vz-7kQ2x9-Firmante-Wp4")); });
    const QString nueva = claveNueva();
    aceptado(d, QStringLiteral("contraseña nueva"), [&] { cambia(nueva); });
    // The current password is now nueva, and the one before it must be refused as already used.
    rechazado(d, QStringLiteral("la anterior otra vez"), MensajesCuentas::ContrasenaUsada,
              [&] { cuentas.cambiaContrasena({Ana, nueva}, l.clave(Ana)); });
}

void bloqueo(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoBloqueo);
    Registro r(*almacen);
    Cuentas cuentas(*almacen);
    // The password is tried by signing, so this case covers the path a signer takes and not only
    // the account's own check.
    const auto intento = [&](const QString &contrasena) { l.firma(r, Significado::Realizado, Ana, contrasena); };
    const QString cita = CitaEnMensaje(Ana);
    // Three failures lock the account: the first message says 2 attempts are left, the second that
    // one is left, and the third that the account is locked. An accepted attempt in between would
    // spoil the series.
    rechazado(d, QStringLiteral("primera contraseña incorrecta"), MensajesCuentas::Incorrecta.arg(cita).arg(2),
              [&] { intento(Incorrecta); });
    rechazado(d, QStringLiteral("segunda contraseña incorrecta"), MensajesCuentas::IncorrectaUltimo.arg(cita),
              [&] { intento(Incorrecta); });
    rechazado(d, QStringLiteral("tercera contraseña incorrecta"), MensajesCuentas::IncorrectaBloquea.arg(cita),
              [&] { intento(Incorrecta); });
    exige(d, cuentas.cuenta(Ana)->bloqueada, QStringLiteral("la cuenta no quedó bloqueada"));
    // The lock must hold against the right password too, or it would stop only those who do not
    // know it.
    rechazado(d, QStringLiteral("la contraseña correcta en la cuenta bloqueada"), MensajesCuentas::Bloqueada.arg(cita),
              [&] { intento(l.clave(Ana)); });
    aceptado(d, QStringLiteral("desbloqueo por el administrador"), [&] { cuentas.desbloquea(Ana, l.admin()); });
    // The same attempt that was refused two steps before, now with the lock lifted.
    aceptado(d, QStringLiteral("firma tras el desbloqueo"), [&] { intento(l.clave(Ana)); });
}

// Judges the expiry at instants worked out from the moment the password was set, so the case does
// not wait or touch the clock.
void vigencia(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoVigencia);
    Cuentas cuentas(*almacen);
    aceptado(d, QStringLiteral("vigencia de 30 días"), [&] { cuentas.fijaVigencia(30, l.admin()); });
    // Read after the change of policy and copied, so both questions below are about the same
    // instant.
    const TCuenta ana = *cuentas.cuenta(Ana);
    const QDateTime puesta = QDateTime::fromString(ana.instanteContrasena, Qt::ISODateWithMs);
    // Gives the instant in the same ISO form with milliseconds that the account stores.
    const auto tras = [&](qint64 segundos) { return puesta.addSecs(segundos).toString(Qt::ISODateWithMs); };
    constexpr qint64 Dia = 24 * 3600;
    // 30 days are 2592000 seconds; the checks stand at 2591940 and 2592060. The exact limit is not
    // tried, so the case does not say which side it falls on.
    exige(d, !cuentas.vencida(ana, tras(30 * Dia - 60)), QStringLiteral("vencida un minuto antes de los 30 días"));
    exige(d, cuentas.vencida(ana, tras(30 * Dia + 60)), QStringLiteral("vigente un minuto después de los 30 días"));
}

// Follows a password set by the administrator: it cannot sign alone, cannot be kept as the new
// one, and signs once it is replaced in the same request.
void provisional(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoProvisional);
    Registro r(*almacen);
    Cuentas cuentas(*almacen);
    const QString puesta = claveNueva(), propia = claveNueva();
    aceptado(d, QStringLiteral("contraseña puesta por el administrador"), [&] { cuentas.restablece(Ana, puesta, l.admin()); });
    exige(d, cuentas.cuenta(Ana)->provisional, QStringLiteral("la contraseña puesta no queda por cambiar"));
    rechazado(d, QStringLiteral("firma con la contraseña puesta"), MensajesCuentas::Provisional.arg(CitaEnMensaje(Ana)),
              [&] { l.firma(r, Significado::Realizado, Ana, puesta); });
    // Giving the same text as old and new would fulfil the change in form only, and leave a
    // password the administrator knows.
    rechazado(d, QStringLiteral("la misma como nueva"), MensajesCuentas::ContrasenaRepetida,
              [&] { l.firma(r, Significado::Realizado, Ana, puesta, puesta); });
    // One call changes the password and signs, so the flag read next must be gone.
    aceptado(d, QStringLiteral("firma con una nueva"), [&] { l.firma(r, Significado::Realizado, Ana, puesta, propia); });
    exige(d, !cuentas.cuenta(Ana)->provisional, QStringLiteral("la contraseña nueva sigue por cambiar"));
}

void cambioExterno(Laboratorio &l, QStringList &d)
{
    const auto almacen = l.nuevo(TextosValidacion::CasoCambioExterno);
    Registro r(*almacen);
    // The changed bytes are presented at the path where the record knows the original ones, as if
    // another program had edited the file.
    const TEstadoArchivo e = r.verificaArchivo(l.cambiado(), l.ruta());
    exige(d, e.situacion == Situacion::ModificadoFuera, QStringLiteral("el archivo cambiado no se ve modificado fuera del programa"));
    rechazado(d, QStringLiteral("firma del archivo cambiado"), MensajesFirmas::ModificadoFuera.arg(l.ruta()),
              [&] { l.firma(r, Significado::Realizado, Ana, {}, {}, l.cambiado()); });
    // The content before and after the save is the same changed study, so the reason demanded is
    // for the change made outside and not for an edit in this save.
    rechazado(d, QStringLiteral("guardado sin el motivo del cambio"),
              MensajesRegistro::MotivoExternoObligatorio.arg(CitaEnMensaje(RutaNormal(l.ruta()))), [&] {
                  SinArchivo paso;
                  r.guarda(TGuardado{l.cambiado(), l.ruta(), l.cambiado(), l.ruta(), {}}, paso);
              });
}

// The record's last entry gone, as its file's owner could do with other tools.
QString quitaUltima(const TDireccionRegistro &direccion, qint64 ultima)
{
    const QString n = QString::number(ultima);
    return AlteraSqlite(direccion.ruta, {QStringLiteral("DELETE FROM cambios WHERE entrada = ") + n,
                                         QStringLiteral("DELETE FROM contenidos WHERE entrada = ") + n,
                                         QStringLiteral("DELETE FROM entradas WHERE secuencia = ") + n});
}

// A chain cut at its end still links up to its new last entry, so the chain alone does not show
// the loss. The witness that saw the former head does.
void anclaCola(Laboratorio &l, QStringList &d)
{
    const TDireccionRegistro direccion = l.direccion(TextosValidacion::CasoAnclaCola);
    // Only the copied file is wanted: the store returned is closed at once, and the record is
    // opened again with a witness.
    l.nuevo(TextosValidacion::CasoAnclaCola);
    TestigoEnMemoria testigo;
    TAnclaRegistro cabeza;
    {
        const auto almacen = AbreAlmacen(direccion, Apertura::Existente, std::make_unique<TestigoPrestado>(testigo));
        // Adds an entry of the case's own, which becomes the head that is later removed.
        Registro(*almacen).registraEmision(
            TEmision{Accion::Impresion, l.estudio(), l.ruta(), QStringLiteral("página de resultados"), QStringLiteral("OQ"), {}});
        // Taken while the store is open; the end of the block closes it before the file is altered
        // from outside.
        cabeza = AnclaDe(*almacen);
    }
    // Without the removal the remaining steps would judge a whole record, so the case stops here.
    if (const QString fallo = quitaUltima(direccion, cabeza.secuencia); !fallo.isEmpty())
        throw ErrorAplicacion(QStringLiteral("no se pudo quitar la última entrada: %1").arg(fallo));
    const auto almacen = AbreAlmacen(direccion, Apertura::Existente, std::make_unique<TestigoPrestado>(testigo));
    // If the head was entry 5, the record now ends at 4 and the witness knew 5; the message gives
    // both, with the first CifrasCabeza digits of the known hash.
    const QString esperado = MensajesAncla::Rechazo.arg(
        direccion.mostrada(), MensajesAncla::CausaCorto.arg(cabeza.identidad)
                                  .arg(cabeza.secuencia - 1)
                                  .arg(cabeza.secuencia)
                                  .arg(cabeza.huella.left(CifrasCabeza)));
    // Opening a cut record does not throw: the store opens and carries the reason in rechazo().
    exige(d, almacen->rechazo() == esperado,
          QStringLiteral("el registro recortado: «%1»; se esperaba «%2»").arg(almacen->rechazo(), esperado));
    // The same reason must stop a write, so that no new entry can take the place of the one
    // removed.
    rechazado(d, QStringLiteral("guardado en el registro recortado"), esperado,
              [&] { Registro(*almacen).incorpora(l.cambiado(), l.carpeta(QStringLiteral("otro.w07"))); });
}

// The record's file replaced by the copy, as the laboratory restores one.
void devuelve(const QString &copia, const TDireccionRegistro &direccion)
{
    // SQLite keeps recent changes in "-wal" and its index in "-shm"; left behind, they would
    // belong to another state of the file. The main file must go as well, since QFile::copy does
    // not overwrite. The record must be closed before this is called.
    for (const char *cola : {"", "-wal", "-shm"})
        QFile::remove(direccion.ruta + QLatin1String(cola));
    if (!QFile::copy(copia, direccion.ruta))
        throw ErrorAplicacion(QStringLiteral("no se pudo devolver la copia a %1").arg(direccion.ruta));
}

// Returns the same copy twice. The first time it ends where the witness last saw the record and is
// accepted; the second time the record had moved on, and the copy needs the owner's explicit
// restoration.
void copiaRestaurada(Laboratorio &l, QStringList &d)
{
    const TDireccionRegistro direccion = l.direccion(TextosValidacion::CasoCopiaRestaurada);
    l.nuevo(TextosValidacion::CasoCopiaRestaurada);
    TestigoEnMemoria testigo;
    // Each opening shares the one witness through a new wrapper, so the heads noted in one are
    // known to the next.
    const auto abre = [&] { return AbreAlmacen(direccion, Apertura::Existente, std::make_unique<TestigoPrestado>(testigo)); };
    const QString copia = l.carpeta(QStringLiteral("copia.sqlite"));
    TCopiaRegistro hecha;
    TAnclaRegistro antes;
    {
        const auto almacen = abre();
        aceptado(d, QStringLiteral("copia"), [&] { hecha = CopiaRegistro(*almacen, copia); });
        // The head at the time of the copy, against which the copy and the returned record are
        // compared.
        antes = AnclaDe(*almacen);
    }
    // The copy must end at the same entry with the same hash, and its number of entries must equal
    // the last sequence, which holds when entries are numbered from 1 without gaps.
    exige(d, hecha.ancla.identidad == antes.identidad && hecha.ancla.secuencia == antes.secuencia
                 && hecha.ancla.huella == antes.huella && hecha.entradas == antes.secuencia,
          QStringLiteral("la copia termina en la entrada %1 y el registro en la %2").arg(hecha.ancla.secuencia).arg(antes.secuencia));
    devuelve(copia, direccion);
    {
        const auto almacen = abre();
        // The copy's head is the one the witness knows, so there is no reason to reject it.
        exige(d, almacen->rechazo().isEmpty(), QStringLiteral("la copia devuelta: ") + almacen->rechazo());
        const TAnclaRegistro despues = AnclaDe(*almacen);
        exige(d, despues.identidad == antes.identidad && despues.huella == antes.huella,
              QStringLiteral("la copia devuelta no es el mismo registro con la misma última entrada"));
        // Adds an entry, and with it moves the head the witness knows beyond the end of the copy.
        aceptado(d, QStringLiteral("guardado tras devolver la copia"),
                 [&] { Registro(*almacen).incorpora(l.cambiado(), l.carpeta(QStringLiteral("otro.w07"))); });
    }
    // The copy is now older than the record the witness knew.
    devuelve(copia, direccion);
    // The store lives only for this expression, so the file is closed again before the restoration
    // opens it.
    exige(d, !abre()->rechazo().isEmpty(), QStringLiteral("una copia anterior devuelta se acepta sin más"));
    // The reason is checked first with an empty one, while the record is still rejected.
    rechazado(d, QStringLiteral("restauración sin motivo"), MensajesCopia::SinMotivo,
              [&] { RegistraRestauracion(direccion, QString(), testigo); });
    // The case's own witness is passed, since it is the one that must take the older head as good
    // before the next opening.
    aceptado(d, QStringLiteral("restauración aceptada por el dueño"),
             [&] { RegistraRestauracion(direccion, QStringLiteral("prueba de la OQ"), testigo); });
    const auto almacen = abre();
    exige(d, almacen->rechazo().isEmpty(), QStringLiteral("tras la restauración: ") + almacen->rechazo());
    // Acceptance by the witness says nothing of the entries in between, so the whole chain is
    // verified as well.
    qint64 entradas = 0;
    if (const std::optional<TAlteracion> a = Registro(*almacen).verificaRegistro(entradas))
        d << QStringLiteral("tras la restauración: ") + a->mensaje();
}

// Tries only the choice of address; neither of the two records is created or opened.
void direccionBloqueada(Laboratorio &l, QStringList &d)
{
    const QString laboratorio = QStringLiteral("sqlite:") + l.carpeta(QStringLiteral("laboratorio.sqlite"));
    const QString otra = QStringLiteral("sqlite:") + l.carpeta(QStringLiteral("otro.sqlite"));
    // For writing, the laboratory's address wins over the one given, and the latter is returned as
    // ignored so that the user can be told.
    const TDireccionElegida escribe = EligeDireccionBloqueada(otra, Uso::Escritura, laboratorio);
    exige(d, escribe.texto == laboratorio && escribe.origen == OrigenDireccion::Laboratorio && escribe.ignorada == otra,
          QStringLiteral("para guardar se toma «%1»; se esperaba la del laboratorio").arg(escribe.texto));
    // Reading another record stays allowed even when the laboratory has fixed its own.
    const TDireccionElegida lee = EligeDireccionBloqueada(otra, Uso::Lectura, laboratorio);
    exige(d, lee.texto == otra, QStringLiteral("para leer se toma «%1»; se esperaba la indicada").arg(lee.texto));
    // With no fixed address the one given is taken, for writing too.
    exige(d, EligeDireccionBloqueada(otra, Uso::Escritura, {}).texto == otra,
          QStringLiteral("sin dirección fijada no se toma la indicada"));
}

// A hash made at the program's own cost, outside the check's cheaper one.
void hashContrasena(Laboratorio &, QStringList &d)
{
    const QString clave = claveNueva();
    QString hash;
    // CompruebaControles lowers the cost for its own thread only, so a new thread hashes at the
    // program's cost. The join comes before hash is read, which keeps the two threads from using
    // it at once.
    std::thread([&] { hash = HashContrasena(clave); }).join();
    // The start of an Argon2id hash in its standard text form: version 19, 65536 KiB of memory, 2
    // passes and 1 lane. Changing the program's cost means changing this text as well.
    const QString parametros = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$");
    exige(d, hash.startsWith(parametros),
          QStringLiteral("el resumen empieza por «%1»; se esperaba «%2»").arg(hash.left(parametros.size()), parametros));
    // The cost is read from the hash itself, so it can be checked on this thread although the
    // lower cost rules here.
    exige(d, ContrasenaCoincide(hash, clave), QStringLiteral("la contraseña no coincide con su resumen"));
    exige(d, !ContrasenaCoincide(hash, Incorrecta), QStringLiteral("otra contraseña coincide con el resumen"));
}

// One row of the table in CompruebaControles: what the case is called, what it shows and the
// function that runs it.
struct TControl {
    // A reference and not a copy, so the text it names must outlive the table.
    const QString &caso;
    QString descripcion;
    void (*ejecuta)(Laboratorio &, QStringList &);
};
} // namespace

// Runs statements on a record's file past the program's own store. Returns an empty text when all
// went well, otherwise the first error.
QString AlteraSqlite(const QString &ruta, const QStringList &sentencias)
{
    // Qt keeps connections in a table by name; a name of its own keeps this one from replacing a
    // connection in use.
    const QString conexion = QStringLiteral("validacion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The block ends the life of base and of each query before removeDatabase, which requires
        // that none still uses the connection.
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
        base.setDatabaseName(ruta);
        if (!base.open())
            error = base.lastError().text();
        QStringList todas;
        // Drops both guards of each table, such as entradas_sin_update and entradas_sin_delete. IF
        // EXISTS lets a second alteration of the same file pass.
        for (const char *t : {"esquema", "entradas", "cambios", "contenidos"})
            todas << QStringLiteral("DROP TRIGGER IF EXISTS %1_sin_update").arg(QLatin1String(t))
                  << QStringLiteral("DROP TRIGGER IF EXISTS %1_sin_delete").arg(QLatin1String(t));
        // The drops go before the caller's statements. After the first error the rest are skipped,
        // and those already run stay done, as there is no transaction around them.
        for (const QString &s : todas + sentencias) {
            QSqlQuery q(base);
            if (error.isEmpty() && !q.exec(s))
                error = q.lastError().text();
        }
        base.close();
    }
    QSqlDatabase::removeDatabase(conexion);
    return error;
}

QList<TCasoOQ> CompruebaControles(const QString &estudio)
{
    using namespace TextosValidacion;
    // Read once, only to say in the last case's description which address is fixed, if any.
    const QString fijada = DireccionBloqueada();
    // The cases are run and reported in this order. Each has its own record, so the order can
    // change, but each name must be unique because it also names the record's file.
    const QList<TControl> controles{
        {CasoOrdenFirmas, DescripcionOrdenFirmas, ordenFirmas},
        {CasoRolesFirmas, DescripcionRolesFirmas, rolesFirmas},
        {CasoPersonasFirmas, DescripcionPersonasFirmas, personasFirmas},
        {CasoFirmasAnuladas, DescripcionFirmasAnuladas, firmasAnuladas},
        {CasoRevisionHistorial, DescripcionRevisionHistorial, revisionHistorial},
        {CasoHashContrasena, DescripcionHashContrasena, hashContrasena},
        {CasoPoliticaContrasenas, DescripcionPoliticaContrasenas, politicaContrasenas},
        {CasoBloqueo, DescripcionBloqueo, bloqueo},
        {CasoVigencia, DescripcionVigencia, vigencia},
        {CasoProvisional, DescripcionProvisional, provisional},
        {CasoCambioExterno, DescripcionCambioExterno, cambioExterno},
        {CasoAnclaCola, DescripcionAnclaCola, anclaCola},
        {CasoCopiaRestaurada, DescripcionCopiaRestaurada, copiaRestaurada},
        {CasoDireccionBloqueada,
         DescripcionDireccionBloqueada.arg(fijada.isEmpty() ? DireccionLibre : DireccionFijada.arg(fijada)),
         direccionBloqueada},
    };
    QList<TCasoOQ> casos;
    // The check's accounts are hashed at the smallest cost; the hash case makes one at the
    // program's on a thread of its own.
    const CostoMinimoEnEsteHilo barato;
    std::unique_ptr<Laboratorio> laboratorio;
    // Stays empty when the laboratory is built; otherwise it holds the reason.
    QStringList preparacion;
    SinExcepcion(preparacion, QStringLiteral("registro de prueba con sus cuentas"),
                 [&] { laboratorio = std::make_unique<Laboratorio>(estudio); });
    for (const TControl &c : controles) {
        // Starts from the preparation's differences: if the laboratory failed, every case shows
        // that reason and none passes without having run.
        TCasoOQ caso{c.caso, c.descripcion, preparacion};
        // An exception ends only this case, and the differences it had already noted are kept.
        if (laboratorio)
            SinExcepcion(caso.diferencias, c.caso, [&] { c.ejecuta(*laboratorio, caso.diferencias); });
        casos << caso;
    }
    return casos;
}

// The cases that only a PostgreSQL record can answer. For a record of another kind it returns no
// cases at all, instead of cases that pass.
QList<TCasoOQ> CompruebaControlesPostgres(AlmacenRegistro &almacen, const QString &estudio)
{
    using namespace TextosValidacion;
    AlmacenPostgres *servidor = almacen.postgres();
    if (!servidor)
        return {};
    TCasoOQ privilegios{CasoPrivilegiosPostgres, DescripcionPrivilegiosPostgres, {}};
    TCasoOQ guardas{CasoGuardasPostgres, DescripcionGuardasPostgres, {}};
    TCasoOQ funciones{CasoFuncionesPostgres, DescripcionFuncionesPostgres, {}};
    // A single question to the server fills two cases: what it says of the login's privileges and
    // of the tables' guards.
    SinExcepcion(privilegios.diferencias, CasoPrivilegiosPostgres, [&] {
        const TAutoridadPostgres a = servidor->autoridad();
        privilegios.diferencias << a.privilegios;
        guardas.diferencias << a.guardas;
    });
    SinExcepcion(funciones.diferencias, CasoFuncionesPostgres, [&] {
        // Trying an entry in another's name is done from the owner's login. Another login leaves
        // the case marked as omitted, which is told apart from a correct one by its text.
        if (!almacen.dueno()) {
            funciones.omitido = FuncionesSoloDueno;
            return;
        }
        std::optional<TCuenta> ajena;
        // The first active account serves; the signature is attempted in its name without its
        // password.
        for (const TCuenta &c : Cuentas(almacen).lista())
            if (c.activa && !ajena)
                ajena = c;
        if (!ajena) {
            funciones.omitido = FuncionesSinCuentas;
            return;
        }
        // A study taken in, then a signature of it in the account's name, from the owner's login.
        TEstudio otro = LeeW07(LeeBytes(estudio));
        // One cell changed, so that the content taken in differs from the reference study's.
        otro.stgdatos.fijaCelda(2, 1, otro.stgdatos.celda(2, 1) + QStringLiteral("7"));
        TEntradaNueva incorporacion;
        incorporacion.accion = Accion::Incorporacion;
        incorporacion.bytes = EscribeW07(otro);
        // The hash ties the two entries together: the signature below names the content that this
        // one brings in.
        incorporacion.contenido = Sha256(incorporacion.bytes);
        // The study gets a new identifier, so it is not mixed with one already in the record.
        incorporacion.detalles = DetallesJson({{QStringLiteral("estudio"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                               {QStringLiteral("ruta"), QStringLiteral("/validacion/oq.w07")},
                                               {QStringLiteral("version"), Textos::Version}});
        TEntradaNueva firma;
        firma.accion = Accion::Firma;
        firma.contenido = incorporacion.contenido;
        firma.detalles = DetallesJson({{QStringLiteral("usuario"), ajena->id},
                                       {QStringLiteral("nombre"), ajena->nombre},
                                       {QStringLiteral("significado"), ClaveSignificado(Significado::Realizado)}});
        // Answers one text for each entry, in the order given, and an empty text means the server
        // took it.
        const QStringList rechazos = servidor->ensayaRechazos({incorporacion, firma});
        // If the study itself is refused, the signature's answer proves nothing about signatures,
        // so the case ends with that reason.
        if (!rechazos.value(0).isEmpty())
            throw ErrorAplicacion(rechazos.value(0));
        const QString rechazo = rechazos.value(1);
        // The server's message has two "%s", filled from left to right: first the action's key,
        // then the account's ID. Each turn replaces the first one still left.
        QString esperado = MensajesRegistro::Servidor::SoloPropia;
        for (const QString &v : {ClaveAccion(Accion::Firma), ajena->id})
            esperado.replace(esperado.indexOf(QLatin1String("%s")), 2, v);
        // An empty answer is the failure looked for: the server took a signature in another's
        // name. A refusal for some other reason counts as a difference as well. The expected words
        // need only be contained, since the error may carry more text around them.
        if (rechazo.isEmpty())
            funciones.diferencias << FirmaAjenaTomada.arg(ajena->id);
        else if (!rechazo.contains(esperado))
            funciones.diferencias << FirmaAjenaRechazoOtro.arg(rechazo, esperado);
    });
    return {privilegios, guardas, funciones};
}
