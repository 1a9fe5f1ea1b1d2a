#include "core/registro/Firmas.h"
#include "core/calc/EstudioCalculado.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/FallasDePrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

std::optional<TFirma> FirmaDeEntrada(const TEntrada &e)
{
    const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
    const std::optional<Significado> significado = SignificadoDeClave(d.value(QLatin1String("significado")).toString());
    if (!EsAccion(e, Accion::Firma) || !significado)
        return std::nullopt;
    TFirma f;
    f.entrada = e.secuencia;
    f.significado = *significado;
    f.usuario = d.value(QLatin1String("usuario")).toString();
    f.nombre = d.value(QLatin1String("nombre")).toString();
    f.instante = e.instante;
    f.desplazamiento = e.desplazamiento;
    f.restablecidaPor = d.value(QLatin1String("restablecida_por")).toString();
    return f;
}

namespace {
// The role an account must hold to sign with that meaning.
Rol RolDeSignificado(Significado significado)
{
    switch (significado) {
    case Significado::Realizado: return Rol::Analista;
    case Significado::Revisado: return Rol::Revisor;
    case Significado::Aprobado: break;
    }
    return Rol::Aprobador;
}

// The situation of the content refused in the file's words.
void compruebaVigente(const TEstadoArchivo &estado, const QString &archivo)
{
    if (estado.situacion == Situacion::NoRegistrado)
        throw ErrorAplicacion(MensajesFirmas::NoRegistrado.arg(archivo));
    if (estado.situacion == Situacion::VersionAnterior)
        throw ErrorAplicacion(MensajesFirmas::VersionAnterior.arg(archivo));
    if (estado.situacion == Situacion::Copia)
        throw ErrorAplicacion(MensajesFirmas::Copia.arg(archivo, estado.rutaEstudio));
    if (estado.situacion == Situacion::ModificadoFuera)
        throw ErrorAplicacion(MensajesFirmas::ModificadoFuera.arg(archivo));
    if (estado.situacion == Situacion::Interrumpido)
        throw ErrorAplicacion(MensajesFirmas::Interrumpido.arg(archivo));
}

void compruebaReglas(const TCuenta &cuenta, const QList<TFirma> &firmas, Significado significado)
{
    using namespace MensajesFirmas;
    const QString etiqueta = EtiquetaSignificado(significado);
    if (!cuenta.tieneRol(RolDeSignificado(significado)) && !FallaPlantada(FallaDePrueba::SinRoles))
        throw ErrorAplicacion(SinRol.arg(CitaEnMensaje(cuenta.id), PalabraRol(RolDeSignificado(significado)), etiqueta));
    const auto tiene = [&](Significado s) {
        return std::any_of(firmas.cbegin(), firmas.cend(), [&](const TFirma &f) { return f.significado == s; });
    };
    if (tiene(significado))
        throw ErrorAplicacion(Repetida.arg(etiqueta));
    std::optional<Significado> previa;
    if (significado == Significado::Revisado)
        previa = Significado::Realizado;
    else if (significado == Significado::Aprobado)
        previa = Significado::Revisado;
    if (previa && !tiene(*previa) && !FallaPlantada(FallaDePrueba::SinOrdenDeFirmas))
        throw ErrorAplicacion(Orden.arg(EtiquetaSignificado(*previa)));
    for (const TFirma &f : firmas)
        if (f.usuario.compare(cuenta.id, Qt::CaseInsensitive) == 0 && !FallaPlantada(FallaDePrueba::SinPersonasDistintas))
            throw ErrorAplicacion(
                MismaPersona.arg(CitaEnMensaje(cuenta.id), EtiquetaSignificado(f.significado), etiqueta));
}
} // namespace

TFirma FirmaEstudio(Registro &registro, const TPeticionFirma &p)
{
    const QString h = Sha256(p.contenido);
    const TEstadoArchivo estado = registro.verificaArchivo(p.contenido, p.archivo);
    compruebaVigente(estado, p.archivo);
    if (estado.alteracion)
        throw ErrorAplicacion(estado.alteracion->mensaje());
    QStringList veredicto;
    try {
        veredicto = VeredictoDe(CalculaEstudio(LeeW07(p.contenido)));
    } catch (const ErrorAplicacion &e) {
        throw ErrorAplicacion(MensajesFirmas::Incompleto.arg(MensajeConPunto(e.mensaje())));
    }
    Cuentas cuentas(registro.almacen());
    std::optional<TContrasenaNueva> nueva;
    if (!p.contrasenaNueva.isEmpty()) {
        CompruebaContrasenaNueva(p.contrasenaNueva, p.credencial.usuario);
        if (p.contrasenaNueva == p.credencial.contrasena)
            throw ErrorAplicacion(MensajesCuentas::ContrasenaRepetida);
        const std::optional<TCuenta> cual = cuentas.cuenta(p.credencial.usuario);
        nueva = cuentas.preparaContrasena(cual ? cual->id : p.credencial.usuario, p.contrasenaNueva);
    }

    const QList<TEntrada> anexadas =
        cuentas.conContrasena(p.credencial, [&](const TCuenta &cuenta, const QString &instante) {
            // Under the lock: the state as it is now, not as it was read before.
            const TEstadoArchivo ahora = registro.estadoDe(h, p.archivo);
            compruebaVigente(ahora, p.archivo);
            compruebaReglas(cuenta, ahora.firmas, p.significado);
            QList<TEntradaNueva> nuevas;
            if (cuentas.vencida(cuenta, instante)) {
                if (!nueva)
                    throw ContrasenaVencida((cuenta.provisional ? MensajesCuentas::Provisional : MensajesCuentas::Vencida)
                                                .arg(CitaEnMensaje(cuenta.id)));
                nuevas << Cuentas::cambio(cuenta, *nueva);
            }
            QJsonObject detalles{{QStringLiteral("usuario"), cuenta.id},
                                 {QStringLiteral("nombre"), cuenta.nombre},
                                 {QStringLiteral("significado"), ClaveSignificado(p.significado)},
                                 {QStringLiteral("veredicto"), QJsonArray::fromStringList(veredicto)},
                                 {QStringLiteral("huella_veredicto"), Sha256(veredicto.join(QLatin1Char('\n')).toUtf8())},
                                 {QStringLiteral("ruta"), RutaNormal(p.archivo)},
                                 {QStringLiteral("estudio"), ahora.estudio},
                                 {QStringLiteral("version"), Textos::Version}};
            // The first signature after an administrator set the password says who did.
            if (const QString por = cuentas.restablecimientoPendiente(cuenta); !por.isEmpty())
                detalles.insert(QStringLiteral("restablecida_por"), por);
            TEntradaNueva n;
            n.accion = Accion::Firma;
            n.contenido = h;
            n.bytes = p.contenido;
            n.detalles = DetallesJson(detalles);
            return nuevas << n;
        });
    return *FirmaDeEntrada(anexadas.back());
}

TFirmasEstudio FirmasDe(Registro &registro, const QByteArray &contenido, const QString &ruta)
{
    TFirmasEstudio firmas;
    firmas.codigo = CodigoVerificacion(Sha256(contenido));
    registro.almacen().enUnaVista([&] {
        const TEstadoArchivo estado = registro.verificaArchivo(contenido, ruta);
        if ((estado.situacion == Situacion::Registrado || estado.situacion == Situacion::Copia) && !estado.alteracion)
            firmas.firmas = estado.firmas;
        if (estado.situacion != Situacion::NoRegistrado)
            firmas.registro = AnclaDe(registro.almacen());
    });
    return firmas;
}
