// Copying from a read-only text (the report, the detail): the selection, or the whole
// text when nothing is selected.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

inline void CopiaTexto(const QPlainTextEdit &texto)
{
    const QTextCursor cursor = texto.textCursor();
    QGuiApplication::clipboard()->setText(cursor.hasSelection() ? cursor.selection().toPlainText()
                                                                 : texto.toPlainText());
}
