/*
 * Reads integers and floating-point numbers from typed text and holds the decimal separator they
 * are read with. A float is first read with the separator in force and, if that refuses it,
 * perhaps with the other of the full stop and the comma. Both kinds have a form that returns an
 * empty optional on failure and one that throws ErrorAplicacion. The fixed separator is shared by
 * the whole program and affects later conversions.
 */
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {
// Empty means that the system's separator applies. No lock guards it, so it must not be changed
// while another thread converts.
std::optional<QChar> separadorFijo;

// Just the ASCII digits count, because the callers subtract '0' or copy the character into a char.
bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int valorHex(QChar c)
{
    if (esDigito(c))
        return c.unicode() - '0';
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Invalida lets the other separator be tried; Desborde is a well-formed number too large for a
// double.
enum class Lectura { Ok, Invalida, Desborde };

Lectura leeConSeparador(const QString &t, QChar sep, double &valor)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == QLatin1Char(' '))
        ++i;
    std::string ascii;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ascii += char(t[i++].unicode());
    bool hayDigito = false, haySeparador = false;
    std::string mantisa;
    while (i < n) {
        if (esDigito(t[i])) {
            mantisa += char(t[i].unicode());
            hayDigito = true;
        } else if (t[i] == sep && !haySeparador) {
            // The mantissa is built with "." whatever the separator was, the one form from_chars
            // reads: "12,5" becomes "12.5".
            mantisa += '.';
            haySeparador = true;
        } else {
            // A second separator stops here too, and the text left over makes the reading invalid
            // further down.
            break;
        }
        ++i;
    }
    if (!hayDigito && !haySeparador)
        return Lectura::Invalida;
    // A separator with no digits reads as 0, while an empty text was refused above.
    if (!hayDigito)
        mantisa = "0";
    std::string exponente;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        exponente = "e";
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            exponente += char(t[i++].unicode());
        bool digitos = false;
        while (i < n && esDigito(t[i])) {
            exponente += char(t[i++].unicode());
            digitos = true;
        }
        // An exponent needs digits: "1e" and "1e+" are refused.
        if (!digitos)
            return Lectura::Invalida;
    }
    while (i < n && t[i] == QLatin1Char(' '))
        ++i;
    if (i != n)
        return Lectura::Invalida;
    if (mantisa == ".")
        mantisa = "0";
    ascii += mantisa + exponente;
    double v = 0;
    const char *inicio = ascii.data();
    // from_chars accepts a leading minus but not a plus.
    if (*inicio == '+')
        ++inicio;
    const auto r = std::from_chars(inicio, ascii.data() + ascii.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars reports underflow too; only a value beyond the double range is an overflow.
        const double aprox = std::strtod(ascii.c_str(), nullptr);
        // "1e400" becomes infinite and overflows; "1e-400" is accepted as the tiny or zero value
        // strtod gives, since from_chars leaves v untouched.
        if (std::isinf(aprox))
            return Lectura::Desborde;
        valor = aprox;
        return Lectura::Ok;
    }
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size())
        return Lectura::Invalida;
    valor = v;
    return Lectura::Ok;
}

// The full stop and the comma stand for each other; any other separator has no pair.
std::optional<QChar> otroSeparador(QChar sep)
{
    if (sep == QLatin1Char('.'))
        return QLatin1Char(',');
    if (sep == QLatin1Char(','))
        return QLatin1Char('.');
    return std::nullopt;
}

// Blanks, an optional sign, 1 to 3 digits, the separator, exactly 3 digits, blanks:
// to a user of the other separator this is a thousands grouping ("1,234").
bool pareceAgrupacionDeMiles(const QString &t, QChar otro)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    const qsizetype inicioEntero = i;
    while (i < n && esDigito(t[i]))
        ++i;
    const qsizetype enteros = i - inicioEntero;
    // "1234,567" has four digits before the comma and ",500" has none, so neither is a grouping
    // and both may be read as decimals.
    if (enteros < 1 || enteros > 3 || i == n || t[i] != otro)
        return false;
    const qsizetype inicioDecimal = ++i;
    while (i < n && esDigito(t[i]))
        ++i;
    if (i - inicioDecimal != 3)
        return false;
    while (i < n && t[i] == QLatin1Char(' '))
        ++i;
    return i == n;
}

