#include "DialogosGrabados.h"

void DialogosGrabados::mensaje(QWidget *, const QString &texto)
{
    if (qEnvironmentVariableIsSet("DEPURA"))
        qDebug() << "mensaje" << texto;
    mensajes << texto;
}

void DialogosGrabados::error(QWidget *, const QString &texto)
{
    errores << texto;
}

Dialogos::Respuesta DialogosGrabados::pregunta(QWidget *, const QString &texto, const QString &titulo)
{
    preguntas << titulo + QLatin1Char('|') + texto;
    return respuestas.isEmpty() ? Respuesta::No : respuestas.dequeue();
}

bool DialogosGrabados::vistaPrevia(QWidget *, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta)
{
    // Logged first, because the print branch below replaces the printer's file name.
    vistasPedidas << impresora.outputFileName();
    // The two queues are independent: with an entry in both, pinta runs twice, on separate
    // printers, and with only this one the pages are drawn but the result is still false.
    if (!vistas.isEmpty()) {
        // The preview's pages, drawn to a PDF the test can read.
        QPrinter pagina(QPrinter::HighResolution);
        pagina.setOutputFormat(QPrinter::PdfFormat);
        pagina.setOutputFileName(vistas.dequeue());
        pinta(pagina);
    }
    if (impresionesDesdeVista.isEmpty())
        return false;
    // Its print button, as the real one prints: on the dialog's own printer.
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(impresionesDesdeVista.dequeue());
    pinta(impresora);
    return true;
}

std::optional<QString> DialogosGrabados::archivoAbrir(QWidget *, const QString &, const QString &carpeta)
{
    carpetas << carpeta;
    // A queued nullopt cancels this one dialog and leaves later answers in place.
    return archivos.isEmpty() ? std::nullopt : archivos.dequeue();
}

std::optional<ArchivoElegido> DialogosGrabados::archivoGuardar(QWidget *, const QString &,
                                                               const QList<TipoArchivo> &ofrecidos,
                                                               const QString &propuesto, const QString &carpeta)
{
    carpetas << carpeta;
    propuestos << propuesto;
    tipos << ofrecidos;
    const std::optional<QString> ruta = archivos.isEmpty() ? std::nullopt : archivos.dequeue();
    return ruta ? std::optional(ArchivoElegido{*ruta, 0}) : std::nullopt;
}

std::optional<QString> DialogosGrabados::motivo(QWidget *, const QList<TCambio> &cambios, PedidoMotivo pedido)
{
    cambiosMostrados << cambios;
    const bool obligatorio = pedido != PedidoMotivo::Libre;
    motivosObligatorios << obligatorio;
    // A queued answer is returned unchecked, even an empty text where a reason is required.
    if (!motivos.isEmpty())
        return motivos.dequeue();
    // Both defaults hold a value, so the dialog counts as accepted; a cancel has to be queued as
    // nullopt.
    return obligatorio ? MotivoDePrueba : QString();
}

std::optional<QString> DialogosGrabados::motivoExterno(QWidget *, const QString &, const QList<TCambio> &cambios)
{
    cambiosExternosMostrados << cambios;
    return motivosExternos.isEmpty() ? std::nullopt : motivosExternos.dequeue();
}

Dialogos::AnteCambio DialogosGrabados::archivoCambiado(QWidget *, const QString &texto, const QList<TCambio> &cambios,
                                                       bool puedeRecargar)
{
    archivosCambiados << texto + (puedeRecargar ? QStringLiteral(" (recargable)") : QString());
    cambiosEnArchivo << cambios;
    return antesCambios.isEmpty() ? AnteCambio::Cancelar : antesCambios.dequeue();
}

bool DialogosGrabados::imprimir(QWidget *, QPrinter &impresora)
{
    pdfPropuestos << impresora.outputFileName();
    if (impresiones.isEmpty())
        return false;
    // Only the printer is redirected; unlike vistaPrevia, nothing is drawn here.
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(impresiones.dequeue());
    return true;
}

QStringList DialogosGrabados::todo()
{
    // Runs before the lists are copied, so a message raised by a pending event is in this result
    // and not the next.
    QCoreApplication::processEvents();
    // Grouped by kind, not by time: an error shown before a message still comes after it.
    QStringList t = mensajes + errores + preguntas;
    mensajes.clear();
    errores.clear();
    preguntas.clear();
    return t;
}
