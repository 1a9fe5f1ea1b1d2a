#include "ui/study/RejillaDatos.h"
#include "core/comun/Textos.h"
#include "ui/comun/Pistas.h"
#include "ui/study/CampoTexto.h"
#include "ui/study/ModeloRejilla.h"
#include "ui/study/TeclasEdicion.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
bool esAtajoDeEdicion(QKeyEvent *tecla)
{
    for (auto atajo : {QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                       QKeySequence::Delete})
        if (tecla->matches(atajo))
            return true;
    return EsRehacer(tecla);
}

// Shift with an arrow: the block grows or shrinks by a cell.
bool esExtension(const QKeyEvent *tecla)
{
    const auto k = tecla->key();
    return (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier
        && (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down);
}

// Left at the start of a cell's text or Right at its end, with nothing selected.
bool saleDelTexto(const QLineEdit *editor, const QKeyEvent *tecla)
{
    if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || editor->hasSelectedText())
        return false;
    const bool izquierda = tecla->key() == (editor->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    const bool derecha = tecla->key() == (editor->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
    return (izquierda && editor->cursorPosition() == 0) || (derecha && editor->cursorPosition() == editor->text().size());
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
        auto *editor = new CampoTexto(parent);
        editor->setFrame(false);
        // A name takes what the method's field takes from the keyboard; one read from a
        // file keeps its length whole.
        if (ModeloRejilla::esNombre(index))
            editor->setMaxLength(std::max<int>(Limites::LongitudNombre, int(index.data(Qt::EditRole).toString().size())));
        // A value's editor scrolled under the heading row or the labels stays hidden there
        // with its cell; a name's is drawn over its strip.
        if (ModeloRejilla::esDato(index))
            editor->stackUnder(rejilla_->columnaFija_);
        rejilla_->editor_ = editor;
        connect(editor, &QLineEdit::textEdited, rejilla_, &RejillaDatos::textoEnCurso);
        Q_UNUSED(option);
        return editor;
    }

    // The view lets go of its editor here; from then on it is no longer the grid's.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (editor == rejilla_->editor_.data()) {
            rejilla_->editor_ = nullptr;
            emit rejilla_->textoEnCurso();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *editor = qobject_cast<QLineEdit *>(objeto);
        if (editor && evento->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(evento);
            if (esTeclaCaracter(tecla)) {
                // What is typed goes where it can be seen, beside the frozen strips.
                rejilla_->scrollTo(rejilla_->currentIndex());
                if (rejilla_->alTeclear)
                    rejilla_->alTeclear(tecla);
            }
            if (esAtajoDeEdicion(tecla) && rejilla_->alAtajo && rejilla_->alAtajo(tecla))
                return true;
            // Shift and an arrow select cells, not the cell's text: the value is written
            // and the grid takes the key.
            if (esExtension(tecla)) {
                emit commitData(editor);
                rejilla_->keyPressEvent(tecla);
                return true;
            }
            // Left and Right move the text cursor; at the text's end (or its start) they go
            // on to the next cell, the value written, as in a spreadsheet. One cell's text
            // never runs on into the next.
            if (saleDelTexto(editor, tecla)) {
                emit commitData(editor);
                rejilla_->keyPressEvent(tecla);
                return true;
            }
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
    // The editor opens when a cell becomes current, at a key or F2, and when a click is let
    // go (mouseReleaseEvent). Never by Qt's delayed editing after a click on the current
    // cell: that opens an editor late, under keys already typed.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setShowGrid(true);
    // Children of the viewport, made before any editor, so a cell's editor opens above them.
    columnaFija_ = nuevaFranja("columnaFija");
    filaFija_ = nuevaFranja("filaFija");
    esquina_ = nuevaFranja("esquinaFija");
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, filaFija_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, columnaFija_->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
        for (QTableView *f : {filaFija_, columnaFija_, esquina_})
            f->setColumnWidth(columna, ancho);
        colocaFranjas();
    });
}

