// libFuzzer target for the number forms: StrToInt/LeeEntero, StrToFloat/LeeFlotante,
// FormatoGeneral and the quoting of conversion messages, each against a small model
// written another way (a regular grammar with strtoll/strtod for the readers, glibc's
// exact printf for the format), under both decimal separators.
//
// Input: the first byte chooses the separator (bit 0: "." or ",") and how the rest
// becomes text (bit 1: Latin-1 bytes, or raw UTF-16 so that any code unit appears,
// unpaired surrogates included). The first 8 bytes of the rest are also a double
// for FormatoGeneral.
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {
// Set once per input before the checks run, so that falla can show the input text even when the
// check that fails was only handed a double.
QString textoEnCurso;

// Aborts instead of throwing, so a mismatch found inside a try block below cannot be swallowed by
// its catch of ErrorAplicacion; the abort is also what makes libFuzzer keep the input.
[[noreturn]] void falla(const char *que, const QString &obtenido, const QString &esperado)
{
    std::fprintf(stderr, "numeros: %s\n  texto:    [%s]\n  obtenido: [%s]\n  esperado: [%s]\n", que,
                 qPrintable(CitaEnMensaje(textoEnCurso)), qPrintable(obtenido), qPrintable(esperado));
    std::abort();
}

// ---- Model of the quoting: every code point's piece, then the longest prefix of
// pieces that fits 80 characters.
bool escapaModelo(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    switch (QChar::direction(c)) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        break;
    }
    // These three marks are format characters with ordinary directions (L, R and AL), so neither
    // switch above catches them.
    return c == 0x200E || c == 0x200F || c == 0x061C; // LRM, RLM, ALM
}

// Works in two passes because the cut depends on the whole width: 80 plain letters come back
// unchanged, 81 become 80 letters and an ellipsis. An escape is never split: 79 letters and a line
// feed measure 81, so the result is the 79 letters and the ellipsis.
QString citaModelo(const QString &t)
{
    struct Pieza {
        QString texto;
        // Width in shown characters: 1 for a code point kept as it is, even one of two UTF-16
        // units, and the length of the escape otherwise.
        int ancho;
    };
    std::vector<Pieza> piezas;
    const auto *u = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i];
        QString propio{QChar(u[i])};
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            propio += QChar(u[++i]);
        }
        if (!escapaModelo(c)) {
            piezas.push_back({propio, 1});
            continue;
        }
        char buf[16];
        if (c == '\n')
            std::snprintf(buf, sizeof buf, "\\n");
        else if (c == '\r')
            std::snprintf(buf, sizeof buf, "\\r");
        else if (c == '\t')
            std::snprintf(buf, sizeof buf, "\\t");
        else if (c < 0x100)
            std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(c));
        else
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
        piezas.push_back({QString::fromLatin1(buf), int(std::strlen(buf))});
    }
    int total = 0;
    for (const Pieza &p : piezas)
        total += p.ancho;
    QString cita;
    int ancho = 0;
    for (const Pieza &p : piezas) {
        // The ellipsis is not counted in the 80, so a cut quotation can reach 81.
        if (total > 80 && ancho + p.ancho > 80)
            return cita + QString(QChar(0x2026));
        cita += p.texto;
        ancho += p.ancho;
    }
    return cita;
}

// ---- Model of the readers: the text must be ASCII to match at all.
std::optional<std::string> ascii(const QString &t)
{
    for (QChar c : t)
        if (c.unicode() > 0x7F)
            return std::nullopt;
    const QByteArray b = t.toLatin1();
    // The size is passed so that an embedded NUL stays in the string and fails the grammar,
    // instead of ending the text early.
    return std::string(b.constData(), std::size_t(b.size()));
}

// Leaves only the significant digits, so the callers' length limits ignore padding. A number that
// is all zeros gives an empty string, which the callers turn back into "0".
std::string sinCerosALaIzquierda(const std::string &d)
{
    const auto p = d.find_first_not_of('0');
    return p == std::string::npos ? std::string() : d.substr(p);
}

std::optional<int> enteroModelo(const QString &t)
{
    // Blanks may lead but not trail, and a sign may precede either base.
    static const std::regex gramatica(R"(^ *([+-]?)(?:(\$|0[xX])([0-9A-Fa-f]+)|([0-9]+))$)");
    const auto s = ascii(t);
    std::smatch m;
    if (!s || !std::regex_match(*s, m, gramatica))
        return std::nullopt;
    const bool negativo = m[1] == "-";
    if (m[2].matched) {
        const std::string d = sinCerosALaIzquierda(m[3]);
        if (d.size() > 8)
            return std::nullopt;
        // Hexadecimal covers the full 32 bits and wraps: $FFFFFFFF reads as -1. The negation is
        // done unsigned, where it is well defined even for $80000000.
        const auto v = std::uint32_t(std::strtoull(d.empty() ? "0" : d.c_str(), nullptr, 16));
        return std::int32_t(negativo ? 0u - v : v);
    }
    const std::string d = sinCerosALaIzquierda(m[4]);
    // Ten digits always fit a long long, so strtoll cannot saturate. The sign is applied before
    // the range test, which lets -2147483648 through while 2147483648 is refused.
    if (d.size() > 10)
        return std::nullopt;
    const long long v = std::strtoll(d.empty() ? "0" : d.c_str(), nullptr, 10) * (negativo ? -1 : 1);
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return int(v);
}

