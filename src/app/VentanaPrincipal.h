// Estabilidad Analítica para Muestras Dependientes — the main frame window.
//
// New to the code? Read ARQUITECTURA.md at the repository's root first: the layers
// (src/core computes, src/ui shows, src/app holds this frame and main()), who calls
// whom, where each piece of state lives, and a glossary of the short names below.
//
// VentanaPrincipal owns the menu bar and the speed bar, built from the command table
// (TablaComandos), the status line (BarraEstado), the multiple-document area with the
// child windows (AreaHijas places them), and the command states, switched only here by
// the core's table (core/shell/EstadoComandos). It makes and closes the study window, with
// its document (DocumentoEstudio), and maps the window's events to command states. The
// commands themselves are its controllers': the file commands (ComandosArchivo), the
// study checked and computed (CalculosEstudio), what is issued (ComandosEmision), the
// record's commands (ComandosRegistro), all over the one connection to the record
// (ConexionRegistro). Every command runs inside ejecuta(), which shows the application's
// error box for any error it raises. The child windows reach the frame only through
// their narrow host interfaces (AnfitrionEstudio here, AnfitrionImpresion and
// AnfitrionRegistro in the controllers) and their signals.
#pragma once

#include "app/CalculosEstudio.h"
#include "app/ComandosArchivo.h"
#include "app/ComandosEmision.h"
#include "app/ComandosRegistro.h"
#include "core/shell/EstadoComandos.h"
#include "ui/comun/Dialogos.h"
#include "ui/study/AnfitrionEstudio.h"
#include "ui/study/VentanaEstudio.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class AreaHijas;
class Ayuda;
class BarraEstado;
class ConexionRegistro;
class DialogoImpresion;
class DocumentoEstudio;
class VentanaHija;

class VentanaPrincipal : public QMainWindow, private AnfitrionEstudio {
    Q_OBJECT
public:
    explicit VentanaPrincipal(QWidget *parent = nullptr);
    ~VentanaPrincipal() override;

    Dialogos &dialogos() override { return *dialogos_; }
    // Runs a command; an error it raises is shown in the application's error box.
    void ejecuta(const std::function<void()> &comando) override;
    // Tests replace the dialogs with a recording service.
    void fijaDialogos(std::unique_ptr<Dialogos> dialogos);
    // The record named on the command line (--registro), before ESTABILIDAD_REGISTRO and
    // the settings; empty for none.
    void fijaDireccionRegistro(const QString &direccion);

    // The current study window, or null.
    VentanaEstudio *estudioActual() const;
    // The current study window's document, or null.
    DocumentoEstudio *documento() const { return documento_.get(); }
    QMdiArea *areaMdi() const { return mdi_; }
    // The print choice dialog, built on first use and kept with the frame.
    DialogoImpresion *dialogoImpresion() { return emision_->dialogoImpresion(); }
    Ayuda *ayuda() const { return ayuda_; }
    const EstadoGrupos &estados() const { return estados_; }
    // The status line's modified mark as shown: "Modificado" or empty.
    QString estado() const;
    // The status line's signatures panel as shown: the signatures of the study as saved,
    // the warning that a save annuls them, or empty.
    QString firmas() const;
    // The signatures of the current study as saved, read again from the record for the
    // output about to be made; none while it has changes.
    TFirmasEstudio firmasDelEstudio();

    // The completeness check before a save: true when it passed, or when it failed only
    // for empty data cells and the analyst chose to save a draft. ErrorCaptura keeps the
    // outcome (1: the study was not saved for a fault, shown or declined as a draft).
    bool ValidaCaptura() { return calculos_->ValidaCaptura(); }
    unsigned char ErrorCaptura = 0;

