// The about box: the product's name and picture and the credits of the laboratory.
// Modeless; OK and the close box hide it. Each "&Acerca..." makes a new one, and a
// hidden one stays, hidden, with its parent.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class DialogoAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit DialogoAcercaDe(QWidget *parent = nullptr);

private:
    void OKButtonClick();

    QFrame *Panel1;
    QWidget *ProgramIcon;
    QLabel *ProductName;
    QLabel *Comments;
    QLabel *Label1;
    QLabel *Label7;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label6;
    QLabel *Label5;
    QPushButton *OKButton;
};
