#include "ui/report/VentanaInforme.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/AvisoSospechosos.h"
#include "ui/comun/CopiaTexto.h"
#include "ui/comun/FuenteSistema.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

VentanaInforme::VentanaInforme(QWidget *parent) : VentanaHija(ContextoAyuda::Informe, Colocacion::EnCascada, parent)
{
    setObjectName(QStringLiteral("Tfrminforme"));
    setWindowTitle(QStringLiteral("Informe"));
    setFont(FuenteSistema());
    resize(640, 400);
    mminforme = new QPlainTextEdit(this);
    mminforme->setObjectName(QStringLiteral("mminforme"));
    mminforme->setReadOnly(true);
    // The columns are laid out with blanks: they line up in a fixed-pitch face, and a
    // line kept whole, the horizontal scroll bar reaching what the window cannot show.
    mminforme->setFont(FuenteFija());
    mminforme->setLineWrapMode(QPlainTextEdit::NoWrap);
    mminforme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mminforme->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(mminforme);
    mminforme->installEventFilter(this);
    mminforme->viewport()->installEventFilter(this);
}

void VentanaInforme::agrega(const QStringList &lineas)
{
    lineas_ += lineas;
    mminforme->setPlainText(lineas_.join(QLatin1Char('\n')));
    // As wide as the longest line, never narrower than designed.
    const QFontMetrics medidas(mminforme->font());
    int linea = 0;
    for (const QString &l : std::as_const(lineas_))
        linea = std::max(linea, medidas.horizontalAdvance(l));
    const int margenes = 2 * int(mminforme->document()->documentMargin()) + 2 * mminforme->frameWidth()
        + mminforme->verticalScrollBar()->sizeHint().width() + medidas.averageCharWidth();
    const QSize disenado = tamanoDisenado();
    fijaTamanoDisenado(QSize(std::max(disenado.width(), linea + margenes), disenado.height()));
}

void VentanaInforme::avisaSospechosos(const TEstudioCalculado &calculado)
{
    if (!findChild<QLabel *>(QStringLiteral("lsospechosos")))
        AgregaAvisoSospechosos(static_cast<QBoxLayout *>(layout()), calculado);
}

void VentanaInforme::copia()
{
    CopiaTexto(*mminforme);
}

void VentanaInforme::cierra()
{
    // The window closes once this event is over; its sub-window frame goes with it.
    QWidget *ventana = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    QMetaObject::invokeMethod(ventana, &QWidget::close, Qt::QueuedConnection);
}

namespace {
bool EsModificador(int tecla)
{
    return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_Meta
        || tecla == Qt::Key_AltGr;
}

} // namespace

bool VentanaInforme::desplaza(const QKeyEvent *tecla)
{
    QScrollBar *vertical = mminforme->verticalScrollBar();
    QScrollBar *horizontal = mminforme->horizontalScrollBar();
    switch (tecla->key()) {
    case Qt::Key_Up: vertical->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Down: vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_PageUp: vertical->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: vertical->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_Home: vertical->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: vertical->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    case Qt::Key_Left: horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    default: return false;
    }
}

// The keys that move through the report scroll it; any other key closes it, a modifier
// alone when it is let go with nothing pressed in between; Ctrl+C copies and Ctrl+A
// selects everything instead. A click in the text closes it; a drag selects text.
bool VentanaInforme::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == mminforme && evento->type() == QEvent::ShortcutOverride) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (!EsModificador(tecla->key()))
            modificadorSolo_ = false; // the modifier was part of a combination
        // Copy and select-all are the report's own keys, not the menus' shortcuts.
        if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::SelectAll)) {
            evento->accept();
            return true;
        }
    }
    if (objeto == mminforme && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->matches(QKeySequence::Copy)) {
            copia();
            modificadorSolo_ = false;
        } else if (tecla->matches(QKeySequence::SelectAll)) {
            mminforme->selectAll();
            modificadorSolo_ = false;
        } else if (EsModificador(tecla->key())) {
            modificadorSolo_ = !tecla->isAutoRepeat() || modificadorSolo_;
        } else if (desplaza(tecla)) {
            modificadorSolo_ = false;
        } else {
            cierra();
        }
        return true;
    }
    if (objeto == mminforme && evento->type() == QEvent::KeyRelease) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (EsModificador(tecla->key()) && !tecla->isAutoRepeat() && modificadorSolo_)
            cierra();
        modificadorSolo_ = false;
        return true;
    }
    if (objeto == mminforme->viewport()) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            pulsado_ = true;
            pulsacion_ = static_cast<QMouseEvent *>(evento)->position().toPoint();
            arrastre_ = false;
            break; // the memo starts a selection
        case QEvent::MouseMove:
            if ((static_cast<QMouseEvent *>(evento)->position().toPoint() - pulsacion_).manhattanLength()
                >= QApplication::startDragDistance())
                arrastre_ = true;
            break;
        case QEvent::MouseButtonRelease:
            // Only a button pressed in the text closes it (the wheel's emulated buttons, or
            // a press that began elsewhere, do not).
            if (pulsado_ && !arrastre_) {
                pulsado_ = false;
                cierra();
                return true;
            }
            pulsado_ = false;
            break;
        default:
            break;
        }
    }
    return VentanaHija::eventFilter(objeto, evento);
}
