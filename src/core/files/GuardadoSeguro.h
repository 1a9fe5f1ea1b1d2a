// The checked save of any bytes (a study, an export, a page as PDF or SVG, and later the
// record's files) and the checked read that mirrors it. Every system call goes through
// LlamadasArchivo, so a test can make any step fail as the disk would; a call the
// system interrupts (EINTR) is made again. File names reach the system as the bytes
// they stand for (RutasArchivo.h). Errors are ErrorAplicacion with the system's English
// file messages (ErrorDeArchivo) or a Spanish message for what is not a regular file.
#pragma once

#include "core/rtl/ErrorAplicacion.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>

// What a save writes, as its messages name it: "el estudio" or "el archivo".
enum class ObjetoGuardado { Estudio, Archivo };

// Writes the bytes to ruta through a temporary file in the target's folder, named
// ".<name>.guardando-XXXXXX", that replaces the old file only once it is complete
// and on disk. Every step is checked and the first failure is thrown with its
// ErrorDeArchivo message; until the rename the old file stays byte for byte as it was,
// and the temporary file is removed. The new file takes the old one's permissions, and
// its owner and group where the process may give them (a new file: the default the
// umask allows). A target that is not a regular file (a folder, a FIFO, a device, a
// socket, a link to nothing or a link loop) is refused and nothing is created; a link
// to a regular file stays a link and its target gets the new content. A target or
// folder without write bits counts as read-only ("File access denied"), root or not.
// Temporary files of that pattern for the same target that no running save holds
// (left by a save that was killed) are removed; nothing else in the folder is touched,
// so saves of one target at the same time all go through, the last one standing.
// Returns a warning when the new file is in place but the folder's sync failed, so
// the disk did not confirm the rename; otherwise an empty text.
// antesDeReemplazar, when given, runs once the temporary file is complete, synced and
// closed, right before the rename (the record commits its entry there); whatever it
// throws ends the save as any failed step does, the old file untouched.
QString GuardaBytes(const QByteArray &bytes, const QString &ruta, ObjetoGuardado objeto = ObjetoGuardado::Estudio,
                    const std::function<void()> &antesDeReemplazar = {});

// Whether a save of ruta is running now (here or in another process): a temporary file
// of its pattern is held by a live save. One that cannot be told counts as running; the
// save whose antesDeReemplazar asks does not count.
bool GuardadoEnCurso(const QString &ruta);

// The bytes of the file in ruta. Anything but a regular file is refused before it is
// read (a FIFO does not block), and so is a file larger than Limites::BytesArchivo.
QByteArray LeeBytes(const QString &ruta);

// Every byte to the descriptor (standard output, say), through short and interrupted
// writes; a failure throws its ErrorDeArchivo message.
void EscribeTodo(int fd, const QByteArray &bytes);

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
