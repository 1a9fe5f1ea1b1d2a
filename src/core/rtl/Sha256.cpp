#include "core/rtl/Sha256.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace {
// Fetched once: a fetch per hash would cost more than hashing a record's entry.
const EVP_MD *algoritmo()
{
    static EVP_MD *const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!md)
        throw std::runtime_error("libcrypto: SHA-256 no disponible");
    return md;
}

struct Ctx {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    ~Ctx() { EVP_MD_CTX_free(ctx); }
};

void empieza(EVP_MD_CTX *ctx)
{
    if (!ctx || EVP_DigestInit_ex2(ctx, algoritmo(), nullptr) != 1)
        throw std::runtime_error("libcrypto: SHA-256 no disponible");
}

THuella termina(EVP_MD_CTX *ctx)
{
    THuella h{};
    unsigned int largo = 0;
    EVP_DigestFinal_ex(ctx, h.data(), &largo);
    return h;
}

// Each code unit's value as a lower-case hexadecimal digit, or -1.
constexpr std::array<signed char, 128> Cifras = [] {
    std::array<signed char, 128> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[std::size_t(c)] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        t[std::size_t(c)] = static_cast<signed char>(c - 'a' + 10);
    return t;
}();

int cifra(char16_t c) { return c < Cifras.size() ? Cifras[c] : -1; }

char16_t unidad(QChar c) { return c.unicode(); }
char16_t unidad(char c) { return static_cast<unsigned char>(c); }

template <class Texto> std::optional<THuella> deCifras(const Texto &texto)
{
    if (texto.size() != 64)
        return std::nullopt;
    const auto *d = texto.data();
    THuella h{};
    for (std::size_t i = 0; i < h.size(); ++i) {
        const int alta = cifra(unidad(d[2 * i])), baja = cifra(unidad(d[2 * i + 1]));
        if ((alta | baja) < 0)
            return std::nullopt;
        h[i] = static_cast<unsigned char>(alta << 4 | baja);
    }
    return h;
}
} // namespace

THuella Sha256De(QByteArrayView bytes)
{
    // One context per thread, kept: the chain's check hashes on several threads at once.
    thread_local Ctx c;
    empieza(c.ctx);
    EVP_DigestUpdate(c.ctx, bytes.data(), size_t(bytes.size()));
    return termina(c.ctx);
}

struct Sha256Incremental::Contexto : Ctx {};

Sha256Incremental::Sha256Incremental() : c_(std::make_unique<Contexto>()) { empieza(c_->ctx); }
Sha256Incremental::~Sha256Incremental() = default;

void Sha256Incremental::agrega(QByteArrayView bytes) { EVP_DigestUpdate(c_->ctx, bytes.data(), size_t(bytes.size())); }

THuella Sha256Incremental::resultado() { return termina(c_->ctx); }

QByteArray Hexadecimal(const THuella &huella)
{
    static constexpr char Cifras[] = "0123456789abcdef";
    QByteArray texto(64, Qt::Uninitialized);
    for (std::size_t i = 0; i < huella.size(); ++i) {
        texto[qsizetype(2 * i)] = Cifras[huella[i] >> 4];
        texto[qsizetype(2 * i + 1)] = Cifras[huella[i] & 15];
    }
    return texto;
}

std::optional<THuella> DeHexadecimal(QByteArrayView texto) { return deCifras(texto); }

std::optional<THuella> DeHexadecimal(QStringView texto) { return deCifras(texto); }
