/*
 * Signs and reviews studies, manages the accounts, writes a study's dossier as a PDF, and gives
 * the reading modes the signatures a record holds. OpcionesFirmas::ejecuta checks the arguments
 * before anything is opened, then opens the record with the access the mode needs and hands it to
 * a helper or to Cuentas. Passwords come from standard input in a fixed order, the acting
 * account's before a new one, so the order of the reads is part of the interface. FirmasDeLectura
 * opens its record on first use, keeps it for later calls, and turns the record's errors into
 * warnings so that the reading mode can go on.
 */
#include "app/LineaFirmas.h"
#include "app/LectorContrasenas.h"
#include "app/LineaComandos.h"
#include "app/LineaRegistro.h"
#include "core/calc/EstudioCalculado.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Anclaje.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/Cuentas.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Expedientes.h"
#include "core/registro/Firmas.h"
#include "core/registro/Linajes.h"
#include "core/registro/Revision.h"

#include <QDateTime>
#include <algorithm>
#include <functional>

namespace {

// A signature or a review by the account's password from standard input: when the account
// must replace it first, that is said, the new password read from the next line, and the
// act tried again with it.
template <typename Peticion, typename Hecho>
Hecho conSuContrasena(Registro &registro, Peticion p, const QString &usuario, QTextStream &errores,
                      Hecho (*acto)(Registro &, const Peticion &))
{
    // One reader serves both lines of input. The act is tried again only once: an error from the
    // second attempt, or one other than ContrasenaVencida from the first, goes on to the caller. p
    // is this function's own copy, so the second attempt keeps the file's bytes and the credential
    // and adds just the new password.
    LectorContrasenas lector(errores);
    p.credencial = lector.credencial(usuario);
    try {
        return acto(registro, p);
    } catch (const ContrasenaVencida &e) {
        errores << MensajeConPunto(e.mensaje()) << Qt::endl;
        p.contrasenaNueva = lector.leeNueva(usuario);
        return acto(registro, p);
    }
}

int firmar(AlmacenRegistro &almacen, const QString &archivo, const QString &usuario, Significado significado,
           QTextStream &salida, QTextStream &errores)
{
    Registro registro(almacen);
    // The request, with the file's bytes in it, is built before conSuContrasena starts, so a file
    // that cannot be read fails before a password is asked for.
    const TFirma firma = conSuContrasena(registro, TPeticionFirma{BytesDeEstudio(archivo), archivo, significado, {}, {}},
                                         usuario, errores, &FirmaEstudio);
    salida << MensajesFirmas::ArchivoFirma.arg(archivo, TextoFirma(firma)) << Qt::endl;
    // Taken after the act, so the anchor printed is that of the record with the new signature
    // already in it.
    salida << MensajesFirmas::ArchivoFirma.arg(archivo, TextoAncla(AnclaDe(almacen))) << Qt::endl;
    return 0;
}

int revisar(AlmacenRegistro &almacen, const QString &archivo, const QString &usuario, QTextStream &salida,
            QTextStream &errores)
{
    Registro registro(almacen);
    // The same steps as firmar, in the same order; a review has no meaning to choose, so its
    // request goes without one.
    const TRevision revision = conSuContrasena(registro, TPeticionRevision{BytesDeEstudio(archivo), archivo, {}, {}},
                                               usuario, errores, &RevisaHistorial);
    salida << MensajesRevision::Revisado.arg(archivo, TextoRevision(revision)) << Qt::endl;
    salida << MensajesFirmas::ArchivoFirma.arg(archivo, TextoAncla(AnclaDe(almacen))) << Qt::endl;
    return 0;
}

int usuarios(AlmacenRegistro &almacen, QTextStream &salida)
{
    Cuentas cuentas(almacen);
    const QList<TCuenta> lista = cuentas.lista();
    if (lista.isEmpty()) {
        salida << MensajesCuentas::SinUsuarios << Qt::endl;
        return 0;
    }
    // One instant for the whole list, so that no two accounts are judged at different moments.
    const QString ahora = InstanteUtc(QDateTime::currentMSecsSinceEpoch());
    salida << MensajesCuentas::CabeceraUsuarios << '\n';
    for (const TCuenta &c : lista)
        salida << QStringList{c.id, c.nombre, PalabrasRoles(c.roles, QStringLiteral(",")), EstadoCuenta(cuentas, c, ahora)}.join(
                      QLatin1Char('\t'))
               << '\n';
    // After a blank line, so the table reads as ever.
    if (const QStringList sucesos = SucesosPendientes(lista); !sucesos.isEmpty()) {
        salida << '\n' << MensajesCuentas::TituloSucesos << '\n';
        for (const QString &s : sucesos)
            salida << s << '\n';
    }
    salida.flush();
    return 0;
}

int expedienteEnPdf(const TDibujo &dibujo, const QString &pdf, const QString &archivo, const QString &direccion,
                    QTextStream &errores)
{
    // Read once: the same bytes are checked, made into the dossier and recorded as issued, so a
    // file changed in the meantime cannot make the three differ.
    const QByteArray bytes = LeeBytes(archivo);
    LeeW07(bytes); // a file that is no study says so before the record is asked
    // One connection for the dossier and its issue.
    FirmasDeLectura lectura(direccion, errores);
    // lectura owns the connection and registro works on it, so lectura is declared first and
    // destroyed last. Unlike the opening in almacen(), a failure here is thrown and ends the mode,
    // since there is no dossier without a record.
    Registro registro(lectura.adopta(AbreRegistroEnUso(direccion, Apertura::Existente, Uso::Lectura)));
    const TExpediente expediente = ExpedienteDe(registro, bytes, archivo);
    // bind_front fixes the path as the first argument of documentoPdf and leaves the title, the
    // author and the drawing function to EscribeExpediente. A text it returns is shown, but does
    // not stop the issue from being noted.
    const QString aviso = EscribeExpediente(expediente, std::bind_front(dibujo.documentoPdf, pdf));
    if (!aviso.isEmpty())
        errores << aviso << Qt::endl;
    // Noted after the document is written, so a write that throws leaves no issue behind.
    // anotaEmision turns the record's errors into a warning, and the PDF already made still ends
    // with status 0.
    TEmision emision;
    emision.accion = Accion::ImpresionPdf;
    emision.ruta = RutaNormal(archivo);
    emision.emitido = ClaveEmitido(Emitido::Expediente);
    emision.destino = RutaNormal(pdf);
    emision.veredicto = VeredictoDe(expediente.calculado);
    lectura.anotaEmision(bytes, emision, MensajesRegistro::ElExpediente);
    return 0;
}
} // namespace

