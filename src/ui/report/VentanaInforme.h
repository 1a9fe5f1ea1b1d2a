// The report window: the report's lines in a read-only memo, in a fixed-pitch face so
// its columns line up, each line whole (the window as wide as the longest line where
// the frame allows, a horizontal scroll bar beyond). The arrows, Page Up and Down, Home,
// End and the wheel scroll it; any other key, or a click in the text, closes it; the
// scroll bars only scroll. A drag selects text, and Ctrl+C and Ctrl+A copy and select
// instead of closing.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "ui/comun/VentanaHija.h"

#include <QPoint>
#include <QStringList>

class QKeyEvent;
class QPlainTextEdit;

class VentanaInforme : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaInforme(QWidget *parent = nullptr);

    void agrega(const QStringList &lineas);
    // The line above the report naming the study's suspect values, if it has any.
    void avisaSospechosos(const TEstudioCalculado &calculado);
    const QStringList &lineas() const { return lineas_; }
    // The selected text to the clipboard, the whole report when nothing is selected.
    void copia() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void cierra();
    // Scrolls for a key that moves through the report; false for any other key.
    bool desplaza(const QKeyEvent *tecla);

    QPlainTextEdit *mminforme;
    QStringList lineas_;
    bool modificadorSolo_ = false; // a modifier is down and no other key came yet
    bool pulsado_ = false;         // a mouse button went down in the text
    QPoint pulsacion_;             // where it went down
    bool arrastre_ = false;        // the mouse moved far enough to select
};
