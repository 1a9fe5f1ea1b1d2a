#include "ui/comun/Dialogos.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {
int muestra(QWidget *padre, QMessageBox::Icon icono, const QString &texto, const QString &titulo,
            QMessageBox::StandardButtons botones, QMessageBox::StandardButton porOmision)
{
    QMessageBox caja(icono, titulo, texto, botones, padre);
    caja.setDefaultButton(porOmision);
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

bool DialogosQt::pregunta(QWidget *padre, const QString &texto, const QString &titulo)
{
    return muestra(padre, QMessageBox::Question, texto, titulo, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes)
        == QMessageBox::Yes;
}

std::optional<QString> DialogosQt::archivoAbrir(QWidget *padre, const QString &inicial)
{
    QFileDialog dialogo(padre, QString(), inicial, Textos::FiltroW07);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(QStringLiteral("w07"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

std::optional<QString> DialogosQt::archivoGuardar(QWidget *padre, const QString &propuesto)
{
    QFileDialog dialogo(padre, Textos::TituloGuardarComo, QString(), Textos::FiltroW07);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(QStringLiteral("w07"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.selectFile(propuesto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

std::optional<QString> DialogosQt::archivoExportar(QWidget *padre, const QString &propuesto)
{
    QFileDialog dialogo(padre, Textos::TituloExportar, QString(), Textos::FiltroCsv);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.selectFile(propuesto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

bool DialogosQt::imprimir(QWidget *padre, QPrinter &impresora)
{
    QPrintDialog dialogo(&impresora, padre);
    return dialogo.exec() == QDialog::Accepted;
}