void OpcionesFirmas::agrega(QCommandLineParser &lector) const
{
    lector.addOptions({firmar_, revisar_, usuario_, significado_, alta_, nombre_, rol_, como_, bloquear_, desbloquear_,
                       contrasena_, baja_, vigencia_, usuarios_, expediente_});
}

// ejecuta takes for granted that one of these is set. A new mode has to be added to this list and
// to the one in varios.
bool OpcionesFirmas::pedido(const QCommandLineParser &lector) const
{
    for (const QCommandLineOption *o :
         {&firmar_, &revisar_, &alta_, &bloquear_, &desbloquear_, &contrasena_, &baja_, &vigencia_, &usuarios_, &expediente_})
        if (lector.isSet(*o))
            return true;
    return false;
}

bool OpcionesFirmas::varios(const QCommandLineParser &lector) const
{
    int n = 0;
    for (const QCommandLineOption *o :
         {&firmar_, &revisar_, &alta_, &bloquear_, &desbloquear_, &contrasena_, &baja_, &vigencia_, &usuarios_, &expediente_})
        n += lector.isSet(*o) ? 1 : 0;
    return n > 1;
}

int OpcionesFirmas::ejecuta(const QCommandLineParser &lector, const QString &direccion, QTextStream &salida,
                            QTextStream &errores, const TDibujo *dibujo) const
{
    const QStringList archivos = lector.positionalArguments();
    const bool conArchivo = lector.isSet(firmar_) || lector.isSet(revisar_) || lector.isSet(expediente_);
    // Signing, reviewing and the dossier take exactly one file, the account modes none: two files
    // with firmar_ fail the first test, and one file with alta_ fails the second.
    if (conArchivo ? archivos.size() != 1 : !archivos.isEmpty()) {
        errores << (conArchivo ? Mensajes::IndiqueArchivo : MensajesRegistro::SinArchivos) << Qt::endl;
        return 2;
    }
    // The options a mode cannot go without.
    const auto falta = [&](std::initializer_list<const QCommandLineOption *> opciones) {
        // Stops at the first option missing, so one message is written however many are absent,
        // and the order of the list decides which.
        for (const QCommandLineOption *o : opciones)
            if (!lector.isSet(*o)) {
                errores << MensajesCuentas::FaltaOpcion.arg(o->names().front()) << Qt::endl;
                return true;
            }
        return false;
    };
    // Settled before the record is opened, so a wrong word ends with 2. It stays empty in the
    // other modes and is read only under firmar_.
    std::optional<Significado> significado;
    if (lector.isSet(firmar_)) {
        if (falta({&usuario_, &significado_}))
            return 2;
        significado = SignificadoDePalabra(lector.value(significado_));
        if (!significado) {
            errores << MensajeConPunto(MensajesFirmas::SignificadoInvalido.arg(CitaEnMensaje(lector.value(significado_))))
                    << Qt::endl;
            return 2;
        }
    }
    if (lector.isSet(revisar_) && falta({&usuario_}))
        return 2;
    if (lector.isSet(alta_) && falta({&nombre_, &rol_}))
        return 2;
    // Unlocking without --como is the record's owner's.
    if ((lector.isSet(bloquear_) || lector.isSet(baja_) || lector.isSet(vigencia_)) && falta({&como_}))
        return 2;

    return ConMensaje(errores, [&] {
        // Goes before the common opening below because the dossier opens its own record, for
        // reading. dibujo must be given in this mode; the others do not use it.
        if (lector.isSet(expediente_))
            return expedienteEnPdf(*dibujo, lector.value(expediente_), archivos.front(), direccion, errores);
        // Only the first administrator's account may start a record; everything else
        // works on one that is there. Listing the accounts only reads; the rest writes, on
        // the laboratory's record when it fixes one.
        const bool primera = lector.isSet(alta_) && !lector.isSet(como_);
        const bool lee = lector.isSet(usuarios_);
        if (!lee)
            AvisaDireccionIgnorada(direccion, errores);
        const std::unique_ptr<AlmacenRegistro> almacen =
            AbreRegistroEnUso(direccion, primera ? Apertura::CreaSiFalta : Apertura::Existente,
                              lee ? Uso::Lectura : Uso::Escritura);
        if (lector.isSet(usuarios_))
            return usuarios(*almacen, salida);
        if (lector.isSet(firmar_))
            return firmar(*almacen, archivos.front(), lector.value(usuario_), *significado, salida, errores);
        if (lector.isSet(revisar_))
            return revisar(*almacen, archivos.front(), lector.value(usuario_), salida, errores);

        Cuentas cuentas(*almacen);
        LectorContrasenas contrasenas(errores);
        const QString como = lector.value(como_);
        // A function and not a value, because calling it reads from standard input: it has to run
        // just where the administrator's line is due, and not at all in the branches that go
        // without one.
        const auto administrador = [&] { return contrasenas.credencial(como); };
        using namespace MensajesCuentas;
        if (lector.isSet(alta_)) {
            const QString id = lector.value(alta_);
            const QList<Rol> roles = LeeRoles(lector.value(rol_));
            std::optional<TCredencial> quien;
            // Read before the arguments of crea are built, so the administrator's password is the
            // first line and the new account's the second. Without --como quien stays empty, and
            // the only line read is the new account's.
            if (lector.isSet(como_))
                quien = administrador();
            const TCuenta c = cuentas.crea(TAltaCuenta{id, lector.value(nombre_), roles, contrasenas.leeNueva(id)}, quien);
            salida << Creada.arg(c.id, c.nombre, PalabrasRoles(c.roles, QStringLiteral(", "))) << Qt::endl;
        } else if (lector.isSet(bloquear_)) {
            cuentas.bloquea(lector.value(bloquear_), administrador());
            salida << HechoBloqueo.arg(lector.value(bloquear_)) << Qt::endl;
        } else if (lector.isSet(desbloquear_)) {
            // With --como an administrator's credential is required; without it no password is
            // read.
            if (lector.isSet(como_))
                cuentas.desbloquea(lector.value(desbloquear_), administrador());
            else
                cuentas.desbloqueaComoDueno(lector.value(desbloquear_));
            salida << HechoDesbloqueo.arg(lector.value(desbloquear_)) << Qt::endl;
        } else if (lector.isSet(baja_)) {
            cuentas.daDeBaja(lector.value(baja_), administrador());
            salida << HechoBaja.arg(lector.value(baja_)) << Qt::endl;
        } else if (lector.isSet(contrasena_)) {
            const QString id = lector.value(contrasena_);
            if (lector.isSet(como_)) {
                // Kept in a variable to fix the order of the reads: C++ does not say which
                // argument of a call is evaluated first, and both come from the same input.
                const TCredencial quien = administrador();
                cuentas.restablece(id, contrasenas.leeNueva(id), quien);
                salida << HechoRestablecida.arg(id) << Qt::endl;
            } else {
                // Without --como the account changes its own password: the current one on the
                // first line, the new one on the next.
                const TCredencial propia = contrasenas.credencial(id);
                cuentas.cambiaContrasena(propia, contrasenas.leeNueva(id));
                salida << HechoCambio.arg(id) << Qt::endl;
            }
        } else {
            // The mode left when the others are ruled out. toInt gives 0 for a text it cannot
            // read, so entero is what tells that from a real 0: "90" sets 90 days, "90d" is
            // refused, and "0" is passed on and answered with HechoSinVigencia.
            bool entero = false;
            const int dias = lector.value(vigencia_).toInt(&entero);
            if (!entero)
                throw ErrorAplicacion(VigenciaInvalida);
            cuentas.fijaVigencia(dias, administrador());
            salida << (dias > 0 ? HechoVigencia.arg(dias) : HechoSinVigencia) << Qt::endl;
        }
        return 0;
    });
}

