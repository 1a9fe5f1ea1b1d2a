// A study's dossier, for a reviewer or an inspector: one document of several pages drawn
// on a Lienzo like every other page: the general-information page, the results page
// (with its signatures), the interval plot, under a criterion in force the equivalence
// page, the statistical detail, the signatures and
// the study's whole history, each page with the content's verification code and
// "Página n de m" in its foot, and under them the record the study is in and its head. The printed pages are the page routines' own; the canvas
// under them turns each of their one-page jobs into a page of the one document.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/FilaHistorial.h"
#include "core/comun/Firma.h"
#include "core/print/Lienzo.h"

#include <functional>

struct TExpediente {
    TEstudioCalculado calculado;
    QString huella;                  // the content's SHA-256
    TFirmasEstudio firmas;           // its code and record always set; signatures only for a signed state
    QStringList verificacion;        // what --verificar says of the file
    QList<TFilaHistorial> historia;  // its lineage's rows, newest first
};

// The document: nuevaPagina starts the next page on the device (the canvas has no such
// step: a page routine's job is one page). Pages are counted on a first pass that draws
// nothing, so the foot can say "de m". Throws what a page routine throws.
void ImprimeExpediente(Lienzo &lienzo, const TExpediente &expediente, const std::function<void()> &nuevaPagina);

// The dossier's title, as the PDF carries it.
QString TituloExpediente(const TExpediente &expediente);

// A writer of documents of several pages into one file (the drawing part's
// ImprimeDocumentoPdf, its file already given): the file's title and author, and the
// pages, the function they are given starting each page after the first. Returns its
// warning, if any.
using EscritorDocumento = std::function<QString(
    const QString &titulo, const QString &autor,
    const std::function<void(Lienzo &, const std::function<void()> &nuevaPagina)> &paginas)>;

// The dossier through the writer, with its title and the study's analyst as author.
QString EscribeExpediente(const TExpediente &expediente, const EscritorDocumento &escritor);
