/*
 * Lets an administrator manage the accounts of the record, on two pages of one dialog. The first
 * page takes an ID and a password, or creates the first account when the record has none;
 * entraClick keeps the accepted credential in administrador_ and turns to the second page. There
 * the buttons hand a lambda to opera, which runs it on a freshly obtained Cuentas with that
 * credential, reads the list again and puts the answer or the refusal in Lmensaje. Nothing is
 * cached between operations but the credential: the table, the events and the lifetime are
 * refilled from the record by muestraCuentas. Closing goes through done, which drops the
 * credential and empties the password boxes.
 */
#include "ui/registro/DialogoUsuarios.h"
#include "core/registro/Entrada.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/OrdenTabulacion.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QLineEdit *campo(QWidget *padre, const char *nombre, bool contrasena = false)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    if (contrasena)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// Takes autoDefault away, since a push button inside a QDialog has it by default and Enter in a
// text box could then press one, say the lock button, unasked. The door's button gets it back in
// the constructor.
QPushButton *boton(QWidget *padre, const char *nombre, const QString &titulo, const QString &pista)
{
    auto *b = new QPushButton(titulo, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    FijaPista(b, pista);
    return b;
}

const QString PuertaAdministrador = QStringLiteral("Entre con una cuenta de administrador.");
const QString PuertaPrimera = QStringLiteral(
    "El registro no tiene usuarios: cree la primera cuenta, que es de administrador.");
// %1: the account's ID.
const QString PreguntaBaja = QStringLiteral(
    "¿Dar de baja la cuenta «%1»? La baja es para siempre y su identificador no se vuelve a usar.");
const QString TituloBaja = QStringLiteral("Dar de baja");
const QString FaltaElegir = QStringLiteral("Elija una cuenta en la lista.");
} // namespace