QTableView *RejillaDatos::nuevaFranja(const char *nombre)
{
    auto *f = new QTableView(viewport());
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(QFrame::NoFrame);
    f->horizontalHeader()->hide();
    f->verticalHeader()->hide();
    f->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    f->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setHorizontalScrollMode(horizontalScrollMode());
    f->setVerticalScrollMode(verticalScrollMode());
    f->setFocusPolicy(Qt::NoFocus);
    f->setSelectionMode(QAbstractItemView::NoSelection);
    f->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // It shares the grid's current cell (setModel) but scrolls only with the grid.
    f->setAutoScroll(false);
    f->setShowGrid(true);
    // The grid's pop-up menu and tooltip, and its own wheel, work over the strips too; a
    // click on a heading makes it the grid's current cell (eventFilter).
    f->setContextMenuPolicy(Qt::NoContextMenu);
    f->viewport()->installEventFilter(this);
    return f;
}

void RejillaDatos::setModel(QAbstractItemModel *modelo)
{
    QTableView::setModel(modelo);
    // The strips show the grid's own current and selected cells: the cursor on "Inicial" or
    // the corner is seen there.
    for (QTableView *f : {filaFija_, columnaFija_, esquina_}) {
        f->setModel(modelo);
        f->setSelectionModel(selectionModel());
    }
    if (modelo) {
        connect(modelo, &QAbstractItemModel::modelReset, this, &RejillaDatos::colocaFranjas, Qt::QueuedConnection);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &RejillaDatos::colocaFranjas, Qt::QueuedConnection);
    }
    colocaFranjas();
}

void RejillaDatos::colocaFranjas()
{
    if (!model() || !filaFija_)
        return;
    const bool hayFila = model()->rowCount() > 0, hayColumna = model()->columnCount() > 0;
    const int alto = hayFila ? rowHeight(0) : 0, ancho = hayColumna ? columnWidth(0) : 0;
    const QSize area = viewport()->size();
    // Each strip stands where its cells stand unscrolled.
    filaFija_->setGeometry(0, 0, area.width(), alto);
    columnaFija_->setGeometry(0, 0, ancho, area.height());
    esquina_->setGeometry(0, 0, ancho, alto);
    filaFija_->setVisible(hayFila);
    columnaFija_->setVisible(hayColumna);
    esquina_->setVisible(hayFila && hayColumna);
    filaFija_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    columnaFija_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void RejillaDatos::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The viewport moved its children with its contents: the strips go back in place.
    colocaFranjas();
}

void RejillaDatos::updateGeometries()
{
    QTableView::updateGeometries();
    colocaFranjas();
}

void RejillaDatos::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // A data cell never stays under the strips: the cell before it goes under them instead.
    if (index.row() > 0 && rowViewportPosition(index.row()) < rowHeight(0)
        && verticalScrollBar()->value() > index.row() - 1)
        verticalScrollBar()->setValue(index.row() - 1);
    if (index.column() > 0 && columnViewportPosition(index.column()) < columnWidth(0)
        && horizontalScrollBar()->value() > index.column() - 1)
        horizontalScrollBar()->setValue(index.column() - 1);
}

QTableView *RejillaDatos::franjaDe(const QObject *objeto) const
{
    for (QTableView *f : {filaFija_, columnaFija_, esquina_})
        if (f && objeto == f->viewport())
            return f;
    return nullptr;
}

void RejillaDatos::eligeCelda(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    setFocus(Qt::MouseFocusReason);
    // The cell the analyst clicked, alone: what is typed next renames it.
    selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
    abreEditor();
}

