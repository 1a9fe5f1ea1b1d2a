/*
 * Draws every page into memory first and saves the bytes afterwards, giving the drawing callback a
 * page-break function bound to the canvas it draws on.
 */
#include "ui/print/DocumentoPdf.h"

#include "core/files/GuardadoSeguro.h"
#include "ui/print/LienzoQt.h"

QString ImprimeDocumentoPdf(const QString &ruta, const QString &titulo, const QString &autor,
                            const std::function<void(Lienzo &, const std::function<void()> &)> &documento)
{
    const QByteArray pdf =
        PdfDePagina([&](Lienzo &lienzo) { documento(lienzo, [&] { lienzo.nuevaPagina(); }); }, {titulo, autor});
    return GuardaBytes(pdf, ruta, ObjetoGuardado::Archivo);
}
