// Code page 1252, the single-byte text of the study files. The mapping is one to one
// over all 256 bytes: the five bytes the code page leaves undefined map to the C1
// control characters of the same value, so every file reads back byte for byte.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

QString DesdeCp1252(const QByteArray &bytes);
// Characters outside the code page are written as '?'; callers keep them out.
QByteArray HaciaCp1252(const QString &texto);
bool CabeEnCp1252(QChar c);
bool CabeEnCp1252(const QString &texto);
// The first character of the text the code page cannot hold, whole (a surrogate pair is
// one character), with its code point; none when the text fits.
struct TCaracterFuera {
    QString caracter;
    char32_t codigo;
};
std::optional<TCaracterFuera> PrimerCaracterFuera(const QString &texto);
