#include "app/LineaRegistro.h"
#include "app/LectorContrasenas.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <algorithm>
#include <functional>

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

QByteArray BytesDeEstudio(const QString &ruta)
{
    const QByteArray bytes = LeeBytes(ruta);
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
    return {};
}

int registroCrear(const TDireccionRegistro &direccion, const std::optional<TAdministradorInicial> &administrador,
                  QTextStream &salida)
{
    const TCreacion c = CreaRegistro(direccion, administrador);
    const QString version = QString::number(c.version);
    switch (c.como) {
    case TCreacion::Como::YaCreado:
        if (!c.administrador)
            salida << MensajesRegistro::YaCreado.arg(direccion.mostrada(), version) << Qt::endl;
        break;
    case TCreacion::Como::Creado:
        salida << MensajesRegistro::Creado.arg(direccion.mostrada(), version) << Qt::endl;
        if (direccion.motor == TDireccionRegistro::Motor::Postgres)
            salida << MensajesRegistro::CreadoRol << Qt::endl;
        break;
    case TCreacion::Como::Actualizado:
        salida << MensajesRegistro::Actualizado.arg(direccion.mostrada()).arg(c.versionAnterior).arg(c.version)
               << Qt::endl;
        break;
    }
    if (c.administrador)
        salida << MensajesRegistro::AdministradorNombrado.arg(administrador->login) << Qt::endl;
    if (!c.sinLogin.isEmpty())
        salida << MensajesRegistro::SinLogin.arg(c.sinLogin.join(QStringLiteral(", "))) << Qt::endl;
    return 0;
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
            estado = 1;
            continue;
        }
        estado = std::max(estado, trabajo(archivo, bytes));
    }
    return estado;
}

int verificar(Registro &registro, const QStringList &archivos, QTextStream &salida)
{
    return porArchivo(archivos, salida, [&](const QString &archivo, const QByteArray &bytes) {
        const TEstadoArchivo e = registro.verificaArchivo(bytes);
        for (const QString &linea : LineasVerificacion(archivo, e))
            salida << linea << Qt::endl;
        return e.situacion == Situacion::Registrado && !e.alteracion ? 0 : 1;
    });
}

int registrar(Registro &registro, const QStringList &archivos, QTextStream &salida)
{
    return porArchivo(archivos, salida, [&](const QString &archivo, const QByteArray &bytes) {
        if (const std::optional<TEntrada> e = registro.incorpora(bytes, archivo))
            salida << MensajesRegistro::Incorporado.arg(archivo).arg(e->secuencia) << Qt::endl;
        else
            salida << MensajesRegistro::YaRegistrado.arg(archivo) << Qt::endl;
        return 0;
    });
}

int historial(Registro &registro, const QString &archivo, QTextStream &salida, QTextStream &errores)
{
    const QList<TEntrada> linaje = registro.linaje(Sha256(BytesDeEstudio(archivo)));
    if (linaje.isEmpty()) {
        errores << MensajesRegistro::HistorialVacio.arg(archivo) << Qt::endl;
        return 1;
    }
    for (const QString &linea : LineasHistorial(FilasHistorial(linaje)))
        salida << linea << '\n';
    salida.flush();
    return 0;
}
} // namespace

void OpcionesRegistro::agrega(QCommandLineParser &lector) const
{
    lector.addOptions({registro_, crear_, administrador_, verificar_, verificarRegistro_, registrar_, historial_,
                       historialRegistro_, desde_, hasta_, accion_, estudio_, excepciones_});
}

bool OpcionesRegistro::pedido(const QCommandLineParser &lector) const
{
    return lector.isSet(crear_) || lector.isSet(administrador_) || lector.isSet(verificar_) || lector.isSet(verificarRegistro_)
        || lector.isSet(registrar_) || lector.isSet(historial_) || lector.isSet(historialRegistro_);
}

