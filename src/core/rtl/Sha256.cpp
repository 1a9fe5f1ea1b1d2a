/*
 * Computes SHA-256 digests, of a whole buffer or of bytes given in pieces, and turns a digest into
 * hexadecimal digits and back. Both ways of hashing go through Suma, which settles at construction
 * whether libcrypto or Qt does the work and hides the difference from its callers. Whole buffers
 * start on Qt's hash and move to libcrypto once the process has hashed enough, while the
 * incremental class asks for libcrypto at once. Taking a result also restarts the hash, which is
 * what lets each thread keep its own Suma from call to call.
 */
#include "core/rtl/Sha256.h"

#include <QCryptographicHash>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <optional>
#include <type_traits>

namespace {
// OpenSSL's libcrypto, loaded when a process first hashes in bulk (its prototypes only are
// compiled in): loading and starting it costs a one-study mode more than its hashes. The
// system's OpenSSL configuration is not read. None when it cannot be loaded: Qt's hash then,
// the same digest.
struct TLibcrypto {
    decltype(&OPENSSL_init_crypto) inicia;
    decltype(&EVP_MD_fetch) busca;
    decltype(&EVP_MD_CTX_new) nuevo;
    decltype(&EVP_MD_CTX_free) libera;
    decltype(&EVP_DigestInit_ex2) empieza;
    decltype(&EVP_DigestUpdate) agrega;
    decltype(&EVP_DigestFinal_ex) termina;
    EVP_MD *sha256 = nullptr;
};

const TLibcrypto *libcrypto()
{
    // Runs once, even when several threads arrive together, and a failure is remembered too: later
    // calls get null without another attempt. The module stays open because the table's pointers
    // lead into it.
    static const std::optional<TLibcrypto> cargada = []() -> std::optional<TLibcrypto> {
        void *modulo = ::dlopen(ESTABILIDAD_LIBCRYPTO, RTLD_NOW | RTLD_LOCAL);
        if (!modulo)
            return std::nullopt;
        TLibcrypto l{};
        // The cast takes its type from the field passed in, so the compiler cannot notice a name
        // that belongs to another function: field and string must be kept in step.
        const auto resuelve = [&](auto &f, const char *nombre) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(modulo, nombre));
            return f != nullptr;
        };
        if (!resuelve(l.inicia, "OPENSSL_init_crypto") || !resuelve(l.busca, "EVP_MD_fetch")
            || !resuelve(l.nuevo, "EVP_MD_CTX_new") || !resuelve(l.libera, "EVP_MD_CTX_free")
            || !resuelve(l.empieza, "EVP_DigestInit_ex2") || !resuelve(l.agrega, "EVP_DigestUpdate")
            || !resuelve(l.termina, "EVP_DigestFinal_ex"))
            return std::nullopt;
        // Has to precede the fetch, which would otherwise start the library with its default
        // options, configuration file included.
        l.inicia(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
        l.sha256 = l.busca(nullptr, "SHA256", nullptr);
        if (!l.sha256)
            return std::nullopt;
        return l;
    }();
    return cargada ? &*cargada : nullptr;
}

// A hash under way: libcrypto's context, else Qt's.
class Suma {
public:
    // After construction exactly one of ctx_ and qt_ is in use. A null table, a context that
    // cannot be created and a digest that fails to start all end in Qt's hash.
    explicit Suma(const TLibcrypto *l) : l_(l), ctx_(l ? l->nuevo() : nullptr)
    {
        if (ctx_ && l_->empieza(ctx_, l_->sha256, nullptr) != 1) {
            l_->libera(ctx_);
            ctx_ = nullptr;
        }
        if (!ctx_)
            qt_.emplace(QCryptographicHash::Sha256);
    }
    ~Suma()
    {
        if (ctx_)
            l_->libera(ctx_);
    }
    // The context is owned through a raw pointer, so a copy would free it twice.
    Suma(const Suma &) = delete;
    Suma &operator=(const Suma &) = delete;
    void agrega(QByteArrayView bytes)
    {
        if (ctx_)
            l_->agrega(ctx_, bytes.data(), std::size_t(bytes.size()));
        else
            qt_->addData(bytes);
    }
    // Finishes the hash and begins an empty one, so bytes added afterwards belong to a new digest.
    THuella resultado()
    {
        THuella h{};
        if (ctx_) {
            unsigned int largo = 0;
            l_->termina(ctx_, h.data(), &largo);
            l_->empieza(ctx_, l_->sha256, nullptr); // ready for the next
        } else {
            // Read before the reset, which discards it.
            const QByteArray r = qt_->result();
            std::memcpy(h.data(), r.constData(), h.size());
            qt_->reset();
        }
        return h;
    }

private:
    const TLibcrypto *l_;
    EVP_MD_CTX *ctx_;
    std::optional<QCryptographicHash> qt_;
};

