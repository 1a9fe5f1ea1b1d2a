/*
 * Checks study files, or the whole record, against the record in use and adds the resulting lines
 * to a read-only text. The two buttons lead to verificaArchivo and registroClick, which open the
 * record through anfitrion_ for each check and hand their lines to anota. An ErrorAplicacion
 * raised by a check is caught and written as one more line, so the window stays usable and earlier
 * results remain above it.
 */
#include "ui/registro/VentanaVerificacion.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CopiaTexto.h"
#include "ui/comun/OrdenTabulacion.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

VentanaVerificacion::VentanaVerificacion(AnfitrionRegistro &anfitrion, const std::optional<QString> &archivo,
                                         QWidget *parent)
    : VentanaHija(ContextoAyuda::Verificar, Colocacion::EnCascada, parent), anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("VentanaVerificacion"));
    setWindowTitle(QStringLiteral("Verificación del registro"));
    setFont(FuenteSistema());
    resize(760, 320);

    // The address is read once, for the label, when the window is built.
    const TDireccionElegida direccion = anfitrion.direccionRegistro();
    Lregistro = new QLabel(QStringLiteral("Registro: ") + direccion.texto, this);
    Lregistro->setObjectName(QStringLiteral("Lregistro"));
    Lregistro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    botonEstudio = new QPushButton(QStringLiteral("&Estudio..."), this);
    botonEstudio->setObjectName(QStringLiteral("botonEstudio"));
    FijaPista(botonEstudio, QStringLiteral("Estudio|Dice si un archivo de estudio es un estado registrado, una versión"
                                           " anterior o no registrado"));
    botonRegistro = new QPushButton(QStringLiteral("&Registro entero"), this);
    botonRegistro->setObjectName(QStringLiteral("botonRegistro"));
    FijaPista(botonRegistro, QStringLiteral("Registro entero|Comprueba que ninguna entrada del registro se alteró,"
                                            " se borró o cambió de lugar"));
    mmverificacion = new QPlainTextEdit(this);
    mmverificacion->setObjectName(QStringLiteral("mmverificacion"));
    mmverificacion->setReadOnly(true);
    mmverificacion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(botonEstudio, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { estudioClick(); }); });
    connect(botonRegistro, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { registroClick(); }); });

    auto *botones = new QHBoxLayout;
    botones->addWidget(botonEstudio);
    botones->addWidget(botonRegistro);
    botones->addStretch(1);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(Lregistro);
    columna->addLayout(botones);
    columna->addWidget(mmverificacion, 1);
    OrdenaTabulacion(this);

    // Comes last because the check writes into mmverificacion, which must exist by then.
    if (archivo)
        verificaArchivo(*archivo);
}

void VentanaVerificacion::anota(const QStringList &lineas)
{
    // Lines are added at the end and nothing is cleared, so the results of successive checks stay
    // one under another.
    for (const QString &l : lineas)
        mmverificacion->appendPlainText(l);
}

void VentanaVerificacion::verificaArchivo(const QString &ruta)
{
    QByteArray bytes;
    try {
        bytes = LeeBytes(ruta);
        // The parsed study is discarded: the parse only proves that the bytes can be read as a
        // study. A file that fails is reported with its path, and the record is not opened for it.
        // The bytes compared below are the same ones, read once.
        LeeW07(bytes);
    } catch (const ErrorAplicacion &e) {
        anota({MensajesRegistro::ArchivoIlegible.arg(ruta, MensajeConPunto(e.mensaje()))});
        return;
    }
    // A local object, so the wait cursor goes away on every way out, errors included.
    CursorEspera espera;
    try {
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) {
            // The file's lines and the anchor's are read inside the same enUnaVista call. The full
            // list is built before anota runs, so if either part fails none of it is shown, only
            // the error.
            r.almacen().enUnaVista(
                [&] { anota(LineasVerificacion(ruta, r.verificaArchivo(bytes, ruta)) + LineasAncla(r.almacen())); });
        });
    } catch (const ErrorAplicacion &e) {
        // The record's failure stays in the window's text as well as in the status line.
        anota({MensajeConPunto(e.mensaje())});
    }
}

void VentanaVerificacion::estudioClick()
{
    const auto ruta = anfitrion_.dialogos().archivoAbrir(this, QString(), QString());
    // A cancelled dialog gives no path, and the text is left as it was.
    if (ruta)
        verificaArchivo(*ruta);
}

void VentanaVerificacion::registroClick()
{
    CursorEspera espera;
    try {
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) {
            // LineasVerificacionRegistro needs somewhere to put this result; the window shows only
            // the lines.
            bool bien = false;
            anota(LineasVerificacionRegistro(r, bien));
        });
    } catch (const ErrorAplicacion &e) {
        anota({MensajeConPunto(e.mensaje())});
    }
}

QString VentanaVerificacion::texto() const
{
    return mmverificacion->toPlainText();
}

void VentanaVerificacion::copia()
{
    CopiaTexto(*mmverificacion);
}
