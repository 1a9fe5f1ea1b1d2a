#include "app/DocumentoEstudio.h"
#include "app/ConexionRegistro.h"
#include "core/comun/AnclaRegistro.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/files/RutasArchivo.h"
#include "core/registro/AjustesLaboratorio.h"
#include "core/registro/Anclaje.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Firmas.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/Dialogos.h"
#include "ui/study/VentanaEstudio.h"

DocumentoEstudio::DocumentoEstudio(VentanaEstudio &ventana, std::optional<QByteArray> base, QString rutaBase,
                                   ConexionRegistro &registro)
    : ventana_(&ventana), contenidoBase_(std::move(base)), rutaBase_(std::move(rutaBase)), registro_(registro)
{
    connect(&ventana, &VentanaEstudio::estudioCambiado, this, &DocumentoEstudio::contenidoCambiado);
    connect(&ventana, &VentanaEstudio::edicionAnulada, this, &DocumentoEstudio::contenidoCambiado);
}

TEstudioLeido DocumentoEstudio::Lee(const QString &ruta)
{
    TEstudioLeido leido;
    CursorEspera espera;
    leido.bytes = LeeBytes(ruta);
    bool cortado = false;
    leido.estudio = LeeW07(leido.bytes, &cortado);
    leido.estudio.archivo = ruta;
    if (cortado)
        leido.aviso = Mensajes::ArchivoSinFinDeLinea.arg(CitaEnMensaje(ruta));
    return leido;
}

namespace {
// The file's values against the window's; none when the file does not read as a study.
QList<TCambio> cambiosDelArchivo(const TEstudio &ventana, const QByteArray &archivo, bool *legible)
{
    try {
        const QList<TCambio> cambios = ComparaEstudios(ventana, LeeW07(archivo));
        *legible = true;
        return cambios;
    } catch (const ErrorAplicacion &) {
        *legible = false;
        return {};
    }
}
} // namespace

DocumentoEstudio::Escritura DocumentoEstudio::escribe(const QString &ruta, Dialogos &dialogos, QWidget *padre,
                                                      bool compruebaDisco)
{
    TGuardado g;
    QString aviso;
    g.abierto = contenidoBase_;
    g.rutaAbierto = rutaBase_;
    g.nuevo = BytesAGuardar(ventana_->estudio()); // the content's refusals first
    g.ruta = ruta;
    const bool propio = contenidoBase_ && !rutaBase_.isEmpty() && RutaNormal(ruta) == RutaNormal(rutaBase_);
    // What the file on disk holds now, when it is this study's own: never overwritten
    // unless it still holds what this window opened or saved.
    const auto enDisco = [&]() -> std::optional<QByteArray> {
        try {
            return LeeBytes(ruta);
        } catch (const ErrorAplicacion &) {
            if (ExisteRuta(ruta))
                throw;
            return std::nullopt; // gone
        }
    };
    const auto cambiado = [&](const QString &mensaje, const std::optional<QByteArray> &disco) {
        cambio_ = {mensaje, {}, false};
        if (disco)
            cambio_.cambios = cambiosDelArchivo(ventana_->estudio(), *disco, &cambio_.recargable);
        return Escritura::ArchivoCambiado;
    };
    if (compruebaDisco && propio) {
        const std::optional<QByteArray> disco = enDisco();
        if (disco != contenidoBase_)
            return cambiado((disco ? Mensajes::ArchivoCambiadoEnDisco : Mensajes::ArchivoDesaparecido)
                                .arg(CitaEnMensaje(ruta)),
                            disco);
    }
    g.motivoObligatorio = MotivoObligatorioEnLaboratorio();
    bool cancelado = false;
    try {
        registro_.con(Apertura::CreaSiFalta, [&](Registro &registro) {
            const TPlanGuardado plan = registro.planea(g);
            if (plan.bifurca)
                throw EstudioCambiado(MensajesRegistro::EstudioCambiado.arg(CitaEnMensaje(ruta)));
            // The file as opened was changed outside the program: those changes first, with
            // their reason.
            if (plan.externo) {
                const std::optional<QString> motivo = dialogos.motivoExterno(padre, rutaBase_, plan.cambiosExternos);
                if (!motivo) {
                    cancelado = true;
                    return;
                }
                g.motivoExterno = *motivo;
            }
            // A signed state loses its signatures: said first, then the reason it needs.
            if (plan.anulaFirmas())
                dialogos.mensaje(padre, MensajesFirmas::SeAnularan);
            // A change to a recorded state (or to a file as it was opened) asks its reason.
            if (plan.cambia && g.abierto) {
                using Pedido = Dialogos::PedidoMotivo;
                const std::optional<QString> motivo = dialogos.motivo(
                    padre, plan.cambios,
                    plan.anulaFirmas() ? Pedido::AnulaFirmas : g.motivoObligatorio ? Pedido::Obligatorio : Pedido::Libre);
                if (!motivo) {
                    cancelado = true;
                    return;
                }
                g.motivo = *motivo;
            }
            CursorEspera espera;
            registro.guardaArchivo(g, &aviso);
        });
    } catch (const EstudioCambiado &e) {
        // Another window or workstation saved the study since: the file holds its state.
        return cambiado(e.mensaje(), propio ? enDisco() : std::nullopt);
    } catch (const ErrorRegistro &e) {
        throw ErrorAplicacion(MensajesRegistro::GuardadoRechazado.arg(MensajeConPunto(e.mensaje())));
    }
    if (cancelado)
        return Escritura::Cancelada;
    contenidoBase_ = g.nuevo;
    rutaBase_ = ruta;
    ventana_->marcaGuardado();
    buscaFirmas();
    emit guardado(ruta);
    if (!aviso.isEmpty())
        dialogos.mensaje(padre, aviso); // saved, but the disk did not confirm it
    return Escritura::Hecha;
}

