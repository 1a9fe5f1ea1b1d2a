/*
 * Lets a label shrink below its text by painting a cut copy, while text() keeps the whole.
 * textoVisible serves both the painting and the tooltip test, so they agree on whether anything
 * was cut.
 */
#include "ui/comun/PanelEstado.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

PanelEstado::PanelEstado(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PanelEstado::fijaAnchoPreferido(int ancho)
{
    anchoPreferido_ = ancho;
    // Also the upper limit, so a layout cannot stretch the panel past it; 0 lifts the limit.
    setMaximumWidth(ancho > 0 ? ancho : QWIDGETSIZE_MAX);
    updateGeometry();
}

QSize PanelEstado::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    if (anchoPreferido_ > 0)
        s.setWidth(anchoPreferido_);
    return s;
}

QSize PanelEstado::minimumSizeHint() const
{
    // Room for a few characters and the "…".
    const QMargins m = contentsMargins();
    // The smaller of the two, so a panel that needs less than "MMM…" does not claim that room.
    return {std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("MMM…")) + m.left() + m.right()
                                             + 2 * margin()),
            QLabel::minimumSizeHint().height()};
}

QString PanelEstado::textoVisible() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

void PanelEstado::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    drawFrame(&pintor);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    style()->drawItemText(&pintor, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), textoVisible(), foregroundRole());
}

bool PanelEstado::event(QEvent *evento)
{
    // A tooltip of its own, or a text shown whole, is left to QLabel.
    if (evento->type() == QEvent::ToolTip && toolTip().isEmpty() && textoVisible() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(evento)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(evento);
}
