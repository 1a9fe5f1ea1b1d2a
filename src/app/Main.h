// The main frame window: menu, speed bar, status line, the child windows, the
// command states and the commands themselves. Every command runs inside ejecuta(),
// which shows the application's error box for any error it raises.
#pragma once

#include "app/Dialogos.h"
#include "app/EstadoComandos.h"
#include "calc/Ucalculo.h"
#include "study/AnfitrionEstudio.h"
#include "study/Fdatos.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class TFinforma;
class TFoppr1;
class TAyuda;

class TMainForm : public QMainWindow, public AnfitrionEstudio {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // AnfitrionEstudio
    Dialogos &dialogos() override { return *dialogos_; }
    void ejecuta(const std::function<void()> &comando) override;
    void aplicaEvento(Evento evento) override;
    QString estado() const override;
    void fijaEstado(const QString &texto) override;
    void mnudunetClick() override;
    bool FileSave() override;
    void estudioCerrado(TFinforma *ventana) override;

    // Tests replace the dialogs with a recording service.
    void fijaDialogos(std::unique_ptr<Dialogos> dialogos);

    // The current study window, or null.
    TFinforma *estudioActual() const { return finforma_; }
    QMdiArea *areaMdi() const { return mdi_; }
    TFoppr1 *dialogoImpresion() const { return Foppr1_; }
    TAyuda *ayuda() const { return ayuda_; }
    const EstadoGrupos &estados() const { return estados_; }

    // The completeness check on the current study: true when it passed. ErrorCaptura
    // keeps the outcome (1: a fault was reported).
    bool ValidaCaptura();
    unsigned char ErrorCaptura = 0;

    // Commands.
    void FileNew();
    void FileOpen();
    bool FileSaveAs();
    void mnucloseClick();
    void FileExit();
    void WindowTile();
    void WindowCascade();
    void HelpContents();
    void HelpSearch();
    void HelpAbout();
    void mnuinformeClick();
    void PrintLasserClick();

    // Opens the study in the file as "Abrir..." does, when "Abrir..." is enabled.
    void abreArchivo(const QString &ruta);
    bool puedeAbrir() const;

    // Another child window (results, report) has closed.
    void hijaCerrada();
    // Adds a child window to the frame and shows it.
    QMdiSubWindow *agregaHija(QWidget *ventana, bool centrada = false);

    QMenu *FileMenu;
    QAction *FileNewItem;
    QAction *FileOpenItem;
    QAction *FileSaveItem;
    QAction *FileSaveAsItem;
    QAction *FilePrintItem;
    QAction *FileExitItem;
    QMenu *WindowMenu;
    QAction *WindowTileItem;
    QAction *WindowCascadeItem;
    QMenu *HelpMenu;
    QAction *HelpContentsItem;
    QAction *HelpSearchItem;
    QAction *HelpAboutItem;
    QWidget *SpeedBar;
    QToolButton *spdnuevo;
    QToolButton *spdabrir;
    QToolButton *spdguardar;
    QToolButton *spdprint;
    QToolButton *spdexit;
    QToolButton *spdmosaico;
    QToolButton *spdcascada;
    QToolButton *spdcontenido;
    QMenu *mnucalculos;
    QWidget *Panel1;
    QLabel *StatusLine;
    QLabel *Paneld;
    QLabel *estadoPanel;   // the "estado" panel
    QAction *mnuclose;
    QToolButton *spdclose;
    QAction *mnudunet;
    QAction *mnuinforme;
    QAction *PrintLasser;

signals:
    void activada();
    // The main window has closed: the application ends.
    void cerrada();

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void creaMenus();
    void creaBarraRapida();
    void creaLineaEstado();
    QList<QObject *> controlesDe(Grupo grupo) const;
    TFinforma *creaEstudio(const TEstudio &estudio);
    // Writes the current study; the mark is cleared only when the file is complete.
    void escribe(const QString &ruta);

    std::unique_ptr<Dialogos> dialogos_;
    QMdiArea *mdi_;
    QPointer<TFinforma> finforma_;
    EstadoGrupos estados_{};
    TResultados resultados_;
    TFoppr1 *Foppr1_ = nullptr;
    TAyuda *ayuda_ = nullptr;
    QString nombreAbrir_;                             // the open dialog's file name
    QString nombreGuardar_ = QStringLiteral("Nuevo"); // the save dialog's file name
    bool cerrando_ = false;
};