void DocumentoEstudio::recarga()
{
    const TEstudioLeido leido = Lee(rutaBase_);
    ventana_->cargaEstudio(leido.estudio);
    contenidoBase_ = leido.bytes;
    ventana_->marcaGuardado();
    buscaFirmas();
    emit contenidoCambiado();
}

void DocumentoEstudio::reparaInterrumpido(Dialogos &dialogos, QWidget *padre)
{
    if (estado_.situacion != Situacion::Interrumpido || !contenidoBase_ || !ventana_ || ventana_->modificado())
        return;
    const TEntrada perdido = *estado_.entrada;
    try {
        registro_.con(Apertura::Existente,
                      [&](Registro &registro) { registro.incorporaArchivo(*contenidoBase_, rutaBase_); });
    } catch (const ErrorAplicacion &e) {
        dialogos.mensaje(padre, MensajeConPunto(e.mensaje())); // left as found: the next save repairs it
        return;
    }
    buscaFirmas();
    dialogos.mensaje(padre, Mensajes::GuardadoNoLlego.arg(CitaEnMensaje(rutaBase_))
                                .arg(perdido.secuencia)
                                .arg(perdido.usuario, perdido.estacion, FechaHoraLocal(perdido.instante, perdido.desplazamiento)));
}

void DocumentoEstudio::buscaFirmas()
{
    firmas_ = {};
    estado_ = {};
    if (ventana_ && contenidoBase_)
        registro_.leeSiExiste([&](Registro &registro) {
            // The file's situation, its signatures and the record's head from one view.
            registro.almacen().enUnaVista([&] {
                estado_ = registro.verificaArchivo(*contenidoBase_, rutaBase_);
                firmas_.codigo = CodigoVerificacion(Sha256(*contenidoBase_));
                // As FirmasDe gives them: a state of its own or a copy's, its history intact.
                const bool conFirmas = estado_.situacion == Situacion::Registrado || estado_.situacion == Situacion::Copia;
                if (conFirmas && !estado_.alteracion)
                    firmas_.firmas = estado_.firmas;
                if (estado_.situacion != Situacion::NoRegistrado)
                    firmas_.registro = AnclaDe(registro.almacen());
            });
        });
    emit firmasCambiadas();
}

TFirmasEstudio DocumentoEstudio::firmasVigentes() const
{
    // A study with changes is not the signed state: its numbers are not the ones signed.
    if (!ventana_ || ventana_->modificado())
        return {};
    return firmas_;
}

TTextosFirmas DocumentoEstudio::textosFirmas() const
{
    const TFirmasEstudio firmas = firmasVigentes();
    QStringList quienes;
    QStringList lineas;
    for (const TFirma &f : firmas.firmas) {
        quienes << MensajesFirmas::SignificadoNombre.arg(EtiquetaSignificado(f.significado), f.nombre, f.fechaHora());
        lineas << TextoFirma(f);
    }
    TTextosFirmas textos;
    // What the record says of the file itself comes first.
    QString panelEstado;
    QStringList detalleEstado;
    if (estado_.entrada) {
        const qint64 entrada = estado_.entrada->secuencia;
        switch (estado_.situacion) {
        case Situacion::ModificadoFuera:
            textos.titulo = MensajesRegistro::TituloModificadoFuera;
            panelEstado = MensajesRegistro::PanelModificadoFuera.arg(estado_.cambios.size()).arg(entrada);
            detalleEstado = LineasVerificacion(rutaBase_, estado_).mid(1, estado_.cambios.size());
            break;
        case Situacion::Interrumpido:
            textos.titulo = MensajesRegistro::TituloInterrumpido;
            panelEstado = MensajesRegistro::PanelInterrumpido.arg(entrada);
            detalleEstado = LineasVerificacion(rutaBase_, estado_).mid(0, 1);
            break;
        case Situacion::Copia:
            textos.titulo = MensajesRegistro::TituloCopia.arg(estado_.rutaEstudio);
            panelEstado = MensajesRegistro::PanelCopia.arg(estado_.rutaEstudio).arg(entrada);
            break;
        default:
            break;
        }
    }
    if (!quienes.isEmpty())
        textos.titulo += MensajesFirmas::TituloFirmado.arg(quienes.join(QStringLiteral("; ")));
    // A signed study with changes: its save will annul the signatures, said before it.
    if (ventana_ && ventana_->modificado() && !firmas_.vacio()) {
        textos.panel = panelEstado.isEmpty() ? MensajesFirmas::SeAnularan : panelEstado;
        return textos;
    }
    if (!quienes.isEmpty())
        textos.panel = MensajesFirmas::PanelFirmado.arg(quienes.join(QStringLiteral("; ")));
    if (!lineas.isEmpty()) {
        lineas << MensajesFirmas::Codigo.arg(firmas.codigo);
        if (!firmas.registro.vacio())
            lineas << TextoAncla(firmas.registro); // the record they are in, local or the laboratory's
    }
    if (!panelEstado.isEmpty()) {
        textos.panel = textos.panel.isEmpty() ? panelEstado : panelEstado + QStringLiteral(" — ") + textos.panel;
        lineas = detalleEstado + lineas;
    }
    textos.detalle = lineas.join(QLatin1Char('\n'));
    return textos;
}
