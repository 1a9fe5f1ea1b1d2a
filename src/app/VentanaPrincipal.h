// Estabilidad Analítica para Muestras Dependientes — the main frame window.
//
// New to the code? Read ARQUITECTURA.md at the repository's root first: the layers
// (src/core computes, src/ui shows, src/app holds this frame and main()), who calls
// whom, where each piece of state lives, and a glossary of the short names below.
//
// VentanaPrincipal owns the menu bar, the speed bar and the status line, all built from one
// command table (VentanaPrincipal.cpp); the child windows inside its multiple-document area (the
// study window, results windows and report windows); the command states, switched by
// the core's table (core/shell/EstadoComandos); and the commands themselves. Every
// command runs inside ejecuta(), which shows the application's error box for any error
// it raises. The child windows reach the frame only through their narrow host
// interfaces (AnfitrionEstudio, AnfitrionImpresion) and their signals.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/shell/EstadoComandos.h"
#include "core/study/ValidaCaptura.h"
#include "ui/comun/Dialogos.h"
#include "ui/print/AnfitrionImpresion.h"
#include "ui/study/AnfitrionEstudio.h"
#include "ui/study/VentanaEstudio.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class Ayuda;
class DialogoImpresion;
class VentanaHija;

class VentanaPrincipal : public QMainWindow, private AnfitrionEstudio, private AnfitrionImpresion {
    Q_OBJECT
public:
    explicit VentanaPrincipal(QWidget *parent = nullptr);
    ~VentanaPrincipal() override;

    Dialogos &dialogos() override { return *dialogos_; }
    // Runs a command; an error it raises is shown in the application's error box.
    void ejecuta(const std::function<void()> &comando) override;
    // Tests replace the dialogs with a recording service.
    void fijaDialogos(std::unique_ptr<Dialogos> dialogos);

    // The current study window, or null.
    VentanaEstudio *estudioActual() const { return ventanaEstudio_; }
    QMdiArea *areaMdi() const { return mdi_; }
    DialogoImpresion *dialogoImpresion() const { return dialogoImpresion_; }
    Ayuda *ayuda() const { return ayuda_; }
    const EstadoGrupos &estados() const { return estados_; }
    // The status line's modified mark as shown: "Modificado" or empty.
    QString estado() const;

    // The completeness check before a save: true when it passed, or when it failed only
    // for empty data cells and the analyst chose to save a draft. ErrorCaptura keeps the
    // outcome (1: the study was not saved for a fault, shown or declined as a draft).
    bool ValidaCaptura();
    unsigned char ErrorCaptura = 0;

    // Commands.
    void FileNew();
    void FileOpen();
    // "&Guardar" and "Guardar &como...": true when the study was written.
    bool FileSave();
    bool FileSaveAs();
    void mnucloseClick();
    void FileExit();
    void WindowTile();
    void WindowCascade();
    void HelpContents();
    void HelpSearch();
    void HelpAbout();
    void mnudunetClick();
    void mnuinformeClick();
    void PrintLasserClick();
    void mnugraficaClick();
    void mnudetalleClick();
    void mnuexportarClick();
    void FilePreview();
    void EditUndo();
    void EditRedo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDelete();

    // The recent studies, newest first (QSettings).
    QStringList recientes() const;

    // Opens the study in the file as "Abrir..." does, when "Abrir..." is enabled.
    void abreArchivo(const QString &ruta);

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
    // AnfitrionEstudio
    bool guardaEstudio() override { return FileSave(); }
    // AnfitrionImpresion
    std::optional<TEstudio> estudioParaImprimir() const override;
    std::optional<TEstudioCalculado> calculaEstudio() override { return calculaEstudioActual(); }

    // The current study on the one road (CompruebaEstudio, CalculaEstudio), the check's
    // fault reported as ValidaCaptura reports it: none when the check failed. The
    // calculation's error is thrown.
    std::optional<TEstudioComprobado> compruebaEstudioActual();
    std::optional<TEstudioCalculado> calculaEstudioActual();
    bool puedeAbrir() const;
    // Adds a child window to the frame where it asks to be placed, and shows it.
    QMdiSubWindow *agregaHija(VentanaHija *ventana);
    // A child that asked for another size gets it where the area allows.
    void ajustaHija(VentanaHija *ventana);

    void creaMenus();
    void creaBarraRapida();
    void creaLineaEstado();
    QAction *accion(const char *nombre) const;
    void aplicaEvento(Evento evento);
    VentanaEstudio *creaEstudio(const TEstudio &estudio);
    // The study window's events, mapped to the command states in this one place.
    void conectaEstudio(VentanaEstudio *ventana);
    void estudioCerrado(VentanaEstudio *ventana);
    // A fault of the completeness check: its message, its page and field, ErrorCaptura 1.
    void muestraFalloCaptura(const FalloCaptura &fallo);
    // Another child window (results, report) has closed.
    void hijaCerrada();
    // The save dialog and the write, once the check has passed.
    bool guardaComo();
    // Writes the current study; the mark is cleared only when the file is complete.
    void escribe(const QString &ruta);
    // Undo and redo follow the study window's history within the group "Edicion".
    void actualizaEdicion();
    void guardaRecientes(const QStringList &lista);
    void muestraRecientes();
    void abreReciente(int indice);
    // A study opened or saved: first of the recent ones, and its folder the one the file
    // dialogs start in.
    void recuerdaArchivo(const QString &ruta);
    QString carpetaUsada() const;

    std::unique_ptr<Dialogos> dialogos_;
    QMdiArea *mdi_ = nullptr;
    QHash<QString, QAction *> acciones_;   // every command's action, by its short name
    QHash<QString, QMenu *> menus_;        // every menu, by its short name
    QWidget *SpeedBar = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *StatusLine = nullptr;
    QLabel *Paneld = nullptr;
    QLabel *estadoPanel = nullptr;         // the "estado" panel
    QLabel *borradorPanel = nullptr;       // "Borrador" for a study opened or saved as a draft
    QPointer<VentanaEstudio> ventanaEstudio_;
    EstadoGrupos estados_{};
    DialogoImpresion *dialogoImpresion_ = nullptr;
    Ayuda *ayuda_ = nullptr;
    QString nombreAbrir_;                  // the open dialog's file name
    QAction *separadorRecientes_ = nullptr;
    bool cerrando_ = false;
};
