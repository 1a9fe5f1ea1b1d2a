// The printed pages of a study, general information, results and the interval plot,
// drawn on a Lienzo. Each page routine is one print job of one page: it draws the header
// and the page and ends the job; ImprimeTodas is one job of the three pages, numbered.
// A name (a condition's heading, a replicate's label) that does not fit its column is
// cut with "…" and listed whole once on its page, so no text runs into another. The general-information page, printed without the
// completeness check, reads its counts first, so a count that is not a usable integer is
// reported before any job starts; the other two take a study the one road computed.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"
#include "core/print/Lienzo.h"
#include "core/study/TEstudio.h"

// Layout values measured once at the header size and used for the whole page:
// line n lies at y = n * AltoRenglon, position k at x = k * TamLetra.
struct TDisposicionPagina {
    int TamEncabezado = 12; // header font, points
    int TamTexto = 10;      // body font, points
    int AltoRenglon = 0;    // |font height| at TamEncabezado, printer pixels
    int TamLetra = 0;       // font size read back at TamEncabezado, as pixels
};

// The first line of a signed study's signature block, in the foot of every page: the
// study's fields end above it, the footer below it.
inline constexpr int RenglonBloqueFirmas = 50;

// Starts the job, measures the layout values and draws the header; leaves the
// font at the header size.
TDisposicionPagina ImprimeEncabezado(Lienzo &lienzo);
// The same header on a page already open (the next page of a long table).
TDisposicionPagina DibujaEncabezado(Lienzo &lienzo);

// A signed study's signature block (LineasBloqueFirmas) from line RenglonBloqueFirmas down
// to the footer's, at the largest size that holds it; nothing for an unsigned study.
// Leaves the font it last set.
void DibujaBloqueFirmas(Lienzo &lienzo, const TDisposicionPagina &disposicion, const TFirmasEstudio &firmas);

// The general-information page: study fields, the grid's columns 0..N+1 and rows
// 0..R (a second block, with the labels again, for conditions 6 and on), signature
// lines and footer. Throws ErrorAplicacion, before the job
// starts, when a count is not an integer or N or R exceeds 10.
void ImprimeInfoGeneral(Lienzo &lienzo, const TEstudio &estudio, const TFirmasEstudio &firmas = {});

// The results page of conditions 1..N. On every page a signed study's signature block
// stands in place of the blank "Realizó:" and "Revisó:" rules; an unsigned one's page is
// drawn exactly as ever.
void ImprimeResultados(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas = {});

// The interval plot page: the header, its title, the plot between lines 12 and 43, the
// study's fields, signature lines and footer.
void ImprimeGrafica(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas = {});

// The equivalence page of a study judged by a criterion in force: the criterion, each
// condition's difference from time zero with its limits, p and verdict, the
// dependent-samples model's comparisons, "estable hasta" or why not, and the planning line;
// the study's fields, signature lines (or a signed study's block) and footer.
void ImprimeEquivalencia(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas = {});

// The three pages, information, results and plot, in one job, each with "Página n de 3"
// in its footer and a signed study's signature block. Under a criterion in force the
// equivalence page follows them, each page then "Página n de 4".
void ImprimeTodas(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas = {});