FirmasDeLectura::FirmasDeLectura(const QString &direccion, QTextStream &errores)
    : direccion_(direccion), errores_(errores)
{
}

// Defined where AlmacenRegistro is a complete type, which unique_ptr needs in order to delete the
// stores it holds.
FirmasDeLectura::~FirmasDeLectura() = default;

AlmacenRegistro &FirmasDeLectura::adopta(std::unique_ptr<AlmacenRegistro> abierto)
{
    // Marks the opening as done, so almacen() gives out this connection instead of opening
    // another.
    abierto_ = true;
    almacen_ = std::move(abierto);
    return *almacen_;
}

AlmacenRegistro *FirmasDeLectura::almacen()
{
    // The flag is set before the attempt, so a failure is reported once and not tried again for
    // the next study. The pointer returned stays owned by this object. With no record to open it
    // is null and fallo_ stays empty, which is how CriteriosDeLectura tells a missing record from
    // one that failed.
    if (!abierto_) {
        abierto_ = true;
        try {
            almacen_ = AbreRegistroEnUso(direccion_, Apertura::SiExiste, Uso::Lectura);
        } catch (const ErrorAplicacion &e) {
            fallo_ = MensajeConPunto(e.mensaje());
            errores_ << MensajesFirmas::SinRegistroParaFirmas.arg(fallo_) << Qt::endl;
        }
    }
    return almacen_.get();
}

