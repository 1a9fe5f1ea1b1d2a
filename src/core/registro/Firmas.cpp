/*
 * Signs studies and reads their signatures back. A signature is a record entry whose JSON details
 * carry the signer, the meaning and the verdicts; FirmaEstudio writes it and FirmaDeEntrada
 * rebuilds a TFirma from it. FirmaEstudio checks the study's state twice, once before asking for
 * the password and again under the lock, where the signing rules are also applied. FirmasDe and
 * LineasDeLoFirmado only gather what is to be shown.
 */
#include "core/registro/Firmas.h"
#include "core/calc/EstudioCalculado.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Criterios.h"
#include "core/registro/FallasDePrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// Gives nothing for an entry of another kind or with a meaning it does not know. Details that are
// not a JSON object read as an empty one.
std::optional<TFirma> FirmaDeEntrada(const TEntrada &e)
{
    const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
    const std::optional<Significado> significado = SignificadoDeClave(d.value(QLatin1String("significado")).toString());
    if (!EsAccion(e, Accion::Firma) || !significado)
        return std::nullopt;
    TFirma f;
    f.entrada = e.secuencia;
    f.significado = *significado;
    // The signer, name and meaning come from the details under the keys FirmaEstudio writes, so
    // both places must change together. Only the sequence and the time come from the entry's own
    // fields.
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
    // Leaves the switch for the return at the end, which gives Aprobador.
    case Significado::Aprobado: break;
    }
    return Rol::Aprobador;
}

// Throws at the first rule broken, in this order: role, repeated meaning, missing earlier
// signature, same person, unread history. The order decides which message the user sees when
// several fail.
void compruebaReglas(const TCuenta &cuenta, const TEstadoArchivo &estado, Significado significado)
{
    using namespace MensajesFirmas;
    const QList<TFirma> &firmas = estado.firmas;
    const QString etiqueta = EtiquetaSignificado(significado);
    if (!cuenta.tieneRol(RolDeSignificado(significado)) && !FallaPlantada(FallaDePrueba::SinRoles))
        throw ErrorAplicacion(SinRol.arg(CitaEnMensaje(cuenta.id), PalabraRol(RolDeSignificado(significado)), etiqueta));
    const auto tiene = [&](Significado s) {
        return std::any_of(firmas.cbegin(), firmas.cend(), [&](const TFirma &f) { return f.significado == s; });
    };
    // Each meaning is signed once per state, and unlike the other rules this one has no test
    // switch.
    if (tiene(significado))
        throw ErrorAplicacion(Repetida.arg(etiqueta));
    // The chain is Realizado, Revisado, Aprobado. Approving a state that only has Realizado fails
    // and the message names Revisado; Realizado needs nothing before it.
    std::optional<Significado> previa;
    if (significado == Significado::Revisado)
        previa = Significado::Realizado;
    else if (significado == Significado::Aprobado)
        previa = Significado::Revisado;
    if (previa && !tiene(*previa) && !FallaPlantada(FallaDePrueba::SinOrdenDeFirmas))
        throw ErrorAplicacion(Orden.arg(EtiquetaSignificado(*previa)));
    // Account names are compared without regard to case, so "Ana" cannot sign after "ana".
    for (const TFirma &f : firmas)
        if (f.usuario.compare(cuenta.id, Qt::CaseInsensitive) == 0 && !FallaPlantada(FallaDePrueba::SinPersonasDistintas))
            throw ErrorAplicacion(
                MismaPersona.arg(CitaEnMensaje(cuenta.id), EtiquetaSignificado(f.significado), etiqueta));
    // A review and an approval come after someone who did not do the work read the history.
    if (significado != Significado::Realizado && !RevisadoHastaElUltimoCambio(estado)
        && !FallaPlantada(FallaDePrueba::SinRevision))
        throw ErrorAplicacion(SinRevision.arg(estado.ultimoCambio).arg(etiqueta));
}
} // namespace

// Returns quietly only if the situation is none of these five. It does not look at
// estado.alteracion, which FirmaEstudio checks separately.
void CompruebaVigente(const TEstadoArchivo &estado, const QString &archivo)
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

// One review reaching far enough will do. With the last change at entry 12, a review up to 12 or
// 15 counts and one up to 11 does not; without reviews the answer is no.
bool RevisadoHastaElUltimoCambio(const TEstadoArchivo &estado)
{
    return std::any_of(estado.revisiones.cbegin(), estado.revisiones.cend(),
                       [&](const TRevision &r) { return r.hasta >= estado.ultimoCambio; });
}

