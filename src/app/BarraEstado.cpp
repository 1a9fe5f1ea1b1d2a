/*
 * Builds the row of sunken labels inside one raised frame and later changes their texts. The
 * constructor creates the frame under the parent widget and the labels under the frame, so Qt's
 * parent ownership frees them and the object keeps plain pointers. A panel with nothing to say
 * either stays in its place blank, as the two marks do, or is hidden, as the record's and the
 * signatures' panels are.
 */
#include "app/BarraEstado.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "ui/comun/PanelEstado.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QLabel *nuevoPanel(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *l = new PanelEstado(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    l->setMargin(2);
    return l;
}
} // namespace

BarraEstado::BarraEstado(QWidget *padre)
{
    panel_ = new QFrame(padre);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setFixedHeight(33);
    // Qt passes a widget's font on to children that set none of their own, so the bold is set
    // once, on the frame.
    QFont negrita = panel_->font();
    negrita.setBold(true);
    panel_->setFont(negrita);
    auto *fila = new QHBoxLayout(panel_);
    fila->setContentsMargins(2, 2, 2, 2);
    fila->setSpacing(2);
    // The cast to PanelEstado further down holds because nuevoPanel creates that type and returns
    // it as a QLabel.
    StatusLine = nuevoPanel(panel_, "StatusLine", QString());
    // 400 pixels where the screen has them; on a narrow one the hint gives way first.
    static_cast<PanelEstado *>(StatusLine)->fijaAnchoPreferido(400);
    Paneld = nuevoPanel(panel_, "Paneld", QStringLiteral("F1 <Ayuda>"));
    estadoPanel = nuevoPanel(panel_, "estado", QString());
    // A fixed width keeps the row still when the mark comes and goes.
    estadoPanel->setFixedWidth(108);
    panelRegistro_ = nuevoPanel(panel_, "panelRegistro", MensajesRegistro::NoDisponible);
    panelRegistro_->hide();
    // The signatures of the study as saved, shown only for a signed one.
    panelFirmas = nuevoPanel(panel_, "panelFirmas", QString());
    panelFirmas->hide();
    // "Borrador" while the study last opened or saved is a draft.
    borradorPanel = nuevoPanel(panel_, "borrador", QString());
    borradorPanel->setFixedWidth(108);
    fila->addWidget(StatusLine);
    fila->addWidget(Paneld, 1);
    fila->addWidget(panelRegistro_);
    fila->addWidget(panelFirmas);
    fila->addWidget(borradorPanel);
    fila->addWidget(estadoPanel);
}

void BarraEstado::fijaTexto(const QString &texto)
{
    StatusLine->setText(texto);
}

void BarraEstado::muestraModificado(bool modificado)
{
    estadoPanel->setText(modificado ? QStringLiteral("Modificado") : QString());
}

void BarraEstado::muestraBorrador(bool borrador)
{
    borradorPanel->setText(borrador ? Mensajes::Borrador : QString());
}

void BarraEstado::limpiaEstudio()
{
    // The signatures stay as they are here; muestraFirmas with an empty text hides them.
    estadoPanel->clear();
    borradorPanel->clear();
}

void BarraEstado::muestraFirmas(const QString &texto, const QString &detalle)
{
    panelFirmas->setText(texto);
    panelFirmas->setToolTip(detalle);
    panelFirmas->setVisible(!panelFirmas->text().isEmpty());
}

QString BarraEstado::estado() const
{
    return estadoPanel->text();
}

QString BarraEstado::firmas() const
{
    // Asks isHidden and not isVisible, which is also false while the main window itself is not
    // shown.
    return panelFirmas->isHidden() ? QString() : panelFirmas->text();
}
