/*
 * Shows what a signature will cover, takes the signer's meaning and credential, and asks the core
 * to sign. The constructor fixes the content and file name in contenido_ and archivo_; the
 * displayed lines and the later request are both made from them. firmaClick checks the form,
 * builds the request and either stays open with a message or emits firmado and accepts.
 * CamposCredencial holds the password boxes for the whole exchange, including the second try that
 * an expired password needs.
 */
#include "ui/registro/DialogoFirma.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/Criterios.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Firmas.h"
#include "core/comun/TextosRegistro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/OrdenTabulacion.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"
#include "ui/registro/CamposCredencial.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogoFirma::DialogoFirma(AnfitrionRegistro &anfitrion, const QByteArray &contenido, const QString &archivo,
                           const TFirmasEstudio &firmas, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion), contenido_(contenido), archivo_(archivo)
{
    setObjectName(QStringLiteral("DialogoFirma"));
    setWindowTitle(QStringLiteral("Firmar el estudio"));
    setFont(FuenteSistema());
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Firmar);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *columna = new QVBoxLayout(this);
    // What the signature binds: the study, its verdicts and its code.
    Lfirmado = new QLabel(LineasDeLoFirmado(contenido, archivo).join(QLatin1Char('\n')), this);
    Lfirmado->setObjectName(QStringLiteral("Lfirmado"));
    Lfirmado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lfirmado->setWordWrap(true);
    columna->addWidget(Lfirmado);
    // What it carries already: the reviewer signs knowing it.
    QStringList hechas;
    for (const TFirma &f : firmas.firmas)
        hechas << TextoFirma(f);
    for (const TRevision &r : firmas.revisiones)
        hechas << TextoRevision(r);
    auto *actuales = new QLabel(hechas.join(QLatin1Char('\n')), this);
    actuales->setObjectName(QStringLiteral("Lfirmas"));
    actuales->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty label would still take up a row of the layout, so it is hidden when the study
    // carries no signature or review.
    actuales->setVisible(!hechas.isEmpty());
    columna->addWidget(actuales);
    // The criterion in force, with the verdicts the signature will record beside it.
    if (const QStringList criterio = lineasCriterio(); !criterio.isEmpty()) {
        auto *equivalencia = new QLabel(criterio.join(QLatin1Char('\n')), this);
        equivalencia->setObjectName(QStringLiteral("Lcriterio"));
        equivalencia->setWordWrap(true);
        equivalencia->setTextInteractionFlags(Qt::TextSelectableByMouse);
        columna->addWidget(equivalencia);
    }

    auto *forma = new QFormLayout;
    csignificado = new QComboBox(this);
    csignificado->setObjectName(QStringLiteral("csignificado"));
    // The enum value is stored as the item's data and firmaClick reads it from there, so the
    // choices can be reordered or reworded without changing what is signed.
    for (Significado s : {Significado::Realizado, Significado::Revisado, Significado::Aprobado})
        csignificado->addItem(EtiquetaSignificado(s), int(s));
    // The signer says what the signature means: nothing is chosen for them.
    csignificado->setCurrentIndex(-1);
    csignificado->setPlaceholderText(QStringLiteral("(elija el significado)"));
    FijaPista(csignificado, QStringLiteral("Significado|Qué declara la firma: realizado, revisado o aprobado"));
    forma->addRow(QStringLiteral("&Significado:"), csignificado);
    credencial_ = std::make_unique<CamposCredencial>(this, forma);
    columna->addLayout(forma);

    Lmensaje = CreaLineaMensaje(this);
    columna->addWidget(Lmensaje);

    auto *botones = new QDialogButtonBox(this);
    // With ActionRole the button box does not emit accepted, so the click cannot close the dialog
    // by itself; firmaClick accepts only after a signature was made.
    QPushButton *botonFirmar = botones->addButton(QStringLiteral("&Firmar"), QDialogButtonBox::ActionRole);
    botonFirmar->setObjectName(QStringLiteral("botonFirmar"));
    botonFirmar->setDefault(true);
    botonFirmar->setAutoDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botonFirmar, &QPushButton::clicked, this, [this] { firmaClick(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columna->addWidget(botones);
    OrdenaTabulacion(this);
    resize(560, sizeHint().height());
    csignificado->setFocus();
}

// Defined here, where CamposCredencial is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
DialogoFirma::~DialogoFirma() = default;

// Display only: the request built in firmaClick carries no criterion. The study is computed before
// the record is opened, so one that does not compute never reaches conRegistro. An ErrorAplicacion
// is swallowed so that the dialog still opens, with whatever lines were gathered by then, possibly
// none.
QStringList DialogoFirma::lineasCriterio()
{
    QStringList lineas;
    try {
        const TEstudioCalculado calculado = CalculaEstudio(LeeW07(contenido_));
        anfitrion_.conRegistro(Apertura::SiExiste, [&](Registro &r) {
            const std::optional<TCriterioRegistrado> c =
                Criterios(r.almacen()).vigente(MetodoDeCriterio(calculado.estudio));
            if (!c)
                return;
            lineas << TextosEquivalencia::Criterio.arg(OrigenCriterio(c->vigente), DescripcionCriterio(c->vigente.criterio));
            lineas << VeredictoEquivalenciaDe(EquivalenciaDelEstudio(calculado, c->vigente));
        });
    } catch (const ErrorAplicacion &) {
        // A study that does not compute is refused when signed, with its reason.
    }
    return lineas;
}

// Both checks on the form come before the core is called. A missing meaning returns before any
// password box is touched, so nothing has to be typed again.
void DialogoFirma::firmaClick()
{
    if (csignificado->currentIndex() < 0) {
        avisa(MensajesFirmas::EligeSignificado);
        csignificado->setFocus();
        return;
    }
    TPeticionFirma p;
    p.contenido = contenido_;
    p.archivo = archivo_;
    p.significado = Significado(csignificado->currentData().toInt());
    p.credencial = credencial_->credencial();
    // Three outcomes: an empty text when no new password is being asked for, the text when both
    // boxes agree, and no value when they differ. Only the last one stops the signature.
    const std::optional<QString> nueva = credencial_->nueva();
    if (!nueva) {
        avisa(MensajesCuentas::NoCoinciden);
        return;
    }
    p.contrasenaNueva = *nueva;
    TFirma firma;
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &registro) { firma = FirmaEstudio(registro, p); });
    } catch (const ContrasenaVencida &e) {
        // The password was right: kept in its box for the second try with the new one.
        credencial_->muestraNueva();
        avisa(MensajeConPunto(e.mensaje()));
        return;
    } catch (const ErrorAplicacion &e) {
        // Unlike the expired case above, the current password is emptied as well, so the next try
        // starts by typing it again.
        credencial_->vacia();
        avisa(MensajeConPunto(e.mensaje()));
        credencial_->contrasena()->setFocus();
        return;
    }
    credencial_->vacia();
    avisa(MensajesFirmas::Firmado.arg(TextoFirma(firma)));
    // The signal goes out while the dialog is still open. accept() has to stay last: it closes the
    // dialog, and WA_DeleteOnClose then has it deleted.
    emit firmado(firma);
    accept();
}

QString DialogoFirma::mensaje() const
{
    return Lmensaje->text();
}

bool DialogoFirma::pideNueva() const
{
    return credencial_->pideNueva();
}

// Undoes the join made in the constructor. An empty label would give a list with one empty line,
// not an empty list.
QStringList DialogoFirma::loFirmado() const
{
    return Lfirmado->text().split(QLatin1Char('\n'));
}

void DialogoFirma::avisa(const QString &texto)
{
    Lmensaje->setText(texto);
}

void DialogoFirma::done(int resultado)
{
    credencial_->vacia();
    QDialog::done(resultado);
}