// Refuses by throwing ErrorAplicacion, and returns the signature as read back from the entry
// appended.
TFirma FirmaEstudio(Registro &registro, const TPeticionFirma &p)
{
    const QString h = Sha256(p.contenido);
    const TEstadoArchivo estado = registro.verificaArchivo(p.contenido, p.archivo);
    CompruebaVigente(estado, p.archivo);
    if (estado.alteracion)
        throw ErrorAplicacion(estado.alteracion->mensaje());
    QStringList veredicto;
    // Kept outside the try because the locked step needs it again to judge by the criterion.
    std::optional<TEstudioCalculado> calculado;
    // The signature records the verdicts, so a study that cannot be read or calculated cannot be
    // signed; the cause goes inside the message.
    try {
        calculado = CalculaEstudio(LeeW07(p.contenido));
        veredicto = VeredictoDe(*calculado);
    } catch (const ErrorAplicacion &e) {
        throw ErrorAplicacion(MensajesFirmas::Incompleto.arg(MensajeConPunto(e.mensaje())));
    }
    Cuentas cuentas(registro.almacen());
    // Prepared before the locked step, where renovacion turns it into entries.
    const std::optional<TContrasenaNueva> nueva = cuentas.nuevaPropia(p.credencial, p.contrasenaNueva);

    const QList<TEntrada> anexadas =
        cuentas.conContrasena(p.credencial, [&](const TCuenta &cuenta, const QString &instante) {
            // Under the lock: the state as it is now, not as it was read before.
            const TEstadoArchivo ahora = registro.estadoDe(h, p.archivo);
            // The same check as above, on the fresh state: another person may have saved or signed
            // since the first reading.
            CompruebaVigente(ahora, p.archivo);
            compruebaReglas(cuenta, ahora, p.significado);
            // Entries for a password renewal go ahead of the signature, in the same batch.
            QList<TEntradaNueva> nuevas = cuentas.renovacion(cuenta, instante, nueva);
            // huella_veredicto is the SHA-256 of the verdict lines joined by line feeds, with none
            // after the last. estudio comes from the state read under the lock.
            QJsonObject detalles{{QStringLiteral("usuario"), cuenta.id},
                                 {QStringLiteral("nombre"), cuenta.nombre},
                                 {QStringLiteral("significado"), ClaveSignificado(p.significado)},
                                 {QStringLiteral("veredicto"), QJsonArray::fromStringList(veredicto)},
                                 {QStringLiteral("huella_veredicto"), Sha256(veredicto.join(QLatin1Char('\n')).toUtf8())},
                                 {QStringLiteral("ruta"), RutaNormal(p.archivo)},
                                 {QStringLiteral("estudio"), ahora.estudio},
                                 {QStringLiteral("version"), Textos::Version}};
            // The criterion in force as the signature goes in, with the verdicts it gives.
            if (const std::optional<TCriterioRegistrado> criterio =
                    Criterios(registro.almacen()).vigente(MetodoDeCriterio(calculado->estudio))) {
                // The criterion's verdicts are nested with its details under ClaveDetalleCriterio,
                // apart from the study's own "veredicto" above. Without a criterion in force the
                // key is missing.
                QJsonObject d = DetalleCriterio(criterio->vigente);
                d.insert(QStringLiteral("veredicto"), QJsonArray::fromStringList(VeredictoEquivalenciaDe(
                                                         EquivalenciaDelEstudio(*calculado, criterio->vigente))));
                detalles.insert(ClaveDetalleCriterio, d);
            }
            // The first signature after an administrator set the password says who did.
            if (const QString por = cuentas.restablecimientoPendiente(cuenta); !por.isEmpty())
                detalles.insert(QStringLiteral("restablecida_por"), por);
            TEntradaNueva n;
            n.accion = Accion::Firma;
            // The hash and the bytes are of the same content, the one whose state was checked.
            n.contenido = h;
            n.bytes = p.contenido;
            n.detalles = DetallesJson(detalles);
            // The signature must stay last: the return below takes the last entry appended and
            // dereferences the result without testing it.
            return nuevas << n;
        });
    return *FirmaDeEntrada(anexadas.back());
}

// Does not throw for a study the record does not hold: the result then carries only the
// verification code.
TFirmasEstudio FirmasDe(Registro &registro, const QByteArray &contenido, const QString &ruta)
{
    TFirmasEstudio firmas;
    firmas.codigo = CodigoVerificacion(Sha256(contenido));
    registro.almacen().enUnaVista([&] {
        const TEstadoArchivo estado = registro.verificaArchivo(contenido, ruta);
        // A copy shows the signatures of the content it repeats, although FirmaEstudio refuses to
        // sign one. An alteration hides them in both cases.
        if ((estado.situacion == Situacion::Registrado || estado.situacion == Situacion::Copia) && !estado.alteracion) {
            firmas.firmas = estado.firmas;
            firmas.revisiones = estado.revisiones;
            firmas.registrado = true;
        }
        // The anchor is given for every other situation, even when the signatures were held back
        // above.
        if (estado.situacion != Situacion::NoRegistrado)
            firmas.registro = AnclaDe(registro.almacen());
    });
    return firmas;
}

// Reads and calculates as FirmaEstudio does, but a failure becomes a line of text instead of an
// error. Lines added before the failure stay, so a study that reads but does not calculate still
// shows its method, analyst and date.
QStringList LineasDeLoFirmado(const QByteArray &contenido, const QString &archivo)
{
    using namespace MensajesFirmas;
    QStringList lineas{Estudio.arg(archivo)};
    try {
        const TEstudio estudio = LeeW07(contenido);
        lineas << Metodo.arg(estudio.emetodo) << Analista.arg(estudio.eanalista) << Fecha.arg(estudio.efecha);
        const TEstudioCalculado calculado = CalculaEstudio(estudio);
        const QStringList veredictos = VeredictoDe(calculado);
        for (int i = 0; i < veredictos.size(); ++i) {
            QString linea = veredictos[i];
            // value(i) gives a default row if there are fewer rows than verdicts. Veredicto counts
            // from 1, so the first line, i = 0, is compared with Veredicto[1].
            const TVeredicto exacto = calculado.detalle.filas.value(i).veredictoConExacto;
            // The extra note appears only where the exact value leads to another verdict.
            if (exacto != calculado.resultados.Veredicto[i + 1])
                linea += ConValorExacto.arg(Interpretacion(exacto));
            lineas << linea;
        }
    } catch (const ErrorAplicacion &e) {
        lineas << Incompleto.arg(MensajeConPunto(e.mensaje()));
    }
    // The code depends on the bytes alone, so it closes the list even for a study that could not
    // be read.
    return lineas << Codigo.arg(CodigoVerificacion(Sha256(contenido)));
}
