// File names as the system holds them: bytes, most often UTF-8 but not always. A name
// travels through the program as a QString and becomes its bytes again where it reaches
// the system's calls, without loss: UTF-8 is read as text, and every byte that is not
// part of a valid UTF-8 sequence becomes one character of U+EF80..U+EFFF (byte 0x80 +
// n as U+EF80 + n, a private-use range). A valid sequence that would itself decode into
// that range is taken byte by byte too, so any bytes give a text that gives them back.
// Qt's QFile::encodeName and decodeName do not: they replace such bytes.
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// The text of a file name's bytes.
QString RutaDesdeBytes(const QByteArray &bytes);

// The bytes of a file name. A text that no bytes give (an unpaired surrogate) is refused
// with ErrorDeArchivo(EILSEQ), "Invalid filename".
QByteArray RutaEnBytes(const QString &ruta);

// The local file a URL names (a dropped file), its percent-encoded bytes kept as they
// are; empty for a URL that is not a local file.
QString RutaDesdeUrl(const QUrl &url);

// Whether anything is at the name (a link that leads nowhere counts as nothing).
bool ExisteRuta(const QString &ruta);
