// What the splash window and the about box share: the product's name, the
// program's picture and the placing of their fixed-position texts.
#pragma once

#include "core/comun/Textos.h"

#include <QColor>
#include <QString>

class QFont;
class QLabel;
class QWidget;

inline const QString TextoControlCalidad = QStringLiteral("Control de Calidad");
inline const QString RecursoDibujo = QStringLiteral(":/imagenes/programa.svg");

// The program's picture, stretched to fill the widget.
QWidget *CreaDibujo(QWidget *padre);

// A font by character height in pixels; the families are tried in order.
QFont FuenteIdentidad(const QStringList &familias, int pixeles, bool negrita, bool cursiva = false);

// A label at a fixed place. When the substitute font makes the text wider than the
// box, the box widens (to the right, or on both sides when centred) so nothing is cut.
QLabel *CreaEtiqueta(QWidget *padre, const QString &texto, int x, int y, int ancho, int alto,
                     const QFont &fuente, const QColor &color, bool centrada = false);
