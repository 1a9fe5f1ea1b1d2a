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
#include "ui/registro/AnfitrionRegistro.h"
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
class AlmacenRegistro;
class Ayuda;
class DialogoImpresion;
class VentanaHija;
class VentanaValidacion;
struct TEmision;

class VentanaPrincipal : public QMainWindow,
                         private AnfitrionEstudio,
                         private AnfitrionImpresion,
                         private AnfitrionRegistro {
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
    VentanaEstudio *estudioActual() const { return ventanaEstudio_; }
    QMdiArea *areaMdi() const { return mdi_; }
    // The print choice dialog, built on first use and kept with the frame.
    DialogoImpresion *dialogoImpresion();
    Ayuda *ayuda() const { return ayuda_; }
    const EstadoGrupos &estados() const { return estados_; }
    // The status line's modified mark as shown: "Modificado" or empty.
    QString estado() const;
    // The status line's signatures panel as shown: the signatures of the study as saved,
    // the warning that a save annuls them, or empty.
    QString firmas() const;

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
    void mnuhistorialClick();
    void mnuverificarClick();
    void mnuconfregistroClick();
    void mnufirmarClick();
    void mnuusuariosClick();
    void mnuexpedienteClick();
    void HelpValidacion();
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
    // The validation window's report as a PDF, through the save dialog.
    void guardaValidacionPdf(VentanaValidacion &ventana);
    // AnfitrionEstudio
    bool guardaEstudio() override { return FileSave(); }
    // AnfitrionImpresion
    std::optional<TEstudio> estudioParaImprimir() const override;
    std::optional<TEstudioCalculado> calculaEstudio() override { return calculaEstudioActual(); }
    TFirmasEstudio firmasDelEstudio() override;
    void paginaEmitida(const QString &pagina, const QString &destino, bool aArchivo, const TEstudio &estudio,
                       const QStringList &veredicto) override;
    // AnfitrionRegistro
    void conRegistro(Apertura apertura, const std::function<void(Registro &)> &trabajo) override;
    TDireccionElegida direccionRegistro() const override;
    void registroCambiado() override;
    void abreVersion(const QByteArray &contenido) override;
    void imprimePaginas(const std::function<void(Lienzo &)> &pinta) override;
    // An issue recorded; the record's failure is told (que: "La impresión"...), the
    // issue itself stands.
    void registraEmision(TEmision emision, const TEstudio &estudio, const QString &que);
    // The status line's panel: the record's failure, or nothing while it works.
    void muestraRegistro(const QString &falla);
    // The signatures the record holds for the study window's content as saved, then shown.
    void buscaFirmas();
    // The study window's title and the signatures panel, from firmas_ and the modified mark.
    void muestraFirmas();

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
    // The study window for the study; base: the content it was read as (none for a new
    // study), the record's "before" at its next save.
    VentanaEstudio *creaEstudio(const TEstudio &estudio, const std::optional<QByteArray> &base = {},
                                const QString &rutaBase = {});
    // The study window's events, mapped to the command states in this one place.
    void conectaEstudio(VentanaEstudio *ventana);
    void estudioCerrado(VentanaEstudio *ventana);
    // A fault of the completeness check: its message, its page and field, ErrorCaptura 1.
    void muestraFalloCaptura(const FalloCaptura &fallo);
    // Another child window (results, report) has closed.
    void hijaCerrada();
    // The save dialog and the write, once the check has passed.
    bool guardaComo();
    // Writes the current study through the record, with the reasons dialog when it
    // changes a recorded state; the mark is cleared only when the file is complete.
    // False when the reasons dialog was cancelled (nothing written).
    bool escribe(const QString &ruta);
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
    QLabel *panelRegistro = nullptr;       // "Registro no disponible", shown only then
    QLabel *panelFirmas = nullptr;         // a signed study's signatures, shown only then
    QLabel *borradorPanel = nullptr;       // "Borrador" for a study opened or saved as a draft
    QPointer<VentanaEstudio> ventanaEstudio_;
    // The study window's content as last opened or saved, and its file: what a save
    // changes, for the record. None for a study never saved.
    std::optional<QByteArray> contenidoBase_;
    QString rutaBase_;
    TFirmasEstudio firmas_;                // the signatures of contenidoBase_
    QString direccionRegistro_;            // --registro, if given
    std::unique_ptr<AlmacenRegistro> almacen_; // the record, opened on first use, dropped on its failure
    EstadoGrupos estados_{};
    DialogoImpresion *dialogoImpresion_ = nullptr;
    Ayuda *ayuda_ = nullptr;
    QString nombreAbrir_;                  // the open dialog's file name
    QAction *separadorRecientes_ = nullptr;
    bool cerrando_ = false;
};
