// The number forms of typed text: counts (StrToInt) and assay values (StrToFloat),
// read with the regional decimal separator. Both throw ErrorAplicacion on bad text.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The user's decimal separator, from the system locale unless a test has fixed it
// (std::nullopt goes back to the locale).
QChar SeparadorDecimal();
void FijaSeparadorDecimal(std::optional<QChar> separador);
// The separator fixed, if any (to put it back after fixing another).
std::optional<QChar> SeparadorDecimalFijado();

// Leading blanks, optional sign, decimal digits or hexadecimal after "$" or "0x";
// nothing after. The value must fit 32 bits.
int StrToInt(const QString &texto);
std::optional<int> LeeEntero(const QString &texto);

// Blanks, sign, digits with at most one decimal separator, optional exponent,
// trailing blanks. A separator alone reads 0. A finite value too large for a
// double raises the overflow error.
// A study file keeps the separator of the computer that wrote it, so where the user's
// separator is "." or "," the other one also reads as the decimal point in a text that
// holds exactly one of it and none of the user's, unless the text is 1 to 3 digits,
// the separator and 3 digits (blanks and sign aside): "1,234" may be a thousands
// grouping to a user of the full stop, and stays refused.
double StrToFloat(const QString &texto);
std::optional<double> LeeFlotante(const QString &texto);