DialogoUsuarios::DialogoUsuarios(AnfitrionRegistro &anfitrion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("DialogoUsuarios"));
    setWindowTitle(QStringLiteral("Usuarios del registro"));
    setFont(FuenteSistema());
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Usuarios);
    // The dialog deletes itself when closed, so it has to live on the heap and a pointer to it is
    // not to be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    {
        CursorEspera espera;
        // No record yet: the door offers its first administrator, who creates it.
        vacio_ = true;
        anfitrion_.conRegistro(Apertura::SiExiste,
                               [&](Registro &r) { vacio_ = Cuentas(r.almacen()).lista().isEmpty(); });
    }

    paginas = new QStackedWidget(this);

    // The door.
    auto *puerta = new QWidget(paginas);
    auto *formaPuerta = new QFormLayout(puerta);
    Lpuerta = new QLabel(vacio_ ? PuertaPrimera : PuertaAdministrador, puerta);
    Lpuerta->setObjectName(QStringLiteral("Lpuerta"));
    Lpuerta->setWordWrap(true);
    formaPuerta->addRow(Lpuerta);
    // The four boxes are created whatever the value of vacio_, because entraClick and done use
    // their pointers without asking. With accounts present, the name and the repetition stay out
    // of the form layout and are hidden; otherwise they would be drawn loose over the page's
    // corner.
    eadmin = campo(puerta, "eadmin");
    eadminnombre = campo(puerta, "eadminnombre");
    eadminclave = campo(puerta, "eadminclave", true);
    eadminrepite = campo(puerta, "eadminrepite", true);
    formaPuerta->addRow(QStringLiteral("&Identificador:"), eadmin);
    if (vacio_)
        formaPuerta->addRow(QStringLiteral("&Nombre impreso:"), eadminnombre);
    else
        eadminnombre->hide();
    formaPuerta->addRow(QStringLiteral("&Contraseña:"), eadminclave);
    if (vacio_)
        formaPuerta->addRow(QStringLiteral("&Repita la contraseña:"), eadminrepite);
    else
        eadminrepite->hide();
    botonEntrar = boton(puerta, "botonEntrar", vacio_ ? QStringLiteral("C&rear administrador") : QStringLiteral("&Entrar"),
                        vacio_ ? QStringLiteral("Crear administrador|Crea la primera cuenta del registro, de"
                                                " administrador")
                               : QStringLiteral("Entrar|Comprueba la contraseña del administrador"));
    // Enter in the door's boxes presses this button. Once the accounts page is shown the button is
    // no longer visible, and QDialog passes over a default button that is not visible.
    botonEntrar->setAutoDefault(true);
    botonEntrar->setDefault(true);
    formaPuerta->addRow(botonEntrar);
    connect(botonEntrar, &QPushButton::clicked, this, [this] { entraClick(); });
    // The door is page 0 and the accounts page 1, the index entraClick switches to, so the order
    // of the two addWidget calls matters.
    paginas->addWidget(puerta);

    // The accounts.
    auto *cuentas = new QWidget(paginas);
    auto *columna = new QVBoxLayout(cuentas);
    Lsucesos = new QLabel(cuentas);
    Lsucesos->setObjectName(QStringLiteral("Lsucesos"));
    Lsucesos->setWordWrap(true);
    Lsucesos->setTextInteractionFlags(Qt::TextSelectableByMouse);
    columna->addWidget(Lsucesos);
    // The number of columns comes from the tabs in the header text, while muestraCuentas writes
    // columns 0 to 3: ID, name, roles and state. A column added to one needs its counterpart in
    // the other.
    const QStringList cabecera = MensajesCuentas::CabeceraUsuarios.split(QLatin1Char('\t'));
    stgusuarios = new QTableWidget(0, int(cabecera.size()), cuentas);
    stgusuarios->setObjectName(QStringLiteral("stgusuarios"));
    stgusuarios->setHorizontalHeaderLabels(cabecera);
    stgusuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgusuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgusuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    stgusuarios->verticalHeader()->hide();
    stgusuarios->horizontalHeader()->setStretchLastSection(true);
    stgusuarios->setMinimumHeight(150);
    columna->addWidget(stgusuarios, 1);

    auto *sobreElegida = new QHBoxLayout;
    auto *bloquear = boton(cuentas, "botonBloquear", QStringLiteral("&Bloquear"),
                           QStringLiteral("Bloquear|Bloquea la cuenta elegida: no firma hasta que se desbloquee"));
    auto *desbloquear = boton(cuentas, "botonDesbloquear", QStringLiteral("&Desbloquear"),
                              QStringLiteral("Desbloquear|Desbloquea la cuenta elegida"));
    auto *baja = boton(cuentas, "botonBaja", QStringLiteral("Dar de &baja"),
                       QStringLiteral("Dar de baja|Da de baja la cuenta elegida para siempre"));
    connect(bloquear, &QPushButton::clicked, this, [this] { bloqueaClick(); });
    connect(desbloquear, &QPushButton::clicked, this, [this] { desbloqueaClick(); });
    connect(baja, &QPushButton::clicked, this, [this] { bajaClick(); });
    sobreElegida->addWidget(bloquear);
    sobreElegida->addWidget(desbloquear);
    sobreElegida->addWidget(baja);
    sobreElegida->addStretch(1);
    columna->addLayout(sobreElegida);

    auto *grupo = new QGroupBox(QStringLiteral("Cuenta nueva o contraseña nueva"), cuentas);
    auto *rejilla = new QGridLayout(grupo);
    eid = campo(grupo, "eid");
    enombre = campo(grupo, "enombre");
    eclave = campo(grupo, "eclave", true);
    erepite = campo(grupo, "erepite", true);
    // A grid layout, unlike the door's form layout, does not tie a label to its box, so the buddy
    // is set by hand; without it the & letter would not move the focus.
    const auto etiqueta = [&](const QString &texto, QWidget *compa) {
        auto *l = new QLabel(texto, grupo);
        l->setBuddy(compa);
        return l;
    };
    rejilla->addWidget(etiqueta(QStringLiteral("&Identificador:"), eid), 0, 0);
    rejilla->addWidget(eid, 0, 1);
    rejilla->addWidget(etiqueta(QStringLiteral("&Nombre impreso:"), enombre), 0, 2);
    rejilla->addWidget(enombre, 0, 3);
    auto *roles = new QHBoxLayout;
    xanalista = new QCheckBox(MensajesCuentas::RolAnalista, grupo);
    xrevisor = new QCheckBox(MensajesCuentas::RolRevisor, grupo);
    xaprobador = new QCheckBox(MensajesCuentas::RolAprobador, grupo);
    xadministrador = new QCheckBox(MensajesCuentas::RolAdministrador, grupo);
    // The caption is also data: creaClick passes the text of the checked boxes to LeeRoles, so a
    // caption has to remain a word LeeRoles understands. It forms the object name as well, an x
    // followed by the caption.
    for (QCheckBox *x : {xanalista, xrevisor, xaprobador, xadministrador}) {
        x->setObjectName(QStringLiteral("x") + x->text());
        roles->addWidget(x);
    }
    roles->addStretch(1);
    rejilla->addWidget(new QLabel(QStringLiteral("Roles:"), grupo), 1, 0);
    rejilla->addLayout(roles, 1, 1, 1, 3);
    rejilla->addWidget(etiqueta(QStringLiteral("&Contraseña:"), eclave), 2, 0);
    rejilla->addWidget(eclave, 2, 1);
    rejilla->addWidget(etiqueta(QStringLiteral("Re&pita la contraseña:"), erepite), 2, 2);
    rejilla->addWidget(erepite, 2, 3);
    auto *crear = boton(grupo, "botonCrear", QStringLiteral("C&rear cuenta"),
                        QStringLiteral("Crear cuenta|Crea la cuenta con el identificador, el nombre, los roles y la"
                                       " contraseña escritos; la cuenta la cambia antes de su primera firma"));
    auto *restablecer = boton(grupo, "botonRestablecer", QStringLiteral("Restablecer con&traseña"),
                              QStringLiteral("Restablecer contraseña|Pone la contraseña escrita a la cuenta elegida;"
                                             " la cuenta la cambia antes de su próxima firma"));
    connect(crear, &QPushButton::clicked, this, [this] { creaClick(); });
    connect(restablecer, &QPushButton::clicked, this, [this] { restableceClick(); });
    auto *acciones = new QHBoxLayout;
    acciones->addWidget(crear);
    acciones->addWidget(restablecer);
    acciones->addStretch(1);
    rejilla->addLayout(acciones, 3, 0, 1, 4);
    columna->addWidget(grupo);

    auto *filaVigencia = new QHBoxLayout;
    svigencia = new QSpinBox(cuentas);
    svigencia->setObjectName(QStringLiteral("svigencia"));
    // The special text replaces the number at the minimum of the range, so 0 reads \"no vencen\"
    // and 90 reads \"90 días\". Raising the minimum would move that text to another value and
    // leave no way to choose 0.
    svigencia->setRange(0, 3650);
    svigencia->setSuffix(QStringLiteral(" días"));
    svigencia->setSpecialValueText(QStringLiteral("no vencen"));
    auto *vigencia = boton(cuentas, "botonVigencia", QStringLiteral("Fijar &vigencia"),
                           QStringLiteral("Vigencia|Días que vale una contraseña; 0: no vencen"));
    connect(vigencia, &QPushButton::clicked, this, [this] { vigenciaClick(); });
    auto *Lvigencia = new QLabel(QStringLiteral("Vi&gencia de las contraseñas:"), cuentas);
    Lvigencia->setBuddy(svigencia);
    filaVigencia->addWidget(Lvigencia);
    filaVigencia->addWidget(svigencia);
    filaVigencia->addWidget(vigencia);
    filaVigencia->addStretch(1);
    columna->addLayout(filaVigencia);
    paginas->addWidget(cuentas);
    // The door alone sizes the dialog until the administrator is in.
    cuentas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Lmensaje = new QLabel(this);
    Lmensaje->setObjectName(QStringLiteral("Lmensaje"));
    Lmensaje->setWordWrap(true);
    Lmensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *botones = new QDialogButtonBox(this);
    // Rejecting leads to done, where the passwords are dropped. Without autoDefault, Enter in a
    // box does not close the dialog.
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(paginas, 1);
    todo->addWidget(Lmensaje);
    todo->addWidget(botones);
    // Comes after the widgets and layouts are in place. The size hint that follows is the door's,
    // because the accounts page has an Ignored size policy by now, and so the dialog opens low.
    OrdenaTabulacion(this);
    resize(520, sizeHint().height());
    eadmin->setFocus();
}

