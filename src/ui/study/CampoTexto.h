// A line of text of the study: a field of the general information or a cell's editor.
// It takes only what code page 1252 holds, and a key that finds it full to its limit is
// told in the main window's status line, as a refused character is, instead of vanishing.
#pragma once

#include <QLineEdit>

class CampoTexto : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoTexto(QWidget *parent = nullptr);

    // Pastes the clipboard as Ctrl+V does, telling when the limit cut it.
    void pegaAvisando();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    // After an insertion of `insertado` over the text as it was: the notice when the
    // limit kept part of it out.
    void avisaSiCorto(const QString &antes, int elegidos, const QString &insertado);
};
