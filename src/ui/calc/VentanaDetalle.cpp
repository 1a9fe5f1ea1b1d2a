#include "ui/calc/VentanaDetalle.h"
#include "core/calc/DetalleEstadistico.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/FuenteSistema.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

VentanaDetalle::VentanaDetalle(const TEstudio &estudio, const TResultados &resultados, QWidget *parent) : QWidget(parent)
{
    const QStringList lineas = LineasDetalle(estudio, DetalleEstadistico(estudio, resultados));

    setObjectName(QStringLiteral("TFdetalle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Detalle estadístico"));
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Detalle);
    setFont(FuenteSistema());
    resize(880, 520);

    mmdetalle = new QPlainTextEdit(this);
    mmdetalle->setObjectName(QStringLiteral("mmdetalle"));
    mmdetalle->setReadOnly(true);
    // Text selectable by mouse and keyboard, so any part of it can be copied.
    mmdetalle->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mmdetalle->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns line up only in a fixed-pitch face.
    QFont fija;
    fija.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
    fija.setStyleHint(QFont::TypeWriter);
    fija.setPixelSize(13);
    fija.setWeight(QFont::Normal);
    mmdetalle->setFont(fija);
    mmdetalle->setPlainText(lineas.join(QLatin1Char('\n')));
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(mmdetalle);
}

QString VentanaDetalle::texto() const
{
    return mmdetalle->toPlainText();
}

void VentanaDetalle::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit cerrada();
}