DialogoUsuarios::~DialogoUsuarios() = default;

void DialogoUsuarios::avisa(const QString &texto)
{
    Lmensaje->setText(texto);
}

QString DialogoUsuarios::mensaje() const
{
    return Lmensaje->text();
}

// True from an accepted entry until done empties the credential.
bool DialogoUsuarios::dentro() const
{
    return administrador_.has_value();
}

// Both texts are read before the boxes are cleared, and the boxes are cleared whether they agree
// or not, so a mismatch means typing both again. Two empty boxes agree and give back an empty
// string, which is not nullopt: callers go on with it and Cuentas receives it.
std::optional<QString> DialogoUsuarios::nuevaContrasena(QLineEdit *nueva, QLineEdit *repite)
{
    const QString clave = nueva->text();
    const bool iguales = clave == repite->text();
    nueva->clear();
    repite->clear();
    if (!iguales) {
        avisa(MensajesCuentas::NoCoinciden);
        return std::nullopt;
    }
    return clave;
}

// Copies the credential out of the boxes first, so they can be emptied before the record is asked.
// On an empty record the account is created and its credential then serves as the administrator's;
// otherwise entraAdministrador has to accept it. A mismatch or a refusal leaves administrador_ and
// vacio_ as they were, so the door stays and can be tried again.
void DialogoUsuarios::entraClick()
{
    TCredencial credencial{eadmin->text().trimmed(), eadminclave->text()};
    try {
        CursorEspera espera;
        if (vacio_) {
            const std::optional<QString> clave = nuevaContrasena(eadminclave, eadminrepite);
            if (!clave)
                return;
            credencial.contrasena = *clave;
            // This is the one place in the dialog that opens with CreaSiFalta; the others do not
            // ask for a record to be created. The nullopt stands where creaClick passes the
            // administrator's credential, as there is no account yet to authorise this one.
            anfitrion_.conRegistro(Apertura::CreaSiFalta, [&](Registro &r) {
                Cuentas(r.almacen())
                    .crea(TAltaCuenta{credencial.usuario, eadminnombre->text().trimmed(),
                                      {Rol::Administrador}, credencial.contrasena},
                          std::nullopt);
            });
        } else {
            // Emptied before the check, so a wrong password does not stay in the box either;
            // credencial already holds its copy.
            eadminclave->clear();
            anfitrion_.conRegistro(Apertura::Existente,
                                   [&](Registro &r) { Cuentas(r.almacen()).entraAdministrador(credencial); });
        }
    } catch (const ErrorAplicacion &e) {
        eadminclave->clear();
        eadminrepite->clear();
        avisa(MensajeConPunto(e.mensaje()));
        return;
    }
    // Kept apart because vacio_ changes two lines below and the final message still depends on
    // which way the administrator came in.
    const bool primera = vacio_;
    administrador_ = credencial;
    vacio_ = false;
    // The current widget is the door here and the accounts page two lines below. Swapping the
    // policies around the page change makes the visible page alone count in the size hint of the
    // stack.
    paginas->currentWidget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    paginas->setCurrentIndex(1);
    paginas->currentWidget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Grows but never shrinks: a dialog of 520 by 300 becomes 680 by 520, and one widened by the
    // user to 900 by 400 becomes 900 by 520.
    resize(std::max(width(), 680), std::max(height(), 520));
    muestraCuentas();
    avisa(primera ? MensajesCuentas::Creada.arg(credencial.usuario, eadminnombre->text().trimmed(),
                                                MensajesCuentas::RolAdministrador)
                  : QString());
    eid->setFocus();
}

