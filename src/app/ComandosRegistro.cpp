/*
 * Carries out the record's commands: histories, review, signature, users, criteria, verification
 * and the case file of a study. Review, signature and case file work on the document's base bytes
 * and are refused while the study has unsaved changes, so what is attested is never the text being
 * edited. The windows and dialogs receive this object as their AnfitrionRegistro and come back
 * through its overrides to reach the record, print or open a version. A signature or review
 * returns by signal and makes the open document look up its signatures again. Printed pages and
 * the case file end in anotaEmision.
 */
#include "app/ComandosRegistro.h"
#include "app/ConexionRegistro.h"
#include "app/DibujoQt.h"
#include "app/DocumentoEstudio.h"
#include "app/VentanaPrincipal.h"
#include "core/comun/Textos.h"
#include "core/registro/Expedientes.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/registro/Revision.h"
#include "core/comun/TextosRegistro.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/Dialogos.h"
#include "ui/print/LienzoQt.h"
#include "ui/registro/DialogoContrasena.h"
#include "ui/registro/DialogoCriterios.h"
#include "ui/registro/DialogoFirma.h"
#include "ui/registro/DialogoRevision.h"
#include "ui/registro/DialogoUsuarios.h"
#include "ui/registro/VentanaConfiguracionRegistro.h"
#include "ui/registro/VentanaHistorial.h"
#include "ui/registro/VentanaVerificacion.h"
#include "ui/study/VentanaEstudio.h"

#include <QFileInfo>
#include <QPrinter>

ComandosRegistro::ComandosRegistro(VentanaPrincipal &marco, ConexionRegistro &registro)
    : marco_(marco), registro_(registro)
{
}

void ComandosRegistro::mnuhistorialClick()
{
    if (!marco_.estudioActual())
        return;
    const QString titulo = marco_.estudioActual()->estudio().titulo();
    const std::optional<QByteArray> &base = marco_.documento()->contenidoBase();
    QList<TEntrada> linaje;
    // Without base bytes there is nothing to look up: the lineage stays empty and the user gets
    // the same message as for a study with no entries.
    if (base) {
        CursorEspera espera;
        // The lineage is sought by the SHA-256 of the base bytes together with the document's base
        // path.
        registro_.con(Apertura::SiExiste, [&](Registro &registro) { linaje = registro.linaje(Sha256(*base), marco_.documento()->rutaBase()); });
    }
    if (linaje.isEmpty()) {
        marco_.dialogos().mensaje(&marco_, MensajesRegistro::HistorialVacio.arg(titulo));
        return;
    }
    // Travels with the window so that a later print can be recorded against these bytes and this
    // path, even if another study is open by then.
    const TImpresoRegistro impreso{ClaveEmitido(Emitido::HistorialEstudio), base,
                                   marco_.estudioActual()->estudio().archivo.value_or(QString())};
    marco_.agregaHija(
        new VentanaHistorial(static_cast<AnfitrionRegistro &>(*this), titulo, FilasHistorial(linaje), impreso));
}

// The history of the whole record, so no study needs to be open. The rows are gathered inside the
// callback and the window is built from them afterwards, once the wait cursor has gone.
void ComandosRegistro::mnuhistregistroClick()
{
    QList<TFilaHistorial> filas;
    {
        CursorEspera espera;
        registro_.con(Apertura::Existente, [&](Registro &registro) { filas = FilasRegistro(registro, {}); });
    }
    marco_.agregaHija(VentanaHistorial::DelRegistro(static_cast<AnfitrionRegistro &>(*this),
                                                    LeeDireccionRegistro(registro_.direccion().texto).mostrada(), filas));
}

void ComandosRegistro::mnurevisarClick()
{
    if (!marco_.estudioActual())
        return;
    const QString archivo = marco_.estudioActual()->estudio().titulo();
    // What is reviewed is the study as saved, as what is signed.
    if (marco_.estudioActual()->modificado()) {
        marco_.dialogos().mensaje(&marco_, MensajesRevision::RevisarSinGuardar);
        return;
    }
    const std::optional<QByteArray> &base = marco_.documento()->contenidoBase();
    QList<TFilaHistorial> filas;
    // A missing base leaves the rows empty, so the return below also covers that case and *base
    // can be read when the dialog is built.
    if (base) {
        CursorEspera espera;
        registro_.con(Apertura::Existente, [&](Registro &registro) {
            filas = FilasParaRevision(registro, registro.linaje(Sha256(*base), marco_.documento()->rutaBase()));
        });
    }
    if (filas.isEmpty()) {
        marco_.dialogos().mensaje(&marco_, MensajesRegistro::HistorialVacio.arg(archivo));
        return;
    }
    auto *dialogo = new DialogoRevision(static_cast<AnfitrionRegistro &>(*this), *base, archivo, filas, &marco_);
    // The title is captured by value because the dialog outlives this method. The status message
    // therefore names the study that was reviewed, even if another one is open when the signal
    // comes.
    QObject::connect(dialogo, &DialogoRevision::revisado, &marco_, [this, archivo](const TRevision &revision) {
        // The study may have been closed while the dialog was open, in which case there are no
        // signatures to refresh.
        if (DocumentoEstudio *documento = marco_.documento())
            documento->buscaFirmas();
        marco_.avisa(MensajesRevision::Revisado.arg(archivo, TextoRevision(revision)));
    });
    dialogo->show();
}

