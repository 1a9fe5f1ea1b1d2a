/*
 * Runs the command-line modes that create, check, extend, list, copy and restore the record of
 * studies, and turns each outcome into an exit status: 0 done, 1 refused or failed, 2 arguments
 * not understood. ejecuta checks the options against each other before it opens anything, then
 * gets the record with the access the mode needs and hands over to one function per mode. An
 * exception that ends a mode climbs to ConMensaje, which makes it a line on the error stream and
 * status 1. Where rows or file states are printed with the record's head, both are read inside one
 * enUnaVista call, so the head belongs to what is shown above it.
 */
#include "app/LineaRegistro.h"
#include "app/LectorContrasenas.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosAncla.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/Copias.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <algorithm>
#include <functional>

// The status trabajo returns passes through unchanged, so a mode can report failure without
// throwing. An exception of neither caught type is not stopped here.
int ConMensaje(QTextStream &errores, const std::function<int()> &trabajo)
{
    try {
        return trabajo();
    } catch (const ErrorAplicacion &e) {
        errores << MensajeConPunto(e.mensaje()) << Qt::endl;
    } catch (const std::exception &e) {
        errores << MensajeConPunto(QString::fromLocal8Bit(e.what())) << Qt::endl;
    }
    return 1;
}

// Gives a warning and nothing else: the caller still passes its own address on when it opens the
// record, and the status is not touched.
void AvisaDireccionIgnorada(const QString &deLineaDeOrdenes, QTextStream &errores)
{
    const TDireccionElegida d = EligeDireccion(deLineaDeOrdenes);
    if (!d.ignorada.isEmpty())
        errores << MensajesAncla::DireccionIgnorada.arg(d.texto, d.ignorada) << Qt::endl;
}

QByteArray BytesDeEstudio(const QString &ruta)
{
    const QByteArray bytes = LeeBytes(ruta);
    // The parsed study is dropped; the call is there so that bytes that do not read as a study
    // fail by exception before a mode looks them up or records them. The bytes go back as read,
    // because the record is searched by their SHA-256.
    LeeW07(bytes);
    return bytes;
}

