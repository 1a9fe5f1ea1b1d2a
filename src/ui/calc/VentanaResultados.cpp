#include "ui/calc/VentanaResultados.h"
#include "core/calc/TablasResultados.h"
#include "core/comun/Textos.h"
#include "core/study/Portapapeles.h"
#include "ui/comun/AvisoSospechosos.h"
#include "ui/comun/Pistas.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/FuenteSistema.h"

#include <QAction>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolTip>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The designed page: the two grids and the totals where the window places them at its
// designed size; a larger window gives the grids the extra room.
constexpr QSize Pagina(910, 602);
constexpr QRect Medias(0, 0, 889, 209), Dispersion(0, 216, 881, 249), Totales(0, 472, 521, 89);

// What a grid's lines let the mouse do: a column line dragged in any row widens or
// narrows its column (a double click fits the column to its widest cell), and a cell
// whose text does not fit shows it whole in a tooltip.
class LineasDeColumna : public QObject {
public:
    explicit LineasDeColumna(QTableWidget *rejilla) : QObject(rejilla), rejilla_(rejilla)
    {
        rejilla->viewport()->setMouseTracking(true);
        rejilla->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseMove: {
            const int x = static_cast<QMouseEvent *>(evento)->position().toPoint().x();
            if (columna_ >= 0) {
                rejilla_->setColumnWidth(columna_, std::max(AnchoMinimo, ancho_ + x - inicio_));
                return true;
            }
            if (lineaEn(x) >= 0)
                rejilla_->viewport()->setCursor(Qt::SplitHCursor);
            else
                rejilla_->viewport()->unsetCursor();
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *raton = static_cast<QMouseEvent *>(evento);
            const int columna = lineaEn(raton->position().toPoint().x());
            if (columna < 0 || raton->button() != Qt::LeftButton)
                return false;
            if (evento->type() == QEvent::MouseButtonDblClick) {
                rejilla_->resizeColumnToContents(columna);
                return true;
            }
            columna_ = columna;
            inicio_ = raton->position().toPoint().x();
            ancho_ = rejilla_->columnWidth(columna);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (columna_ < 0)
                return false;
            columna_ = -1;
            return true;
        case QEvent::Leave:
            if (columna_ < 0)
                rejilla_->viewport()->unsetCursor();
            return false;
        case QEvent::ToolTip:
            return muestraTextoEntero(static_cast<QHelpEvent *>(evento));
        default:
            return false;
        }
    }

private:
    static constexpr int Tolerancia = 3; // pixels either side of a line
    static constexpr int AnchoMinimo = 16;

    // The column whose right-hand line is at x, -1 when none is.
    int lineaEn(int x) const
    {
        for (int c = 0; c < rejilla_->columnCount(); ++c) {
            const int linea = rejilla_->columnViewportPosition(c) + rejilla_->columnWidth(c);
            if (std::abs(x - linea) <= Tolerancia)
                return c;
        }
        return -1;
    }

    bool muestraTextoEntero(const QHelpEvent *ayuda)
    {
        const QModelIndex i = rejilla_->indexAt(ayuda->pos());
        const QString texto = i.data().toString().trimmed();
        const int margen = 2 * (rejilla_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, rejilla_) + 1);
        if (i.isValid() && rejilla_->fontMetrics().horizontalAdvance(texto) > rejilla_->visualRect(i).width() - margen)
            QToolTip::showText(ayuda->globalPos(), texto, rejilla_->viewport(), rejilla_->visualRect(i));
        else
            QToolTip::hideText();
        return true;
    }

    QTableWidget *rejilla_;
    int columna_ = -1; // the column being widened
    int inicio_ = 0;
    int ancho_ = 0;
};

QTableWidget *nuevaRejilla(QWidget *padre, const char *nombre, const QRect &geometria, int columnas, int ancho)
{
    auto *t = new QTableWidget(padre);
    t->setObjectName(QLatin1String(nombre));
    t->setGeometry(geometria);
    t->setColumnCount(columnas);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(ancho);
    t->verticalHeader()->setDefaultSectionSize(24);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// The selected rectangle of a grid, each cell's text without the blanks that align it on
// screen (the current cell when nothing is selected).
QList<QStringList> Seleccion(const QTableWidget *t)
{
    QRect r;
    for (const QModelIndex &i : t->selectionModel()->selectedIndexes())
        r |= QRect(i.column(), i.row(), 1, 1);
    if (r.isNull() && t->currentIndex().isValid())
        r = QRect(t->currentIndex().column(), t->currentIndex().row(), 1, 1);
    QList<QStringList> filas;
    for (int f = r.top(); f <= r.bottom(); ++f) {
        QStringList fila;
        for (int c = r.left(); c <= r.right(); ++c)
            fila << (t->item(f, c) ? t->item(f, c)->text().trimmed() : QString());
        filas << fila;
    }
    return filas;
}

void llena(QTableWidget *t, const QList<QStringList> &filas)
{
    t->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            if (!filas[f][c].isEmpty())
                t->setItem(f, c, new QTableWidgetItem(filas[f][c]));
}
} // namespace

