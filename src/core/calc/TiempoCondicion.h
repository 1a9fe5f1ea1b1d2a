// The storage time a condition's name states, for "estable hasta": read only where the name
// leaves no doubt, so that a regression on time never runs on a guess.
//
// Accepted: a name with exactly one number (digits, with at most one decimal comma or
// point between digits), not glued to a letter, a sign or another separator before it, and
// followed, after optional blanks, by one of these words (any case, accents optional):
//
//   | unit    | words                 | examples                     |
//   |---------|-----------------------|------------------------------|
//   | horas   | h, hora, horas        | "24 h", "48horas", "0,5 h"   |
//   | días    | d, día, días          | "7 días", "7 dias", "3 d"    |
//   | semanas | semana, semanas       | "2 semanas"                  |
//   | meses   | mes, meses            | "1 mes", "Luz 3 meses"       |
//   | años    | año, años             | "1 año", "1,5 anos"          |
//
// A comma or point followed by exactly three digits after one to three others ("1,500 h")
// could be a thousands separator: such a number is not read. The word ends where the
// letters end ("3 meses." and "3 meses (luz)" are read; "3 mesesx" and "3 min" are not).
// Words around the number and unit are allowed; a second number anywhere ("25 °C 3 meses",
// "Lote 2, 3 meses") makes the name unreadable.
#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class UnidadTiempo { Horas, Dias, Semanas, Meses, Anios };

struct TTiempoCondicion {
    double valor = 0; // >= 0
    UnidadTiempo unidad = UnidadTiempo::Dias;
    bool operator==(const TTiempoCondicion &) const = default;
};

// The time a name states, or none (table above).
std::optional<TTiempoCondicion> LeeTiempoCondicion(const QString &nombre);

// Times of several conditions in one unit: their own when they share it; days when they mix
// hours, days and weeks (1 h = 1/24 d, 1 semana = 7 d); months when they mix months and
// years (1 año = 12 meses). None when they mix the two families, which no exact factor joins.
struct TTiemposComunes {
    UnidadTiempo unidad = UnidadTiempo::Dias;
    QList<double> valores; // in the order given
};
std::optional<TTiemposComunes> TiemposEnUnaUnidad(const QList<TTiempoCondicion> &tiempos);

// "mes" for exactly 1, "meses" otherwise; likewise for every unit.
QString NombreUnidad(UnidadTiempo unidad, double valor);
