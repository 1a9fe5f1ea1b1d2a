#include "app/ComandosArchivo.h"
#include "app/DocumentoEstudio.h"
#include "app/VentanaPrincipal.h"
#include "core/comun/Textos.h"
#include "core/files/GuardadoSeguro.h"
#include "core/files/RutasArchivo.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/shell/ContextosAyuda.h"
#include "core/shell/Recientes.h"
#include "ui/comun/Dialogos.h"
#include "ui/study/VentanaEstudio.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace {
// What the program keeps between runs (QSettings): the recent studies and the folder of
// the last file opened or saved; nothing else.
const QString ClaveRecientes = QStringLiteral("archivos/recientes");
const QString ClaveCarpeta = QStringLiteral("archivos/carpeta");
} // namespace

ComandosArchivo::ComandosArchivo(VentanaPrincipal &marco) : marco_(marco) {}

QList<QAction *> ComandosArchivo::creaRecientes(QMenu &archivo, QAction *antes)
{
    for (int i = 1; i <= MaxRecientes; ++i) {
        auto *a = new QAction(&archivo);
        a->setObjectName(QStringLiteral("FileRecentItem%1").arg(i));
        a->setProperty(PropiedadContextoAyuda, ContextoAyuda::Recientes);
        a->setVisible(false);
        archivo.insertAction(antes, a);
        QObject::connect(a, &QAction::triggered, &marco_,
                         [this, i] { marco_.ejecuta([this, i] { abreReciente(i - 1); }); });
        recientes_ << a;
    }
    separadorRecientes_ = archivo.insertSeparator(antes);
    separadorRecientes_->setObjectName(QStringLiteral("N6"));
    muestraRecientes();
    return recientes_;
}

QStringList ComandosArchivo::recientes() const
{
    return QSettings().value(ClaveRecientes).toStringList();
}

void ComandosArchivo::guardaRecientes(const QStringList &lista)
{
    QSettings().setValue(ClaveRecientes, lista);
    muestraRecientes();
}

void ComandosArchivo::muestraRecientes()
{
    const QStringList lista = recientes();
    for (int i = 1; i <= MaxRecientes; ++i) {
        QAction *a = recientes_[i - 1];
        const bool hay = i <= lista.size();
        a->setVisible(hay);
        if (!hay)
            continue;
        const QString ruta = lista[i - 1];
        // "&1 name.w07"; the hint is the full path.
        a->setText(QStringLiteral("&%1 %2").arg(i).arg(QFileInfo(ruta).fileName().replace(QLatin1Char('&'),
                                                                                       QStringLiteral("&&"))));
        a->setToolTip(ruta);
        a->setStatusTip(ruta);
    }
    separadorRecientes_->setVisible(!lista.isEmpty());
}

void ComandosArchivo::abreReciente(int indice)
{
    const QString ruta = recientes().value(indice);
    if (ruta.isEmpty() || !marco_.puedeAbrir())
        return;
    try {
        marco_.abreArchivo(ruta);
    } catch (const ErrorAplicacion &) {
        // A study that is gone leaves the list; the open error is shown as for "&Abrir...".
        if (!ExisteRuta(ruta))
            guardaRecientes(QuitaReciente(recientes(), ruta));
        throw;
    }
}

QString ComandosArchivo::carpetaUsada() const
{
    return QSettings().value(ClaveCarpeta).toString();
}

void ComandosArchivo::recuerdaArchivo(const QString &ruta)
{
    guardaRecientes(AgregaReciente(recientes(), QFileInfo(ruta).absoluteFilePath()));
    QSettings().setValue(ClaveCarpeta, QFileInfo(ruta).absolutePath());
}

void ComandosArchivo::FileOpen()
{
    const auto ruta = marco_.dialogos().archivoAbrir(&marco_, nombreAbrir_, carpetaUsada());
    if (!ruta)
        return;
    nombreAbrir_ = *ruta;
    marco_.abreArchivo(*ruta);
}

bool ComandosArchivo::FileSave()
{
    if (!marco_.ValidaCaptura())
        return false;
    const std::optional<QString> archivo = marco_.estudioActual()->estudio().archivo;
    // A study never saved goes on as "Guardar como...", checked (and asked) once.
    if (!archivo)
        return guardaComo();
    switch (marco_.documento()->escribe(*archivo, marco_.dialogos(), &marco_, true)) {
    case DocumentoEstudio::Escritura::Hecha:
        return true;
    case DocumentoEstudio::Escritura::Cancelada:
        return false;
    case DocumentoEstudio::Escritura::ArchivoCambiado:
        break;
    }
    return anteCambio();
}

bool ComandosArchivo::anteCambio()
{
    // Never overwritten: another name, the file as it is now, or nothing.
    DocumentoEstudio &documento = *marco_.documento();
    const TArchivoCambiado cambio = documento.cambio();
    switch (marco_.dialogos().archivoCambiado(&marco_, cambio.mensaje, cambio.cambios, cambio.recargable)) {
    case Dialogos::AnteCambio::GuardarComo:
        return guardaComo();
    case Dialogos::AnteCambio::Recargar:
        documento.recarga();
        return false;
    case Dialogos::AnteCambio::Cancelar:
        break;
    }
    return false;
}

bool ComandosArchivo::FileSaveAs()
{
    return marco_.ValidaCaptura() && guardaComo();
}

bool ComandosArchivo::guardaComo()
{
    // The save dialog proposes the study's file, or "Nuevo" for a study never saved.
    const auto elegido = marco_.dialogos().archivoGuardar(&marco_, Textos::TituloGuardarComo,
                                                          {{Textos::FiltroW07, QStringLiteral("w07")}},
                                                          marco_.estudioActual()->estudio().titulo(), carpetaUsada());
    if (!elegido)
        return false;
    // The name becomes the study's only once the file is written. A file the dialog asked
    // to replace is replaced as asked, unless the record refuses it.
    switch (marco_.documento()->escribe(elegido->ruta, marco_.dialogos(), &marco_, false)) {
    case DocumentoEstudio::Escritura::Hecha:
        break;
    case DocumentoEstudio::Escritura::Cancelada:
        return false;
    case DocumentoEstudio::Escritura::ArchivoCambiado:
        marco_.dialogos().mensaje(&marco_, marco_.documento()->cambio().mensaje);
        return false;
    }
    marco_.estudioActual()->fijaArchivo(elegido->ruta);
    return true;
}

void ComandosArchivo::arrastre(QDragEnterEvent *evento) const
{
    const auto urls = evento->mimeData()->urls();
    if (marco_.puedeAbrir() && urls.size() == 1 && urls.front().isLocalFile())
        evento->acceptProposedAction();
}

void ComandosArchivo::suelta(QDropEvent *evento)
{
    const auto urls = evento->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    evento->acceptProposedAction();
    const QString ruta = RutaDesdeUrl(urls.front()); // its bytes, not always UTF-8
    marco_.ejecuta([this, ruta] { marco_.abreArchivo(ruta); });
}
