// Blocks of cells as spreadsheets put them on the clipboard, and where a block lands in
// the study grid. Pure text work: the windows read and write the clipboard.
#pragma once

#include "core/study/TRejilla.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// Rows separated by line breaks (CR LF, LF or CR), cells by tabs, or by ";" when the
// text holds no tab. A line break at the very end closes the last row and adds none.
// Each value is trimmed of surrounding blanks and otherwise kept as it is.
QList<QStringList> BloqueDeTexto(const QString &texto);

// One value without any separator: pasted into a cell being edited, the editor takes it
// as it takes any text.
bool EsValorSimple(const QString &texto);

// A rectangle as spreadsheets take it: cells separated by tabs, rows by CR LF.
QString TextoDeBloque(const QList<QStringList> &filas);

// Where a block goes: its top-left data cell and the block itself.
struct TPegado {
    int columna = 1;
    int fila = 1;
    QList<QStringList> bloque;
};

// The block written from (columna, fila) rightwards and downwards into data cells only; a
// start on a heading moves to the first data cell of its row or column. A block larger
// than the space left (to the grid's last column and last row) is refused whole: the
// result is then the message that names both sizes.
std::variant<TPegado, QString> ColocaBloque(const TRejilla &rejilla, int columna, int fila,
                                            const QList<QStringList> &bloque);
