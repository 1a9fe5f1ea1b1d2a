#include "ui/study/ValidadorCp1252.h"
#include "core/comun/Textos.h"
#include "core/rtl/Cp1252.h"
#include "ui/comun/Pistas.h"

#include <QStringView>
#include <QWidget>

QValidator::State ValidadorCp1252::validate(QString &texto, int &) const
{
    if (CabeEnCp1252(texto))
        return Acceptable;
    // The first character that does not fit, whole (a pair of surrogates is one).
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (CabeEnCp1252(texto[i]))
            continue;
        const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        const QString caracter = texto.mid(i, par ? 2 : 1);
        const char32_t codigo = par ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : texto[i].unicode();
        AvisaEnLineaEstado(qobject_cast<QWidget *>(parent()), Avisos::CaracterNoAdmitido(caracter, codigo));
        break;
    }
    return Invalid;
}