// Reads all it needs within one conRegistro and touches the widgets afterwards. estados runs
// parallel to lista, the state of account f at index f, and one value of ahora serves the whole
// list, so that the states refer to the same instant.
void DialogoUsuarios::muestraCuentas()
{
    QList<TCuenta> lista;
    QStringList estados;
    int vigencia = 0;
    anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) {
        Cuentas cuentas(r.almacen());
        lista = cuentas.lista();
        vigencia = cuentas.vigencia();
        const QString ahora = InstanteUtc(QDateTime::currentMSecsSinceEpoch());
        for (const TCuenta &c : lista)
            estados << EstadoCuenta(cuentas, c, ahora);
    });
    // The choice is remembered by its ID, not its row, since the new list may place the account
    // elsewhere. It has to be read before the rows are refilled, because setItem replaces the old
    // items.
    const QString elegidaAntes = stgusuarios->currentRow() >= 0 && stgusuarios->item(stgusuarios->currentRow(), 0)
                                     ? stgusuarios->item(stgusuarios->currentRow(), 0)->text()
                                     : QString();
    stgusuarios->setRowCount(int(lista.size()));
    for (int f = 0; f < lista.size(); ++f) {
        const TCuenta &c = lista[f];
        const QString textos[] = {c.id, c.nombre, PalabrasRoles(c.roles, QStringLiteral(", ")), estados.value(f)};
        for (int k = 0; k < 4; ++k)
            stgusuarios->setItem(f, k, new QTableWidgetItem(textos[k]));
    }
    stgusuarios->resizeColumnsToContents();
    stgusuarios->horizontalHeader()->setStretchLastSection(true);
    // The title goes on the first line and the events below it, and sucesos undoes this by
    // comparing that first line with the title. With two events the label has three lines and
    // sucesos returns the last two; with none it holds SinSucesos and sucesos returns an empty
    // list.
    const QStringList pendientes = SucesosPendientes(lista);
    Lsucesos->setText(pendientes.isEmpty() ? MensajesCuentas::SinSucesos
                                           : (QStringList{MensajesCuentas::TituloSucesos} + pendientes).join(QLatin1Char('\n')));
    // Overwrites whatever the box held, typed but unsaved values included, with the lifetime in
    // the record.
    svigencia->setValue(vigencia);
    if (!elegidaAntes.isEmpty())
        elige(elegidaAntes);
}

