// A document of several pages as a PDF file (the study's dossier): drawn through the
// canvas on a QPdfWriter at 600 dpi on the locale's paper, like every PDF page of the
// program, with its title and author in the file's information, and written through the
// checked save.
#pragma once

#include "core/print/Lienzo.h"

#include <QByteArray>
#include <QString>
#include <functional>

// documento draws the pages; the function it is given starts each page after the first.
// Throws ErrorAplicacion when documento throws or the file cannot be written; the file
// is then left as it was. Returns the save's warning, if any.
QString ImprimeDocumentoPdf(const QString &ruta, const QString &titulo, const QString &autor,
                            const std::function<void(Lienzo &, const std::function<void()> &nuevaPagina)> &documento);