AlmacenRegistro *FirmasDeLectura::deEmisiones(const QString &que)
{
    // Under the laboratory's lock an issue goes where writes go, whatever record was read.
    if (EligeDireccion(direccion_, Uso::Escritura).texto == EligeDireccion(direccion_, Uso::Lectura).texto)
        return almacen();
    // A separate connection, kept beside the one for reading and opened at most once. After a
    // failure emisiones_ stays null, so later issues are skipped without another message.
    if (!abiertoEmisiones_) {
        abiertoEmisiones_ = true;
        try {
            emisiones_ = AbreRegistroEnUso(direccion_, Apertura::SiExiste, Uso::Escritura);
        } catch (const ErrorAplicacion &e) {
            errores_ << MensajesRegistro::EmisionSinRegistro.arg(que, MensajeConPunto(e.mensaje())) << Qt::endl;
            emisionAvisada_ = true;
        }
    }
    return emisiones_.get();
}

void FirmasDeLectura::anotaEmision(const QByteArray &contenido, TEmision emision, const QString &que)
{
    AlmacenRegistro *destino = contenido.isEmpty() ? nullptr : deEmisiones(que);
    if (!destino)
        return;
    try {
        Registro registro(*destino);
        // The record knows a study by the SHA-256 of its bytes, so only issues of exactly these
        // contents are noted, and a study it does not hold is passed over without a word.
        if (registro.estadoDe(Sha256(contenido)).situacion == Situacion::NoRegistrado)
            return;
        emision.contenido = contenido;
        registro.registraEmision(emision);
    } catch (const ErrorAplicacion &e) {
        // The warning is given once, but the connection stays open and the next issue is still
        // tried.
        if (!emisionAvisada_)
            errores_ << MensajesRegistro::EmisionSinRegistro.arg(que, MensajeConPunto(e.mensaje())) << Qt::endl;
        emisionAvisada_ = true;
    }
}

TFirmasEstudio FirmasDeLectura::de(const QByteArray &contenido, const QString &ruta)
{
    // Called to open the record if that has not been done; from here almacen_ holds the same
    // store.
    if (!almacen())
        return {};
    try {
        Registro registro(*almacen_);
        return FirmasDe(registro, contenido, ruta);
    } catch (const ErrorAplicacion &e) {
        errores_ << MensajesFirmas::SinRegistroParaFirmas.arg(MensajeConPunto(e.mensaje())) << Qt::endl;
        // abierto_ stays true, so from now on almacen() answers null: the files that follow come
        // out without signatures, and the warning is not repeated for each.
        almacen_.reset();
    }
    return {};
}
