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

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *campoContrasena(QWidget *padre, const char *nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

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
    auto *estudio = new QLabel(QStringLiteral("Estudio: %1").arg(archivo), this);
    estudio->setObjectName(QStringLiteral("Lestudio"));
    estudio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    columna->addWidget(estudio);
    // What it carries already, and its code: the reviewer signs knowing both.
    QStringList hechas;
    for (const TFirma &f : firmas.firmas)
        hechas << TextoFirma(f);
    hechas << MensajesFirmas::Codigo.arg(firmas.codigo);
    auto *actuales = new QLabel(hechas.join(QLatin1Char('\n')), this);
    actuales->setObjectName(QStringLiteral("Lfirmas"));
    actuales->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
    for (Significado s : {Significado::Realizado, Significado::Revisado, Significado::Aprobado})
        csignificado->addItem(EtiquetaSignificado(s), int(s));
    // The next signature in the order, the last one once all are made.
    int siguiente = 0;
    while (siguiente < 2 && firmas.con(Significado(siguiente)))
        ++siguiente;
    csignificado->setCurrentIndex(siguiente);
    FijaPista(csignificado, QStringLiteral("Significado|Qué declara la firma: realizado, revisado o aprobado"));
    eusuario = new QLineEdit(this);
    eusuario->setObjectName(QStringLiteral("eusuario"));
    FijaPista(eusuario, QStringLiteral("Usuario|El identificador de su cuenta del registro"));
    econtrasena = campoContrasena(this, "econtrasena");
    FijaPista(econtrasena, QStringLiteral("Contraseña|La contraseña de su cuenta; no se guarda"));
    forma->addRow(QStringLiteral("&Significado:"), csignificado);
    forma->addRow(QStringLiteral("&Usuario:"), eusuario);
    forma->addRow(QStringLiteral("&Contraseña:"), econtrasena);
    enueva = campoContrasena(this, "enueva");
    erepite = campoContrasena(this, "erepite");
    Lnueva = new QLabel(QStringLiteral("Contraseña &nueva:"), this);
    Lnueva->setBuddy(enueva);
    Lrepite = new QLabel(QStringLiteral("&Repita la nueva:"), this);
    Lrepite->setBuddy(erepite);
    forma->addRow(Lnueva, enueva);
    forma->addRow(Lrepite, erepite);
    for (QWidget *w : {static_cast<QWidget *>(Lnueva), static_cast<QWidget *>(enueva),
                       static_cast<QWidget *>(Lrepite), static_cast<QWidget *>(erepite)})
        w->hide();
    columna->addLayout(forma);

    Lmensaje = new QLabel(this);
    Lmensaje->setObjectName(QStringLiteral("Lmensaje"));
    Lmensaje->setWordWrap(true);
    Lmensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    columna->addWidget(Lmensaje);

    auto *botones = new QDialogButtonBox(this);
    botonFirmar = botones->addButton(QStringLiteral("&Firmar"), QDialogButtonBox::ActionRole);
    botonFirmar->setObjectName(QStringLiteral("botonFirmar"));
    botonFirmar->setDefault(true);
    botonFirmar->setAutoDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botonFirmar, &QPushButton::clicked, this, [this] { firmaClick(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columna->addWidget(botones);
    OrdenaTabulacion(this);
    resize(520, sizeHint().height());
    eusuario->setFocus();
}

DialogoFirma::~DialogoFirma() = default;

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

void DialogoFirma::firmaClick()
{
    TPeticionFirma p;
    p.contenido = contenido_;
    p.archivo = archivo_;
    p.significado = Significado(csignificado->currentData().toInt());
    p.credencial = TCredencial{eusuario->text().trimmed(), econtrasena->text()};
    if (pideNueva()) {
        if (enueva->text() != erepite->text()) {
            enueva->clear();
            erepite->clear();
            avisa(MensajesCuentas::NoCoinciden);
            enueva->setFocus();
            return;
        }
        p.contrasenaNueva = enueva->text();
    }
    TFirma firma;
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &registro) { firma = FirmaEstudio(registro, p); });
    } catch (const ContrasenaVencida &e) {
        // The password was right: kept in its box for the second try with the new one.
        enueva->clear();
        erepite->clear();
        for (QWidget *w : {static_cast<QWidget *>(Lnueva), static_cast<QWidget *>(enueva),
                           static_cast<QWidget *>(Lrepite), static_cast<QWidget *>(erepite)})
            w->show();
        avisa(MensajeConPunto(e.mensaje()));
        enueva->setFocus();
        return;
    } catch (const ErrorAplicacion &e) {
        vaciaContrasenas();
        avisa(MensajeConPunto(e.mensaje()));
        econtrasena->setFocus();
        return;
    }
    vaciaContrasenas();
    avisa(MensajesFirmas::Firmado.arg(TextoFirma(firma)));
    emit firmado(firma);
    accept();
}

QString DialogoFirma::mensaje() const
{
    return Lmensaje->text();
}

bool DialogoFirma::pideNueva() const
{
    return !enueva->isHidden();
}

void DialogoFirma::avisa(const QString &texto)
{
    Lmensaje->setText(texto);
}

void DialogoFirma::vaciaContrasenas()
{
    econtrasena->clear();
    enueva->clear();
    erepite->clear();
}

void DialogoFirma::done(int resultado)
{
    vaciaContrasenas();
    QDialog::done(resultado);
}
