/*
 * Tests the whole text at each call and reports only the first character that does not fit.
 */
#include "ui/study/ValidadorCp1252.h"
#include "core/comun/Textos.h"
#include "core/rtl/Cp1252.h"
#include "ui/comun/Pistas.h"

#include <QWidget>

QValidator::State ValidadorCp1252::validate(QString &texto, int &) const
{
    const auto fuera = PrimerCaracterFuera(texto);
    if (!fuera)
        return Acceptable;
    // The cast gives null when the parent is not a widget.
    AvisaEnLineaEstado(qobject_cast<QWidget *>(parent()), Avisos::CaracterNoAdmitido(fuera->caracter, fuera->codigo));
    return Invalid;
}
