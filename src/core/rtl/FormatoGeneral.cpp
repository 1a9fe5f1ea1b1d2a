#include "core/rtl/FormatoGeneral.h"
#include "core/rtl/Conversiones.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
constexpr int Precision = 6;
}

QString FormatoGeneral(double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (valor == 0)
        return QStringLiteral("0");

    // The value's decimal digits: the shortest text that reads back as this double.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific);
    const std::string texto(buf, r.ptr);
    const auto posE = texto.find('e');
    std::string digitos;
    for (char c : texto.substr(0, posE))
        if (c != '.')
            digitos += c;
    int e = std::stoi(texto.substr(posE + 1)) + 1; // value = 0.d1d2... x 10^e

    // Round half up to the precision.
    if (int(digitos.size()) > Precision) {
        const bool sube = digitos[Precision] >= '5';
        digitos.resize(Precision);
        if (sube) {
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
