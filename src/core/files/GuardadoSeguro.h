// The checked save of any bytes (a study, an export, and later the record's files) and
// the checked read that mirrors it. Every system call goes through LlamadasArchivo, so a
// test can make any step fail as the disk would. Errors are ErrorAplicacion with the
// system's English file messages (ErrorDeArchivo) or a Spanish message for what is not a
// regular file.
#pragma once

#include "core/rtl/ErrorAplicacion.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>

// Writes the bytes to ruta through a temporary file in the target's folder, named
// ".<name>.guardando-XXXXXX", that replaces the old file only once it is complete
// and on disk. Every step is checked and the first failure is thrown with its
// ErrorDeArchivo message; until the rename the old file stays byte for byte as it was,
// and the temporary file is removed. The new file takes the old one's permissions
// (a new file the default the umask allows). A target that is not a regular file (a
// folder, a FIFO, a device, a socket, a link to nothing or a link loop) is refused and
// nothing is created; a link to a regular file stays a link and its target gets the new
// content. A target or folder without write bits counts as read-only ("File access
// denied"), root or not. Temporary files of that pattern left by an interrupted save
// of the same target are removed; nothing else in the folder is touched.
// antesDeReemplazar, when given, runs once the temporary file is complete, synced and
// closed, right before the rename (the record commits its entry there); whatever it
// throws ends the save as any failed step does, the old file untouched.
void GuardaBytes(const QByteArray &bytes, const QString &ruta, const std::function<void()> &antesDeReemplazar = {});

// The bytes of the file in ruta. Anything but a regular file is refused before it is
// read (a FIFO does not block), and so is a file larger than Limites::BytesArchivo.
QByteArray LeeBytes(const QString &ruta);

// The system's English message for an error number (errno): "File not found" (a missing file
// or folder), "Invalid filename", "File access denied", "Disk full" or "I/O error %d".
ErrorAplicacion ErrorDeArchivo(int codigo);

// Test seam: while an instance lives, a save fails partway through writing the
// temporary file as the system error `codigo` would (a full disk by default). For
// other steps, see LlamadasArchivo.
class SimulaFalloEscritura {
public:
    explicit SimulaFalloEscritura(int codigo = ENOSPC);
    ~SimulaFalloEscritura();
    SimulaFalloEscritura(const SimulaFalloEscritura &) = delete;
    SimulaFalloEscritura &operator=(const SimulaFalloEscritura &) = delete;
};
