// The one error type of the application. Its text is the exact message that the
// application's error box shows (before the full-stop rule of MensajeConPunto).
#pragma once

#include <QString>
#include <exception>
#include <optional>

// A cell of the study's grid: grid column and row as the grid lays them out.
struct TCeldaError {
    int columna = 0;
    int fila = 0;
    bool operator==(const TCeldaError &) const = default;
};

class ErrorAplicacion : public std::exception {
public:
    explicit ErrorAplicacion(QString mensaje);
    const QString &mensaje() const noexcept { return mensaje_; }
    const char *what() const noexcept override { return utf8_.constData(); }

    // The grid cell whose value could not be read or computed, when the error comes from
    // one; the message does not change with it.
    const std::optional<TCeldaError> &celda() const noexcept { return celda_; }
    // The same error placed at a cell; one that has its cell already keeps it.
    ErrorAplicacion enCelda(int columna, int fila) const;

    // The system's English error texts for conversions and floating-point faults.
    static ErrorAplicacion enteroInvalido(const QString &texto);    // "'%s' is not a valid integer value"
    static ErrorAplicacion flotanteInvalido(const QString &texto);  // "'%s' is not a valid floating point value"
    static ErrorAplicacion divisionPorCero();                      // "Floating point division by zero"
    static ErrorAplicacion operacionInvalida();                    // "Invalid floating point operation"
    static ErrorAplicacion desbordamiento();                       // "Floating point overflow"

private:
    QString mensaje_;
    QByteArray utf8_;
    std::optional<TCeldaError> celda_;
};

// A text as a message quotes it, so that the message stays one line of sensible
// length: control characters, line and paragraph separators, direction marks and
// unpaired surrogates are shown as \n, \r, \t, \xHH or \uHHHH, and past 80 characters
// (an escape counts its length, and is never split) the rest becomes "…". A text of
// 80 characters or fewer without such characters is quoted as it stands.
QString CitaEnMensaje(const QString &texto);

// The error box adds a full stop when the message's last character sorts after ".".
QString MensajeConPunto(const QString &mensaje);
