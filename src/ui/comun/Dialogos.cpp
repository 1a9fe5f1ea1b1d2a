/*
 * Builds the application's modal dialogs and reduces what the user does in them to plain values:
 * an enum, an optional path or text, or a bool. Each dialog is a local object run with exec(), so
 * a call returns only when the dialog has closed and its child widgets go with it. Plain messages
 * share one helper, and both kinds of reason request share another, which shows the changes in the
 * same table that the changed-file dialog uses. Dismissing a dialog has its own result, such as an
 * empty optional or Cancelar, except in the two-way choice, where it counts as the second answer.
 */
#include "ui/comun/Dialogos.h"
#include "core/registro/ClavesRegistro.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/shell/ContextosAyuda.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
int muestra(QWidget *padre, QMessageBox::Icon icono, const QString &texto, const QString &titulo,
            QMessageBox::StandardButtons botones, QMessageBox::StandardButton porOmision)
{
    QMessageBox caja(icono, titulo, texto, botones, padre);
    caja.setDefaultButton(porOmision);
    // F1 in a message box: the topic that lists the messages and what to do.
    caja.setProperty(PropiedadContextoAyuda, ContextoAyuda::Mensajes);
    return caja.exec();
}
} // namespace

void DialogosQt::mensaje(QWidget *padre, const QString &texto)
{
    muestra(padre, QMessageBox::NoIcon, texto, Textos::TituloAplicacion, QMessageBox::Ok, QMessageBox::Ok);
}

void DialogosQt::error(QWidget *padre, const QString &texto)
{
    muestra(padre, QMessageBox::Critical, texto, Textos::TituloAplicacion, QMessageBox::Ok, QMessageBox::Ok);
}

// Three-way answer: the standard button that closed the box is mapped to Respuesta, and whatever
// is neither Yes nor No falls to Cancelar.
Dialogos::Respuesta DialogosQt::pregunta(QWidget *padre, const QString &texto, const QString &titulo)
{
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                     padre);
    caja.setDefaultButton(QMessageBox::Yes);
    // Escape and the window's close button report Cancel, so dismissing the question is never
    // taken for a No.
    caja.setEscapeButton(QMessageBox::Cancel);
    // The one question asks whether to save a study being closed.
    caja.setProperty(PropiedadContextoAyuda, ContextoAyuda::Cerrar);
    switch (caja.exec()) {
    case QMessageBox::Yes:
        return Respuesta::Si;
    case QMessageBox::No:
        return Respuesta::No;
    default:
        return Respuesta::Cancelar;
    }
}

// Two-way choice under the caller's own button texts. Closing the box without choosing returns No,
// so the caller can't tell a refusal from a dismissal, and no should name the outcome that suits
// both.
Dialogos::Respuesta DialogosQt::elige(QWidget *padre, const QString &texto, const QString &titulo, const QString &si,
                                      const QString &no)
{
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::NoButton, padre);
    QPushButton *botonSi = caja.addButton(si, QMessageBox::AcceptRole);
    QPushButton *botonNo = caja.addButton(no, QMessageBox::RejectRole);
    caja.setDefaultButton(botonSi);
    caja.setEscapeButton(botonNo);
    caja.setProperty(PropiedadContextoAyuda, ContextoAyuda::Guardar);
    caja.exec();
    // With custom buttons the value of exec() is not a StandardButton, so the answer is read by
    // comparing the clicked button's pointer.
    return caja.clickedButton() == botonSi ? Respuesta::Si : Respuesta::No;
}

