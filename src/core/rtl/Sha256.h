// SHA-256 through OpenSSL's libcrypto: the record's hashes (entries, contents) and the
// installation's check. A hash held in memory is its 32 bytes (THuella); the record and
// the manifests write it as 64 lower-case hexadecimal digits.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>

using THuella = std::array<unsigned char, 32>;

THuella Sha256De(QByteArrayView bytes);

// The same over bytes given in pieces (a file read a block at a time).
class Sha256Incremental {
public:
    Sha256Incremental();
    ~Sha256Incremental();
    Sha256Incremental(const Sha256Incremental &) = delete;
    Sha256Incremental &operator=(const Sha256Incremental &) = delete;
    void agrega(QByteArrayView bytes);
    THuella resultado();

private:
    struct Contexto;
    std::unique_ptr<Contexto> c_;
};

// 64 lower-case hexadecimal digits.
QByteArray Hexadecimal(const THuella &huella);
// The hash those digits write; none unless they are exactly 64 lower-case hexadecimal
// digits (the only form the record writes).
std::optional<THuella> DeHexadecimal(QByteArrayView texto);
std::optional<THuella> DeHexadecimal(QStringView texto);
