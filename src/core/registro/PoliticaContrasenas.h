// The rules a new password of an account must meet, checked by libpwquality with the
// laboratory's own /etc/security/pwquality.conf (it may only ask for more): at least
// 10 characters, cracklib's dictionary check, and, beyond what the library checks, not
// containing the account's ID nor its printed name or a word of it. A refusal is an
// ErrorAplicacion whose one line says in the program's words what the library found.
#pragma once

#include <QString>

// The least length, whatever the laboratory's configuration says.
inline constexpr int LargoMinimoContrasena = 10;

void CompruebaContrasenaNueva(const QString &contrasena, const QString &id, const QString &nombre);
