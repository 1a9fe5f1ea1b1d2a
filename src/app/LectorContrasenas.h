// Passwords from standard input, one a line, never from arguments or the environment.
#pragma once

#include "core/comun/TextosRegistro.h"
#include "core/registro/Cuentas.h"

#include <QTextStream>

// On a terminal each is asked for on the error stream and typed without echo, and a new
// one is typed twice.
class LectorContrasenas {
public:
    explicit LectorContrasenas(QTextStream &errores);

    QString lee(const QString &pregunta);
    QString leeNueva(const QString &id);
    TCredencial credencial(const QString &id) { return TCredencial{id, lee(MensajesCuentas::PideContrasena.arg(id))}; }

private:
    QTextStream &errores_;
    bool terminal_;
};
