// The study window: the general information and the counts on page 0, the assay grid
// on page 1. It marks the study modified as the user types, checks each count and the
// grid as the cursor leaves them (the checks are the core's, in ValidaCaptura), lays
// out the grid on request and asks whether to save when it closes with unsaved changes.
// It tells the frame what happened through its signals; the frame decides what that
// means for the commands.
#pragma once

#include "core/study/TEstudio.h"
#include "core/study/ValidaCaptura.h"
#include "ui/comun/VentanaHija.h"

#include <QHash>
#include <optional>

class AnfitrionEstudio;
class ModeloRejilla;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QUndoStack;
class RejillaDatos;

class VentanaEstudio : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaEstudio(AnfitrionEstudio &anfitrion, QWidget *parent = nullptr);
    ~VentanaEstudio() override;

    // The study as its controls hold it now (an open cell editor's text included).
    TEstudio estudio() const;
    // The same without writing the open cell's typing into the grid: no step of the
    // history, nothing checked; for what only compares.
    TEstudio contenido() const;
    // Fills every control from a study: fields, grid size and cells, file and caption.
    void cargaEstudio(const TEstudio &estudio);
    // The study now belongs to this file: the caption shows its full path.
    void fijaArchivo(const QString &ruta);
    // What the title says after the file of a signed study; empty for none.
    void fijaFirmas(const QString &firmas);

    // The study differs from the state last saved or opened: the history is not at that
    // state, or the open cell holds typing not yet written.
    bool modificado() const { return modificado_; }
    void fijaModificado(bool modificado);

    // The pop-up item "&t de Dunnett" follows the frame's computing commands.
    void habilitaCalculo(bool habilitado);

    // The study was written: this is now the state an undo can come back to unmarked.
    // Whether it is a draft is read from it here.
    void marcaGuardado();
    // The study last opened or saved is a draft (the check refuses it only for empty data
    // cells): the title says so.
    bool borrador() const { return borrador_; }

    // The editing commands. Undo and redo go through the window's history, where every
    // change of a cell or a field and every layout of the grid is one step; cut, copy,
    // paste and clear act on the field that has the cursor, else on the grid (a block from
    // the clipboard at the selection's top-left cell, the selected rectangle as
    // tab-separated text, the selected cells emptied in one step).
    void deshace();
    void rehace();
    void corta();
    void copia() override;
    void pega();
    void borra();
    bool puedeDeshacer() const;
    bool puedeRehacer() const;
    // Writes a block (the clipboard's text form) into the grid from the current cell.
    void pegaBloque(const QString &texto);

    // Brings the control's page to the front and puts the cursor in it, silently:
    // the exit check of the control that loses the cursor does not run.
    void enfoca(ControlEstudio control);
    // Brings the window forward on "Captura Datos" with the cursor in the cell (grid
    // column and row), as after a value that could not be read or computed.
    void enfocaCelda(int columna, int fila);

    // Whether the window may close: the close question when the study is modified.
    bool FormCloseQuery();
    // Closing together with the main window: the window's own close rules do not run.
    void fijaCerrandoAplicacion();

signals:
    // The cursor entered the grid.
    void rejillaEntrada();
    // A key was typed in the bottom-right data cell.
    void teclaUltimaCelda();
    // "&t de Dunnett" was chosen in the grid's pop-up menu.
    void calculoPedido();
    void modificadoCambiado(bool modificado);
    void borradorCambiado(bool borrador);
    // A field or a cell changed (typing, a step of the history, an undo or a redo).
    void estudioCambiado();
    // The open cell's typing is gone without a step of the history (dropped, or typed back
    // to the cell's text): contenido() is the grid's again.
    void edicionAnulada();
    // What undo or redo can do has changed.
    void edicionCambiada();
    // cerrada() (VentanaHija): the window has closed by its own rules, not together with
    // the main window.

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // While a guard lives, focus changes inside the window run no check: the window is
    // moving the cursor itself.
    class Silencio {
    public:
        explicit Silencio(int &contador) : contador_(contador) { ++contador_; }
        ~Silencio() { --contador_; }
        Silencio(const Silencio &) = delete;
        Silencio &operator=(const Silencio &) = delete;

    private:
        int &contador_;
    };

    void FormCreate();
    // estudio_ with the fields' texts.
    TEstudio conCampos() const;
    void ThojasClick(int pagina);
    // Ctrl+AvPág, Ctrl+RePág, Ctrl+Tab, Ctrl+Mayús+Tab: the next or previous page.
    void cambiaPagina(int paso);
    void botonokClick();
    void editKeyPress(QLineEdit *edit, const QKeyEvent *tecla);
    bool salidaCampo(ControlEstudio campo);
    void stgdatosEnter();
    bool stgdatosExit();
    void stgdatosKeyPress();

    void cambioDeFoco(QWidget *antes, QWidget *ahora);
    QWidget *control(ControlEstudio control) const;
    std::optional<ControlEstudio> controlDe(const QWidget *w) const;
    // A check's message, then the cursor back where the check says.
    void rechaza(const QString &mensaje, ControlEstudio regresa);
    // A name refused: the message, and the cell back to the name as it was.
    void rechazaNombre(const QString &mensaje, int columna, int fila);
    void fijaBorrador(bool borrador);
    void ponCursor(ControlEstudio control, bool conEntrada);
    void redisena(const TRejilla &rejilla);
    QLineEdit *campoConCursor() const;
    bool atajoEnRejilla(QKeyEvent *tecla);
    QList<QStringList> bloqueElegido() const;
    void deshaceEnRejilla();
    void rehaceEnRejilla();
    void copiaRejilla();
    void cortaRejilla();
    void pegaEnRejilla();
    void borraRejilla();
    // Empties the cells of the selected rectangle as one step; false when all were empty.
    bool vaciaSeleccion();
    // The mark follows the history's saved state and the open cell's typing.
    void actualizaModificado();
    // The grid's suspect values marked again, after every change of a cell or layout.
    void revisaSospechosos();
    void cierraEditor();
    void reabreEditor();
    // Maximising, minimising or restoring the frame around the window hides and shows it:
    // meanwhile no check runs, and the cursor goes back where it was.
    void empiezaCambioDeEstado();
    void terminaCambioDeEstado();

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
    QAction *pmnudeshacer;
    QAction *pmnurehacer;

    AnfitrionEstudio &anfitrion_;
    TEstudio estudio_;      // grid storage and file; the edits hold the text fields
    ModeloRejilla *modelo_;
    std::optional<ControlEstudio> activo_;
    int silencio_ = 0;      // while above 0, focus changes run no check (see Silencio)
    bool rechazoEnCurso_ = false;
    bool cerrandoAplicacion_ = false;
    bool cambiandoEstado_ = false;                 // between empieza- and terminaCambioDeEstado
    std::optional<ControlEstudio> cursorAntesDelCambio_;
    bool modificado_ = false;
    QString firmas_;
    bool borrador_ = false;
    QUndoStack *pila_;                         // the study's history of changes
    QHash<QLineEdit *, QString> previos_;      // each field's text before its last change
    QLineEdit *campoUnido_ = nullptr;          // the field whose typing is still one step
};
