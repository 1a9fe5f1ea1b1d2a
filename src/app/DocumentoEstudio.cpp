#include "app/DocumentoEstudio.h"
#include "app/ConexionRegistro.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AjustesLaboratorio.h"
#include "core/registro/Firmas.h"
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

bool DocumentoEstudio::escribe(const QString &ruta, Dialogos &dialogos, QWidget *padre)
{
    TGuardado g;
    QString aviso;
    g.abierto = contenidoBase_;
    g.rutaAbierto = rutaBase_;
    g.nuevo = BytesAGuardar(ventana_->estudio()); // the content's refusals first
    g.ruta = ruta;
    g.motivoObligatorio = MotivoObligatorioEnLaboratorio();
    bool cancelado = false;
    try {
        registro_.con(Apertura::CreaSiFalta, [&](Registro &registro) {
            // A change to a recorded state (or to a file as it was opened) asks its reason.
            const TPlanGuardado plan = registro.planea(g);
            // A signed state loses its signatures: said first, then the reason it needs.
            if (plan.anulaFirmas())
                dialogos.mensaje(padre, MensajesFirmas::SeAnularan);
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
    } catch (const ErrorRegistro &e) {
        throw ErrorAplicacion(MensajesRegistro::GuardadoRechazado.arg(MensajeConPunto(e.mensaje())));
    }
    if (cancelado)
        return false;
    contenidoBase_ = g.nuevo;
    rutaBase_ = ruta;
    ventana_->marcaGuardado();
    buscaFirmas();
    emit guardado(ruta);
    if (!aviso.isEmpty())
        dialogos.mensaje(padre, aviso); // saved, but the disk did not confirm it
    return true;
}

void DocumentoEstudio::buscaFirmas()
{
    firmas_ = {};
    if (ventana_ && contenidoBase_)
        registro_.leeSiExiste([&](Registro &registro) { firmas_ = FirmasDe(registro, *contenidoBase_); });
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
    if (!quienes.isEmpty())
        textos.titulo = MensajesFirmas::TituloFirmado.arg(quienes.join(QStringLiteral("; ")));
    // A signed study with changes: its save will annul the signatures, said before it.
    if (ventana_ && ventana_->modificado() && !firmas_.vacio()) {
        textos.panel = MensajesFirmas::SeAnularan;
        return textos;
    }
    if (!quienes.isEmpty())
        textos.panel = MensajesFirmas::PanelFirmado.arg(quienes.join(QStringLiteral("; ")));
    if (!lineas.isEmpty())
        textos.detalle = (lineas << MensajesFirmas::Codigo.arg(firmas.codigo)).join(QLatin1Char('\n'));
    return textos;
}
