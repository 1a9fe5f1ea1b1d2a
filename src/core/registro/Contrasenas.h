// Passwords of the record's accounts. A password is never kept: only its Argon2id hash
// (libsodium's crypto_pwhash_str), "$argon2id$v=19$m=…,t=…,p=1$salt$hash", which carries
// its own salt and cost, so a hash made at any cost is checked the same way. The clear
// text lives only in the caller's variables, in UTF-8 copies wiped after use.
#pragma once

#include <QString>

// The hash at the program's cost: libsodium's interactive limits (2 passes over 64 MiB),
// what it advises for a password typed by a person who waits for the answer.
QString HashContrasena(const QString &contrasena);

// Whether the password is the one the hash was made from.
bool ContrasenaCoincide(const QString &hash, const QString &contrasena);

// Test seam: while an instance lives, new hashes take libsodium's smallest cost (one
// pass over 8 KiB), so a test can make many of them; checking is unchanged. The program
// never creates one.
class CostoMinimoDePrueba {
public:
    CostoMinimoDePrueba();
    ~CostoMinimoDePrueba();
    CostoMinimoDePrueba(const CostoMinimoDePrueba &) = delete;
    CostoMinimoDePrueba &operator=(const CostoMinimoDePrueba &) = delete;
};

// The same for the hashes this thread makes while an instance lives: the validation's
// accounts of a record of its own, thrown away with it, whose rules are what it checks.
class CostoMinimoEnEsteHilo {
public:
    CostoMinimoEnEsteHilo();
    ~CostoMinimoEnEsteHilo();
    CostoMinimoEnEsteHilo(const CostoMinimoEnEsteHilo &) = delete;
    CostoMinimoEnEsteHilo &operator=(const CostoMinimoEnEsteHilo &) = delete;
};
