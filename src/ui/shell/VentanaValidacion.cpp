/*
 * Shows a finished validation report as plain text under a bold result line. The constructor does
 * all the building from its own copy of the report, and afterwards the text is only read or
 * copied. The PDF button saves nothing itself: its click leaves as the pdfPedido signal for
 * whoever is connected.
 */
#include "ui/shell/VentanaValidacion.h"
#include "ui/comun/OrdenTabulacion.h"

#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CopiaTexto.h"
#include "ui/comun/FuenteSistema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

VentanaValidacion::VentanaValidacion(const TInformeValidacion &informe, QWidget *parent)
    : VentanaHija(ContextoAyuda::Validacion, Colocacion::Centrada, parent), informe_(informe)
{
    setObjectName(QStringLiteral("TFvalidacion"));
    setWindowTitle(QStringLiteral("Validación de la instalación"));
    setFont(FuenteSistema());
    resize(900, 560);

    // The report's last line is its result: with 12 lines, index 11 is shown. With no lines the
    // index is -1, and value() returns an empty string where direct indexing would be out of
    // range.
    auto *resultado = new QLabel(informe_.lineas.value(informe_.lineas.size() - 1), this);
    resultado->setObjectName(QStringLiteral("resultado"));
    QFont negrita = resultado->font();
    negrita.setBold(true);
    resultado->setFont(negrita);
    botonPdf = new QPushButton(QStringLiteral("Guardar como &PDF..."), this);
    botonPdf->setObjectName(QStringLiteral("botonPdf"));
    connect(botonPdf, &QPushButton::clicked, this, &VentanaValidacion::pdfPedido);

    mmvalidacion = new QPlainTextEdit(this);
    mmvalidacion->setObjectName(QStringLiteral("mmvalidacion"));
    mmvalidacion->setReadOnly(true);
    // This must follow setReadOnly(), which sets the interaction flags itself and would drop the
    // keyboard selection added here.
    mmvalidacion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mmvalidacion->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The report's columns line up only in a fixed-pitch face.
    mmvalidacion->setFont(FuenteFija());
    mmvalidacion->setPlainText(informe_.lineas.join(QLatin1Char('\n')));

    auto *barra = new QHBoxLayout;
    // The stretch gives the result the spare width and keeps the button at the right edge.
    barra->addWidget(resultado, 1);
    barra->addWidget(botonPdf);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->addLayout(barra);
    disposicion->addWidget(mmvalidacion, 1);
    OrdenaTabulacion(this);
}

QString VentanaValidacion::texto() const
{
    return mmvalidacion->toPlainText();
}

void VentanaValidacion::copia()
{
    CopiaTexto(*mmvalidacion);
}
