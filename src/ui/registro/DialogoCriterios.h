// "Registro › Criterios de aceptación...": the laboratory's acceptance criteria kept in the
// record, one per method name. The list shows the version in force of each; choosing one
// shows its history and puts its values in the form, where a new criterion or a new version
// of one is written with its reason and set by an administrator or an approver with their
// password (Criterios::fija). A refusal is shown in one line; the password box is emptied
// after every try and on closing.
//
// Not modal, as the print choice dialog: nothing blocks.
#pragma once

#include "core/registro/Criterios.h"

#include <QDialog>

class AnfitrionRegistro;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class DialogoCriterios : public QDialog {
    Q_OBJECT
public:
    // metodo: the current study's method name, proposed in the form (empty: none open).
    DialogoCriterios(AnfitrionRegistro &anfitrion, const QString &metodo, QWidget *parent = nullptr);
    ~DialogoCriterios() override;

    // "&Anotar criterio": the form's criterion as a new version of its method's.
    void fijaClick();
    // Chooses the method's criterion in the list: its history shown, its values in the form.
    void elige(const QString &metodo);

    QString mensaje() const;
    // The lists as shown: a line per row, its columns separated by tabs.
    QStringList filas() const;
    QStringList historial() const;

signals:
    // A version was set: the frame tells it and judges what it computes next by it.
    void criterioFijado(const TCriterioRegistrado &criterio);

protected:
    void done(int resultado) override;

private:
    void avisa(const QString &texto);
    // The record's criteria into the list (and the chosen one's history).
    void muestraCriterios();
    void muestraHistorial(const QString &metodo);
    // The form's values as a criterion.
    TCriterioEquivalencia criterioDelFormulario() const;

    AnfitrionRegistro &anfitrion_;
    QList<TCriterioRegistrado> lista_;

    QTableWidget *stgcriterios;
    QTableWidget *stghistorial;
    QLineEdit *emetodocriterio;
    QDoubleSpinBox *smargen;
    QDoubleSpinBox *sconfianza;
    QComboBox *cregla;
    QComboBox *clados;
    QComboBox *cmodelo;
    QLineEdit *emotivo;
    QLineEdit *ecomo;
    QLineEdit *eclave;
    QLabel *Lmensaje;
};