// Each code unit's value as a lower-case hexadecimal digit, or -1.
constexpr std::array<signed char, 128> Cifras = [] {
    std::array<signed char, 128> t{};
    // Whatever the two loops leave untouched stays -1, upper-case letters included.
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[std::size_t(c)] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        t[std::size_t(c)] = static_cast<signed char>(c - 'a' + 10);
    return t;
}();

int cifra(char16_t c) { return c < Cifras.size() ? Cifras[c] : -1; }

char16_t unidad(QChar c) { return c.unicode(); }
// Going through unsigned char keeps a byte such as 0xE9 at 233, beyond the table, where a signed
// char would be negative.
char16_t unidad(char c) { return static_cast<unsigned char>(c); }

template <class Texto> std::optional<THuella> deCifras(const Texto &texto)
{
    if (texto.size() != 64)
        return std::nullopt;
    const auto *d = texto.data();
    THuella h{};
    for (std::size_t i = 0; i < h.size(); ++i) {
        const int alta = cifra(unidad(d[2 * i])), baja = cifra(unidad(d[2 * i + 1]));
        // -1 has all its bits set, so the OR is negative as soon as either digit is invalid. A
        // valid pair such as "7f" gives 7 << 4 | 15 = 127.
        if ((alta | baja) < 0)
            return std::nullopt;
        h[i] = static_cast<unsigned char>(alta << 4 | baja);
    }
    return h;
}
} // namespace

THuella Sha256De(QByteArrayView bytes)
{
    // Past a few hundred kB hashed (what starting libcrypto costs in Qt's hash), libcrypto:
    // four times as fast. One context per thread, kept: the chain's check hashes on several
    // threads at once.
    constexpr qint64 HastaLibcrypto = 256 * 1024;
    // Shared by all threads; relaxed order is enough because the total only picks the
    // implementation and the digest is the same either way. fetch_add returns the total before
    // this call, so the call that crosses the 262144 bytes still uses Qt.
    static std::atomic<qint64> hechos{0};
    const bool masivo = hechos.fetch_add(bytes.size(), std::memory_order_relaxed) >= HastaLibcrypto;
    thread_local Suma conQt(nullptr);
    thread_local std::optional<Suma> conLibcrypto;
    if (masivo && !conLibcrypto)
        conLibcrypto.emplace(libcrypto());
    Suma &suma = masivo ? *conLibcrypto : conQt;
    suma.agrega(bytes);
    return suma.resultado();
}

struct Sha256Incremental::Contexto : Suma {
    Contexto() : Suma(libcrypto()) {}
};

Sha256Incremental::Sha256Incremental() : c_(std::make_unique<Contexto>()) {}
// Defined here, where Contexto is complete, as unique_ptr needs in order to delete it.
Sha256Incremental::~Sha256Incremental() = default;

void Sha256Incremental::agrega(QByteArrayView bytes) { c_->agrega(bytes); }

THuella Sha256Incremental::resultado() { return c_->resultado(); }

QByteArray Hexadecimal(const THuella &huella)
{
    // Hides the decoding table of the same name: this one goes from value to digit.
    static constexpr char Cifras[] = "0123456789abcdef";
    QByteArray texto(64, Qt::Uninitialized);
    for (std::size_t i = 0; i < huella.size(); ++i) {
        // High half first, the order deCifras expects: 0xA3 becomes "a3".
        texto[qsizetype(2 * i)] = Cifras[huella[i] >> 4];
        texto[qsizetype(2 * i + 1)] = Cifras[huella[i] & 15];
    }
    return texto;
}

std::optional<THuella> DeHexadecimal(QByteArrayView texto) { return deCifras(texto); }

std::optional<THuella> DeHexadecimal(QStringView texto) { return deCifras(texto); }
