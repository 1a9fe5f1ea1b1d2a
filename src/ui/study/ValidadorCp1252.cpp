/*
 * Judges a field's whole text with one encoding test.
 */
#include "ui/study/ValidadorCp1252.h"
#include "core/rtl/Cp1252.h"

QValidator::State ValidadorCp1252::validate(QString &texto, int &) const
{
    // Never Intermediate, so a line edit rejects the change outright.
    return CabeEnCp1252(texto) ? Acceptable : Invalid;
}
