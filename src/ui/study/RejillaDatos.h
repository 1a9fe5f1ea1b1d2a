// The assay grid's view: the cell editor is always open in the current cell, Tab moves
// between cells or, when switched off, out of the grid, Enter writes the cell and moves
// down, and every character key typed in a cell is reported before the cell takes it.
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

    // The option set with Tab (true) or without Tab (false); either ends range
    // selection for the life of the grid.
    void fijaConTab(bool conTab);
    bool conTab() const { return conTab_; }

    // Makes (column, row) current without opening an editor or taking the cursor.
    void fijaCeldaActual(int columna, int fila);
    // Writes the open editor's text into the grid.
    void confirmaEdicion();
    // After Enter: the next data cell down the column, after the last row the first of
    // the next column, after the bottom-right cell the same; its text selected, so the
    // next key starts a new value.
    void avanzaTrasEnter();
    QLineEdit *editorAbierto() const { return editor_; }

    // The selected rectangle of data cells (the current cell when nothing is selected):
    // left column, top row, right column, bottom row.
    QRect seleccion() const;

    // Called for every character key typed in the grid, before the cell takes it.
    std::function<void(QKeyEvent *)> alTeclear;
    // Called first for the editing shortcuts (undo, redo, cut, copy, paste), in a cell
    // or on the grid; true when the study window took the key.
    std::function<bool(QKeyEvent *)> alAtajo;

protected:
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Delegado;
    friend class Delegado;
    bool conTab_ = true;
    QPointer<QLineEdit> editor_;
};
