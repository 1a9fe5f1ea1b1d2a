#include "ui/comun/OrdenTabulacion.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {
void EnOrden(QLayout *disposicion, QList<QWidget *> &controles);

void Agrega(QWidget *w, QList<QWidget *> &controles)
{
    if (!w || w->isWindow())
        return;
    if (w->focusPolicy() & Qt::TabFocus)
        controles.append(w);
    // A control that holds others (a scroll area's, a page's, a tab widget's) keeps its
    // own order inside; a plain container hands over to its layout.
    if (qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QTabWidget *>(w))
        return;
    if (auto *paginas = qobject_cast<QStackedWidget *>(w)) {
        for (int i = 0; i < paginas->count(); ++i)
            Agrega(paginas->widget(i), controles);
        return;
    }
    if (w->layout())
        EnOrden(w->layout(), controles);
}

void EnOrden(QLayout *disposicion, QList<QWidget *> &controles)
{
    QList<std::tuple<int, int, QLayoutItem *>> elementos;
    auto *rejilla = qobject_cast<QGridLayout *>(disposicion);
    for (int i = 0; i < disposicion->count(); ++i) {
        int fila = i, columna = 0, filas = 1, columnas = 1;
        if (rejilla)
            rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
        elementos.append({fila, columna, disposicion->itemAt(i)});
    }
    // A grid (a form too, row by row) is read as text is: by row, then by column.
    std::stable_sort(elementos.begin(), elementos.end(), [](const auto &a, const auto &b) {
        return std::pair(std::get<0>(a), std::get<1>(a)) < std::pair(std::get<0>(b), std::get<1>(b));
    });
    for (const auto &[fila, columna, elemento] : elementos) {
        if (elemento->widget())
            Agrega(elemento->widget(), controles);
        else if (elemento->layout())
            EnOrden(elemento->layout(), controles);
    }
}
} // namespace

void OrdenaTabulacion(QWidget *ventana)
{
    if (!ventana || !ventana->layout())
        return;
    QList<QWidget *> controles;
    EnOrden(ventana->layout(), controles);
    for (qsizetype i = 1; i < controles.size(); ++i)
        QWidget::setTabOrder(controles[i - 1], controles[i]);
}
