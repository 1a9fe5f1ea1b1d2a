#include "ui/comun/AvisoSospechosos.h"
#include "ui/comun/VentanaHija.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>

#include <algorithm>

namespace {
const QString NombreSospechosos = QStringLiteral("lsospechosos");
const QString NombreDesactualizado = QStringLiteral("ldesactualizado");
constexpr const char *AltoDeLinea = "altoDeLinea"; // what the window grew by for the line

// The window grows by alto, or shrinks for a negative one: a child of the frame by its
// designed size, which the frame gives it where its area allows; a window the frame has
// not taken yet, itself.
void Crece(QWidget *ventana, int alto)
{
    auto *hija = qobject_cast<VentanaHija *>(ventana);
    const QSize antes = hija ? hija->tamanoDisenado() : ventana->size();
    const QSize despues(antes.width(), antes.height() + alto);
    if (!qobject_cast<QMdiSubWindow *>(ventana->parentWidget()))
        ventana->resize(despues);
    if (hija)
        hija->fijaTamanoDisenado(despues);
}

int AnchoDisenado(const QWidget *ventana)
{
    const auto *hija = qobject_cast<const VentanaHija *>(ventana);
    return hija ? hija->tamanoDisenado().width() : ventana->width();
}

// The window grows by the line's height at the window's designed width and the layout's
// spacing below it, kept on the line so the window shrinks by as much when the line goes
// or changes.
void MideLinea(QLabel *linea)
{
    QWidget *ventana = linea->parentWidget();
    const int alto = linea->heightForWidth(AnchoDisenado(ventana)) + std::max(0, ventana->layout()->spacing());
    Crece(ventana, alto - linea->property(AltoDeLinea).toInt());
    linea->setProperty(AltoDeLinea, alto);
}

QLabel *PonLinea(QBoxLayout *disposicion, int posicion, const QString &nombre, const QString &texto, const QColor &fondo)
{
    QWidget *ventana = disposicion->parentWidget();
    auto *linea = new QLabel(texto, ventana);
    linea->setObjectName(nombre);
    linea->setWordWrap(true);
    linea->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linea->setMargin(4);
    // The colour behind the line, with the text's own colour.
    linea->setAutoFillBackground(true);
    QPalette paleta = linea->palette();
    paleta.setColor(QPalette::Window, fondo);
    paleta.setColor(QPalette::WindowText, Qt::black);
    linea->setPalette(paleta);
    disposicion->insertWidget(posicion, linea);
    MideLinea(linea);
    return linea;
}
} // namespace

QLabel *AgregaAvisoSospechosos(QBoxLayout *disposicion, const TEstudioCalculado &calculado)
{
    const QString linea = LineaSospechosos(calculado.sospechosos, calculado.estudio.stgdatos);
    if (linea.isEmpty() || !disposicion || !disposicion->parentWidget())
        return nullptr;
    const bool desactualizado = disposicion->parentWidget()->findChild<QLabel *>(NombreDesactualizado,
                                                                                 Qt::FindDirectChildrenOnly);
    return PonLinea(disposicion, desactualizado ? 1 : 0, NombreSospechosos, linea, ColorSospechoso());
}

void FijaAvisoDesactualizado(QWidget &ventana, const QString &linea)
{
    auto *actual = ventana.findChild<QLabel *>(NombreDesactualizado, Qt::FindDirectChildrenOnly);
    if (linea.isEmpty()) {
        if (actual) {
            Crece(&ventana, -actual->property(AltoDeLinea).toInt());
            delete actual;
        }
        return;
    }
    if (actual) {
        actual->setText(linea);
        MideLinea(actual);
        return;
    }
    if (auto *disposicion = qobject_cast<QBoxLayout *>(ventana.layout()))
        PonLinea(disposicion, 0, NombreDesactualizado, linea, ColorDesactualizado())->show();
}