void ComandosRegistro::mnucontrasenaClick()
{
    (new DialogoContrasena(static_cast<AnfitrionRegistro &>(*this), &marco_))->show();
}

void ComandosRegistro::mnuverificarClick()
{
    VentanaEstudio *estudio = marco_.estudioActual();
    // None both when no study is open and when the open one has no file. The verification window
    // opens in either case.
    const std::optional<QString> archivo = estudio ? estudio->estudio().archivo : std::nullopt;
    marco_.agregaHija(new VentanaVerificacion(static_cast<AnfitrionRegistro &>(*this), archivo));
}

void ComandosRegistro::mnuconfregistroClick()
{
    marco_.agregaHija(new VentanaConfiguracionRegistro(static_cast<AnfitrionRegistro &>(*this)));
}

// The refusals go in order: no study does nothing, unsaved changes and a missing base each give
// their own message. Only then does the dialog receive the base bytes and the signatures already
// known.
void ComandosRegistro::mnufirmarClick()
{
    if (!marco_.estudioActual())
        return;
    const QString archivo = marco_.estudioActual()->estudio().titulo();
    if (marco_.estudioActual()->modificado()) {
        marco_.dialogos().mensaje(&marco_, MensajesFirmas::FirmarSinGuardar);
        return;
    }
    const std::optional<QByteArray> &base = marco_.documento()->contenidoBase();
    if (!base) {
        marco_.dialogos().mensaje(&marco_, MensajesFirmas::NoRegistrado.arg(archivo));
        return;
    }
    auto *dialogo = new DialogoFirma(static_cast<AnfitrionRegistro &>(*this), *base, archivo,
                                     marco_.firmasDelEstudio(), &marco_);
    // The dialog stays open beside the frame: the signatures are looked up for whatever
    // study is open when it signs.
    QObject::connect(dialogo, &DialogoFirma::firmado, &marco_, [this](const TFirma &firma) {
        // Null when no study is open at the moment of signing. The status message is shown all the
        // same.
        if (DocumentoEstudio *documento = marco_.documento())
            documento->buscaFirmas();
        marco_.avisa(MensajesFirmas::Firmado.arg(TextoFirma(firma)));
    });
    dialogo->show();
}

void ComandosRegistro::mnuusuariosClick()
{
    auto *dialogo = new DialogoUsuarios(static_cast<AnfitrionRegistro &>(*this), &marco_);
    dialogo->show();
}

void ComandosRegistro::mnucriteriosClick()
{
    VentanaEstudio *estudio = marco_.estudioActual();
    // The dialog starts from the open study's method, or from an empty one when no study is open,
    // so criteria can be managed without a study.
    auto *dialogo = new DialogoCriterios(static_cast<AnfitrionRegistro &>(*this),
                                         estudio ? MetodoDeCriterio(estudio->estudio()) : QString(), &marco_);
    QObject::connect(dialogo, &DialogoCriterios::criterioFijado, &marco_, [this](const TCriterioRegistrado &c) {
        marco_.avisa(MensajesCriterios::Fijado.arg(c.vigente.metodo)
                         .arg(c.vigente.version)
                         .arg(DescripcionCriterio(c.vigente.criterio)));
    });
    dialogo->show();
}

