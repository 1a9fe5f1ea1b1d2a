// Passwords the tests give the record's accounts: each meets the password policy and
// holds neither its account's ID nor a word of its printed name.
#pragma once

#include <QString>

namespace ClavesDePrueba {
inline const QString Administrador = QStringLiteral("Torre-Negra-57");
// The one an administrator gives a new account.
inline const QString Inicial = QStringLiteral("Faro-Azul-38");
// The account's own, the same in every run.
inline QString De(const QString &id)
{
    int n = 7;
    for (QChar c : id)
        n = (n * 31 + c.unicode()) % 90000;
    return QStringLiteral("Lago-%1-Sur").arg(n + 10000);
}
} // namespace ClavesDePrueba
