#include "ui/calc/VentanaResultados.h"
#include "core/calc/TablasResultados.h"
#include "core/comun/Textos.h"
#include "core/study/Portapapeles.h"
#include "ui/comun/Pistas.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/FuenteSistema.h"

#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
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

// The selected rectangle of a grid as the cells show it (the current cell when nothing
// is selected).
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
            fila << (t->item(f, c) ? t->item(f, c)->text() : QString());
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
VentanaResultados::VentanaResultados(const TEstudioCalculado &calculado, QWidget *parent)
    : VentanaHija(ContextoAyuda::IntervaloConfianza, Colocacion::Centrada, parent)
{
    const TTablasResultados tablas = TablasResultados(calculado);

    setObjectName(QStringLiteral("TFinfo"));
    setWindowTitle(QStringLiteral("Lista de medias aritméticas e Intervalo de Confianza."));
    setFont(FuenteSistema());
    resize(910, 602);
    // The controls keep their places on a page of the designed size; a smaller window
    // (tiled, or a small screen) scrolls it.
    auto *desplazable = new QScrollArea(this);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget;
    pagina->setFixedSize(910, 602);
    desplazable->setWidget(pagina);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(desplazable);

    stgdunet = nuevaRejilla(pagina, "stgdunet", QRect(0, 0, 889, 209), 6, 80);
    stgdunet->setColumnWidth(0, 200);
    stgdunet->setColumnWidth(1, 150);
    stgdunet->setColumnWidth(5, 200);
    llena(stgdunet, tablas.medias);

    // At the left edge, so the first column (the conditions' names) shows whole.
    stginterv = nuevaRejilla(pagina, "stginterv", QRect(0, 216, 881, 249), 3, 200);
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
    }

    Memo1 = new QPlainTextEdit(pagina);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 472, 521, 89);
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    // Disabled so it takes no cursor, but its totals are read as plainly as the grids.
    QPalette paleta = Memo1->palette();
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    Memo1->setPalette(paleta);
    Memo1->setPlainText(tablas.totales.join(QLatin1Char('\n')));
}

void VentanaResultados::copia()
{
    QTableWidget *t = stginterv->hasFocus() ? stginterv : stgdunet;
    QGuiApplication::clipboard()->setText(TextoDeBloque(Seleccion(t)));
}

bool VentanaResultados::eventFilter(QObject *objeto, QEvent *evento)
{
    // Ctrl+C in a grid, when no shortcut took it first.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->matches(QKeySequence::Copy)
        && (objeto == stgdunet || objeto == stginterv)) {
        QGuiApplication::clipboard()->setText(TextoDeBloque(Seleccion(static_cast<QTableWidget *>(objeto))));
        return true;
    }
    return VentanaHija::eventFilter(objeto, evento);
}