void ComandosRegistro::mnuexpedienteClick()
{
    if (!marco_.estudioActual())
        return;
    // A copy, so the title and path used for the proposed name and for the record stay the same
    // throughout the command.
    const TEstudio estudio = marco_.estudioActual()->estudio();
    if (marco_.estudioActual()->modificado()) {
        marco_.dialogos().mensaje(&marco_, MensajesFirmas::ExpedienteSinGuardar);
        return;
    }
    const QString titulo = estudio.titulo();
    const std::optional<QByteArray> &base = marco_.documento()->contenidoBase();
    if (!base) {
        marco_.dialogos().mensaje(&marco_, MensajesRegistro::HistorialVacio.arg(titulo));
        return;
    }
    // Computed and found in the record before a name is asked: a refusal leaves no file.
    TExpediente expediente;
    {
        CursorEspera espera;
        // The case file is built from the base bytes and the record, not from the study window. An
        // error thrown here ends the command before the save dialog appears.
        registro_.con(Apertura::Existente,
                      [&](Registro &registro) { expediente = ExpedienteDe(registro, *base, titulo); });
    }
    const QFileInfo archivo(titulo);
    // "/datos/lote.w07" proposes "/datos/lote-expediente.pdf". A study without a file takes the
    // new study's title in place of folder and name.
    const QString propuesto = (estudio.archivo ? archivo.path() + QLatin1Char('/') + archivo.completeBaseName()
                                               : Textos::TituloNuevo)
        + QStringLiteral("-expediente.pdf");
    const auto elegido = marco_.dialogos().archivoGuardar(&marco_, MensajesFirmas::TituloDialogoExpediente,
                                                          {{MensajesFirmas::FiltroPdf, QStringLiteral("pdf")}},
                                                          propuesto, QString());
    if (!elegido)
        return;
    QString aviso;
    {
        CursorEspera espera;
        // The chosen path is fixed as the first argument of the PDF function, so EscribeExpediente
        // supplies the remaining ones and needs no file name.
        aviso = EscribeExpediente(expediente, std::bind_front(DibujoQt().documentoPdf, elegido->ruta));
    }
    if (!aviso.isEmpty())
        marco_.dialogos().mensaje(&marco_, aviso);
    TEmision emision;
    emision.accion = Accion::ImpresionPdf;
    // The recorded content is the very bytes the case file was built from, so the entry can be
    // matched to them by hash.
    emision.contenido = *base;
    emision.ruta = estudio.archivo.value_or(QString());
    emision.emitido = ClaveEmitido(Emitido::Expediente);
    emision.destino = elegido->ruta;
    // Taken from the calculation inside the case file, so the entry states the result the PDF was
    // made with.
    emision.veredicto = VeredictoDe(expediente.calculado);
    anotaEmision(emision, MensajesRegistro::ElExpediente);
}

Dialogos &ComandosRegistro::dialogos()
{
    return marco_.dialogos();
}

void ComandosRegistro::ejecuta(const std::function<void()> &accion)
{
    marco_.ejecuta(accion);
}

void ComandosRegistro::conRegistro(Apertura apertura, const std::function<void(Registro &)> &trabajo)
{
    registro_.con(apertura, trabajo);
}

TDireccionElegida ComandosRegistro::direccionRegistro() const
{
    return registro_.direccion();
}

void ComandosRegistro::registroCambiado()
{
    registro_.cambiada();
}

// Prints for the record's windows: the caller paints and this method chooses the printer and
// records the issue. A cancelled print dialog leaves nothing painted and nothing recorded.
void ComandosRegistro::imprimePaginas(const TImpresoRegistro &impreso, const std::function<void(Lienzo &)> &pinta)
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!marco_.dialogos().imprimir(&marco_, impresora))
        return;
    {
        // The block destroys the canvas before the issue is recorded, so the painting is over by
        // then.
        LienzoQt lienzo(impresora);
        pinta(lienzo);
    }
    // QPrinter has an output file name only when it prints to a file. That name is then the
    // destination, and otherwise the printer's name is.
    const bool aArchivo = !impresora.outputFileName().isEmpty();
    TEmision emision;
    emision.accion = aArchivo ? Accion::ImpresionPdf : Accion::Impresion;
    // A print that belongs to no single study has no content, and is recorded with empty bytes.
    emision.contenido = impreso.contenido.value_or(QByteArray());
    emision.ruta = impreso.ruta;
    emision.emitido = impreso.emitido;
    emision.destino = aArchivo ? impresora.outputFileName() : impresora.printerName();
    anotaEmision(emision, aArchivo ? MensajesRegistro::LaImpresionPdf : MensajesRegistro::LaImpresion);
}

void ComandosRegistro::anotaEmision(const TEmision &emision, const QString &que)
{
    // The pages or the file are already out, so a failure here is only told and undoes nothing.
    if (const QString falla = registro_.anotaEmision(emision); !falla.isEmpty())
        marco_.dialogos().mensaje(&marco_, MensajesRegistro::EmisionSinRegistro.arg(que, falla));
}

void ComandosRegistro::abreVersion(const QByteArray &contenido)
{
    marco_.abreVersion(contenido);
}