namespace {

// The message of a failure to read, full stop included.
QString mensajeDe(const std::function<void()> &trabajo)
{
    try {
        trabajo();
    } catch (const ErrorAplicacion &e) {
        return MensajeConPunto(e.mensaje());
    } catch (const std::exception &e) {
        return MensajeConPunto(QString::fromLocal8Bit(e.what()));
    }
    // Null is the mark of success; porArchivo tests it with isNull().
    return {};
}

// Reports what CreaRegistro found or did, then opens the record to show its head. Status 1 comes
// from one case only: the record already existed and this workstation refuses it. Other failures
// leave as exceptions.
int registroCrear(const TDireccionRegistro &direccion, const std::optional<TAdministradorInicial> &administrador,
                  QTextStream &salida)
{
    // Asked before CreaRegistro, so that it is what the workstation knew at this address earlier.
    // Asked afterwards, it could no longer be relied on to name the record being replaced.
    const std::optional<TRegistroConocido> conocido = RegistroConocidoEn(direccion, *TestigoDeLaEstacion());
    const TCreacion c = CreaRegistro(direccion, administrador);
    const QString version = QString::number(c.version);
    switch (c.como) {
    case TCreacion::Como::YaCreado:
        // When this run named an administrator, the line further down says so, and "already
        // created" alone would hide that something changed.
        if (!c.administrador)
            salida << MensajesRegistro::YaCreado.arg(direccion.mostrada(), version) << Qt::endl;
        break;
    case TCreacion::Como::Creado:
        salida << MensajesRegistro::Creado.arg(direccion.mostrada(), version) << Qt::endl;
        // A record was created where the workstation already knew one: the line gives the earlier
        // one's identity, last sequence and the first CifrasCabeza digits of its hash.
        if (conocido)
            salida << MensajesAncla::Reemplaza.arg(conocido->identidad)
                          .arg(conocido->cabeza.secuencia)
                          .arg(conocido->cabeza.huella.left(CifrasCabeza))
                   << Qt::endl;
        if (direccion.motor == TDireccionRegistro::Motor::Postgres)
            salida << MensajesRegistro::CreadoRol << Qt::endl;
        break;
    case TCreacion::Como::Actualizado:
        salida << MensajesRegistro::Actualizado.arg(direccion.mostrada()).arg(c.versionAnterior).arg(c.version)
               << Qt::endl;
        break;
    }
    // Reading administrador->login relies on c.administrador being set only when the caller passed
    // one in.
    if (c.administrador)
        salida << MensajesRegistro::AdministradorNombrado.arg(administrador->login) << Qt::endl;
    if (!c.sinLogin.isEmpty())
        salida << MensajesRegistro::SinLogin.arg(c.sinLogin.join(QStringLiteral(", "))) << Qt::endl;
    const std::unique_ptr<AlmacenRegistro> almacen = AbreAlmacen(direccion, Apertura::Existente);
    if (c.como == TCreacion::Como::YaCreado) {
        // Made again only where there is none: one this workstation refuses stays refused.
        if (!almacen->rechazo().isEmpty()) {
            salida << almacen->rechazo() << Qt::endl;
            return 1;
        }
        return 0;
    }
    // Reached for a record just created or updated, whose head is worth noting down; an existing
    // one left as it was has returned above.
    salida << TextoAncla(AnclaDe(*almacen)) << Qt::endl;
    return 0;
}

// The record and why this workstation refuses it, said after the mode's own lines; status
// 1 when it does.
int conAncla(AlmacenRegistro &almacen, QTextStream &salida, int estado)
{
    for (const QString &linea : LineasAncla(almacen))
        salida << linea << Qt::endl;
    // A refusal overrides the mode's result, while without one estado is kept: 0 with a refusal
    // gives 1, and a 1 from the files stays 1.
    return almacen.rechazo().isEmpty() ? estado : 1;
}

// Each file's bytes to the work, which gives its status; an unreadable file is named
// with its message and gives 1. The highest status of all.
int porArchivo(const QStringList &archivos, QTextStream &salida,
               const std::function<int(const QString &, const QByteArray &)> &trabajo)
{
    int estado = 0;
    for (const QString &archivo : archivos) {
        QByteArray bytes;
        if (const QString fallo = mensajeDe([&] { bytes = BytesDeEstudio(archivo); }); !fallo.isNull()) {
            salida << MensajesRegistro::ArchivoIlegible.arg(archivo, fallo) << Qt::endl;
            // The work given by both callers returns 0 or 1, so setting 1 cannot lower the status.
            // The loop goes on, and one bad file does not keep the rest from being handled.
            estado = 1;
            continue;
        }
        // Files giving 0, 1 and 0 end in 1: a later success does not erase an earlier failure.
        estado = std::max(estado, trabajo(archivo, bytes));
    }
    return estado;
}

int verificar(Registro &registro, const QStringList &archivos, QTextStream &salida)
{
    int estado = 0;
    // Every file and the head named after them from one view of the record.
    registro.almacen().enUnaVista([&] {
        estado = porArchivo(archivos, salida, [&](const QString &archivo, const QByteArray &bytes) {
            const TEstadoArchivo e = registro.verificaArchivo(bytes, archivo);
            for (const QString &linea : LineasVerificacion(archivo, e))
                salida << linea << Qt::endl;
            // A byte copy counts as recorded while the state it copies is intact.
            const bool registrado = e.situacion == Situacion::Registrado || e.situacion == Situacion::Copia;
            // An intact recorded file or copy gives 0. A recorded file with an alteration gives 1,
            // and so does VersionAnterior, although the record holds that state.
            return registrado && !e.alteracion ? 0 : 1;
        });
        estado = conAncla(registro.almacen(), salida, estado);
    });
    return estado;
}

// Files are recorded one by one with no view or transaction around the loop, so a refusal of the
// third does not undo the first two.
int registrar(Registro &registro, const QStringList &archivos, const QString &motivo, QTextStream &salida,
              QTextStream &errores)
{
    return porArchivo(archivos, salida, [&](const QString &archivo, const QByteArray &bytes) {
        // BytesDeEstudio has already parsed these bytes without asking for this flag. The second
        // parse gets it, and the warning neither stops the recording nor changes the status.
        bool cortado = false;
        LeeW07(bytes, &cortado);
        if (cortado)
            errores << Mensajes::ArchivoSinFinDeLinea.arg(CitaEnMensaje(archivo)) << Qt::endl;
        // Handlers are tried in order, so ErrorRegistro has to stay ahead of ErrorAplicacion;
        // after it, a failure of the record could be taken for a refusal of one file and the loop
        // would carry on.
        try {
            const TIncorporacion hecho = registro.incorporaArchivo(bytes, archivo, motivo);
            // Dereferenced only in the cases that report a new entry; Registrado and
            // VersionAnterior print without it.
            const std::optional<TEntrada> &e = hecho.entrada;
            // Chosen by the situation found before the file was taken in, since that decides what
            // the new entry means.
            switch (hecho.antes.situacion) {
            case Situacion::NoRegistrado:
                salida << MensajesRegistro::Incorporado.arg(archivo).arg(e->secuencia) << Qt::endl;
                break;
            // Two sequences are printed: first the entry of the state this file copies, then the
            // entry just added.
            case Situacion::Copia:
                salida << MensajesRegistro::IncorporadoCopia.arg(archivo, hecho.antes.rutaEstudio)
                              .arg(hecho.antes.entrada->secuencia)
                              .arg(e->secuencia)
                       << Qt::endl;
                break;
            case Situacion::ModificadoFuera:
                salida << MensajesRegistro::RegistradoFuera.arg(archivo).arg(e->secuencia) << Qt::endl;
                break;
            case Situacion::Interrumpido:
                salida << MensajesRegistro::Reparado.arg(archivo).arg(hecho.antes.entrada->secuencia).arg(e->secuencia)
                       << Qt::endl;
                break;
            // Both end in status 0, so the same command can be repeated over files already
            // recorded without failing.
            case Situacion::Registrado:
            case Situacion::VersionAnterior:
                salida << MensajesRegistro::YaRegistrado.arg(archivo) << Qt::endl;
                break;
            }
        } catch (const ErrorRegistro &) {
            throw; // the record's own failure ends the mode, as in every mode
        } catch (const ErrorAplicacion &e) {
            // A refusal of this file (a reason missing or not allowed); the others go on.
            salida << MensajeConPunto(e.mensaje()) << Qt::endl;
            return 1;
        }
        return 0;
    });
}

// Finds the study by the hash of the file's bytes together with its path. An empty lineage goes to
// the error stream with status 1, and nothing is written to salida.
int historial(Registro &registro, const QString &archivo, QTextStream &salida, QTextStream &errores)
{
    const QByteArray bytes = BytesDeEstudio(archivo);
    QList<TEntrada> linaje;
    TAnclaRegistro ancla;
    // Lineage and head come from one view; read apart, an entry added in between could give a head
    // that the printed table does not reach.
    registro.almacen().enUnaVista([&] {
        linaje = registro.linaje(Sha256(bytes), archivo);
        ancla = AnclaDe(registro.almacen());
    });
    if (linaje.isEmpty()) {
        errores << MensajesRegistro::HistorialVacio.arg(archivo) << Qt::endl;
        return 1;
    }
    for (const QString &linea : LineasHistorial(FilasHistorial(linaje)))
        salida << linea << '\n';
    // After the table, as a comment its readers skip.
    salida << MensajesAncla::LineaHistorial.arg(TextoAncla(ancla)) << '\n';
    // The rows end in '\n', which does not flush as Qt::endl does, so a long table goes out in
    // larger pieces and is pushed out once here.
    salida.flush();
    return 0;
}

// The record's whole history, then, as --historial, the record and its head it was read at.
int historialRegistro(Registro &registro, const TFiltroRegistro &filtro, QTextStream &salida)
{
    // Unlike historial, no rows is not an error: a filter that matches nothing still prints the
    // head line and gives 0.
    QList<TFilaHistorial> filas;
    TAnclaRegistro ancla;
    registro.almacen().enUnaVista([&] {
        filas = FilasRegistro(registro, filtro);
        ancla = AnclaDe(registro.almacen());
    });
    for (const QString &linea : LineasHistorialRegistro(filas))
        salida << linea << '\n';
    salida << MensajesAncla::LineaHistorial.arg(TextoAncla(ancla)) << '\n';
    salida.flush();
    return 0;
}

// A verified copy of the record in use, or on PostgreSQL the pg_dump command that makes one
// (said without reaching the server).
int registroCopia(const TDireccionRegistro &direccion, const QString &destino, QTextStream &salida)
{
    if (direccion.motor == TDireccionRegistro::Motor::Postgres) {
        salida << MensajesCopia::SoloSqlite.arg(direccion.mostrada()) << Qt::endl
               << QStringLiteral("    ") << OrdenPgDump(direccion, destino) << Qt::endl
               << MensajesCopia::ComprobarPostgres << Qt::endl;
        // Status 1 because no copy was made; the command is only printed for the user to run.
        return 1;
    }
    const std::unique_ptr<AlmacenRegistro> abierto = AbreAlmacen(direccion, Apertura::Consulta);
    AlmacenRegistro &almacen = *abierto;
    const TCopiaRegistro copia = CopiaRegistro(almacen, destino);
    salida << MensajesCopia::Integra.arg(copia.entradas)
                  .arg(copia.ancla.identidad)
                  .arg(copia.ancla.secuencia)
                  .arg(copia.ancla.huella.left(CifrasCabeza))
           << Qt::endl;
    // A record this workstation refuses is copied all the same, and said so.
    if (!almacen.rechazo().isEmpty()) {
        salida << almacen.rechazo() << Qt::endl;
        // The copy has been written by now, so status 1 from this mode does not by itself mean
        // that there is no copy.
        return 1;
    }
    return 0;
}

int registroRestaurado(const TDireccionRegistro &direccion, const QString &motivo, QTextStream &salida)
{
    // Recorded first; the lines below only report it. If it throws, nothing has been printed and
    // the record is not opened here.
    const TRestauracion r = RegistraRestauracion(direccion, motivo, *TestigoDeLaEstacion());
    salida << MensajesCopia::Aceptada.arg(direccion.mostrada())
                  .arg(r.entrada.secuencia)
                  .arg(r.desde.secuencia)
                  .arg(r.desde.huella.left(CifrasCabeza))
           << Qt::endl;
    // One line for each head left behind, and none when the list is empty.
    for (const TCabezaConocida &c : r.abandonadas)
        salida << MensajesCopia::Abandonada.arg(c.secuencia).arg(c.huella.left(CifrasCabeza)) << Qt::endl;
    // Opened after the restoration is recorded, so the head and any refusal conAncla prints are
    // those of the record as it now stands.
    const std::unique_ptr<AlmacenRegistro> almacen = AbreAlmacen(direccion, Apertura::Existente);
    return conAncla(*almacen, salida, 0);
}

int verificarRegistro(Registro &registro, QTextStream &salida)
{
    // Set by LineasVerificacionRegistro, which runs once, before the first line is printed; it
    // holds the verdict only from then on.
    bool bien = false;
    for (const QString &linea : LineasVerificacionRegistro(registro, bien))
        salida << linea << Qt::endl;
    return bien ? 0 : 1;
}
} // namespace

