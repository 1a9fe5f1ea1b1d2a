// The text form of every computed number: general format, 6 significant digits,
// trailing zeros dropped, plain notation for exponents -3..6, otherwise scientific
// ("1.23E-5"), with the regional decimal separator.
#pragma once

#include <QString>

QString FormatoGeneral(double valor);
