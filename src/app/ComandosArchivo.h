// The file commands of "&Archivo" over the study window's study: "&Abrir..." (the open
// dialog), "&Guardar" and "Guardar &como..." (the completeness check, the save dialog, the
// write through the study's document); the recent studies (their items above "&Salir",
// kept in QSettings with the folder of the last file opened or saved); and a study file
// dropped on the frame.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class VentanaPrincipal;

class ComandosArchivo {
public:
    explicit ComandosArchivo(VentanaPrincipal &marco);

    // The recent studies' items "FileRecentItem1"..., hidden while unused, and their
    // separator "N6", put in the menu above antes; the items, for the command states.
    QList<QAction *> creaRecientes(QMenu &archivo, QAction *antes);

    void FileOpen();
    // True when the study was written.
    bool FileSave();
    bool FileSaveAs();

    // The recent studies, newest first.
    QStringList recientes() const;
    // A study opened or saved: first of the recent ones, and its folder the one the file
    // dialogs start in.
    void recuerdaArchivo(const QString &ruta);

    // One local file dragged over the frame is taken while "&Abrir..." could open it;
    // dropped, it opens as "&Abrir..." opens it.
    void arrastre(QDragEnterEvent *evento) const;
    void suelta(QDropEvent *evento);

private:
    // The save dialog and the write, once the check has passed.
    bool guardaComo();
    // A save refused because the file changed since it was opened: the question, and
    // what the answer asks (another name, the file read back in).
    bool anteCambio();
    void guardaRecientes(const QStringList &lista);
    void muestraRecientes();
    void abreReciente(int indice);
    QString carpetaUsada() const;

    VentanaPrincipal &marco_;
    QString nombreAbrir_; // the open dialog's file name
    QList<QAction *> recientes_;
    QAction *separadorRecientes_ = nullptr;
};
