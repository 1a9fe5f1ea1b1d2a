/*
 * Shows which record address is in force, where it was taken from and whether that record can be
 * used, and lets the user test another address, keep it in the settings or remove it from them.
 * The host decides the address in force, so the window asks it again after a change instead of
 * trusting what was written. Testing leaves the settings alone. Keeping and removing both go
 * through cambiaDireccion, which applies the change, refreshes the window and, if the address in
 * force did change, has it noted in the old record and the new one.
 */
#include "ui/registro/VentanaConfiguracionRegistro.h"
#include "core/comun/AnclaRegistro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/OrdenTabulacion.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// The switch has no default label, so a compiler can warn when a new origin lacks its case. Until
// it has one, such an origin would read as the predetermined record, through the return at the
// end.
QString origenDe(OrigenDireccion origen)
{
    switch (origen) {
    case OrigenDireccion::LineaDeOrdenes:
        return QStringLiteral("la línea de órdenes (--registro)");
    case OrigenDireccion::Entorno:
        return QStringLiteral("la variable de entorno ESTABILIDAD_REGISTRO");
    case OrigenDireccion::Configuracion:
        return QStringLiteral("la configuración (Registro/direccion)");
    case OrigenDireccion::Laboratorio:
        return QStringLiteral("la configuración del laboratorio, que la fija para guardar y firmar");
    case OrigenDireccion::Predeterminada:
        break;
    }
    return QStringLiteral("el registro predeterminado de este usuario");
}

// The line that says a record can be used, and which record it is; or why this
// workstation refuses it.
QString disponible(AlmacenRegistro &almacen)
{
    // A store can open and still be refused, with no exception thrown; its reason then takes the
    // place of the whole line. prueba looks at the same rechazo to tell failure from success.
    if (!almacen.rechazo().isEmpty())
        return almacen.rechazo();
    return QStringLiteral("disponible, %1 entradas. %2").arg(almacen.cuentaEntradas()).arg(TextoAncla(AnclaDe(almacen)));
}

} // namespace

VentanaConfiguracionRegistro::VentanaConfiguracionRegistro(AnfitrionRegistro &anfitrion, QWidget *parent)
    : VentanaHija(ContextoAyuda::ConfiguracionRegistro, Colocacion::Centrada, parent), anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("VentanaConfiguracionRegistro"));
    setWindowTitle(QStringLiteral("Configuración del registro"));
    setFont(FuenteSistema());
    resize(720, 250);

    const auto etiqueta = [this](const char *nombre) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        return l;
    };
    Lenuso = etiqueta("Lenuso");
    Lorigen = etiqueta("Lorigen");
    Lestado = etiqueta("Lestado");
    edireccion = new QLineEdit(this);
    edireccion->setObjectName(QStringLiteral("edireccion"));
    FijaPista(edireccion, QStringLiteral("Dirección|sqlite:RUTA o postgresql://USUARIO@SERVIDOR:PUERTO/BASE, sin"
                                         " contraseña"));
    auto *Ldireccion = new QLabel(QStringLiteral("&Dirección:"), this);
    Ldireccion->setObjectName(QStringLiteral("Ldireccion"));
    Ldireccion->setBuddy(edireccion);
    botonProbar = new QPushButton(QStringLiteral("&Probar"), this);
    botonProbar->setObjectName(QStringLiteral("botonProbar"));
    FijaPista(botonProbar, QStringLiteral("Probar|Abre el registro de esa dirección y cuenta sus entradas"));
    botonUsar = new QPushButton(QStringLiteral("&Usar esta dirección"), this);
    botonUsar->setObjectName(QStringLiteral("botonUsar"));
    FijaPista(botonUsar, QStringLiteral("Usar esta dirección|Guarda la dirección en la configuración de este usuario"));
    botonPredeterminado = new QPushButton(QStringLiteral("P&redeterminado"), this);
    botonPredeterminado->setObjectName(QStringLiteral("botonPredeterminado"));
    FijaPista(botonPredeterminado, QStringLiteral("Predeterminado|Quita la dirección de la configuración de este"
                                                  " usuario: vale la del equipo o la predeterminada"));
    // The clicks run inside the host's ejecuta because the handlers can throw: usaClick, for one,
    // does not catch what LeeDireccionRegistro throws.
    connect(botonProbar, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { pruebaClick(); }); });
    connect(botonUsar, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { usaClick(); }); });
    connect(botonPredeterminado, &QPushButton::clicked, this,
            [this] { anfitrion_.ejecuta([this] { predeterminadoClick(); }); });

    auto *rejilla = new QGridLayout;
    const auto fila = [&](int f, const QString &titulo, QWidget *valor) {
        rejilla->addWidget(new QLabel(titulo, this), f, 0);
        rejilla->addWidget(valor, f, 1, 1, 2);
    };
    fila(0, QStringLiteral("Registro en uso:"), Lenuso);
    fila(1, QStringLiteral("Dirección tomada de:"), Lorigen);
    fila(2, QStringLiteral("Estado:"), Lestado);
    rejilla->addWidget(Ldireccion, 3, 0);
    rejilla->addWidget(edireccion, 3, 1, 1, 2);
    rejilla->setColumnStretch(1, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(botonProbar);
    botones->addWidget(botonUsar);
    botones->addWidget(botonPredeterminado);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(rejilla);
    columna->addStretch(1);
    columna->addLayout(botones);
    OrdenaTabulacion(this);

    // Needs the labels and buttons already created. It also tries the record in force, so opening
    // the window opens that record; a refusal ends up in the state line and the window still
    // appears.
    muestraEnUso();
    edireccion->setText(anfitrion_.direccionRegistro().texto);
}