// Only a text that the user's separator refuses gets the second reading, so no text
// valid under it changes its meaning.
Lectura leeFlotante(const QString &t, double &valor)
{
    const QChar sep = SeparadorDecimal();
    const Lectura lectura = leeConSeparador(t, sep, valor);
    if (lectura != Lectura::Invalida)
        return lectura;
    const auto otro = otroSeparador(sep);
    // With "." in force, "1,5" reads 1.5, but "1,234" could be a grouping, "1,234,567" has two
    // commas and "1.234,5" mixes both, so these stay invalid.
    if (!otro || t.contains(sep) || t.count(*otro) != 1 || pareceAgrupacionDeMiles(t, *otro))
        return lectura;
    return leeConSeparador(t, *otro, valor);
}
} // namespace

QChar SeparadorDecimal()
{
    if (separadorFijo)
        return *separadorFijo;
    const QString s = QLocale::system().decimalPoint();
    // The locale gives a string; its first character is used, or "." when it is empty.
    return s.isEmpty() ? QLatin1Char('.') : s.front();
}

void FijaSeparadorDecimal(std::optional<QChar> separador)
{
    separadorFijo = separador;
}

std::optional<QChar> SeparadorDecimalFijado()
{
    return separadorFijo;
}

std::optional<int> LeeEntero(const QString &t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negativo = t[i++] == QLatin1Char('-');
    bool hex = false;
    if (i < n && t[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && t[i] == QLatin1Char('0')
               && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Nothing is left after the blanks, sign or prefix, as in "", "-" or "$".
    if (i == n)
        return std::nullopt;
    std::uint64_t valor = 0;
    for (; i < n; ++i) {
        // Trailing blanks are refused here, unlike in a float: "5 " is not an integer.
        const int d = hex ? valorHex(t[i]) : (esDigito(t[i]) ? t[i].unicode() - '0' : -1);
        if (d < 0)
            return std::nullopt;
        valor = valor * (hex ? 16 : 10) + std::uint64_t(d);
        // Checking after each digit keeps a long text from wrapping the 64 bits.
        if (valor > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        // Hexadecimal spells the 32 bits themselves: $FFFFFFFF reads -1.
        const auto bits = static_cast<std::uint32_t>(valor);
        // The sign is applied modulo 2^32, where negating is well defined: "-$1" gives -1 and
        // "-$FFFFFFFF" gives 1.
        return static_cast<std::int32_t>(negativo ? 0u - bits : bits);
    }
    const std::int64_t firmado = negativo ? -static_cast<std::int64_t>(valor) : static_cast<std::int64_t>(valor);
    // The range is checked with the sign applied, so "-2147483648" passes and "2147483648" does
    // not.
    if (firmado < INT32_MIN || firmado > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(firmado);
}

int StrToInt(const QString &texto)
{
    const auto v = LeeEntero(texto);
    if (!v)
        throw ErrorAplicacion::enteroInvalido(texto);
    return *v;
}

std::optional<double> LeeFlotante(const QString &texto)
{
    double v = 0;
    // Overflow and bad text both end as no value; StrToFloat tells them apart.
    if (leeFlotante(texto, v) != Lectura::Ok)
        return std::nullopt;
    return v;
}

double StrToFloat(const QString &texto)
{
    double v = 0;
    switch (leeFlotante(texto, v)) {
    case Lectura::Ok:
        return v;
    case Lectura::Desborde:
        throw ErrorAplicacion::desbordamiento();
    case Lectura::Invalida:
        break;
    }
    throw ErrorAplicacion::flotanteInvalido(texto);
}
