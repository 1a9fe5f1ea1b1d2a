/*
 * Turns an entry into the exact bytes its hash is taken over, and computes that hash. escribeForma
 * sends every field through EscritorForma, which appends to a buffer owned by the caller;
 * FormaCanonica returns those bytes and HuellaDe their SHA-256. Stored hashes depend on the names,
 * order and number format written here, so a change to any of them stops old entries from
 * matching.
 */
#include "core/registro/Entrada.h"
#include "core/rtl/Sha256.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <charconv>

// The version line is appended, not assigned, so the buffer must come in empty, and it must
// outlive the writer, which holds a reference to it.
EscritorForma::EscritorForma(QByteArray &forma) : forma_(forma) { forma_ += "estabilidad-registro 1\n"; }

// Appends "name length:value\n".
EscritorForma::Tramo EscritorForma::texto(const char *nombre, QByteArrayView valor)
{
    // Room for any 64-bit number: the longest, with its sign, takes 20 characters. to_chars adds
    // no final zero, so the length comes from the pointer it returns.
    char largo[24];
    const auto fin = std::to_chars(largo, largo + sizeof largo, valor.size()).ptr;
    forma_ += nombre;
    forma_ += ' ';
    forma_.append(largo, fin - largo);
    forma_ += ':';
    // Taken just before the value goes in, when the form's size is the value's start. After the
    // 23-byte version line, texto("usuario", "ana") appends "usuario 3:ana\n" and returns start
    // 33, length 3.
    const Tramo t{forma_.size(), valor.size()};
    forma_ += valor;
    forma_ += '\n';
    return t;
}

// Goes in as decimal text with its own length: 12 under "orden" becomes "orden 2:12\n".
void EscritorForma::numero(const char *nombre, qint64 valor)
{
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, valor).ptr;
    texto(nombre, QByteArrayView(cifras, fin - cifras));
}

namespace {
// A text goes in as UTF-8, through a buffer kept per thread rather than a copy per field.
void campo(EscritorForma &forma, const char *nombre, const QString &valor)
{
    thread_local QByteArray utf8;
    // A UTF-16 unit takes at most three bytes in UTF-8 (a surrogate pair takes four for two
    // units), so the encoder, which does not check for room, cannot run past the end.
    utf8.resize(valor.size() * 3);
    QStringEncoder codificador(QStringEncoder::Utf8);
    char *fin = codificador.appendToBuffer(utf8.data(), valor);
    forma.texto(nombre, QByteArrayView(utf8.constData(), fin - utf8.constData()));
}

// Leaves out e.huella, which is the result of hashing this form.
void escribeForma(QByteArray &bytes, const TEntrada &e)
{
    EscritorForma forma(bytes);
    forma.numero("secuencia", e.secuencia);
    campo(forma, "instante", e.instante);
    forma.numero("desplazamiento", e.desplazamiento);
    campo(forma, "usuario", e.usuario);
    campo(forma, "estacion", e.estacion);
    campo(forma, "accion", e.accion);
    campo(forma, "contenido_anterior", e.contenidoAnterior);
    campo(forma, "contenido", e.contenido);
    campo(forma, "detalles", e.detalles);
    // The count goes before the changes, so the form itself says where they end, and an entry
    // without changes still writes a 0.
    forma.numero("cambios", e.cambios.size());
    for (const TCambio &c : e.cambios) {
        forma.numero("orden", c.orden);
        campo(forma, "lugar", c.lugar);
        campo(forma, "anterior", c.anterior);
        campo(forma, "nuevo", c.nuevo);
    }
    campo(forma, "huella_anterior", e.huellaAnterior);
}
} // namespace

QByteArray FormaCanonica(const TEntrada &e)
{
    QByteArray forma;
    escribeForma(forma, e);
    return forma;
}

QString Sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(Hexadecimal(Sha256De(bytes)));
}

QString DetallesJson(const QJsonObject &detalles)
{
    return QString::fromUtf8(QJsonDocument(detalles).toJson(QJsonDocument::Compact));
}

QString HuellaDe(const TEntrada &entrada)
{
    // One buffer per thread, kept between entries: the chain check hashes many.
    thread_local QByteArray forma;
    // The writer appends, so a form left from the previous entry would enter this hash.
    forma.resize(0); // its capacity kept
    escribeForma(forma, entrada);
    return Sha256(forma);
}

QString HuellaInicial() { return QString(64, QLatin1Char('0')); }

QString InstanteUtc(qint64 msDesdeEpoca)
{
    // Milliseconds always take three digits: 0 gives "1970-01-01T00:00:00.000Z".
    return QDateTime::fromMSecsSinceEpoch(msDesdeEpoca, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}