// Fills linea on success, on a refused store and on an ErrorAplicacion, so the caller has a text
// to show whatever is returned. It opens with Apertura::Existente, and on a store of its own, not
// through the host's conRegistro.
bool VentanaConfiguracionRegistro::prueba(const QString &direccion, QString &linea)
{
    CursorEspera espera;
    try {
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente);
        linea = disponible(*almacen);
        return almacen->rechazo().isEmpty();
    } catch (const ErrorAplicacion &e) {
        linea = MensajeConPunto(e.mensaje());
        return false;
    }
}

void VentanaConfiguracionRegistro::muestraEnUso()
{
    const TDireccionElegida d = anfitrion_.direccionRegistro();
    Lenuso->setText(d.texto);
    // What the command line or the environment names goes before the settings.
    const bool manda = d.origen == OrigenDireccion::LineaDeOrdenes || d.origen == OrigenDireccion::Entorno;
    // With the environment in command and another address set aside, the line reads: \"la variable
    // de entorno ESTABILIDAD_REGISTRO, que manda sobre la configuración; «sqlite:otro» no se
    // usa\".
    QString origen = origenDe(d.origen) + (manda ? QStringLiteral(", que manda sobre la configuración") : QString());
    if (!d.ignorada.isEmpty())
        origen += QStringLiteral("; «%1» no se usa").arg(d.ignorada);
    Lorigen->setText(origen);
    // The laboratory's lock leaves nothing for the user to choose.
    const bool bloqueada = d.origen == OrigenDireccion::Laboratorio;
    // Set on each refresh, in both directions, so the buttons come back if the lock is gone.
    // Testing stays available under the lock, as it changes nothing.
    botonUsar->setEnabled(!bloqueada);
    botonPredeterminado->setEnabled(!bloqueada);
    QString linea;
    try {
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) { linea = disponible(r.almacen()); });
    } catch (const ErrorAplicacion &e) {
        linea = MensajeConPunto(e.mensaje());
    }
    Lestado->setText(linea);
}

QString VentanaConfiguracionRegistro::estado() const
{
    return Lestado->text();
}

// The result of prueba is not needed here, as the line already tells it. The address goes in front
// because the one tested may differ from the one in use shown above.
void VentanaConfiguracionRegistro::pruebaClick()
{
    QString linea;
    prueba(edireccion->text().trimmed(), linea);
    anfitrion_.dialogos().mensaje(this, edireccion->text().trimmed() + QStringLiteral(": ") + linea);
}

void VentanaConfiguracionRegistro::usaClick()
{
    const QString direccion = edireccion->text().trimmed();
    // Called for its exception alone. prueba would catch the same error and turn it into a
    // question, and a yes would then store an address that cannot be read.
    LeeDireccionRegistro(direccion); // an address not understood is never kept
    QString linea;
    // The question appears after a failed test and no other time: a record that is out of reach at
    // the moment can still be chosen, knowingly.
    if (!prueba(direccion, linea)
        && anfitrion_.dialogos().pregunta(this, linea + QStringLiteral("\n¿Usar esta dirección de todos modos?"),
                                          QStringLiteral("Registro"))
               != Dialogos::Respuesta::Si)
        return;
    cambiaDireccion([&] { QSettings().setValue(ClaveDireccionRegistro, direccion); });
}

void VentanaConfiguracionRegistro::predeterminadoClick()
{
    cambiaDireccion([] { QSettings().remove(ClaveDireccionRegistro); });
    // The box shows the address now in force, which need not be the predetermined one, since a
    // command line or environment address still goes before the settings.
    edireccion->setText(anfitrion_.direccionRegistro().texto);
}

// The order matters: the old address is read before the change, and the host is told of the change
// before the new one is read. If the program was started with --registro, saving another address
// leaves both readings equal; the setting is kept, but nothing is recorded because the record in
// force is the same.
void VentanaConfiguracionRegistro::cambiaDireccion(const std::function<void()> &cambio)
{
    const QString antes = anfitrion_.direccionRegistro().texto;
    cambio();
    anfitrion_.registroCambiado();
    const QString despues = anfitrion_.direccionRegistro().texto;
    muestraEnUso();
    if (despues == antes)
        return;
    QStringList fallos;
    {
        CursorEspera espera;
        // Both addresses are passed, so the change can be noted in the record left behind as well
        // as in the new one. A failure is reported and does not undo the setting. The braces end
        // the wait cursor's scope before the message opens.
        fallos = RegistraCambioDireccion(LeeDireccionRegistro(antes), LeeDireccionRegistro(despues));
    }
    if (!fallos.isEmpty())
        anfitrion_.dialogos().mensaje(this, QStringLiteral("El cambio de dirección no quedó en todos los registros. %1")
                                                .arg(fallos.join(QLatin1Char(' '))));
}

void VentanaConfiguracionRegistro::copia()
{
    // Takes the labels as shown, without asking the record again. The three texts go in a single
    // arg call, which replaces the marks in one pass; chained calls could take a \"%20\" inside an
    // address for a mark.
    QGuiApplication::clipboard()->setText(QStringLiteral("Registro en uso: %1\nDirección tomada de: %2\nEstado: %3")
                                              .arg(Lenuso->text(), Lorigen->text(), Lestado->text()));
}
