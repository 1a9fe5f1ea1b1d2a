// The assay grid's view: the cell editor is always open in the current cell, Tab moves
// between cells or, when switched off, out of the grid, Enter writes the cell and moves
// down, and every character key typed in a cell is reported before the cell takes it.
// A rectangle of cells is selected with Shift and the arrows, by dragging or by
// Shift+click; while more than one cell is selected no editor is open, and the next
// character key starts a value in the current cell alone. The heading row and the
// label column stay in view while the grid scrolls; a click on a name there makes it
// the current cell, and what is typed renames it.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QTableView>
#include <functional>

class QKeyEvent;

class RejillaDatos : public QTableView {
    Q_OBJECT
public:
    explicit RejillaDatos(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *modelo) override;

    // The option set with Tab (true) or without Tab (false).
    void fijaConTab(bool conTab);
    bool conTab() const { return conTab_; }

    // Makes (column, row) current without opening an editor or taking the cursor.
    void fijaCeldaActual(int columna, int fila);
    // Writes the open editor's text into the grid.
    void confirmaEdicion();
    // After Enter: the next cell down the column, after the last row the first of the
    // next column, after the bottom-right cell the same (a label: the next label, after
    // the last one the same); its text selected, so the next key starts a new value.
    void avanzaTrasEnter();
    QLineEdit *editorAbierto() const { return editor_; }
    // Opens the current cell's editor, unless a block is selected or the grid has not the
    // cursor.
    void abreEditor();
    // The open cell's text differs from the cell: typing not yet written.
    bool edicionPendiente() const;

    // The selected rectangle of data cells (the current cell when nothing is selected):
    // left column, top row, right column, bottom row.
    QRect seleccion() const;
    // More than one cell is selected.
    bool hayBloque() const;

    // The heading row and the label column, drawn over the grid where it scrolls.
    QTableView *filaFija() const { return filaFija_; }
    QTableView *columnaFija() const { return columnaFija_; }

    // Called for every character key typed in the grid, before the cell takes it.
    std::function<void(QKeyEvent *)> alTeclear;
    // Called first for the editing shortcuts (undo, redo, cut, copy, paste), in a cell
    // or on the grid; true when the study window took the key.
    std::function<bool(QKeyEvent *)> alAtajo;

signals:
    // The open cell's text was edited, or its editor closed.
    void textoEnCurso();

protected:
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void selectionChanged(const QItemSelection &elegidas, const QItemSelection &dejadas) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyboardSearch(const QString &busqueda) override;

private:
    class Delegado;
    friend class Delegado;
    QTableView *nuevaFranja(const char *nombre);
    // The strip whose cells the object (a viewport) shows, or null.
    QTableView *franjaDe(const QObject *objeto) const;
    // A cell clicked on a strip: the grid's current cell, with the cursor and its editor.
    void eligeCelda(const QModelIndex &indice);
    void colocaFranjas();
    // Closes the editor of a cell that became part of a block, its text written.
    void cierraEditorDeBloque();

    bool conTab_ = true;
    QPointer<QLineEdit> editor_;
    QTableView *columnaFija_ = nullptr; // the label column, below the heading row
    QTableView *filaFija_ = nullptr;    // the heading row
    QTableView *esquina_ = nullptr;     // the corner, over both
};
