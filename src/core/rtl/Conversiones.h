// The number forms of typed text: counts (StrToInt) and assay values (StrToFloat),
// read with the regional decimal separator. Both throw ErrorAplicacion on bad text.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The user's decimal separator, from the system locale unless a test or the
// command line has fixed it.
QChar SeparadorDecimal();
void FijaSeparadorDecimal(std::optional<QChar> separador);

// Leading blanks, optional sign, decimal digits or hexadecimal after "$" or "0x";
// nothing after. The value must fit 32 bits.
int StrToInt(const QString &texto);
std::optional<int> LeeEntero(const QString &texto);

// Blanks, sign, digits with at most one decimal separator, optional exponent,
// trailing blanks. A separator alone reads 0. A finite value too large for a
// double raises the overflow error.
double StrToFloat(const QString &texto);
std::optional<double> LeeFlotante(const QString &texto);
