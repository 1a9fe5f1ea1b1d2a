/*
 * Builds a window that shows the figures of a finished calculation as text. The constructor does
 * all the work: it takes the number of conditions and their labels from the study, the figures
 * from the results, and writes them into two grids and a text box. Nothing refreshes them later,
 * so a new calculation needs a new window. Closing it runs the caller's callback and then lets Qt
 * delete the window.
 */
#include "calc/Fresult.h"
#include "study/FuenteSistema.h"
#include "rtl/Conversiones.h"
#include "rtl/FormatoGeneral.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {
// Leaves the table without rows: the caller must set the row count before escribe() can place a
// cell. The headers are hidden because row 0 holds the titles as ordinary cells, yet their section
// sizes still set the column widths and row heights.
QTableWidget *nuevaRejilla(QWidget *padre, const QRect &geometria, int columnas, int ancho)
{
    auto *t = new QTableWidget(padre);
    t->setGeometry(geometria);
    t->setColumnCount(columnas);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(ancho);
    t->verticalHeader()->setDefaultSectionSize(24);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

void escribe(QTableWidget *t, int fila, int columna, const QString &texto)
{
    t->setItem(fila, columna, new QTableWidgetItem(texto));
}
} // namespace

TFinfo::TFinfo(const TEstudio &estudio, const TResultados &res, std::function<void()> alCerrar, QWidget *parent)
    : QWidget(parent), alCerrar_(std::move(alCerrar))
{
    // Closing deletes the object, so it must be created with new, and pointers to it or its grids
    // are invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lista de medias aritméticas e Intervalo de Confianza."));
    setProperty("contextoAyuda", 11);
    setFont(FuenteSistema());
    resize(910, 602);

    const int n = StrToInt(estudio.econdicion);
    const TRejilla &g = estudio.stgdatos;

    stgdunet = nuevaRejilla(this, QRect(0, 0, 889, 209), 6, 80);
    // One row for the titles, one for time zero and n for the conditions: with n = 3 there are 5
    // rows, and the conditions fill rows 2 to 4.
    stgdunet->setRowCount(n + 2);
    stgdunet->setColumnWidth(0, 200);
    stgdunet->setColumnWidth(1, 150);
    stgdunet->setColumnWidth(5, 200);
    const QStringList titulos{QStringLiteral("CONDICIÓN DE ALMACENAJE"), QStringLiteral("MEDIA ARITMÉTICA"),
                              QStringLiteral("DIF. ABS"), QStringLiteral("LIC"), QStringLiteral("LSC"),
                              QStringLiteral("         INTERPRETACIÓN")};
    for (int c = 0; c < 6; ++c)
        escribe(stgdunet, 0, c, titulos[c]);
    escribe(stgdunet, 1, 0, QStringLiteral("            TIEMPO CERO"));
    escribe(stgdunet, 1, 1, QStringLiteral("100"));
    for (int i = 1; i <= n; ++i) {
        escribe(stgdunet, i + 1, 0, g.celda(i + 1, 0));
        escribe(stgdunet, i + 1, 1, FormatoGeneral(res.Media[i]));
        escribe(stgdunet, i + 1, 2, FormatoGeneral(res.DifAbs[i]));
        escribe(stgdunet, i + 1, 3, FormatoGeneral(res.LIC[i]));
        escribe(stgdunet, i + 1, 4, FormatoGeneral(res.LSC[i]));
        // The verdict is taken from the numeric limits, not from their formatted text.
        escribe(stgdunet, i + 1, 5, Interpretacion(res.LIC[i], res.LSC[i]));
    }

    stginterv = nuevaRejilla(this, QRect(-16, 216, 881, 249), 3, 200);
    stginterv->setRowCount(n + 2);
    escribe(stginterv, 0, 0, QStringLiteral("CONDICIÓN DE ALMACENAJE"));
    escribe(stginterv, 0, 1, QStringLiteral("  DESVIACIÓN ESTÁNDAR"));
    escribe(stginterv, 0, 2, QStringLiteral("COEFICIENTE DE VARIACIÓN"));
    // Starts at row 2, as in the first grid, so a condition has the same row number in both; row
    // 1, time zero's place, stays blank.
    for (int i = 1; i <= n; ++i) {
        escribe(stginterv, i + 1, 0, g.celda(i + 1, 0));
        escribe(stginterv, i + 1, 1, FormatoGeneral(res.DesvEst[i]));
        escribe(stginterv, i + 1, 2, FormatoGeneral(res.CoefVar[i]));
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 472, 521, 89);
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    // Disabled so it takes no cursor, but its totals are read as plainly as the grids.
    QPalette paleta = Memo1->palette();
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    Memo1->setPalette(paleta);
    Memo1->setPlainText(QStringList{QString(),
                                    QStringLiteral("PROMEDIO TOTAL = ") + FormatoGeneral(res.PromedioTotal),
                                    QStringLiteral("DESVIACIÓN ESTÁNDAR TOTAL = ") + FormatoGeneral(res.DesvEstTotal),
                                    QStringLiteral("COEFICIENTE DE VARIACIÓN TOTAL = ") + FormatoGeneral(res.CoefVarTotal)}
                            .join(QLatin1Char('\n')));
}

// Qt defers the deletion until control is back in the event loop, so alCerrar_ is still alive
// while it runs. The test is needed because calling an empty std::function throws.
void TFinfo::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (alCerrar_)
        alCerrar_();
}