    // Commands.
    void FileNew();
    void FileOpen() { archivos_->FileOpen(); }
    // "&Guardar" and "Guardar &como...": true when the study was written.
    bool FileSave() { return archivos_->FileSave(); }
    bool FileSaveAs() { return archivos_->FileSaveAs(); }
    void mnucloseClick();
    void FileExit();
    void WindowTile();
    void WindowCascade();
    void HelpContents();
    void HelpSearch();
    void HelpAbout();
    void mnudunetClick() { calculos_->mnudunetClick(); }
    void mnuinformeClick() { calculos_->mnuinformeClick(); }
    void PrintLasserClick() { emision_->PrintLasserClick(); }
    void mnugraficaClick() { calculos_->mnugraficaClick(); }
    void mnudetalleClick() { calculos_->mnudetalleClick(); }
    void mnuexportarClick() { emision_->mnuexportarClick(); }
    void FilePreview() { emision_->FilePreview(); }
    void EditUndo();
    void EditRedo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void mnuhistorialClick() { comandosRegistro_->mnuhistorialClick(); }
    void mnuverificarClick() { comandosRegistro_->mnuverificarClick(); }
    void mnuconfregistroClick() { comandosRegistro_->mnuconfregistroClick(); }
    void mnufirmarClick() { comandosRegistro_->mnufirmarClick(); }
    void mnuusuariosClick() { comandosRegistro_->mnuusuariosClick(); }
    void mnucriteriosClick() { comandosRegistro_->mnucriteriosClick(); }
    void mnuexpedienteClick() { comandosRegistro_->mnuexpedienteClick(); }
    void mnuhistregistroClick() { comandosRegistro_->mnuhistregistroClick(); }
    void mnurevisarClick() { comandosRegistro_->mnurevisarClick(); }
    void mnucontrasenaClick() { comandosRegistro_->mnucontrasenaClick(); }
    void HelpValidacion() { emision_->HelpValidacion(); }
    void EditDelete();

    // The recent studies, newest first (QSettings).
    QStringList recientes() const { return archivos_->recientes(); }

    // Whether a study may be opened now: "&Abrir..." is enabled and no study window exists.
    bool puedeAbrir() const;
    // Opens the study in the file as "Abrir..." does, when "Abrir..." is enabled.
    void abreArchivo(const QString &ruta);
    // A recorded state as a new study that was never saved; the current study window
    // closes first, with its question when modified.
    void abreVersion(const QByteArray &contenido);
    // Adds a child window to the frame where it asks to be placed, and shows it.
    QMdiSubWindow *agregaHija(VentanaHija *ventana);
    // A notice in the status line, where the hints show.
    void avisa(const QString &texto);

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

    // The menus from the command table, and the recent studies in "&Archivo".
    void creaMenus();
    QAction *accion(const char *nombre) const;
    void aplicaEvento(Evento evento);
    // The study window for the study, and its document; base: the content it was read as
    // (none for a new study), the record's "before" at its next save.
    VentanaEstudio *creaEstudio(const TEstudio &estudio, const std::optional<QByteArray> &base = {},
                                const QString &rutaBase = {});
    // The study window's events, mapped to the command states in this one place.
    void conectaEstudio(VentanaEstudio *ventana);
    void estudioCerrado(VentanaEstudio *ventana);
    // Another child window (results, report) has closed.
    void hijaCerrada();
    // The study window's title and the signatures panel, from the document's signatures
    // and the modified mark.
    void muestraFirmas();
    // Undo and redo follow the study window's history within the group "Edicion".
    void actualizaEdicion();

    std::unique_ptr<Dialogos> dialogos_;
    std::unique_ptr<ConexionRegistro> registro_;      // the one connection to the record
    std::unique_ptr<DocumentoEstudio> documento_;     // the open study; none without a study window
    std::unique_ptr<CalculosEstudio> calculos_;
    std::unique_ptr<ComandosArchivo> archivos_;
    std::unique_ptr<ComandosEmision> emision_;
    std::unique_ptr<ComandosRegistro> comandosRegistro_;
    QMdiArea *mdi_ = nullptr;
    std::unique_ptr<AreaHijas> hijas_;
    QHash<QString, QAction *> acciones_;   // every command's action, by its short name
    QHash<QString, QMenu *> menus_;        // every menu, by its short name
    QWidget *SpeedBar = nullptr;
    std::unique_ptr<BarraEstado> barra_;
    EstadoGrupos estados_{};
    Ayuda *ayuda_ = nullptr;
    bool cerrando_ = false;
};