std::optional<QString> DialogosQt::archivoAbrir(QWidget *padre, const QString &inicial, const QString &carpeta)
{
    // The starting place is inicial when there is one; carpeta serves only when it is empty.
    QFileDialog dialogo(padre, QString(), inicial.isEmpty() ? carpeta : inicial, Textos::FiltroW07);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // A name typed without a suffix is completed: "lote" is taken as "lote.w07".
    dialogo.setDefaultSuffix(QStringLiteral("w07"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::Abrir);
    // ExistingFile mode allows a single file, so the first selected entry is the whole answer;
    // cancelling gives nullopt.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

// Returns the path together with the index in tipos of the type chosen, so the caller knows which
// format to write without looking at the suffix.
std::optional<ArchivoElegido> DialogosQt::archivoGuardar(QWidget *padre, const QString &titulo,
                                                         const QList<TipoArchivo> &tipos, const QString &propuesto,
                                                         const QString &carpeta)
{
    // Kept in the same order as tipos, because a position found in this list is used as an index
    // into that one.
    QStringList filtros;
    for (const TipoArchivo &t : tipos)
        filtros << t.filtro;
    QFileDialog dialogo(padre, titulo, carpeta);
    dialogo.setNameFilters(filtros);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // F1: a study's save ("Guardar &como..."), or the export that offers other types.
    const bool estudio = tipos.value(0).sufijo == QLatin1String("w07");
    dialogo.setProperty(PropiedadContextoAyuda, estudio ? ContextoAyuda::GuardarComo : ContextoAyuda::Exportar);
    // A name typed without a suffix takes the chosen type's.
    const auto tipoElegido = [&] { return std::max(0, int(filtros.indexOf(dialogo.selectedNameFilter()))); };
    // Choosing a filter is what triggers the update below, so the first type's suffix is set by
    // hand for a user who never touches the filter. value(0) gives a default-built type for an
    // empty list, where indexing would read out of range.
    dialogo.setDefaultSuffix(tipos.value(0).sufijo);
    // With two types, choosing the second filter makes indexOf give 1, and names typed from then
    // on take tipos[1]'s suffix. A filter that is not found gives -1, which max raises to 0, the
    // first type.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
                     [&] { dialogo.setDefaultSuffix(tipos.value(tipoElegido()).sufijo); });
    dialogo.selectFile(propuesto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return ArchivoElegido{dialogo.selectedFiles().constFirst(), tipoElegido()};
}

namespace {
// The changes as a table: field or cell, and its two values under their headings.
QTableWidget *tablaDeCambios(QWidget *padre, const QList<TCambio> &cambios, const QString &antes, const QString &despues)
{
    // The table belongs to padre and takes ownership of the items set in it, so nothing here needs
    // deleting.
    auto *tabla = new QTableWidget(int(cambios.size()), 3, padre);
    tabla->setObjectName(QStringLiteral("stgcambios"));
    tabla->setHorizontalHeaderLabels({QStringLiteral("Campo o celda"), antes, despues});
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->verticalHeader()->hide();
    for (int f = 0; f < cambios.size(); ++f) {
        const TCambio &c = cambios[f];
        // The order must match the three header labels: place, earlier value, new value.
        const QString textos[] = {PalabraLugar(c.lugar), c.anterior, c.nuevo};
        for (int k = 0; k < 3; ++k)
            tabla->setItem(f, k, new QTableWidgetItem(textos[k]));
    }
    tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return tabla;
}

// The reasons dialog: what it explains, the changes, the box; an obligatory reason keeps
// "&Guardar" off while the box is blank.
std::optional<QString> pideMotivo(QWidget *padre, const QString &titulo, const QString &explica,
                                  const QList<TCambio> &cambios, const QString &etiquetaMotivo, bool obligatorio)
{
    // CustomizeWindowHint drops the default title bar controls, leaving the title and the close
    // button named here.
    QDialog dialogo(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialogo.setObjectName(QStringLiteral("DialogoMotivo"));
    dialogo.setWindowTitle(titulo);
    auto *columna = new QVBoxLayout(&dialogo);
    auto *explicacion = new QLabel(explica, &dialogo);
    // A long explanation wraps; the short one keeps its line, as it always had.
    explicacion->setWordWrap(explica.size() > 60);
    columna->addWidget(explicacion);
    columna->addWidget(tablaDeCambios(&dialogo, cambios, QStringLiteral("Valor anterior"), QStringLiteral("Valor nuevo")));
    auto *texto = new QLineEdit(&dialogo);
    texto->setObjectName(QStringLiteral("emotivo"));
    auto *etiqueta = new QLabel(etiquetaMotivo, &dialogo);
    etiqueta->setBuddy(texto);
    columna->addWidget(etiqueta);
    columna->addWidget(texto);
    auto *botones = new QDialogButtonBox(&dialogo);
    QPushButton *guardar = botones->addButton(QStringLiteral("&Guardar"), QDialogButtonBox::AcceptRole);
    guardar->setDefault(true);
    if (obligatorio) {
        // The box starts empty and textChanged comes only with an edit, so the button has to start
        // disabled. While it is, Enter does not accept the dialog either. Spaces alone keep it
        // off, since the text is trimmed before the test.
        guardar->setEnabled(false);
        QObject::connect(texto, &QLineEdit::textChanged, guardar,
                         [guardar](const QString &t) { guardar->setEnabled(!t.trimmed().isEmpty()); });
    }
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    columna->addWidget(botones);
    dialogo.resize(560, 360);
    texto->setFocus();
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text goes back as typed, untrimmed. An empty string means accepted without a reason,
    // possible only when it is not obligatory, while nullopt means cancelled; callers must keep
    // the two apart.
    return texto->text();
}
} // namespace

// Only Libre lets the reason stay blank; the other requests differ in the label, which for
// AnulaFirmas also warns that the signatures will be voided.
std::optional<QString> DialogosQt::motivo(QWidget *padre, const QList<TCambio> &cambios, PedidoMotivo pedido)
{
    // This explanation has 35 characters, under the limit of 60, so it is not wrapped.
    return pideMotivo(padre, QStringLiteral("Motivo del cambio"), QStringLiteral("El registro guardará estos cambios:"),
                      cambios,
                      pedido == PedidoMotivo::AnulaFirmas
                          ? QStringLiteral("&Motivo (obligatorio: las firmas del estudio quedarán anuladas):")
                      : pedido == PedidoMotivo::Obligatorio ? QStringLiteral("&Motivo (obligatorio):")
                                                            : QStringLiteral("&Motivo (puede quedar en blanco):"),
                      pedido != PedidoMotivo::Libre);
}

std::optional<QString> DialogosQt::motivoExterno(QWidget *padre, const QString &archivo, const QList<TCambio> &cambios)
{
    return pideMotivo(padre, QStringLiteral("Modificado fuera del programa"),
                      QStringLiteral("El archivo %1 se modificó fuera del programa. El registro guardará estos cambios, "
                                     "desde el último estado registrado del estudio:")
                          .arg(CitaEnMensaje(archivo)),
                      cambios, QStringLiteral("&Motivo de esos cambios (obligatorio):"), true);
}

Dialogos::AnteCambio DialogosQt::archivoCambiado(QWidget *padre, const QString &texto, const QList<TCambio> &cambios,
                                                 bool puedeRecargar)
{
    QDialog dialogo(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialogo.setObjectName(QStringLiteral("DialogoArchivoCambiado"));
    dialogo.setWindowTitle(QStringLiteral("El archivo cambió"));
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::Mensajes);
    auto *columna = new QVBoxLayout(&dialogo);
    auto *explicacion = new QLabel(texto, &dialogo);
    explicacion->setWordWrap(true);
    columna->addWidget(explicacion);
    // With no differences to list, the table and its heading are left out and the dialog opens 160
    // high instead of 380.
    if (!cambios.isEmpty()) {
        columna->addWidget(new QLabel(QStringLiteral("Lo que tiene el archivo, frente a lo que tiene la ventana:"), &dialogo));
        columna->addWidget(tablaDeCambios(&dialogo, cambios, QStringLiteral("En la ventana"), QStringLiteral("En el archivo")));
    }
    auto *botones = new QDialogButtonBox(&dialogo);
    AnteCambio respuesta = AnteCambio::Cancelar;
    const auto boton = [&](const QString &titulo, AnteCambio que) {
        QPushButton *b = botones->addButton(titulo, QDialogButtonBox::ActionRole);
        // que is copied because it is a parameter of boton, gone by the time of the click;
        // respuesta and dialogo are captured by reference and outlive exec(). The button box emits
        // neither accepted nor rejected for an ActionRole button, so the handler closes the dialog
        // itself.
        QObject::connect(b, &QPushButton::clicked, &dialogo, [&, que] {
            respuesta = que;
            dialogo.accept();
        });
        return b;
    };
    boton(QStringLiteral("Guardar &como..."), AnteCambio::GuardarComo)->setDefault(true);
    // Stays visible but disabled when reloading is not possible.
    boton(QStringLiteral("&Recargar el archivo"), AnteCambio::Recargar)->setEnabled(puedeRecargar);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    columna->addWidget(botones);
    dialogo.resize(600, cambios.isEmpty() ? 160 : 380);
    if (dialogo.exec() != QDialog::Accepted)
        return AnteCambio::Cancelar;
    return respuesta;
}

// Nothing is printed here: the dialog puts the user's choices into impresora, and true tells the
// caller to go on and print with it.
bool DialogosQt::imprimir(QWidget *padre, QPrinter &impresora)
{
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::Imprimir);
    return dialogo.exec() == QDialog::Accepted;
}

// pinta can run several times for one dialog, whenever the preview has to be generated again and
// when it prints, so it must draw the whole document from the start on the printer it is given.
bool DialogosQt::vistaPrevia(QWidget *padre, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta)
{
    QPrintPreviewDialog dialogo(&impresora, padre);
    dialogo.setWindowTitle(QStringLiteral("Vista preliminar"));
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::VistaPreliminar);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&](QPrinter *p) { pinta(*p); });
    // The dialog is accepted only once its print button printed the pages.
    return dialogo.exec() == QDialog::Accepted;
}
