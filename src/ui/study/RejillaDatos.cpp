#include "ui/study/RejillaDatos.h"
#include "core/comun/Textos.h"
#include "ui/study/ModeloRejilla.h"
#include "ui/study/ValidadorCp1252.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {
bool esAtajoDeEdicion(QKeyEvent *tecla)
{
    for (auto atajo : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                       QKeySequence::Paste})
        if (tecla->matches(atajo))
            return true;
    return false;
}

// A key that produces a character (Ctrl combinations included); Tab moves the cursor instead.
bool esTeclaCaracter(const QKeyEvent *tecla)
{
    return !tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab;
}
} // namespace

class RejillaDatos::Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(RejillaDatos *rejilla) : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(new ValidadorCp1252(editor));
        // A name takes what the method's field takes from the keyboard; one read from a
        // file keeps its length whole.
        if (ModeloRejilla::esNombre(index))
            editor->setMaxLength(std::max<int>(Limites::LongitudNombre, int(index.data(Qt::EditRole).toString().size())));
        rejilla_->editor_ = editor;
        Q_UNUSED(option);
        return editor;
    }

    // The view lets go of its editor here; from then on it is no longer the grid's.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (editor == rejilla_->editor_.data())
            rejilla_->editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *editor = qobject_cast<QLineEdit *>(objeto);
        if (editor && evento->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(evento);
            if (esTeclaCaracter(tecla) && rejilla_->alTeclear)
                rejilla_->alTeclear(tecla);
            if (esAtajoDeEdicion(tecla) && rejilla_->alAtajo && rejilla_->alAtajo(tecla))
                return true;
            switch (tecla->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (!rejilla_->conTab_) {
                    emit commitData(editor);
                    const bool adelante = tecla->key() == Qt::Key_Tab;
                    rejilla_->focusNextPrevChild(adelante);
                    return true;
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                emit commitData(editor);
                rejilla_->avanzaTrasEnter();
                return true;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

private:
    RejillaDatos *rejilla_;
};

RejillaDatos::RejillaDatos(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new Delegado(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(110);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setShowGrid(true);
}

QModelIndex RejillaDatos::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    // Tab goes from value to value in reading order; the names are reached by the
    // arrows, a click, a double click or F2.
    if ((accion != MoveNext && accion != MovePrevious) || !model())
        return QTableView::moveCursor(accion, modificadores);
    const int filas = model()->rowCount(), columnas = model()->columnCount();
    const QModelIndex actual = currentIndex();
    int f = actual.row(), c = actual.column();
    const int paso = accion == MoveNext ? 1 : -1;
    for (int i = 0; i < filas * columnas; ++i) {
        c += paso;
        if (c >= columnas) {
            c = 0;
            f = f + 1 < filas ? f + 1 : 0;
        } else if (c < 0) {
            c = columnas - 1;
            f = f > 0 ? f - 1 : filas - 1;
        }
        if (f > 0 && c > 0)
            return model()->index(f, c);
    }
    return actual;
}

void RejillaDatos::fijaConTab(bool conTab)
{
    conTab_ = conTab;
    setTabKeyNavigation(conTab);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void RejillaDatos::fijaCeldaActual(int columna, int fila)
{
    confirmaEdicion();
    if (editor_) {
        // The view takes the cursor first, so closing the editor sends it nowhere else.
        const bool conCursor = editor_->hasFocus();
        if (conCursor)
            setFocus(Qt::OtherFocusReason);
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
    }
    const auto disparadores = editTriggers();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (model())
        setCurrentIndex(model()->index(fila, columna));
    setEditTriggers(disparadores);
}

void RejillaDatos::confirmaEdicion()
{
    if (editor_)
        emit itemDelegate()->commitData(editor_);
}

void RejillaDatos::avanzaTrasEnter()
{
    if (!model())
        return;
    const QModelIndex actual = currentIndex();
    const int filas = model()->rowCount(), columnas = model()->columnCount();
    int fila = actual.row() + 1, columna = actual.column();
    if (fila >= filas) { // after the last row, the first of the next column
        fila = 1;
        ++columna;
    }
    if (columna < columnas && fila < filas)
        setCurrentIndex(model()->index(fila, columna));
    // The next key starts a new value, as in a spreadsheet: the cell's text is selected.
    if (editor_)
        editor_->selectAll();
}

QRect RejillaDatos::seleccion() const
{
    QRect r;
    if (selectionModel())
        for (const QModelIndex &i : selectionModel()->selectedIndexes())
            if (i.row() > 0 && i.column() > 0)
                r |= QRect(i.column(), i.row(), 1, 1);
    if (r.isNull() && currentIndex().isValid())
        r = QRect(currentIndex().column(), currentIndex().row(), 1, 1);
    return r;
}

void RejillaDatos::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (currentIndex().isValid() && (model()->flags(currentIndex()) & Qt::ItemIsEditable))
        edit(currentIndex());
}

void RejillaDatos::keyPressEvent(QKeyEvent *event)
{
    // Keys reach the view itself only while no editor is open.
    if (esTeclaCaracter(event) && alTeclear)
        alTeclear(event);
    if (esAtajoDeEdicion(event) && alAtajo && alAtajo(event))
        return;
    if (!conTab_ && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        avanzaTrasEnter();
        return;
    }
    QTableView::keyPressEvent(event);
}
