/*
 * Issues the current study outside the program, as printed pages or an exported results file, and
 * runs the installation's validation. An export or a page is noted in the record only after it has
 * gone out, through registraEmision, so a failing record costs a message and not the output. The
 * print dialog works through the private host overrides, which forward to the frame and to
 * calculos_, and it reports each page back through paginaEmitida. A validation takes its own way:
 * the report window opens first and the result is then recorded.
 */
#include "app/ComandosEmision.h"
#include "app/CalculosEstudio.h"
#include "app/ConexionRegistro.h"
#include "app/DocumentoEstudio.h"
#include "app/VentanaPrincipal.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/report/Exportacion.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/validacion/TextosValidacion.h"
#include "core/validacion/Validacion.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/Dialogos.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/print/LienzoQt.h"
#include "ui/shell/VentanaValidacion.h"
#include "ui/study/VentanaEstudio.h"

#include <QCoreApplication>
#include <QFileInfo>

ComandosEmision::ComandosEmision(VentanaPrincipal &marco, CalculosEstudio &calculos, ConexionRegistro &registro)
    : marco_(marco), calculos_(calculos), registro_(registro)
{
}

DialogoImpresion *ComandosEmision::dialogoImpresion()
{
    // The frame is the dialog's Qt parent and deletes it, so nothing may delete it earlier: this
    // plain pointer would not notice.
    if (!dialogoImpresion_)
        dialogoImpresion_ = new DialogoImpresion(static_cast<AnfitrionImpresion &>(*this), &marco_);
    return dialogoImpresion_;
}

void ComandosEmision::PrintLasserClick()
{
    DialogoImpresion *dialogo = dialogoImpresion();
    dialogo->show();
    // A dialog that is already open may lie behind other windows, and show() alone would leave it
    // there.
    dialogo->raise();
    dialogo->activateWindow();
}

void ComandosEmision::FilePreview()
{
    dialogoImpresion()->vistaPreviaClick();
}

Dialogos &ComandosEmision::dialogos()
{
    return marco_.dialogos();
}

void ComandosEmision::ejecuta(const std::function<void()> &accion)
{
    marco_.ejecuta(accion);
}

// Hands out a copy of the study without any completeness check, so a page can be printed from a
// study that could not be saved. registraEmision allows for that.
std::optional<TEstudio> ComandosEmision::estudioParaImprimir() const
{
    if (!marco_.estudioActual())
        return std::nullopt;
    return marco_.estudioActual()->estudio();
}

// None means the check failed and its message has already been shown, so the caller has only to
// stop. A calculation error is thrown instead.
std::optional<TEstudioCalculado> ComandosEmision::calculaEstudio()
{
    return calculos_.calculaEstudioActual();
}

TFirmasEstudio ComandosEmision::firmasDelEstudio()
{
    return marco_.firmasDelEstudio();
}

// With no study open the answer is false before the record is asked. A record that cannot be read
// also gives false, since criterioEnVigor then returns none.
bool ComandosEmision::hayCriterio()
{
    return marco_.estudioActual() && calculos_.criterioEnVigor(marco_.estudioActual()->estudio()).has_value();
}

void ComandosEmision::mnuexportarClick()
{
    // Checked and computed before a name is asked, so a study that cannot be
    // computed never leaves a file.
    const auto calculado = calculos_.calculaEstudioActual();
    if (!calculado)
        return;
    // The two lists run in parallel: a format enters both or neither, so the type index the dialog
    // returns also picks the format. At least one format must have enDialogo set, because front()
    // is used below.
    QList<const TFormatoExportacion *> formatos;
    QList<TipoArchivo> tipos;
    for (const TFormatoExportacion &f : FormatosExportacion())
        if (f.enDialogo) {
            formatos << &f;
            tipos << TipoArchivo{f.filtro(), f.sufijo};
        }
    // The study's own name with the first type's suffix, beside it; "Nuevo.<suffix>" for a
    // study never saved.
    const TEstudio &estudio = calculado->estudio;
    // With a first suffix of "csv", "/datos/lote.w07" proposes "/datos/lote.csv". completeBaseName
    // drops only the last suffix, so "lote.2.w07" gives "lote.2.csv".
    const QFileInfo archivo(estudio.titulo());
    const QString propuesto = (estudio.archivo ? archivo.path() + QLatin1Char('/') + archivo.completeBaseName()
                                               : Textos::TituloNuevo)
        + QLatin1Char('.') + formatos.front()->sufijo;
    const auto elegido = marco_.dialogos().archivoGuardar(&marco_, Textos::TituloExportar, tipos, propuesto, QString());
    if (!elegido)
        return;
    // An index outside the list falls back to the first format.
    const TFormatoExportacion *formato = formatos.value(elegido->tipo, formatos.front());
    // The whole export is built in memory before the disk is touched, so a writer that throws
    // leaves no half-written file.
    const QByteArray bytes = formato->escribe(
        {TEstudioExportado{estudio.archivo.value_or(QString()), calculado, {}, marco_.firmasDelEstudio()}});
    QString aviso;
    {
        CursorEspera espera;
        aviso = GuardaBytes(bytes, elegido->ruta, ObjetoGuardado::Archivo);
    }
    // A notice does not end the export: it is shown once the wait cursor's block has closed, and
    // the issue is still recorded.
    if (!aviso.isEmpty())
        marco_.dialogos().mensaje(&marco_, aviso);
    TEmision emision;
    emision.accion = Accion::Exportacion;
    emision.emitido = ClaveExportacion(formato->opcion);
    emision.destino = elegido->ruta;
    // The verdict comes from the same calculation that was exported, so the record and the file
    // agree.
    emision.veredicto = VeredictoDe(*calculado);
    registraEmision(emision, estudio, MensajesRegistro::LaExportacion);
}

