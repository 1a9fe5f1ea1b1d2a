/*
 * Makes a child window delete itself on closing and announce its close and its changes of designed
 * size.
 */
#include "ui/comun/VentanaHija.h"
#include "core/shell/ContextosAyuda.h"

#include <QCloseEvent>

VentanaHija::VentanaHija(int contextoAyuda, Colocacion colocacion, QWidget *parent)
    : QWidget(parent), colocacion_(colocacion)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(PropiedadContextoAyuda, contextoAyuda);
}

void VentanaHija::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    emit cerrada();
}

void VentanaHija::fijaTamanoDisenado(const QSize &tamano)
{
    // Setting the same size again emits nothing, so listeners react to real changes only.
    if (tamano == tamanoDisenado_)
        return;
    tamanoDisenado_ = tamano;
    emit tamanoDisenadoCambiado();
}