bool RejillaDatos::eventFilter(QObject *objeto, QEvent *evento)
{
    QTableView *franja = franjaDe(objeto);
    if (!franja)
        return QTableView::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::Wheel:
        // The wheel over a strip scrolls the grid, never the strip alone.
        QCoreApplication::sendEvent(viewport(), evento);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A heading the strip shows is the grid's own cell: a click makes it current at
        // once, so keys typed right after it rename it.
        const auto *raton = static_cast<QMouseEvent *>(evento);
        if (raton->button() != Qt::LeftButton)
            return false;
        eligeCelda(franja->indexAt(raton->position().toPoint()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton;
    default:
        return false;
    }
}

void RejillaDatos::keyboardSearch(const QString &)
{
    // A key never moves the cursor to a cell whose text starts with it: it is typed in
    // the current cell or refused there.
}

QModelIndex RejillaDatos::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    // Tab goes from value to value in reading order; the names are reached by the
    // arrows or a click, and Tab from a name goes to the first value it heads.
    if ((accion != MoveNext && accion != MovePrevious) || !model())
        return QTableView::moveCursor(accion, modificadores);
    const int filas = model()->rowCount(), columnas = model()->columnCount();
    const QModelIndex actual = currentIndex();
    if (actual.isValid() && !ModeloRejilla::esDato(actual) && filas > 1 && columnas > 1)
        return model()->index(std::max(actual.row(), 1), std::max(actual.column(), 1));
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
    // After the last row, the first of the next column; a label goes only down the labels.
    if (fila >= filas && columna == TRejilla::ColumnaEtiquetas)
        fila = actual.row();
    else if (fila >= filas) {
        fila = 1;
        ++columna;
    }
    if (columna < columnas && fila < filas)
        setCurrentIndex(model()->index(fila, columna));
    // The next key starts a new value, as in a spreadsheet: the cell's text is selected.
    if (editor_)
        editor_->selectAll();
}

bool RejillaDatos::hayBloque() const
{
    return selectionModel() && selectionModel()->selectedIndexes().size() > 1;
}

void RejillaDatos::abreEditor()
{
    if (!editor_ && hasFocus() && !hayBloque() && currentIndex().isValid()
        && (model()->flags(currentIndex()) & Qt::ItemIsEditable)) {
        scrollTo(currentIndex());
        edit(currentIndex());
    }
}

bool RejillaDatos::edicionPendiente() const
{
    return editor_ && currentIndex().isValid() && editor_->text() != currentIndex().data(Qt::EditRole).toString();
}

void RejillaDatos::cierraEditorDeBloque()
{
    if (!editor_ || !hayBloque())
        return;
    emit itemDelegate()->commitData(editor_);
    if (editor_)
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

void RejillaDatos::selectionChanged(const QItemSelection &elegidas, const QItemSelection &dejadas)
{
    QTableView::selectionChanged(elegidas, dejadas);
    cierraEditorDeBloque();
}

void RejillaDatos::mousePressEvent(QMouseEvent *event)
{
    // A press only picks the cell, so a drag or Shift+click can go on to a block; the
    // editor opens when the button is let go on a single cell.
    const auto disparadores = editTriggers();
    setEditTriggers(disparadores & ~(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked));
    QTableView::mousePressEvent(event);
    setEditTriggers(disparadores);
}

void RejillaDatos::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    abreEditor();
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
    // A press of the mouse opens the editor when it is let go.
    if (event->reason() != Qt::MouseFocusReason)
        abreEditor();
}

void RejillaDatos::keyPressEvent(QKeyEvent *event)
{
    // Keys reach the view itself while no editor is open (a block is selected), and
    // Shift with an arrow from the open cell.
    if (esTeclaCaracter(event) && alTeclear)
        alTeclear(event);
    if (esAtajoDeEdicion(event) && alAtajo && alAtajo(event))
        return;
    // "Inicial" and the corner hold the cursor but take no text: the key is refused there,
    // visibly, and goes into no other cell.
    if (esTeclaCaracter(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !hayBloque()
        && currentIndex().isValid() && !(model()->flags(currentIndex()) & Qt::ItemIsEditable)
        && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape) {
        AvisaEnLineaEstado(this, currentIndex().column() == 0 ? Avisos::EsquinaSinTexto : Avisos::InicialFijo);
        return;
    }
    // A value typed over a block goes into the current cell alone.
    if (esTeclaCaracter(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && hayBloque()
        && currentIndex().isValid()) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
        if (!edit(currentIndex(), AnyKeyPressed, event))
            QTableView::keyPressEvent(event);
        return;
    }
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
