// Table model over the study grid. Row 0 and column 0 are heading cells drawn like
// fixed cells: the names of the conditions and of the replicates, editable like the
// values; the corner and "Inicial" may be current but take no text. Every other cell
// is editable text.
#pragma once

#include "core/study/TRejilla.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPair>
#include <functional>

class ModeloRejilla : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRejilla(TRejilla &rejilla, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A condition's name (row 0, from column 2) or a replicate's label (column 0).
    static bool esNombre(const QModelIndex &index);
    // A value: time zero's or a condition's, of a replicate (row and column from 1).
    static bool esDato(const QModelIndex &index) { return index.isValid() && index.row() > 0 && index.column() > 0; }

    // Call around any change of the grid made outside the model.
    void reinicia(const std::function<void()> &cambio);
    // Writes a cell and tells the views.
    void escribe(int columna, int fila, const QString &texto);
    // The suspect values, (column, row) to the reason their tooltip gives: drawn on the
    // colour of a suspect.
    void fijaSospechosos(const QHash<QPair<int, int>, QString> &sospechosos);

    // When set, an edit of a cell is handed here (column, row, new text) instead of being
    // written: the study window makes it an undoable step that writes it.
    std::function<void(int, int, const QString &)> alCambiar;

private:
    TRejilla &rejilla_;
    QHash<QPair<int, int>, QString> sospechosos_;
};