// ejecuta also reads "usuario" and "nombre" by name. OpcionesFirmas declares those two, so its
// options must be added to the same parser.
void OpcionesRegistro::agrega(QCommandLineParser &lector) const
{
    lector.addOptions({registro_, crear_, administrador_, verificar_, verificarRegistro_, registrar_, motivo_, historial_,
                       historialRegistro_, desde_, hasta_, accion_, estudio_, excepciones_, copia_, restaurado_});
}

// administrador_ counts although it is no mode by itself: given alone it must still reach ejecuta,
// which answers that the creation option is missing. Filters and the reason do not count.
bool OpcionesRegistro::pedido(const QCommandLineParser &lector) const
{
    return lector.isSet(crear_) || lector.isSet(administrador_) || lector.isSet(verificar_) || lector.isSet(verificarRegistro_)
        || lector.isSet(registrar_) || lector.isSet(historial_) || lector.isSet(historialRegistro_) || lector.isSet(copia_)
        || lector.isSet(restaurado_);
}

// administrador_ is left out because it goes with crear_: the two together count 1 and are
// accepted, while verificar_ with copia_ counts 2.
bool OpcionesRegistro::varios(const QCommandLineParser &lector) const
{
    int n = 0;
    for (const QCommandLineOption *o : {&crear_, &verificar_, &verificarRegistro_, &registrar_, &historial_, &historialRegistro_,
                                        &copia_, &restaurado_})
        n += lector.isSet(*o) ? 1 : 0;
    return n > 1;
}

