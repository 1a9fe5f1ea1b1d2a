#include "core/rtl/FormatoGeneral.h"
#include "core/rtl/Conversiones.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
constexpr int Precision = 6;

// A double's exact decimal expansion has at most 767 significant digits; printing
// that many leaves nothing rounded, so the digit after the precision is the value's
// own and decides half-up rounding exactly. Fewer digits
// would not do: 2099.395 is stored as 2099.3949999999999818..., which rounds to
// 2099.3950000000000 at 17 digits.
constexpr int DigitosExactos = 767;
} // namespace

QString FormatoGeneral(double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (valor == 0)
        return QStringLiteral("0");

    // d.ddd...e±x with every digit of the binary value.
    char buf[DigitosExactos + 16];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific,
                                 DigitosExactos - 1);
    const std::string_view texto(buf, std::size_t(r.ptr - buf));
    const auto posE = texto.find('e');
    int e = 0; // value = 0.d1d2... x 10^e
    std::from_chars(texto.data() + posE + (texto[posE + 1] == '+' ? 2 : 1), texto.data() + texto.size(), e);
    ++e;
    std::string digitos;
    digitos += texto[0];
    digitos.append(texto.substr(2, Precision - 1));

    // Round half up: the digit after the precision, 5 or more, raises the magnitude.
    if (texto[Precision + 1] >= '5') {
        int i = Precision - 1;
        while (i >= 0 && digitos[i] == '9')
            digitos[i--] = '0';
        if (i < 0) {
            digitos.insert(digitos.begin(), '1');
            digitos.pop_back();
            ++e;
        } else {
            ++digitos[i];
        }
    }
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();

    const QChar sep = SeparadorDecimal();
    const QString d = QString::fromLatin1(digitos.data(), qsizetype(digitos.size()));
    QString s = valor < 0 ? QStringLiteral("-") : QString();
    if (e >= -3 && e <= 6) {
        if (e <= 0) {
            s += QLatin1Char('0') + QString(sep) + QString(-e, QLatin1Char('0')) + d;
        } else if (d.size() <= e) {
            s += d + QString(e - d.size(), QLatin1Char('0'));
        } else {
            s += d.left(e) + sep + d.mid(e);
        }
    } else {
        s += d.left(1);
        if (d.size() > 1)
            s += sep + d.mid(1);
        s += QLatin1Char('E') + QString::number(e - 1);
    }
    return s;
}
