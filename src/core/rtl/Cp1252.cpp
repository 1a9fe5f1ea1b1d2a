/*
 * Converts between code page 1252 and UTF-16 through two tables computed at compile time. The
 * table from character to byte is filled from the one from byte to character, so the two
 * directions cannot disagree. Writing and the checks of what fits share one lookup, byteDe, so a
 * character that passes the check is never written as a substitute.
 */
#include "core/rtl/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// 0x80..0x9F; undefined bytes keep their own value.
constexpr char16_t Tabla80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> tablaDesde()
{
    std::array<char16_t, 256> t{};
    // Only 0x80..0x9F needs the table: 0x80 becomes U+20AC, while 0xE9 stays U+00E9.
    for (int b = 0; b < 256; ++b)
        t[b] = b >= 0x80 && b < 0xA0 ? Tabla80[b - 0x80] : char16_t(b);
    return t;
}

// Character to byte, in pages of 256 characters: only the five pages that the code
// page touches (U+00xx, U+01xx, U+02xx, U+20xx, U+21xx) are stored; -1 is no byte.
struct TablaHacia {
    std::array<std::int8_t, 256> pagina{};             // high byte -> stored page, or -1
    std::array<std::array<std::int16_t, 256>, 5> byte{};
};

constexpr TablaHacia tablaHacia()
{
    TablaHacia t;
    // Zero is a valid page index and a valid byte, so absence has to be marked with -1 before
    // filling.
    for (auto &p : t.pagina)
        p = -1;
    constexpr int altas[5] = {0x00, 0x01, 0x02, 0x20, 0x21};
    for (int i = 0; i < 5; ++i) {
        t.pagina[altas[i]] = std::int8_t(i);
        for (auto &b : t.byte[i])
            b = -1;
    }
    const auto desde = tablaDesde();
    // For byte 0x80, U+20AC selects page 0x20, stored as number 3, and its slot 0xAC receives
    // 0x80. A character whose high byte is missing from altas would index with -1, which stops the
    // compilation.
    for (int b = 0; b < 256; ++b)
        t.byte[t.pagina[desde[b] >> 8]][desde[b] & 0xFF] = std::int16_t(b);
    return t;
}

constexpr auto Desde = tablaDesde();
constexpr auto Hacia = tablaHacia();

inline int byteDe(char16_t u)
{
    // Both levels can miss: U+0416 has no stored page, and U+0080 has one but an empty slot, since
    // byte 0x80 means another character.
    const int p = Hacia.pagina[u >> 8];
    return p < 0 ? -1 : Hacia.byte[p][u & 0xFF];
}
} // namespace

QString DesdeCp1252(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    // Bytes from 0x80 up would be negative indexes where char is signed.
    const auto *origen = reinterpret_cast<const unsigned char *>(bytes.constData());
    QChar *destino = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        destino[i] = QChar(Desde[origen[i]]);
    return s;
}

QByteArray HaciaCp1252(const QString &texto)
{
    QByteArray b(texto.size(), Qt::Uninitialized);
    const QChar *origen = texto.constData();
    char *destino = b.data();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int v = byteDe(origen[i].unicode());
        // One byte per UTF-16 unit keeps the lengths equal, so a surrogate pair comes out as two
        // question marks.
        destino[i] = v < 0 ? '?' : static_cast<char>(v);
    }
    return b;
}

bool CabeEnCp1252(QChar c)
{
    return byteDe(c.unicode()) >= 0;
}

bool CabeEnCp1252(const QString &texto)
{
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return byteDe(c.unicode()) >= 0; });
}

std::optional<TCaracterFuera> PrimerCaracterFuera(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (CabeEnCp1252(texto[i]))
            continue;
        // Surrogates have no stored page, so a pair stops the loop at its first half and is
        // returned whole: D83D DE00 gives 0x1F600. An unpaired one is returned alone with its own
        // unit value.
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            return TCaracterFuera{texto.mid(i, 2), QChar::surrogateToUcs4(texto[i], texto[i + 1])};
        return TCaracterFuera{texto.mid(i, 1), texto[i].unicode()};
    }
    return std::nullopt;
}
