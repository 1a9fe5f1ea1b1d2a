/*
 * Shows one calculation's detail as plain text: the constructor takes the lines once and fills the
 * editor, and texto and copia read from that editor afterwards, so neither calculates anything
 * again.
 */
#include "ui/calc/VentanaDetalle.h"
#include "core/calc/DetalleEstadistico.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/AvisoSospechosos.h"
#include "ui/comun/CopiaTexto.h"
#include "ui/comun/FuenteSistema.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

VentanaDetalle::VentanaDetalle(const TEstudioCalculado &calculado, QWidget *parent)
    : VentanaHija(ContextoAyuda::Detalle, Colocacion::EnCascada, parent)
{
    const QStringList lineas = LineasDetalle(calculado);

    setObjectName(QStringLiteral("TFdetalle"));
    setWindowTitle(QStringLiteral("Detalle estadístico"));
    setFont(FuenteSistema());
    resize(880, 520);

    mmdetalle = new QPlainTextEdit(this);
    mmdetalle->setObjectName(QStringLiteral("mmdetalle"));
    mmdetalle->setReadOnly(true);
    // Text selectable by mouse and keyboard, so any part of it can be copied.
    mmdetalle->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A wrapped row would continue on the next line and break the columns; without wrapping, long
    // rows scroll sideways.
    mmdetalle->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns line up only in a fixed-pitch face.
    mmdetalle->setFont(FuenteFija());
    // Only the joined text is kept; the list of lines ends with the constructor.
    mmdetalle->setPlainText(lineas.join(QLatin1Char('\n')));
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(mmdetalle);
    // Called after the editor is in the layout, which the notice shares with it.
    AgregaAvisoSospechosos(disposicion, calculado);
}

QString VentanaDetalle::texto() const
{
    return mmdetalle->toPlainText();
}

void VentanaDetalle::copia()
{
    CopiaTexto(*mmdetalle);
}
