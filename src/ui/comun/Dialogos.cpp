#include "ui/comun/Dialogos.h"
#include "core/registro/ClavesRegistro.h"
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

Dialogos::Respuesta DialogosQt::pregunta(QWidget *padre, const QString &texto, const QString &titulo)
{
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                     padre);
    caja.setDefaultButton(QMessageBox::Yes);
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

std::optional<QString> DialogosQt::archivoAbrir(QWidget *padre, const QString &inicial, const QString &carpeta)
{
    QFileDialog dialogo(padre, QString(), inicial.isEmpty() ? carpeta : inicial, Textos::FiltroW07);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(QStringLiteral("w07"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::Abrir);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

std::optional<ArchivoElegido> DialogosQt::archivoGuardar(QWidget *padre, const QString &titulo,
                                                         const QList<TipoArchivo> &tipos, const QString &propuesto,
                                                         const QString &carpeta)
{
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
    dialogo.setDefaultSuffix(tipos.value(0).sufijo);
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
                     [&] { dialogo.setDefaultSuffix(tipos.value(tipoElegido()).sufijo); });
    dialogo.selectFile(propuesto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return ArchivoElegido{dialogo.selectedFiles().constFirst(), tipoElegido()};
}

std::optional<QString> DialogosQt::motivo(QWidget *padre, const QList<TCambio> &cambios, PedidoMotivo pedido)
{
    const bool obligatorio = pedido != PedidoMotivo::Libre;
    QDialog dialogo(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialogo.setObjectName(QStringLiteral("DialogoMotivo"));
    dialogo.setWindowTitle(QStringLiteral("Motivo del cambio"));
    auto *columna = new QVBoxLayout(&dialogo);
    columna->addWidget(new QLabel(QStringLiteral("El registro guardará estos cambios:"), &dialogo));
    auto *tabla = new QTableWidget(int(cambios.size()), 3, &dialogo);
    tabla->setObjectName(QStringLiteral("stgcambios"));
    tabla->setHorizontalHeaderLabels(
        {QStringLiteral("Campo o celda"), QStringLiteral("Valor anterior"), QStringLiteral("Valor nuevo")});
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->verticalHeader()->hide();
    for (int f = 0; f < cambios.size(); ++f) {
        const TCambio &c = cambios[f];
        const QString textos[] = {PalabraLugar(c.lugar), c.anterior, c.nuevo};
        for (int k = 0; k < 3; ++k)
            tabla->setItem(f, k, new QTableWidgetItem(textos[k]));
    }
    tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    columna->addWidget(tabla);
    auto *texto = new QLineEdit(&dialogo);
    texto->setObjectName(QStringLiteral("emotivo"));
    auto *etiqueta = new QLabel(pedido == PedidoMotivo::AnulaFirmas
                                    ? QStringLiteral("&Motivo (obligatorio: las firmas del estudio quedarán anuladas):")
                                : obligatorio ? QStringLiteral("&Motivo (obligatorio):")
                                              : QStringLiteral("&Motivo (puede quedar en blanco):"),
                                &dialogo);
    etiqueta->setBuddy(texto);
    columna->addWidget(etiqueta);
    columna->addWidget(texto);
    auto *botones = new QDialogButtonBox(&dialogo);
    QPushButton *guardar = botones->addButton(QStringLiteral("&Guardar"), QDialogButtonBox::AcceptRole);
    guardar->setDefault(true);
    if (obligatorio) {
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
    return texto->text();
}

bool DialogosQt::imprimir(QWidget *padre, QPrinter &impresora)
{
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::Imprimir);
    return dialogo.exec() == QDialog::Accepted;
}

bool DialogosQt::vistaPrevia(QWidget *padre, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta)
{
    QPrintPreviewDialog dialogo(&impresora, padre);
    dialogo.setWindowTitle(QStringLiteral("Vista preliminar"));
    dialogo.setProperty(PropiedadContextoAyuda, ContextoAyuda::VistaPreliminar);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&](QPrinter *p) { pinta(*p); });
    // The dialog is accepted only once its print button printed the pages.
    return dialogo.exec() == QDialog::Accepted;
}
