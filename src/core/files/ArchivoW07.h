// The study file (.w07): single-byte CP1252 text, one value per line, every value
// followed by CR LF; the five general fields, then the grid's headings, labels and
// values in a fixed order that the counts on lines 4 and 5 size. The reader is the
// exact mirror of the writer: a study opened and saved without edits gives back its
// file byte for byte. Errors are ErrorAplicacion with the file messages of
// ErrorDeArchivo, or a Spanish message for what the format or the limits refuse.
#pragma once

#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/study/TEstudio.h"

#include <QByteArray>
#include <QString>
#include <cerrno>

// The file's bytes. The counts are read with StrToInt from econdicion and ereplica
// and must lie within the file limits of Limites; the grid must be laid out for them (N + 2
// columns, R + 1 rows). A value holding a CR, a Ctrl-Z or a character outside
// CP1252 would not read back as written, so it is refused too. Nothing else is
// checked: the save commands run the completeness check first.
QByteArray EscribeW07(const TEstudio &estudio);

// The study held in the bytes. A value ends at CR (an LF straight after it is
// skipped); Ctrl-Z or the end of the data ends the data and every later value is
// empty; lines after the last one the counts ask for are ignored. The grid holds
// exactly the cells of the file (no generated headings, empty corner); it belongs to
// no file yet.
TEstudio LeeW07(const QByteArray &bytes);

// Writes the study to ruta through a temporary file in the target's folder, named
// ".<name>.guardando-XXXXXX", that replaces the old file only once it is complete
// and on disk. Every step is checked and the first failure is thrown with its
// ErrorDeArchivo message; until the rename the old file stays byte for byte as it was,
// and the temporary file is removed. The new file takes the old one's permissions
// (a new file the default the umask allows). Refusals of the content come before
// the disk is touched. A target that is not a regular file (a folder, a FIFO, a
// device, a socket, a link to nothing or a link loop) is refused and nothing is
// created; a link to a regular file stays a link and its target gets the new
// content. A target or folder without write bits counts as read-only ("File access
// denied"), root or not. Temporary files of that pattern left by an interrupted save
// of the same target are removed; nothing else in the folder is touched.
void GuardaW07(const TEstudio &estudio, const QString &ruta);

// The same safe save for any bytes (an export): everything GuardaW07 does once the
// study has become bytes.
void GuardaBytes(const QByteArray &bytes, const QString &ruta);

// Reads the study in ruta; it belongs to ruta as given. Anything but a regular file
// is refused before it is read (a FIFO does not block), and so is a file larger than
// Limites::BytesArchivo.
TEstudio AbreW07(const QString &ruta);

// The system's English message for an error number (errno): "File not found" (a missing file
// or folder), "Invalid filename", "File access denied", "Disk full" or "I/O error %d".
ErrorAplicacion ErrorDeArchivo(int codigo);

// Test seam: while an instance lives, GuardaW07 fails partway through writing the
// temporary file as the system error `codigo` would (a full disk by default). For
// other steps, see LlamadasArchivo.
class SimulaFalloEscritura {
public:
    explicit SimulaFalloEscritura(int codigo = ENOSPC);
    ~SimulaFalloEscritura();
    SimulaFalloEscritura(const SimulaFalloEscritura &) = delete;
    SimulaFalloEscritura &operator=(const SimulaFalloEscritura &) = delete;
};