bool OpcionesRegistro::varios(const QCommandLineParser &lector) const
{
    int n = 0;
    for (const QCommandLineOption *o : {&crear_, &verificar_, &verificarRegistro_, &registrar_, &historial_, &historialRegistro_})
        n += lector.isSet(*o) ? 1 : 0;
    return n > 1;
}

QString OpcionesRegistro::direccion(const QCommandLineParser &lector) const { return lector.value(registro_); }

int OpcionesRegistro::ejecuta(const QCommandLineParser &lector, QTextStream &salida, QTextStream &errores) const
{
    const QStringList archivos = lector.positionalArguments();
    if (lector.isSet(administrador_) && !lector.isSet(crear_)) {
        errores << MensajesCuentas::FaltaOpcion.arg(crear_.names().front()) << Qt::endl;
        return 2;
    }
    const bool sinArchivos = lector.isSet(crear_) || lector.isSet(verificarRegistro_) || lector.isSet(historialRegistro_);
    if (sinArchivos ? !archivos.isEmpty()
                    : archivos.isEmpty() || (lector.isSet(historial_) && archivos.size() != 1)) {
        errores << (sinArchivos ? MensajesRegistro::SinArchivos : Mensajes::IndiqueArchivo)
                << Qt::endl;
        return 2;
    }
    TFiltroRegistro filtro;
    if (lector.isSet(historialRegistro_)) {
        for (auto [opcion, fecha] : {std::pair{&desde_, &filtro.desde}, std::pair{&hasta_, &filtro.hasta}}) {
            if (!lector.isSet(*opcion))
                continue;
            *fecha = QDate::fromString(lector.value(*opcion), Qt::ISODate);
            if (!(*fecha)->isValid()) {
                errores << MensajesRegistro::FechaInvalida.arg(lector.value(*opcion)) << Qt::endl;
                return 2;
            }
        }
        filtro.usuario = lector.value(QStringLiteral("usuario"));
        filtro.accion = lector.value(accion_);
        filtro.estudio = lector.value(estudio_);
        filtro.excepciones = lector.isSet(excepciones_);
    }
    return ConMensaje(errores, [&] {
        if (lector.isSet(crear_)) {
            std::optional<TAdministradorInicial> administrador;
            LectorContrasenas contrasenas(errores);
            if (lector.isSet(administrador_)) {
                const QString login = lector.value(administrador_);
                const QString nombre = lector.isSet(QStringLiteral("nombre")) ? lector.value(QStringLiteral("nombre"))
                                                                             : MensajesCuentas::NombreAdministrador;
                administrador = TAdministradorInicial{login, nombre, [&contrasenas, login] {
                                                          return contrasenas.leeNueva(login);
                                                      }};
            }
            return registroCrear(DireccionEnUso(direccion(lector)), administrador, salida);
        }
        // Only --registrar records; the others look at a record that must be there.
        const std::unique_ptr<AlmacenRegistro> almacen = AbreRegistroEnUso(
            direccion(lector), lector.isSet(registrar_) ? Apertura::CreaSiFalta : Apertura::Existente);
        Registro registro(*almacen);
        if (lector.isSet(verificar_))
            return verificar(registro, archivos, salida);
        if (lector.isSet(registrar_))
            return registrar(registro, archivos, salida);
        if (lector.isSet(historial_))
            return historial(registro, archivos.front(), salida, errores);
        if (lector.isSet(historialRegistro_)) {
            for (const QString &linea : LineasHistorialRegistro(FilasRegistro(registro, filtro)))
                salida << linea << '\n';
            salida.flush();
            return 0;
        }
        qint64 entradas = 0;
        if (const std::optional<TAlteracion> a = registro.verificaRegistro(entradas)) {
            salida << a->mensaje() << Qt::endl;
            return 1;
        }
        salida << MensajesRegistro::Integro.arg(entradas) << Qt::endl;
        return 0;
    });
}
