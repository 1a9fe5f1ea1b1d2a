/*
 * Builds the application's errors and prepares the text they quote. The conversion errors pass the
 * user's text through CitaEnMensaje, which walks it by code point, escapes what seEscapa picks out
 * and stops at LargoCita; the arithmetic errors use fixed messages. A reader that knows the grid
 * position can then place the error with enCelda.
 */
#include "core/rtl/ErrorAplicacion.h"
#include "core/comun/Textos.h"

namespace {
constexpr qsizetype LargoCita = 80;

// Characters that would break the message's line, or reorder or hide its text.
bool seEscapa(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F)           // C0, DEL, C1
           || c == 0x2028 || c == 0x2029                     // line, paragraph separators
           || c == 0x061C || c == 0x200E || c == 0x200F      // direction marks
           || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) // embeddings, isolates
           || (c >= 0xD800 && c <= 0xDFFF);                  // an unpaired surrogate
}

QString escape(char32_t c)
{
    switch (c) {
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    // Four digits are enough for the second form: seEscapa accepts nothing above U+FFFF.
    const QString hex = QString::number(uint(c), 16).toUpper();
    if (c <= 0xFF)
        return QStringLiteral("\\x") + hex.rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("\\u") + hex.rightJustified(4, QLatin1Char('0'));
}
} // namespace

// mensaje_ is declared before utf8_, so it is already filled when utf8_ is made from it; swapping
// the members would read an empty one. what() points into utf8_, so its text lasts as long as the
// error.
ErrorAplicacion::ErrorAplicacion(QString mensaje)
    : mensaje_(std::move(mensaje)), utf8_(mensaje_.toUtf8())
{
}

ErrorAplicacion ErrorAplicacion::enCelda(int columna, int fila) const
{
    ErrorAplicacion e = *this;
    // The first cell set wins, so an outer caller cannot overwrite a more exact place.
    if (!e.celda_)
        e.celda_ = TCeldaError{columna, fila};
    return e;
}

QString CitaEnMensaje(const QString &texto)
{
    QString cita;
    qsizetype largo = 0; // characters shown, a surrogate pair counting one
    for (qsizetype i = 0; i < texto.size();) {
        char32_t c = texto[i].unicode();
        qsizetype unidades = 1;
        // Only a complete pair is joined; a lone half keeps its surrogate value and is escaped.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            unidades = 2;
        }
        const QString pieza = seEscapa(c) ? escape(c) : texto.mid(i, unidades);
        const qsizetype anchura = seEscapa(c) ? pieza.size() : 1;
        // Tested before adding, so an escape goes in whole or not at all: after 78 characters,
        // \x07 would reach 82 and the quote ends there with "…".
        if (largo + anchura > LargoCita)
            return cita + QStringLiteral("…");
        cita += pieza;
        largo += anchura;
        i += unidades;
    }
    return cita;
}

ErrorAplicacion ErrorAplicacion::enteroInvalido(const QString &texto)
{
    return ErrorAplicacion(Mensajes::EnteroInvalido.arg(CitaEnMensaje(texto)));
}

ErrorAplicacion ErrorAplicacion::flotanteInvalido(const QString &texto)
{
    return ErrorAplicacion(Mensajes::FlotanteInvalido.arg(CitaEnMensaje(texto)));
}

ErrorAplicacion ErrorAplicacion::divisionPorCero()
{
    return ErrorAplicacion(Mensajes::DivisionPorCero);
}

ErrorAplicacion ErrorAplicacion::operacionInvalida()
{
    return ErrorAplicacion(Mensajes::OperacionInvalida);
}

ErrorAplicacion ErrorAplicacion::desbordamiento()
{
    return ErrorAplicacion(Mensajes::Desbordamiento);
}

QString MensajeConPunto(const QString &mensaje)
{
    // The comparison is by character code: a letter or digit gets the full stop, ")" (0x29) does
    // not.
    if (!mensaje.isEmpty() && mensaje.back() > QLatin1Char('.'))
        return mensaje + QLatin1Char('.');
    return mensaje;
}
