// The printed history of a study: on every page the pages' header, the title, the
// study, the record it was read from with its head (when given) and the column names,
// then the history's rows newest first, each cell wrapped to its column's width (a value is never cut short), as many pages as it takes, each
// numbered "Página n de m". One job; the same routine prints, previews and writes PDF.
#pragma once

#include "core/comun/AnclaRegistro.h"
#include "core/comun/FilaHistorial.h"
#include "core/print/Lienzo.h"

// estudio: the study as its window names it (its file, or "Nuevo").
void ImprimeHistorial(Lienzo &lienzo, const QString &estudio, const QList<TFilaHistorial> &filas,
                      const TAnclaRegistro &registro = {});
// The record's history, or its exceptions, the same way: the entry, the study or account
// and the exception beside the history's columns (the workstation left out to make room).
// registro: its address as shown; ancla, its identity and head.
void ImprimeHistorialRegistro(Lienzo &lienzo, const QString &registro, bool excepciones,
                              const QList<TFilaHistorial> &filas, const TAnclaRegistro &ancla = {});

// A text broken into lines no wider than `ancho` in the canvas's current font: at
// blanks where it can, inside a word that is wider than the column, and at its own
// line ends. An empty text is one empty line.
QStringList PartePorAncho(const Lienzo &lienzo, const QString &texto, int ancho);