struct Flotante {
    bool valido = false;
    // Set along with valido: the text obeys the grammar but its value is infinite, which calls for
    // a different error message.
    bool desborde = false;
    double valor = 0;
};

// The grammar with `sep` as the decimal point; strtod gives the value.
Flotante flotanteConSeparador(const std::string &s, char sep)
{
    static const std::regex conPunto(R"(^ *([+-]?)([0-9]*)(\.([0-9]*))?([eE][+-]?[0-9]+)? *$)");
    static const std::regex conComa(R"(^ *([+-]?)([0-9]*)(,([0-9]*))?([eE][+-]?[0-9]+)? *$)");
    const std::regex &gramatica = sep == '.' ? conPunto : conComa;
    std::smatch m;
    // Needs a digit before the separator or the separator itself: "e5" is refused, while a lone
    // "." counts as zero.
    if (!std::regex_match(s, m, gramatica) || (m[2].length() == 0 && !m[3].matched))
        return {};
    // Rebuilt with a point for strtod whichever separator was used: "1,5" becomes "1.5" and "-."
    // becomes "-0", which keeps its sign.
    std::string numero = m[1].str() + (m[2].length() || m[4].length() ? m[2].str() + "." + m[4].str() : "0") + m[5].str();
    Flotante f;
    f.valido = true;
    f.valor = std::strtod(numero.c_str(), nullptr);
    f.desborde = std::isinf(f.valor);
    return f;
}

// The user's separator wins; the other one is a second chance. With "." as separator, "1,5" reads
// as 1.5 and "1234,567" as 1234.567, but "1,234" is refused as ambiguous and "1.234,5" because it
// holds both.
Flotante flotanteModelo(const QString &t, char sep)
{
    const auto s = ascii(t);
    if (!s)
        return {};
    const Flotante propio = flotanteConSeparador(*s, sep);
    if (propio.valido)
        return propio;
    const char otro = sep == '.' ? ',' : '.';
    // 1 to 3 digits, the other separator, 3 digits: a thousands grouping to this user.
    static const std::regex milesConComa(R"(^ *[+-]?[0-9]{1,3},[0-9]{3} *$)");
    static const std::regex milesConPunto(R"(^ *[+-]?[0-9]{1,3}\.[0-9]{3} *$)");
    const std::regex &miles = otro == ',' ? milesConComa : milesConPunto;
    if (s->find(sep) != std::string::npos || std::count(s->begin(), s->end(), otro) != 1
        || std::regex_match(*s, miles))
        return {};
    return flotanteConSeparador(*s, otro);
}

// ---- Model of the general format: glibc prints every digit of the double.
QString formatoModelo(double v, char sep)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches negative zero, which is written without a sign.
    if (v == 0)
        return QStringLiteral("0");
    static char buf[900];
    // A double has at most 767 significant digits, so 801 show it exactly and printf rounds
    // nothing. The rounding is then done once, below, on true digits.
    std::snprintf(buf, sizeof buf, "%.800e", std::fabs(v));
    const std::string s = buf;
    std::string digitos = s.substr(0, 1) + s.substr(2, 6); // seven digits, truncated
    int x = std::atoi(s.c_str() + s.find('e') + 1);         // v = d.dddddd x 10^x
    // Rounds half up on the seventh digit of the magnitude: 1234565 gives 123457, written
    // 1.23457E6.
    long seis = std::stol(digitos.substr(0, 6)) + (digitos[6] >= '5' ? 1 : 0);
    // The carry can add a digit: 999999.5 rounds to 1000000, so the exponent goes from 5 to 6 and
    // the result is 1E6 rather than plain digits.
    if (seis == 1000000) {
        seis = 100000;
        ++x;
    }
    std::string d = std::to_string(seis);
    d.erase(d.find_last_not_of('0') + 1);
    std::string r;
    if (x >= -4 && x <= 5) {
        // The digits among plenty of zeros; the point goes after the units digit.
        const std::string relleno = std::string(10, '0') + d + std::string(10, '0');
        // For 1234.5, d is "12345" and x is 3, so the cut falls at 14, after ten zeros and "1234".
        // For 0.0001, x is -4 and the cut at 7 leaves three zeros before the 1 in the fraction.
        const std::size_t punto = std::size_t(10 + x + 1);
        std::string entero = relleno.substr(0, punto), fraccion = relleno.substr(punto);
        // The minimum keeps one zero when the integer part is all zeros.
        entero.erase(0, std::min(entero.find_first_not_of('0'), entero.size() - 1));
        fraccion.erase(fraccion.find_last_not_of('0') + 1);
        r = fraccion.empty() ? entero : entero + sep + fraccion;
    } else {
        r = d.substr(0, 1) + (d.size() > 1 ? sep + d.substr(1) : std::string()) + "E" + std::to_string(x);
    }
    return QString::fromLatin1(v < 0 ? "-" + r : r);
}

