// Texts fitted to a width on a canvas, in its current font: a name cut with "…" where
// its column ends, and a text broken into lines at blanks. Long names of conditions and
// replicates never run into the next text this way.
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
