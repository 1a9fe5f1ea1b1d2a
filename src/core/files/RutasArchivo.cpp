/*
 * Turns file names from bytes to text and back without losing a byte, even where they are not
 * valid UTF-8. Decoding relies on a strict reader of single sequences that answers a length of 0
 * for what it refuses; such a byte becomes one private-use character, which the encoding
 * recognises and turns back. URLs go through the same decoding and the existence check through the
 * same encoding.
 */
#include "core/files/RutasArchivo.h"
#include "core/files/GuardadoSeguro.h"

#include <QUrl>
#include <cerrno>
#include <sys/stat.h>

namespace {
constexpr char32_t InicioEscapes = 0xEF00; // + the byte, 0x80..0xFF

bool esEscape(char32_t c)
{
    return c >= InicioEscapes + 0x80 && c <= InicioEscapes + 0xFF;
}

bool continuacion(const QByteArray &b, qsizetype i)
{
    return i < b.size() && (static_cast<unsigned char>(b[i]) & 0xC0) == 0x80;
}

// The character of the valid UTF-8 sequence at i and its length, or a length of 0.
std::pair<char32_t, int> secuencia(const QByteArray &b, qsizetype i)
{
    const auto u = [&](qsizetype k) { return static_cast<unsigned char>(b[k]); };
    const unsigned c = u(i);
    if (c < 0x80)
        return {c, 1};
    int largo = 0;
    unsigned minimo = 0x80, maximo = 0xBF; // bounds of the second byte
    // C0, C1 and F5 upwards start no valid sequence. The tighter second-byte bounds shut out
    // overlong forms (after E0 and F0), surrogates (after ED) and values above U+10FFFF (after
    // F4).
    if (c >= 0xC2 && c <= 0xDF)
        largo = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        largo = 3, minimo = c == 0xE0 ? 0xA0 : 0x80, maximo = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4)
        largo = 4, minimo = c == 0xF0 ? 0x90 : 0x80, maximo = c == 0xF4 ? 0x8F : 0xBF;
    if (largo == 0 || i + 1 >= b.size() || u(i + 1) < minimo || u(i + 1) > maximo)
        return {0, 0};
    // Keeps the payload bits of the first byte: for C3 B1, C3 & 1F = 03, then (03 << 6) | 31 = F1,
    // "ñ".
    char32_t valor = c & (0xFF >> (largo + 1));
    for (int k = 1; k < largo; ++k) {
        if (!continuacion(b, i + k))
            return {0, 0};
        valor = (valor << 6) | (u(i + k) & 0x3F);
    }
    return {valor, largo};
}
} // namespace

QString RutaDesdeBytes(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto [c, largo] = secuencia(bytes, i);
        // A lone byte F1 becomes U+EFF1. The valid sequence EF BF B1 would decode to that same
        // character, so it is split into three escapes, or the way back would give one byte
        // instead of three.
        if (largo == 0 || esEscape(c)) {
            texto += QChar(char16_t(InicioEscapes + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        texto += QString::fromUcs4(&c, 1);
        i += largo;
    }
    return texto;
}

QByteArray RutaEnBytes(const QString &ruta)
{
    QByteArray bytes;
    bytes.reserve(ruta.size());
    for (qsizetype i = 0; i < ruta.size(); ++i) {
        const QChar c = ruta[i];
        if (esEscape(c.unicode())) {
            bytes += char(c.unicode() - InicioEscapes);
        } else if (c.isHighSurrogate() && i + 1 < ruta.size() && ruta[i + 1].isLowSurrogate()) {
            // Both halves are encoded together, since neither has a UTF-8 form alone.
            bytes += ruta.mid(i, 2).toUtf8();
            ++i;
        } else if (c.isSurrogate()) {
            throw ErrorDeArchivo(EILSEQ);
        } else {
            bytes += QString(c).toUtf8();
        }
    }
    return bytes;
}

QString RutaDesdeUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // The path is taken still encoded and decoded here as bytes, so a %F1 that is not UTF-8
    // survives.
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty())
        bytes.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return RutaDesdeBytes(bytes);
}

bool ExisteRuta(const QString &ruta)
{
    struct stat info;
    try {
        return ::stat(RutaEnBytes(ruta).constData(), &info) == 0;
    } catch (const ErrorAplicacion &) {
        // A name with no byte form cannot be on disk.
        return false;
    }
}
