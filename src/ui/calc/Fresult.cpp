/*
 * Builds the results window from a study and its results: TablasResultados turns both into rows of
 * text, which fill two read-only grids and a totals box on a page of fixed size. The work happens
 * once, in the constructor, so the window shows a snapshot. Closing it emits cerrada and then lets
 * Qt delete the window.
 */
#include "ui/calc/Fresult.h"
#include "core/calc/TablasResultados.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/FuenteSistema.h"

#include <QCloseEvent>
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

// Sets the row count from filas but leaves the columns alone, so no row may be longer than the
// count given to nuevaRejilla. Empty texts get no item: item(f, c) is null there, and readers must
// check for it.
void llena(QTableWidget *t, const QList<QStringList> &filas)
{
    t->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            if (!filas[f][c].isEmpty())
                t->setItem(f, c, new QTableWidgetItem(filas[f][c]));
}
} // namespace

TFinfo::TFinfo(const TEstudio &estudio, const TResultados &res, QWidget *parent) : QWidget(parent)
{
    const TTablasResultados tablas = TablasResultados(estudio, res);

    setObjectName(QStringLiteral("TFinfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lista de medias aritméticas e Intervalo de Confianza."));
    setProperty(PropiedadContextoAyuda, ContextoAyuda::IntervaloConfianza);
    setFont(FuenteSistema());
    resize(910, 602);
    // The controls keep their places on a page of the designed size; a smaller window
    // (tiled, or a small screen) scrolls it.
    auto *desplazable = new QScrollArea(this);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget;
    pagina->setFixedSize(910, 602);
    // The scroll area takes ownership of the page, which was created without a parent.
    desplazable->setWidget(pagina);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(desplazable);

    stgdunet = nuevaRejilla(pagina, "stgdunet", QRect(0, 0, 889, 209), 6, 80);
    // Columns 2 to 4 keep the default 80, so the six add up to 200 + 150 + 3 * 80 + 200 = 790 and
    // fit the grid's 889 without sideways scrolling.
    stgdunet->setColumnWidth(0, 200);
    stgdunet->setColumnWidth(1, 150);
    stgdunet->setColumnWidth(5, 200);
    llena(stgdunet, tablas.medias);

    // At the left edge, so the first column (the conditions' names) shows whole.
    stginterv = nuevaRejilla(pagina, "stginterv", QRect(0, 216, 881, 249), 3, 200);
    llena(stginterv, tablas.dispersion);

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

void TFinfo::closeEvent(QCloseEvent *event)
{
    // With WA_DeleteOnClose the deletion is deferred until after this handler, so slots connected
    // directly to cerrada still find a live window, but must not keep its pointer.
    event->accept();
    emit cerrada();
}
