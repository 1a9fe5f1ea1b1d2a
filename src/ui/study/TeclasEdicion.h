// The editing keys of the study window: redo is Ctrl+Y as well as the platform's
// Ctrl+Mayús+Z, wherever the window takes the key itself (its fields, the grid).
#pragma once

#include <QKeyEvent>

inline bool EsRehacer(const QKeyEvent *tecla)
{
    return tecla->matches(QKeySequence::Redo)
        || ((tecla->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && tecla->key() == Qt::Key_Y);
}
