#include "core/registro/Entrada.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

namespace {
// Appends "name length:value\n".
void campo(QByteArray &forma, const char *nombre, QByteArrayView valor)
{
    forma += nombre;
    forma += ' ';
    forma += QByteArray::number(valor.size());
    forma += ':';
    forma += valor;
    forma += '\n';
}

// A text goes in as UTF-8, through a buffer kept per thread rather than a copy per field.
void campo(QByteArray &forma, const char *nombre, const QString &valor)
{
    thread_local QByteArray utf8;
    utf8.resize(valor.size() * 3);
    QStringEncoder codificador(QStringEncoder::Utf8);
    char *fin = codificador.appendToBuffer(utf8.data(), valor);
    campo(forma, nombre, QByteArrayView(utf8.constData(), fin - utf8.constData()));
}

void campo(QByteArray &forma, const char *nombre, qint64 valor)
{
    const QByteArray texto = QByteArray::number(valor);
    campo(forma, nombre, QByteArrayView(texto));
}

void escribeForma(QByteArray &forma, const TEntrada &e)
{
    forma += "estabilidad-registro 1\n";
    campo(forma, "secuencia", e.secuencia);
    campo(forma, "instante", e.instante);
    campo(forma, "desplazamiento", qint64(e.desplazamiento));
    campo(forma, "usuario", e.usuario);
    campo(forma, "estacion", e.estacion);
    campo(forma, "accion", e.accion);
    campo(forma, "contenido_anterior", e.contenidoAnterior);
    campo(forma, "contenido", e.contenido);
    campo(forma, "detalles", e.detalles);
    campo(forma, "cambios", qint64(e.cambios.size()));
    for (const TCambio &c : e.cambios) {
        campo(forma, "orden", qint64(c.orden));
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
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString DetallesJson(const QJsonObject &detalles)
{
    return QString::fromUtf8(QJsonDocument(detalles).toJson(QJsonDocument::Compact));
}

QString HuellaDe(const TEntrada &entrada)
{
    // One buffer per thread, kept between entries: the chain check hashes many.
    thread_local QByteArray forma;
    forma.clear();
    escribeForma(forma, entrada);
    return Sha256(forma);
}

QString HuellaInicial() { return QString(64, QLatin1Char('0')); }

QString InstanteUtc(qint64 msDesdeEpoca)
{
    return QDateTime::fromMSecsSinceEpoch(msDesdeEpoca, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}
