/*
 * Hashes a password into a text that carries its own parameters, and checks a password against
 * such a text. Both paths start libsodium first and hold the clear bytes in a Clara, which wipes
 * them on every exit, exceptions included. Two counters, one for the process and one for each
 * thread, lower the cost of new hashes only.
 */
#include "core/registro/Contrasenas.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <sodium.h>

namespace {
// Counts, not flags: with two overlapping instances the low cost lasts until the second one goes.
std::atomic<int> costoMinimo{0};
thread_local int costoMinimoHilo = 0;

// The password as UTF-8, wiped when it goes.
class Clara {
public:
    explicit Clara(const QString &texto) : bytes_(texto.toUtf8()) {}
    // With copying deleted the buffer has one holder, so data() does not detach and the bytes
    // wiped are the ones used.
    ~Clara() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    Clara(const Clara &) = delete;
    Clara &operator=(const Clara &) = delete;
    const char *datos() const { return bytes_.constData(); }
    unsigned long long largo() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

void iniciaSodium()
{
    // Safe to call from any thread, any number of times.
    if (sodium_init() < 0)
        throw ErrorAplicacion(MensajesCuentas::SinSodium);
}
} // namespace

QString HashContrasena(const QString &contrasena)
{
    iniciaSodium();
    const bool minimo = costoMinimo.load() > 0 || costoMinimoHilo > 0;
    const unsigned long long operaciones =
        minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memoria = minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const Clara clara(contrasena);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, clara.datos(), clara.largo(), operaciones, memoria,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw ErrorAplicacion(MensajesCuentas::SinMemoriaHash);
    return QString::fromLatin1(hash);
}

bool ContrasenaCoincide(const QString &hash, const QString &contrasena)
{
    iniciaSodium();
    const QByteArray h = hash.toLatin1();
    // A text filling the whole buffer would leave no room for the final zero that the verification
    // needs; shorter ones are ended by the zero filling.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    char guardado[crypto_pwhash_STRBYTES] = {};
    std::copy(h.cbegin(), h.cend(), guardado);
    const Clara clara(contrasena);
    return crypto_pwhash_str_verify(guardado, clara.datos(), clara.largo()) == 0;
}

CostoMinimoDePrueba::CostoMinimoDePrueba() { ++costoMinimo; }
CostoMinimoDePrueba::~CostoMinimoDePrueba() { --costoMinimo; }

CostoMinimoEnEsteHilo::CostoMinimoEnEsteHilo() { ++costoMinimoHilo; }
CostoMinimoEnEsteHilo::~CostoMinimoEnEsteHilo() { --costoMinimoHilo; }