void ComandosEmision::paginaEmitida(const QString &pagina, const QString &destino, SalidaPagina salida,
                                     const TEstudio &estudio, const QStringList &veredicto)
{
    TEmision emision;
    // Whatever is neither PDF nor screen counts as a paper print. The message name below repeats
    // these tests, so a new output kind must be added in both places.
    emision.accion = salida == SalidaPagina::ArchivoPdf ? Accion::ImpresionPdf
                     : salida == SalidaPagina::Pantalla ? Accion::VistaPrevia
                                                        : Accion::Impresion;
    emision.emitido = pagina;
    emision.destino = destino;
    emision.veredicto = veredicto;
    registraEmision(emision, estudio,
                    salida == SalidaPagina::ArchivoPdf ? MensajesRegistro::LaImpresionPdf
                    : salida == SalidaPagina::Pantalla ? MensajesRegistro::LaVistaPrevia
                                                       : MensajesRegistro::LaImpresion);
}

void ComandosEmision::registraEmision(TEmision emision, const TEstudio &estudio, const QString &que)
{
    emision.ruta = estudio.archivo.value_or(QString());
    try {
        // The content is written out from the study in memory, not read from its file, so edits
        // not yet saved are part of what is recorded.
        emision.contenido = EscribeW07(estudio);
    } catch (const ErrorAplicacion &) {
        // A page printed without the completeness check may hold a study no file can:
        // the issue is recorded without its content.
    }
    // The connection returns its failure as text, and an empty text means there is nothing to
    // tell.
    if (const QString falla = registro_.anotaEmision(emision); !falla.isEmpty())
        marco_.dialogos().mensaje(&marco_, MensajesRegistro::EmisionSinRegistro.arg(que, falla));
}

void ComandosEmision::HelpValidacion()
{
    TPedidoValidacion pedido;
    pedido.ejecutable = QCoreApplication::applicationFilePath();
    pedido.ubicacion = UbicacionDe(QCoreApplication::applicationDirPath());
    // Optional so that it can be filled inside the wait cursor's block and still be used after it.
    std::optional<TInformeValidacion> informe;
    {
        CursorEspera espera;
        // The record in use and its head in the heading; one that fails is told below.
        try {
            // If this fails or does not run, the validation still goes ahead with whatever fields
            // of the request were set.
            registro_.con(Apertura::SiExiste, [&](Registro &registro) {
                pedido.direccionRegistro = registro.almacen().direccion();
                pedido.registro = AnclaDe(registro.almacen());
            });
        } catch (const ErrorAplicacion &) {
        }
        informe = Valida(pedido);
    }
    auto *ventana = new VentanaValidacion(*informe);
    // The inner action captures by reference, so the frame's ejecuta must run it before returning.
    QObject::connect(ventana, &VentanaValidacion::pdfPedido, &marco_, [this, ventana] {
        marco_.ejecuta([&] { guardaValidacionPdf(*ventana); });
    });
    marco_.agregaHija(ventana);
    // The result joins the record in use; a record that fails is told after the report.
    try {
        registro_.con(Apertura::SiExiste, [&](Registro &registro) { RegistraValidacion(registro, *informe); });
    } catch (const ErrorAplicacion &e) {
        marco_.dialogos().error(&marco_, MensajeConPunto(e.mensaje()));
    }
}

void ComandosEmision::guardaValidacionPdf(VentanaValidacion &ventana)
{
    const auto elegido = marco_.dialogos().archivoGuardar(
        &ventana, TextosValidacion::TituloPdf, {{QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf")}},
        QStringLiteral("validacion.pdf"), QString());
    if (!elegido)
        return;
    QString aviso;
    {
        CursorEspera espera;
        // Prints the lines the window already holds. The validation is not run again, so the PDF
        // matches what is on screen.
        aviso = ImprimePdf(elegido->ruta, [&](Lienzo &lienzo) { ImprimeValidacion(lienzo, ventana.informe().lineas); },
                           {TextosValidacion::TituloPdf, ventana.informe().usuario});
    }
    if (!aviso.isEmpty())
        marco_.dialogos().mensaje(&marco_, aviso); // written, but the disk did not confirm it
}
