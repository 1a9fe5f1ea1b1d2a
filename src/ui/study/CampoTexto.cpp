/*
 * Wraps the line edit's insertions to notice text lost to the length limit. Typing and pasting
 * both record the state beforehand, let QLineEdit do the insertion, and then have avisaSiCorto()
 * compare lengths.
 */
#include "ui/study/CampoTexto.h"
#include "core/comun/Textos.h"
#include "core/rtl/Cp1252.h"
#include "ui/comun/Pistas.h"
#include "ui/study/ValidadorCp1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

CampoTexto::CampoTexto(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new ValidadorCp1252(this));
}

void CampoTexto::avisaSiCorto(const QString &antes, int elegidos, const QString &insertado)
{
    // Characters the validator refused are its own notice; the limit is told only for
    // text the file could hold.
    if (insertado.isEmpty() || !CabeEnCp1252(insertado))
        return;
    // The length if everything had fitted: "abcd" with 1 character selected and "xyz" inserted
    // expects 4 - 1 + 3 = 6. With a limit of 5 the field ends at 5, so the notice appears; a short
    // result below the limit has another cause and stays silent.
    const qsizetype esperado = antes.size() - elegidos + insertado.size();
    if (text().size() < esperado && text().size() >= maxLength())
        AvisaEnLineaEstado(this, Avisos::CampoLleno(maxLength()));
}

void CampoTexto::keyPressEvent(QKeyEvent *evento)
{
    // The text and selection are read first because the base handler changes both.
    const QString antes = text();
    const int elegidos = int(selectedText().size());
    QString insertado;
    if (evento->matches(QKeySequence::Paste))
        insertado = QGuiApplication::clipboard()->text();
    else if (!evento->text().isEmpty() && evento->text().front().isPrint()
             && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        insertado = evento->text();
    QLineEdit::keyPressEvent(evento);
    avisaSiCorto(antes, elegidos, insertado);
}

void CampoTexto::pegaAvisando()
{
    const QString antes = text();
    const int elegidos = int(selectedText().size());
    paste();
    avisaSiCorto(antes, elegidos, QGuiApplication::clipboard()->text());
}
