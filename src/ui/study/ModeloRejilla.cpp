/*
 * Serves the grid held by reference in rejilla_ to the views, keeping no copy of its text. An edit
 * passes from setData, which asks flags whether the cell takes text, either to alCambiar or
 * straight to escribe, the step that stores the text and signals the views. CambioCeldas calls
 * escribe too, so undo and redo refresh the views the same way. Suspect marks live apart from the
 * text, keyed by position.
 */
#include "ui/study/ModeloRejilla.h"

#include "ui/comun/AvisoSospechosos.h"

#include <QApplication>
#include <QPalette>

ModeloRejilla::ModeloRejilla(TRejilla &rejilla, QObject *parent)
    : QAbstractTableModel(parent), rejilla_(rejilla)
{
}

int ModeloRejilla::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent gives zero.
    return parent.isValid() ? 0 : rejilla_.filas();
}

int ModeloRejilla::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rejilla_.columnas();
}

QVariant ModeloRejilla::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool fija = index.row() == 0 || index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The grid takes column first, while Qt's index takes row first; the suspects' keys follow
        // the grid's order.
        return rejilla_.celda(index.column(), index.row());
    case Qt::BackgroundRole:
        if (fija)
            return QApplication::palette().button();
        // An empty QVariant leaves the view its own background.
        return sospechosos_.contains({index.column(), index.row()}) ? QVariant(ColorSospechoso()) : QVariant();
    case Qt::ToolTipRole: {
        // As rich text, so a long reason wraps.
        const QString motivo = sospechosos_.value({index.column(), index.row()});
        return motivo.isEmpty() ? QVariant() : QVariant(QStringLiteral("<p>") + motivo.toHtmlEscaped() + QStringLiteral("</p>"));
    }
    case Qt::ForegroundRole:
        return QApplication::palette().windowText();
    default:
        return {};
    }
}

bool ModeloRejilla::esNombre(const QModelIndex &index)
{
    return index.isValid()
        && ((index.row() == TRejilla::FilaEncabezados && index.column() > TRejilla::ColumnaInicial)
            || (index.column() == TRejilla::ColumnaEtiquetas && index.row() > TRejilla::FilaEncabezados));
}

bool ModeloRejilla::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString texto = value.toString();
    // Unchanged text counts as accepted but never reaches alCambiar, so leaving a cell untouched
    // adds no undo step.
    if (texto == rejilla_.celda(index.column(), index.row()))
        return true;
    if (alCambiar)
        alCambiar(index.column(), index.row(), texto);
    else
        escribe(index.column(), index.row(), texto);
    return true;
}

void ModeloRejilla::escribe(int columna, int fila, const QString &texto)
{
    rejilla_.fijaCelda(columna, fila, texto);
    // An index outside the grid comes back invalid, and no signal is sent for it.
    const QModelIndex i = index(fila, columna);
    if (i.isValid())
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

Qt::ItemFlags ModeloRejilla::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The corner and "Inicial" can hold the cursor, so an arrow from a name stops there
    // instead of in a value; they take no text.
    if ((index.row() == 0 || index.column() == 0) && !esNombre(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void ModeloRejilla::fijaSospechosos(const QHash<QPair<int, int>, QString> &sospechosos)
{
    if (sospechosos == sospechosos_)
        return;
    // Old and new positions both need repainting: going from {(2,1)} to {(3,1)}, the first loses
    // its colour and the second gains it.
    QList<QPair<int, int>> cambiadas = sospechosos_.keys();
    cambiadas += sospechosos.keys();
    sospechosos_ = sospechosos;
    for (const auto &[columna, fila] : cambiadas)
        if (const QModelIndex i = index(fila, columna); i.isValid())
            emit dataChanged(i, i, {Qt::BackgroundRole, Qt::ToolTipRole});
}

void ModeloRejilla::reinicia(const std::function<void()> &cambio)
{
    // The change must run between these two calls, since views drop their indexes on a reset.
    beginResetModel();
    cambio();
    endResetModel();
}
