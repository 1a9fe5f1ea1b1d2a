/*
 * Turns the storage time written in a condition's name into a number and a unit, and brings a list
 * of such times to one unit. LeeTiempoCondicion finds the single number, rejects doubtful forms,
 * then hands the letters after it to unidadDe, which compares them without case or accents.
 * TiemposEnUnaUnidad takes times already read and converts them only when their units differ but
 * belong to the same family. Doubt or an impossible conversion comes back as an empty optional,
 * not as an error.
 */
#include "core/calc/TiempoCondicion.h"
#include "core/calc/TextosEquivalencia.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {
// Lower case without accents: "Días" -> "dias", "AÑOS" -> "anos".
QString sinAcentos(const QString &palabra)
{
    QString llana;
    // Form D splits "í" into "i" and a combining mark, which is then dropped; precomposed and
    // decomposed spellings so end up equal.
    for (QChar c : palabra.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            llana += c.toLower();
    return llana;
}

std::optional<UnidadTiempo> unidadDe(const QString &palabra)
{
    // Entries must be lower case and unaccented, since they are compared whole with the output of
    // sinAcentos. An empty word matches none.
    static const std::pair<const char *, UnidadTiempo> palabras[] = {
        {"h", UnidadTiempo::Horas},       {"hora", UnidadTiempo::Horas},      {"horas", UnidadTiempo::Horas},
        {"d", UnidadTiempo::Dias},        {"dia", UnidadTiempo::Dias},        {"dias", UnidadTiempo::Dias},
        {"semana", UnidadTiempo::Semanas}, {"semanas", UnidadTiempo::Semanas}, {"mes", UnidadTiempo::Meses},
        {"meses", UnidadTiempo::Meses},   {"ano", UnidadTiempo::Anios},       {"anos", UnidadTiempo::Anios},
    };
    const QString llana = sinAcentos(palabra);
    for (const auto &[texto, unidad] : palabras)
        if (llana == QLatin1String(texto))
            return unidad;
    return std::nullopt;
}

bool esDeDias(UnidadTiempo u)
{
    return u == UnidadTiempo::Horas || u == UnidadTiempo::Dias || u == UnidadTiempo::Semanas;
}

// Only for units esDeDias accepts: the default branch returns months or years unconverted. 36 h
// gives 1.5.
double enDias(const TTiempoCondicion &t)
{
    switch (t.unidad) {
    case UnidadTiempo::Horas:
        return t.valor / 24;
    case UnidadTiempo::Semanas:
        return t.valor * 7;
    default:
        return t.valor;
    }
}

double enMeses(const TTiempoCondicion &t)
{
    return t.unidad == UnidadTiempo::Anios ? t.valor * 12 : t.valor;
}
} // namespace

std::optional<TTiempoCondicion> LeeTiempoCondicion(const QString &nombre)
{
    static const QRegularExpression numero(QStringLiteral("[0-9]+(?:[.,][0-9]+)?"));
    QRegularExpressionMatchIterator encontrados = numero.globalMatch(nombre);
    if (!encontrados.hasNext())
        return std::nullopt;
    const QRegularExpressionMatch unico = encontrados.next();
    // "1.5.2 h" ends here too, matching as "1.5" and "2".
    if (encontrados.hasNext())
        return std::nullopt;
    const qsizetype inicio = unico.capturedStart(), fin = unico.capturedEnd();
    if (inicio > 0) {
        // Keeps ".5 h" from being read as 5 h and "-3 d" as 3 d.
        const QChar antes = nombre.at(inicio - 1);
        if (antes.isLetter() || QStringLiteral("+-±.,/").contains(antes))
            return std::nullopt;
    }
    // "1,500 h" may be a thousand and a half or one and a half: neither is taken.
    const QString cifras = unico.captured();
    const qsizetype separador = cifras.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    // "1,500" has its separator at 1 and three digits after it, so it is refused; "0,125" passes
    // for its leading zero, and "1500,250" because four digits come before the comma.
    if (separador >= 1 && separador <= 3 && cifras.size() - separador - 1 == 3 && cifras.front() != QLatin1Char('0'))
        return std::nullopt;
    qsizetype desde = fin;
    while (desde < nombre.size() && nombre.at(desde).isSpace())
        ++desde;
    qsizetype hasta = desde;
    // Marks count as part of the word, or a decomposed "días" would be cut after its "i".
    while (hasta < nombre.size() && (nombre.at(hasta).isLetter() || nombre.at(hasta).isMark()))
        ++hasta;
    const std::optional<UnidadTiempo> unidad = unidadDe(nombre.mid(desde, hasta - desde));
    if (!unidad)
        return std::nullopt;
    return TTiempoCondicion{QString(cifras).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), *unidad};
}

std::optional<TTiemposComunes> TiemposEnUnaUnidad(const QList<TTiempoCondicion> &tiempos)
{
    TTiemposComunes comunes;
    // An empty list is a success with no values, in the default unit.
    if (tiempos.isEmpty())
        return comunes;
    const UnidadTiempo primera = tiempos.front().unidad;
    const bool todasIguales = std::all_of(tiempos.begin(), tiempos.end(),
                                          [&](const TTiempoCondicion &t) { return t.unidad == primera; });
    // A shared unit is kept as it is, so weeks alone stay weeks.
    if (todasIguales) {
        comunes.unidad = primera;
        for (const TTiempoCondicion &t : tiempos)
            comunes.valores << t.valor;
        return comunes;
    }
    const bool deDias = esDeDias(primera);
    if (!std::all_of(tiempos.begin(), tiempos.end(), [&](const TTiempoCondicion &t) { return esDeDias(t.unidad) == deDias; }))
        return std::nullopt;
    // 12 h with 2 semanas gives 0.5 and 14 days; 6 meses with 1 año gives 6 and 12 months.
    comunes.unidad = deDias ? UnidadTiempo::Dias : UnidadTiempo::Meses;
    for (const TTiempoCondicion &t : tiempos)
        comunes.valores << (deDias ? enDias(t) : enMeses(t));
    return comunes;
}

QString NombreUnidad(UnidadTiempo unidad, double valor)
{
    const bool uno = valor == 1;
    switch (unidad) {
    case UnidadTiempo::Horas:
        return uno ? TextosEquivalencia::Hora : TextosEquivalencia::Horas;
    case UnidadTiempo::Dias:
        return uno ? TextosEquivalencia::Dia : TextosEquivalencia::Dias;
    case UnidadTiempo::Semanas:
        return uno ? TextosEquivalencia::Semana : TextosEquivalencia::Semanas;
    case UnidadTiempo::Meses:
        return uno ? TextosEquivalencia::Mes : TextosEquivalencia::Meses;
    case UnidadTiempo::Anios:
        return uno ? TextosEquivalencia::Anio : TextosEquivalencia::Anios;
    }
    return {};
}