// Centred in the frame, as the window was centred on the screen.
VentanaResultados::VentanaResultados(const TEstudioCalculado &calculado, const TFirmasEstudio &firmas, QWidget *parent)
    : VentanaHija(ContextoAyuda::IntervaloConfianza, Colocacion::Centrada, parent)
{
    const TTablasResultados tablas = TablasResultados(calculado);

    setObjectName(QStringLiteral("TFinfo"));
    setWindowTitle(QStringLiteral("Lista de medias aritméticas e Intervalo de Confianza."));
    setFont(FuenteSistema());
    resize(Pagina);
    // The controls keep their places on a page of the designed size; a smaller window
    // (tiled, or a small screen) scrolls it, a larger one gives the grids the room.
    auto *desplazable = new QScrollArea(this);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    pagina_ = new QWidget;
    pagina_->setMinimumSize(Pagina);
    pagina_->installEventFilter(this);
    QWidget *pagina = pagina_;
    desplazable->setWidget(pagina);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(desplazable);
    // A signed study's block, below the page and apart from it.
    if (const QStringList bloque = LineasBloqueFirmas(firmas); !bloque.isEmpty()) {
        Lfirmas = new QLabel(bloque.join(QLatin1Char('\n')), this);
        Lfirmas->setObjectName(QStringLiteral("Lfirmas"));
        Lfirmas->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Lfirmas->setContentsMargins(8, 4, 8, 4);
        disposicion->addWidget(Lfirmas);
    }

    stgdunet = nuevaRejilla(pagina, "stgdunet", Medias, int(tablas.medias.front().size()), 80);
    stgdunet->setColumnWidth(0, 200);
    stgdunet->setColumnWidth(1, 150);
    stgdunet->setColumnWidth(5, 200);
    // The equivalence's columns, under a criterion in force: figures, then the verdicts.
    for (int c = 6; c < stgdunet->columnCount(); ++c)
        stgdunet->setColumnWidth(c, c == 9 ? 240 : c == 12 ? 200 : 100);
    llena(stgdunet, tablas.medias);

    // At the left edge, so the first column (the conditions' names) shows whole.
    stginterv = nuevaRejilla(pagina, "stginterv", Dispersion, 3, 200);
    llena(stginterv, tablas.dispersion);

    // "&Copiar" (the grids' pop-up menu, and Ctrl+C: "Edición › Copiar", or the grid's own
    // key when that menu is off) copies a grid's selected rectangle.
    for (QTableWidget *t : {stgdunet, stginterv}) {
        auto *copiar = new QAction(QStringLiteral("&Copiar"), t);
        copiar->setObjectName(QStringLiteral("pmnucopiar"));
        FijaPista(copiar, Pistas::Copiar);
        copiar->setProperty(PropiedadContextoAyuda, ContextoAyuda::Copiar);
        connect(copiar, &QAction::triggered, this, [t] {
            QGuiApplication::clipboard()->setText(TextoDeBloque(Seleccion(t)));
        });
        t->addAction(copiar);
        t->setContextMenuPolicy(Qt::ActionsContextMenu);
        t->installEventFilter(this);
        new LineasDeColumna(t);
    }

    Memo1 = new QPlainTextEdit(pagina);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(Totales);
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    // Disabled so it takes no cursor, but its totals are read as plainly as the grids.
    QPalette paleta = Memo1->palette();
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    Memo1->setPalette(paleta);
    Memo1->setPlainText(tablas.totales.join(QLatin1Char('\n')));
    if (!tablas.criterio.isEmpty()) {
        // The criterion the extra columns judge by, below the page; the window grows by it.
        lcriterio = new QLabel(tablas.criterio.join(QLatin1Char('\n')), this);
        lcriterio->setObjectName(QStringLiteral("lcriterio"));
        lcriterio->setWordWrap(true);
        lcriterio->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lcriterio->setMargin(4);
        disposicion->addWidget(lcriterio);
        const QSize antes = tamanoDisenado();
        const QSize despues(antes.width(), antes.height() + lcriterio->heightForWidth(antes.width()));
        resize(despues);
        fijaTamanoDisenado(despues);
    }
    AgregaAvisoSospechosos(disposicion, calculado);
}

QStringList VentanaResultados::bloqueFirmas() const
{
    return Lfirmas ? Lfirmas->text().split(QLatin1Char('\n')) : QStringList();
}

void VentanaResultados::copia()
{
    QTableWidget *t = stginterv->hasFocus() ? stginterv : stgdunet;
    QGuiApplication::clipboard()->setText(TextoDeBloque(Seleccion(t)));
}

bool VentanaResultados::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == pagina_ && evento->type() == QEvent::Resize) {
        // The extra room goes to the grids, in the proportion of their designed heights;
        // the totals stay below them.
        const QSize extra = (pagina_->size() - Pagina).expandedTo(QSize(0, 0));
        const int alto = extra.height() * Medias.height() / (Medias.height() + Dispersion.height());
        stgdunet->setGeometry(Medias.adjusted(0, 0, extra.width(), alto));
        stginterv->setGeometry(Dispersion.adjusted(0, alto, extra.width(), extra.height()));
        Memo1->setGeometry(Totales.translated(0, extra.height()));
    }
    // Ctrl+C in a grid, when no shortcut took it first.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->matches(QKeySequence::Copy)
        && (objeto == stgdunet || objeto == stginterv)) {
        QGuiApplication::clipboard()->setText(TextoDeBloque(Seleccion(static_cast<QTableWidget *>(objeto))));
        return true;
    }
    return VentanaHija::eventFilter(objeto, evento);
}