QStringList DialogoUsuarios::filas() const
{
    QStringList lineas;
    for (int f = 0; f < stgusuarios->rowCount(); ++f) {
        QStringList celdas;
        for (int k = 0; k < stgusuarios->columnCount(); ++k)
            celdas << (stgusuarios->item(f, k) ? stgusuarios->item(f, k)->text() : QString());
        lineas << celdas.join(QLatin1Char('\t'));
    }
    return lineas;
}

QStringList DialogoUsuarios::sucesos() const
{
    QStringList lineas = Lsucesos->text().split(QLatin1Char('\n'));
    if (lineas.value(0) == MensajesCuentas::TituloSucesos)
        return lineas.mid(1);
    return {};
}

// Compares the whole text of the ID column, case included. An ID not in the list leaves the
// selection as it was.
void DialogoUsuarios::elige(const QString &id)
{
    for (int f = 0; f < stgusuarios->rowCount(); ++f)
        if (stgusuarios->item(f, 0) && stgusuarios->item(f, 0)->text() == id)
            stgusuarios->selectRow(f);
}

// The current cell and the selection are separate things in Qt: a row can stay current after its
// selection is cleared. Both are checked, so that an operation does not fall on an account that is
// not highlighted.
std::optional<QString> DialogoUsuarios::elegida()
{
    const int f = stgusuarios->currentRow();
    if (f < 0 || !stgusuarios->item(f, 0) || stgusuarios->selectedItems().isEmpty()) {
        avisa(FaltaElegir);
        return std::nullopt;
    }
    return stgusuarios->item(f, 0)->text();
}

// Does nothing until the administrator is in. The operation runs before opera returns, which is
// why the callers' lambdas may capture their locals by reference. The list is read again after the
// operation has ended without a refusal; a refusal skips both that and the answer, and the table
// keeps its rows.
void DialogoUsuarios::opera(const std::function<QString(Cuentas &, const TCredencial &)> &operacion)
{
    if (!administrador_)
        return;
    QString respuesta;
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) {
            Cuentas cuentas(r.almacen());
            respuesta = operacion(cuentas, *administrador_);
        });
        muestraCuentas();
    } catch (const ErrorAplicacion &e) {
        avisa(MensajeConPunto(e.mensaje()));
        return;
    }
    avisa(respuesta);
}

