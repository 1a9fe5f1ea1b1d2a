/*
 * Lays out a study's history for a reviewer to read and records their signature that it was
 * reviewed. The rows are given by the caller and only shown; the request is made from contenido_
 * and archivo_, fixed when the dialog opens, plus the credential typed. revisaClick passes it to
 * the core through conRegistro, keeps the dialog open with a message on a refusal or an expired
 * password, and on success emits revisado and accepts.
 */
#include "ui/registro/DialogoRevision.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Revision.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/registro/AnfitrionRegistro.h"
#include "ui/registro/CamposCredencial.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DialogoRevision::DialogoRevision(AnfitrionRegistro &anfitrion, const QByteArray &contenido, const QString &archivo,
                                 const QList<TFilaHistorial> &filas, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion), contenido_(contenido), archivo_(archivo)
{
    setObjectName(QStringLiteral("DialogoRevision"));
    setWindowTitle(QStringLiteral("Revisar el historial del estudio"));
    setFont(FuenteSistema());
    setProperty(PropiedadContextoAyuda, ContextoAyuda::RevisarHistorial);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *columna = new QVBoxLayout(this);
    auto *estudio = new QLabel(MensajesFirmas::Estudio.arg(archivo), this);
    estudio->setObjectName(QStringLiteral("Lestudio"));
    estudio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    columna->addWidget(estudio);
    columna->addWidget(new QLabel(QStringLiteral("Lea el historial, primero lo que un revisor debe ver; su firma dice que"
                                                 " lo revisó hasta su última entrada."),
                                  this));
    // The exception first: what the reviewer reads first.
    const auto primeroLaExcepcion = [](QStringList columnas) {
        // Moves the last column to the front: A, B, C becomes C, A, B. The list is taken by value
        // so the caller's stays unchanged, and it must not be empty, as takeLast needs an element.
        columnas.prepend(columnas.takeLast());
        return columnas;
    };
    const QStringList cabecera = primeroLaExcepcion(ColumnasRegistro());
    stgrevision = new QTableWidget(int(filas.size()), int(cabecera.size()), this);
    stgrevision->setObjectName(QStringLiteral("stgrevision"));
    stgrevision->setHorizontalHeaderLabels(cabecera);
    stgrevision->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgrevision->verticalHeader()->hide();
    for (int f = 0; f < filas.size(); ++f) {
        // The same move as for the headings. Cells stay under the right heading only while
        // CamposRegistro gives its fields in the order and number of ColumnasRegistro.
        const QStringList campos = primeroLaExcepcion(CamposRegistro(filas[f]));
        for (int c = 0; c < campos.size(); ++c) {
            auto *celda = new QTableWidgetItem(campos[c]);
            // A text too long for its column can still be read whole by hovering over the cell.
            celda->setToolTip(campos[c]);
            stgrevision->setItem(f, c, celda);
        }
    }
    stgrevision->resizeColumnsToContents();
    stgrevision->setMinimumHeight(200);
    // The stretch gives the table the spare height when the window grows, while the credential
    // rows keep theirs.
    columna->addWidget(stgrevision, 1);

    auto *forma = new QFormLayout;
    credencial_ = std::make_unique<CamposCredencial>(this, forma);
    columna->addLayout(forma);
    Lmensaje = CreaLineaMensaje(this);
    columna->addWidget(Lmensaje);

    auto *botones = new QDialogButtonBox(this);
    QPushButton *revisar = botones->addButton(QStringLiteral("&Firmar «historial revisado»"), QDialogButtonBox::ActionRole);
    revisar->setObjectName(QStringLiteral("botonRevisar"));
    revisar->setDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(revisar, &QPushButton::clicked, this, [this] { revisaClick(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columna->addWidget(botones);
    resize(900, 520);
    credencial_->usuario()->setFocus();
}

// The unique_ptr member needs the complete CamposCredencial to delete it, and the header has only
// a forward declaration.
DialogoRevision::~DialogoRevision() = default;

// One attempt at signing the review. Differing new passwords end it before the record is opened.
// The handler for ContrasenaVencida stands before the general one because handlers are tried in
// order and the two treat the boxes differently.
void DialogoRevision::revisaClick()
{
    TPeticionRevision p{contenido_, archivo_, credencial_->credencial(), {}};
    const std::optional<QString> nueva = credencial_->nueva();
    if (!nueva) {
        Lmensaje->setText(MensajesCuentas::NoCoinciden);
        return;
    }
    // Empty on an ordinary first try; it carries a text only after muestraNueva has opened the two
    // extra boxes.
    p.contrasenaNueva = *nueva;
    TRevision revision;
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) { revision = RevisaHistorial(r, p); });
    } catch (const ContrasenaVencida &e) {
        // The current password stays in its box, because the next click sends it again together
        // with the new one.
        credencial_->muestraNueva();
        Lmensaje->setText(MensajeConPunto(e.mensaje()));
        return;
    } catch (const ErrorAplicacion &e) {
        credencial_->vacia();
        Lmensaje->setText(MensajeConPunto(e.mensaje()));
        credencial_->contrasena()->setFocus();
        return;
    }
    credencial_->vacia();
    Lmensaje->setText(MensajesRevision::Revisado.arg(archivo_, TextoRevision(revision)));
    // Receivers run before the dialog closes, and the reference they get is to a local variable:
    // one that needs the review later must copy it.
    emit revisado(revision);
    accept();
}

QString DialogoRevision::mensaje() const
{
    return Lmensaje->text();
}

bool DialogoRevision::pideNueva() const
{
    return credencial_->pideNueva();
}

// Gives the rows in the order shown, so the exception is the first field of each line, not the
// last as in CamposRegistro. A cell without an item becomes an empty field and keeps the tabs
// aligned.
QStringList DialogoRevision::filas() const
{
    QStringList lineas;
    for (int f = 0; f < stgrevision->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < stgrevision->columnCount(); ++c)
            celdas << (stgrevision->item(f, c) ? stgrevision->item(f, c)->text() : QString());
        lineas << celdas.join(QLatin1Char('\t'));
    }
    return lineas;
}

// Also reached after a successful signature, through accept(); the boxes are empty by then and
// clearing them again changes nothing. On a cancel this is the call that empties them.
void DialogoRevision::done(int resultado)
{
    credencial_->vacia();
    QDialog::done(resultado);
}
