#include "core/rtl/Cp1252.h"

namespace {
// 0x80..0x9F; undefined bytes keep their own value.
constexpr char16_t Tabla80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteDe(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Tabla80[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

QString DesdeCp1252(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        s += QChar(u >= 0x80 && u < 0xA0 ? Tabla80[u - 0x80] : char16_t(u));
    }
    return s;
}

QByteArray HaciaCp1252(const QString &texto)
{
    QByteArray b;
    b.reserve(texto.size());
    for (QChar c : texto) {
        const int v = byteDe(c);
        b += v < 0 ? '?' : static_cast<char>(v);
    }
    return b;
}

bool CabeEnCp1252(QChar c)
{
    return byteDe(c) >= 0;
}

bool CabeEnCp1252(const QString &texto)
{
    for (QChar c : texto)
        if (!CabeEnCp1252(c))
            return false;
    return true;
}
