// The report window: the report's lines in a read-only memo. Any key, or a click in the
// text, closes it; the scroll bars only scroll. A drag selects text, and Ctrl+C and
// Ctrl+A copy and select instead of closing.
#pragma once

#include "ui/comun/VentanaHija.h"

#include <QPoint>
#include <QStringList>

class QPlainTextEdit;

class VentanaInforme : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaInforme(QWidget *parent = nullptr);

    void agrega(const QStringList &lineas);
    const QStringList &lineas() const { return lineas_; }
    // The selected text to the clipboard, the whole report when nothing is selected.
    void copia() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void cierra();

    QPlainTextEdit *mminforme;
    QStringList lineas_;
    bool modificadorSolo_ = false; // a modifier is down and no other key came yet
    QPoint pulsacion_;             // where the mouse button went down in the text
    bool arrastre_ = false;        // the mouse moved far enough to select
};
