// Texts fitted to a width on a canvas, in its current font: a name cut with "…" where
// its column ends, and a text broken into lines at blanks. Long names of conditions and
// replicates never run into the next text this way. Every routine measures pieces about
// a line long, never the whole text again and again, so its time grows with the text's
// length and not faster: a reason of many pages is laid out as quickly as it is read.
#pragma once

#include "core/print/Lienzo.h"

#include <QString>
#include <QStringList>

// The text as it is when it fits in `ancho` pixels; otherwise its longest beginning
// that fits with "…" after it ("…" alone when nothing more fits).
QString Recorta(const Lienzo &lienzo, const QString &texto, int ancho);

// The text in lines of at most `ancho` pixels, broken at blanks; a word wider than a
// line is broken where the line ends. An empty text gives one empty line.
QStringList PartePorLineas(const Lienzo &lienzo, const QString &texto, int ancho);

// How many characters of texto, from desde and before hasta, fit in `ancho` pixels
// after `delante`: the largest count whose text fits, or -1 when delante alone does not.
// Widths grow with the text, so a few measures of about what fits decide it.
qsizetype CabenTras(const Lienzo &lienzo, const QString &delante, const QString &texto, qsizetype desde,
                    qsizetype hasta, int ancho);
