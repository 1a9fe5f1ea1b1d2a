/*
 * Makes the picture, fonts and labels for windows laid out by fixed pixel coordinates.
 * CreaEtiqueta() measures each text in the font it is given and enlarges the box when the text
 * needs more room.
 */
#include "ui/shell/Identidad.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace {
// Paints the drawing over its whole rectangle, stretched to the rectangle's proportions.
class Dibujo final : public QWidget {
public:
    explicit Dibujo(QWidget *padre) : QWidget(padre), svg_(RecursoDibujo, this) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        svg_.render(&p, QRectF(rect()));
    }

private:
    // The renderer is a member and also has the widget as its QObject parent. Members are
    // destroyed before the QWidget base, so it leaves the list of children in time and is not
    // deleted twice.
    QSvgRenderer svg_;
};
}

QWidget *CreaDibujo(QWidget *padre)
{
    return new Dibujo(padre);
}

QFont FuenteIdentidad(const QStringList &familias, int pixeles, bool negrita, bool cursiva)
{
    QFont f;
    f.setFamilies(familias);
    // Pixels rather than points, so the text keeps its proportion to the pixel coordinates
    // whatever the screen's resolution.
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    f.setItalic(cursiva);
    return f;
}

QLabel *CreaEtiqueta(QWidget *padre, const QString &texto, int x, int y, int ancho, int alto,
                     const QFont &fuente, const QColor &color, bool centrada)
{
    auto *e = new QLabel(texto, padre);
    e->setFont(fuente);
    QPalette p = e->palette();
    p.setColor(QPalette::WindowText, color);
    e->setPalette(p);
    e->setForegroundRole(QPalette::WindowText);  // not the ButtonText of a button-face parent
    e->setMargin(0);
    e->setContentsMargins(0, 0, 0, 0);
    e->setAlignment((centrada ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);

    const QFontMetrics m(fuente);
    // A centred text that needs 200 pixels in a box of 164 at x = 104 moves left by 36 / 2 = 18,
    // to x = 86, and its middle stays at 186.
    const int necesario = m.horizontalAdvance(texto) + 2;
    if (necesario > ancho) {
        if (centrada)
            x -= (necesario - ancho) / 2;
        ancho = necesario;
    }
    alto = std::max(alto, m.height());
    e->setGeometry(x, y, ancho, alto);
    return e;
}
