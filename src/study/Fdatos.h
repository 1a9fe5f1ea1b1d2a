// The study window: the general information and the counts on page 0, the assay grid
// on page 1. It marks the study modified as the user types, checks each count and the
// grid as the cursor leaves them, lays out the grid on request and asks whether to
// save when it closes with unsaved changes.
#pragma once

#include "app/ValidaCaptura.h"
#include "study/TEstudio.h"

#include <QWidget>
#include <optional>

class AnfitrionEstudio;
class ModeloRejilla;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class RejillaDatos;

class TFinforma : public QWidget {
    Q_OBJECT
public:
    explicit TFinforma(AnfitrionEstudio &anfitrion, QWidget *parent = nullptr);
    ~TFinforma() override;

    // The study as its controls hold it now (an open cell editor's text included).
    TEstudio estudio() const;
    // Fills every control from a study: fields, grid size and cells, title.
    void cargaEstudio(const TEstudio &estudio);
    void fijaTitulo(const QString &titulo);

    // Brings the control's page to the front and puts the cursor in it, silently:
    // the exit check of the control that loses the cursor does not run.
    void enfoca(ControlEstudio control);
    QWidget *control(ControlEstudio control) const;

    // Whether the window may close: the close question when the study is modified.
    bool FormCloseQuery();
    // Closing together with the main window: the window's own close rules do not run.
    void fijaCerrandoAplicacion() { cerrandoAplicacion_ = true; }

    QTabWidget *Thojas;
    QLabel *Lmetodo;
    QLineEdit *emetodo;
    QLabel *Lanalista;
    QLineEdit *eanalista;
    RejillaDatos *stgdatos;
    QLabel *Lfecha;
    QLineEdit *efecha;
    QLabel *Lcondicion;
    QLabel *Lreplica;
    QPushButton *botonok;
    QLineEdit *econdicion;
    QLineEdit *ereplica;
    QMenu *pmenu;
    QAction *pmnudunet;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void FormCreate();
    void ThojasClick(int pagina);
    void botonokClick();
    void editKeyPress(QLineEdit *edit, const QKeyEvent *tecla);
    bool econdicionExit();
    bool ereplicaExit();
    void stgdatosEnter();
    bool stgdatosExit();
    void stgdatosKeyPress();

    void cambioDeFoco(QWidget *antes, QWidget *ahora);
    std::optional<ControlEstudio> controlDe(const QWidget *w) const;
    // A check's message, then the cursor back where the check says.
    void rechaza(const QString &mensaje, ControlEstudio regresa);
    void ponCursor(ControlEstudio control, bool conEntrada);
    void redisena(int columnas, int filas);

    AnfitrionEstudio &anfitrion_;
    TEstudio estudio_;      // grid storage; the edits hold the text fields
    ModeloRejilla *modelo_;
    std::optional<ControlEstudio> activo_;
    int silencio_ = 0;
    bool rechazoEnCurso_ = false;
    bool cerrandoAplicacion_ = false;
};