QString textoDe(double v)
{
    char buf[64];
    // Seventeen significant digits tell any two finite doubles apart.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return QString::fromLatin1(buf);
}

// FormatoGeneral takes no separator, so sep must be the one last given to FijaSeparadorDecimal.
void compruebaFormato(double v, char sep)
{
    const QString obtenido = FormatoGeneral(v);
    const QString esperado = formatoModelo(v, sep);
    if (obtenido != esperado)
        falla(qPrintable("FormatoGeneral(" + textoDe(v) + ")"), obtenido, esperado);
}

// Both readers must agree with the model: LeeEntero by returning an empty optional, StrToInt by
// throwing with the exact message, quotation included.
void compruebaEntero(const QString &t)
{
    const auto esperado = enteroModelo(t);
    const auto leido = LeeEntero(t);
    if (leido != esperado)
        falla("LeeEntero", leido ? QString::number(*leido) : "-", esperado ? QString::number(*esperado) : "-");
    try {
        const int v = StrToInt(t);
        if (!esperado || v != *esperado)
            falla("StrToInt", QString::number(v), esperado ? QString::number(*esperado) : "error");
    } catch (const ErrorAplicacion &e) {
        const QString mensaje = "'" + citaModelo(t) + "' is not a valid integer value";
        if (esperado || e.mensaje() != mensaje)
            falla("StrToInt", e.mensaje(), mensaje);
    }
}

// Compares bits because == would take -0.0 and 0.0 as equal.
bool mismosBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void compruebaFlotante(const QString &t, char sep)
{
    const Flotante esperado = flotanteModelo(t, sep);
    // An overflow is a failure for both readers, though its grammar is valid.
    const bool bueno = esperado.valido && !esperado.desborde;
    const auto leido = LeeFlotante(t);
    if (leido.has_value() != bueno || (leido && !mismosBits(*leido, esperado.valor)))
        falla("LeeFlotante", leido ? textoDe(*leido) : "-", bueno ? textoDe(esperado.valor) : "-");
    try {
        const double v = StrToFloat(t);
        if (!bueno || !mismosBits(v, esperado.valor))
            falla("StrToFloat", textoDe(v), bueno ? textoDe(esperado.valor) : "error");
        compruebaFormato(v, sep);
    } catch (const ErrorAplicacion &e) {
        const QString mensaje = esperado.desborde
                                    ? QStringLiteral("Floating point overflow")
                                    : "'" + citaModelo(t) + "' is not a valid floating point value";
        if (bueno || e.mensaje() != mensaje)
            falla("StrToFloat", e.mensaje(), mensaje);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    if (tamano < 1 || tamano > 4096)
        return 0;
    const char sep = (datos[0] & 1) ? ',' : '.';
    // Set anew for each input, since the setting outlives the call and a failure must be
    // repeatable from its input alone.
    FijaSeparadorDecimal(QChar(QLatin1Char(sep)));
    const char *resto = reinterpret_cast<const char *>(datos + 1);
    const size_t largo = tamano - 1;
    QString texto;
    if (datos[0] & 2) {
        texto = QString(qsizetype(largo / 2), Qt::Uninitialized);
        // Copies whole code units only: of 9 bytes, 8 make four units and the last is dropped.
        std::memcpy(texto.data(), resto, largo / 2 * 2);
    } else {
        texto = QString::fromLatin1(resto, qsizetype(largo));
    }
    textoEnCurso = texto;

    if (CitaEnMensaje(texto) != citaModelo(texto))
        falla("CitaEnMensaje", CitaEnMensaje(texto), citaModelo(texto));
    // The grammars' regular expressions recurse per character; blanks and digits
    // beyond a few hundred add nothing.
    if (texto.size() <= 300) {
        compruebaEntero(texto);
        compruebaFlotante(texto, sep);
    }
    if (largo >= sizeof(double)) {
        double v;
        // Copied because resto need not be aligned for a double; any bit pattern can appear, NaN
        // and infinities included.
        std::memcpy(&v, resto, sizeof v);
        compruebaFormato(v, sep);
    }
    return 0;
}