// The password boxes are emptied before the record is asked, so a refusal means typing the
// password again. The ID, the name and the roles are cleared inside the operation, after crea has
// returned, so a refusal leaves them ready to be corrected.
void DialogoUsuarios::creaClick()
{
    QStringList roles;
    for (QCheckBox *x : {xanalista, xrevisor, xaprobador, xadministrador})
        if (x->isChecked())
            roles << x->text();
    const std::optional<QString> clave = nuevaContrasena(eclave, erepite);
    if (!clave)
        return;
    opera([&](Cuentas &cuentas, const TCredencial &admin) {
        const TCuenta c = cuentas.crea(TAltaCuenta{eid->text().trimmed(), enombre->text().trimmed(),
                                                   LeeRoles(roles.join(QLatin1Char(','))), *clave},
                                       admin);
        eid->clear();
        enombre->clear();
        for (QCheckBox *x : {xanalista, xrevisor, xaprobador, xadministrador})
            x->setChecked(false);
        // Built from the returned account, as the boxes are already empty at this point.
        return MensajesCuentas::Creada.arg(c.id, c.nombre, PalabrasRoles(c.roles, QStringLiteral(", ")));
    });
}

void DialogoUsuarios::bloqueaClick()
{
    if (const auto id = elegida())
        opera([&](Cuentas &cuentas, const TCredencial &admin) {
            cuentas.bloquea(*id, admin);
            return MensajesCuentas::HechoBloqueo.arg(*id);
        });
}

void DialogoUsuarios::desbloqueaClick()
{
    if (const auto id = elegida())
        opera([&](Cuentas &cuentas, const TCredencial &admin) {
            cuentas.desbloquea(*id, admin);
            return MensajesCuentas::HechoDesbloqueo.arg(*id);
        });
}

// The account is the one chosen in the list, not the one written in eid; from the group below, the
// password boxes alone are used. The choice is checked first, so that forgetting it does not cost
// the password already typed.
void DialogoUsuarios::restableceClick()
{
    const auto id = elegida();
    if (!id)
        return;
    const std::optional<QString> clave = nuevaContrasena(eclave, erepite);
    if (!clave)
        return;
    opera([&](Cuentas &cuentas, const TCredencial &admin) {
        cuentas.restablece(*id, *clave, admin);
        return MensajesCuentas::HechoRestablecida.arg(*id);
    });
}

void DialogoUsuarios::bajaClick()
{
    const auto id = elegida();
    // An answer other than Si, closing the question included, leaves the account as it is.
    if (!id)
        return;
    // For good: asked first.
    if (anfitrion_.dialogos().pregunta(this, PreguntaBaja.arg(*id), TituloBaja) != Dialogos::Respuesta::Si)
        return;
    opera([&](Cuentas &cuentas, const TCredencial &admin) {
        cuentas.daDeBaja(*id, admin);
        return MensajesCuentas::HechoBaja.arg(*id);
    });
}

void DialogoUsuarios::vigenciaClick()
{
    // Read before opera, because muestraCuentas puts the record's value back in the box. With 90
    // the answer carries the 90; with 0 it is the text for passwords that do not expire. A refusal
    // does not refresh the box, so the number typed stays.
    const int dias = svigencia->value();
    opera([&](Cuentas &cuentas, const TCredencial &admin) {
        cuentas.fijaVigencia(dias, admin);
        return dias > 0 ? MensajesCuentas::HechoVigencia.arg(dias) : MensajesCuentas::HechoSinVigencia;
    });
}

// Accepting, rejecting and the window's close button all pass through here. The credential and the
// boxes are emptied before QDialog::done closes the dialog; from then on opera returns at its
// first check.
void DialogoUsuarios::done(int resultado)
{
    administrador_.reset();
    for (QLineEdit *e : {eadminclave, eadminrepite, eclave, erepite})
        e->clear();
    QDialog::done(resultado);
}
