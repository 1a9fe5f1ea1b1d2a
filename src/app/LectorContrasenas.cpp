/*
 * Reads each password as one line of standard input; a terminal gets a prompt and no echo, while
 * piped input is consumed silently.
 */
#include "app/LectorContrasenas.h"
#include "core/comun/TextosRegistro.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

LectorContrasenas::LectorContrasenas(QTextStream &errores) : errores_(errores), terminal_(::isatty(STDIN_FILENO) == 1) {}

QString LectorContrasenas::lee(const QString &pregunta)
{
    termios antes{};
    if (terminal_) {
        errores_ << pregunta;
        errores_.flush();
        ::tcgetattr(STDIN_FILENO, &antes);
        termios sinEco = antes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    std::string linea;
    const bool leida = bool(std::getline(std::cin, linea));
    // Restored before the throw below, so a failed read does not leave the terminal without echo;
    // the unechoed Enter needs its line end written.
    if (terminal_) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        errores_ << Qt::endl;
    }
    // Piped CRLF text: "abc\r" gives "abc".
    if (!linea.empty() && linea.back() == '\r')
        linea.pop_back();
    const QString contrasena = QString::fromUtf8(linea.data(), qsizetype(linea.size()));
    std::fill(linea.begin(), linea.end(), '\0');
    // End of input with nothing read; an empty line passes as an empty password.
    if (!leida)
        throw ErrorAplicacion(MensajesCuentas::FaltaContrasena);
    return contrasena;
}

QString LectorContrasenas::leeNueva(const QString &id)
{
    const QString nueva = lee(MensajesCuentas::PideNueva.arg(id));
    // Piped input supplies a new password once: the second read is skipped.
    if (terminal_ && lee(MensajesCuentas::PideRepeticion) != nueva)
        throw ErrorAplicacion(MensajesCuentas::NoCoinciden);
    return nueva;
}
