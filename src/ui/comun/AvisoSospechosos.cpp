#include "ui/comun/AvisoSospechosos.h"
#include "ui/comun/VentanaHija.h"

#include <QBoxLayout>
#include <QLabel>

QLabel *AgregaAvisoSospechosos(QBoxLayout *disposicion, const TEstudioCalculado &calculado)
{
    const QString linea = LineaSospechosos(calculado.sospechosos, calculado.estudio.stgdatos);
    if (linea.isEmpty() || !disposicion || !disposicion->parentWidget())
        return nullptr;
    QWidget *ventana = disposicion->parentWidget();
    auto *aviso = new QLabel(linea, ventana);
    aviso->setObjectName(QStringLiteral("lsospechosos"));
    aviso->setWordWrap(true);
    aviso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    aviso->setMargin(4);
    // The grid's colour for a suspect cell, with the text's own colour.
    aviso->setAutoFillBackground(true);
    QPalette paleta = aviso->palette();
    paleta.setColor(QPalette::Window, ColorSospechoso());
    paleta.setColor(QPalette::WindowText, Qt::black);
    aviso->setPalette(paleta);
    disposicion->insertWidget(0, aviso);
    auto *hija = qobject_cast<VentanaHija *>(ventana);
    const QSize antes = hija ? hija->tamanoDisenado() : ventana->size();
    const QSize despues(antes.width(), antes.height() + aviso->heightForWidth(antes.width()));
    ventana->resize(despues);
    if (hija)
        hija->fijaTamanoDisenado(despues);
    return aviso;
}