QString OpcionesRegistro::direccion(const QCommandLineParser &lector) const { return lector.value(registro_); }

// Expects the caller to have asked pedido and varios first. It does not look for two modes at
// once; it would run the first in its own order, with crear_ ahead of the rest.
int OpcionesRegistro::ejecuta(const QCommandLineParser &lector, QTextStream &salida, QTextStream &errores) const
{
    const QStringList archivos = lector.positionalArguments();
    if (lector.isSet(administrador_) && !lector.isSet(crear_)) {
        errores << MensajesCuentas::FaltaOpcion.arg(crear_.names().front()) << Qt::endl;
        return 2;
    }
    // These modes work on the record as a whole; the remaining ones, verificar_, registrar_ and
    // historial_, work on files named as positional arguments.
    const bool sinArchivos = lector.isSet(crear_) || lector.isSet(verificarRegistro_) || lector.isSet(historialRegistro_)
                             || lector.isSet(copia_) || lector.isSet(restaurado_);
    if (lector.isSet(motivo_) && !lector.isSet(registrar_) && !lector.isSet(restaurado_)) {
        errores << MensajesRegistro::MotivoSoloRegistrar << Qt::endl;
        return 2;
    }
    // One file with copia_ is refused, as are none with verificar_ and two with historial_; two
    // with verificar_ or registrar_ pass.
    if (sinArchivos ? !archivos.isEmpty()
                    : archivos.isEmpty() || (lector.isSet(historial_) && archivos.size() != 1)) {
        errores << (sinArchivos ? MensajesRegistro::SinArchivos : Mensajes::IndiqueArchivo)
                << Qt::endl;
        return 2;
    }
    TFiltroRegistro filtro;
    if (lector.isSet(historialRegistro_)) {
        // Each option is paired with the address of its field, so one loop fills both ends of the
        // range. An option not given leaves its field unset.
        for (auto [opcion, fecha] : {std::pair{&desde_, &filtro.desde}, std::pair{&hasta_, &filtro.hasta}}) {
            if (!lector.isSet(*opcion))
                continue;
            *fecha = QDate::fromString(lector.value(*opcion), Qt::ISODate);
            // Text that is not an ISO date, or a day its month does not have, gives an invalid
            // QDate; it stops here with status 2, before the record is opened.
            if (!(*fecha)->isValid()) {
                errores << MensajesRegistro::FechaInvalida.arg(lector.value(*opcion)) << Qt::endl;
                return 2;
            }
        }
        // Read by name because the option belongs to OpcionesFirmas, where it also names the
        // account that signs.
        filtro.usuario = lector.value(QStringLiteral("usuario"));
        filtro.accion = lector.value(accion_);
        filtro.estudio = lector.value(estudio_);
        filtro.excepciones = lector.isSet(excepciones_);
    }
    return ConMensaje(errores, [&] {
        // The owner's own act, on the address given: it never replaces a record.
        if (lector.isSet(crear_)) {
            std::optional<TAdministradorInicial> administrador;
            // Declared outside the if because the callback below keeps a reference to it and is
            // called later, from within registroCrear.
            LectorContrasenas contrasenas(errores);
            if (lector.isSet(administrador_)) {
                const QString login = lector.value(administrador_);
                const QString nombre = lector.isSet(QStringLiteral("nombre")) ? lector.value(QStringLiteral("nombre"))
                                                                             : MensajesCuentas::NombreAdministrador;
                // No password is read yet: the callback asks for it only if the creation calls it.
                // login is captured by value since the local ends with this block, before any such
                // call.
                administrador = TAdministradorInicial{login, nombre, [&contrasenas, login] {
                                                          return contrasenas.leeNueva(login);
                                                      }};
            }
            return registroCrear(DireccionEnUso(direccion(lector), Uso::Lectura), administrador, salida);
        }
        // The owner's act on the record this workstation writes to.
        if (lector.isSet(restaurado_))
            return registroRestaurado(DireccionEnUso(direccion(lector)), lector.value(motivo_), salida);
        if (lector.isSet(copia_))
            return registroCopia(DireccionEnUso(direccion(lector), Uso::Lectura), lector.value(copia_), salida);
        // Only --registrar records (on the laboratory's record when it fixes one); the
        // others only read a record that must be there.
        const bool registra = lector.isSet(registrar_);
        // Said before opening, so the user learns which address was set aside even if the opening
        // then fails.
        if (registra)
            AvisaDireccionIgnorada(direccion(lector), errores);
        const std::unique_ptr<AlmacenRegistro> almacen =
            AbreRegistroEnUso(direccion(lector), registra ? Apertura::CreaSiFalta : Apertura::Consulta,
                              registra ? Uso::Escritura : Uso::Lectura);
        // registro works on *almacen, so almacen is declared first and destroyed last.
        Registro registro(*almacen);
        if (lector.isSet(verificar_))
            return verificar(registro, archivos, salida);
        if (registra)
            return registrar(registro, archivos, lector.value(motivo_), salida, errores);
        if (lector.isSet(historial_))
            return historial(registro, archivos.front(), salida, errores);
        if (lector.isSet(historialRegistro_))
            return historialRegistro(registro, filtro, salida);
        // What is left once the other modes are ruled out; it stands for verificarRegistro_ only
        // because the caller has checked pedido.
        return verificarRegistro(registro, salida);
    });
}
