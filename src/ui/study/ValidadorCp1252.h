// Refuses text that code page 1252 cannot hold, as it is typed or pasted, so what a
// field shows is what a study file will hold. A refusal names the character in the main
// window's status line.
#pragma once

#include <QValidator>

class ValidadorCp1252 : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &posicion) const override;
};
