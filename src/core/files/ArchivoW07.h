// The study file (.w07): single-byte CP1252 text, one value per line, every value
// followed by CR LF; the five general fields, then the grid's headings, labels and
// values in a fixed order that the counts on lines 4 and 5 size. The reader is the
// exact mirror of the writer: a study opened and saved without edits gives back its
// file byte for byte. The disk is GuardadoSeguro's: its checked save and read.
// Errors are ErrorAplicacion with the file messages of ErrorDeArchivo, or a Spanish
// message for what the format or the limits refuse.
#pragma once

#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/study/TEstudio.h"

#include <QByteArray>
#include <QString>

// The file's bytes. The counts are read with StrToInt from econdicion and ereplica
// and must lie within the file limits of Limites; the grid must be laid out for them (N + 2
// columns, R + 1 rows). A value holding a CR, an LF, a Ctrl-Z or a character outside
// CP1252 would not read back as written, so it is refused too. Nothing else is
// checked: the save commands run the completeness check first.
QByteArray EscribeW07(const TEstudio &estudio);

// The study held in the bytes. A value ends at the line end, CR LF, CR or LF: the one
// the file's first line ends with; a line read that ends another way refuses the file
// (mixed line ends). Ctrl-Z or the end of the data ends the data and every later value
// is empty; lines after the last one the counts ask for are ignored. The grid holds
// exactly the cells of the file (no generated headings, empty corner); it belongs to
// no file yet. `cortado`, when given, tells whether a value read ended at the end of
// the data without its line end: the file may have been cut inside it.
TEstudio LeeW07(const QByteArray &bytes, bool *cortado = nullptr);

// The bytes a save writes: EscribeW07's, refused too when larger than
// Limites::BytesArchivo (a file that could not be opened again).
QByteArray BytesAGuardar(const TEstudio &estudio);

// Writes the study to ruta with GuardaBytes, and returns its warning (a save the disk
// did not confirm). Refusals of the content (EscribeW07's, and a study larger than
// Limites::BytesArchivo, which could not be opened again) come before the disk is touched.
QString GuardaW07(const TEstudio &estudio, const QString &ruta);

// Reads the study in ruta with LeeBytes; it belongs to ruta as given. `aviso`, when
// given, receives the one-line warning of a file that may be cut short
// (Mensajes::ArchivoSinFinDeLinea), or an empty text.
TEstudio AbreW07(const QString &ruta, QString *aviso = nullptr);
