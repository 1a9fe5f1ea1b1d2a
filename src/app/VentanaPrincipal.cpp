#include "app/VentanaPrincipal.h"
#include "app/AreaHijas.h"
#include "app/BarraEstado.h"
#include "app/ConexionRegistro.h"
#include "app/DocumentoEstudio.h"
#include "app/TablaComandos.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/rtl/ErrorAplicacion.h"
#include "ui/comun/AjustePantalla.h"
#include "ui/comun/VentanaHija.h"
#include "ui/shell/Ayuda.h"
#include "ui/shell/DialogoAcercaDe.h"
#include "ui/shell/FiltroAyuda.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>

VentanaPrincipal::VentanaPrincipal(QWidget *parent)
    : QMainWindow(parent), dialogos_(std::make_unique<DialogosQt>()),
      calculos_(std::make_unique<CalculosEstudio>(*this)), archivos_(std::make_unique<ComandosArchivo>(*this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Textos::TituloPrincipal);
    auto *central = new QWidget(this);
    auto *columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    setCentralWidget(central);

    creaMenus();
    SpeedBar = CreaBarraRapida(central, acciones_);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("areaMdi"));
    // Windows larger than the area, or arranged beyond it, stay reachable.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hijas_ = std::make_unique<AreaHijas>(*mdi_);
    barra_ = std::make_unique<BarraEstado>(central);
    registro_ = std::make_unique<ConexionRegistro>(barra_->panelRegistro());
    calculos_->usaRegistro(*registro_);
    emision_ = std::make_unique<ComandosEmision>(*this, *calculos_, *registro_);
    comandosRegistro_ = std::make_unique<ComandosRegistro>(*this, *registro_);
    columna->addWidget(SpeedBar);
    columna->addWidget(mdi_, 1);
    columna->addWidget(barra_->panel());

    setAcceptDrops(true);
    resize(589, 418);
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    aplicaEvento(Evento::AlInicio);
    // The help window is made on first use; start-up only installs F1.
    ayuda_ = new Ayuda(this);
    qApp->installEventFilter(new FiltroAyuda(ayuda_, this));
    // Every window and dialog within the screen, whatever its scale.
    qApp->installEventFilter(new AjustePantalla(this));
    menuBar()->installEventFilter(this);
}

VentanaPrincipal::~VentanaPrincipal()
{
    // The study window goes with the children, after this frame's members: its last
    // signals (an editor closed on the way out) must not reach them.
    if (VentanaEstudio *v = estudioActual())
        v->disconnect(this);
}

void VentanaPrincipal::creaMenus()
{
    CreaMenus(*this, menus_, acciones_);
    // The recent studies, above "&Salir", shown as they come.
    for (QAction *a : archivos_->creaRecientes(*menus_.value(QStringLiteral("FileMenu")), accion("FileExitItem")))
        acciones_.insert(a->objectName(), a);
}

QAction *VentanaPrincipal::accion(const char *nombre) const
{
    QAction *a = acciones_.value(QLatin1String(nombre));
    Q_ASSERT(a);
    return a;
}

void VentanaPrincipal::fijaDialogos(std::unique_ptr<Dialogos> dialogos)
{
    dialogos_ = std::move(dialogos);
}

void VentanaPrincipal::fijaDireccionRegistro(const QString &direccion)
{
    registro_->fijaDireccion(direccion);
}

VentanaEstudio *VentanaPrincipal::estudioActual() const
{
    return documento_ ? documento_->ventana() : nullptr;
}

TFirmasEstudio VentanaPrincipal::firmasDelEstudio()
{
    if (!documento_)
        return {};
    // Read again: an output names the record's head as of its making, not of the last
    // open or save.
    documento_->buscaFirmas();
    return documento_->firmasVigentes();
}

void VentanaPrincipal::ejecuta(const std::function<void()> &comando)
{
    try {
        comando();
    } catch (const ErrorAplicacion &e) {
        dialogos_->error(this, MensajeConPunto(e.mensaje()));
        // A value that could not be read or computed: the analyst is taken to its cell.
        if (e.celda() && estudioActual())
            estudioActual()->enfocaCelda(e.celda()->columna, e.celda()->fila);
    } catch (const std::exception &e) {
        dialogos_->error(this, MensajeConPunto(QString::fromLocal8Bit(e.what())));
    }
}

void VentanaPrincipal::aplicaEvento(Evento evento)
{
    const auto &fila = FilaEstados(evento);
    estados_ = AplicaFila(estados_, evento);
    for (int g = 0; g < NumGrupos; ++g) {
        if (fila[g] == Cambio::Igual)
            continue;
        const bool activo = fila[g] == Cambio::Activa;
        const Grupo grupo = static_cast<Grupo>(g);
        for (const char *const *nombre = AccionesDe(grupo); *nombre; ++nombre)
            accion(*nombre)->setEnabled(activo);
        if (grupo == Grupo::ComandosCalculo && estudioActual())
            estudioActual()->habilitaCalculo(activo);
    }
    actualizaEdicion();
}

QString VentanaPrincipal::estado() const
{
    return barra_->estado();
}

QString VentanaPrincipal::firmas() const
{
    return barra_->firmas();
}

void VentanaPrincipal::avisa(const QString &texto)
{
    barra_->fijaTexto(texto);
}

bool VentanaPrincipal::event(QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::StatusTip:
        barra_->fijaTexto(static_cast<QStatusTipEvent *>(evento)->tip());
        return true;
    case QEvent::WindowActivate:
        emit activada();
        break;
    default:
        break;
    }
    return QMainWindow::event(evento);
}

// A disabled menu of the bar does not take its Alt+letter: the key goes to the control
// of the active child window that carries the same letter ("&Ventana" and
// "Número de &valoraciones" share the V).
bool VentanaPrincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != menuBar() || evento->type() != QEvent::Shortcut)
        return QMainWindow::eventFilter(objeto, evento);
    const QKeySequence tecla = static_cast<QShortcutEvent *>(evento)->key();
    const auto acciones = menuBar()->actions();
    const bool deshabilitada = std::any_of(acciones.begin(), acciones.end(), [&](const QAction *a) {
        return !a->isEnabled() && QKeySequence::mnemonic(a->text()) == tecla;
    });
    if (!deshabilitada)
        return false;
    hijas_->pasaLetra(tecla);
    return true;
}

void VentanaPrincipal::dragEnterEvent(QDragEnterEvent *evento)
{
    archivos_->arrastre(evento);
}

void VentanaPrincipal::dropEvent(QDropEvent *evento)
{
    archivos_->suelta(evento);
}

QMdiSubWindow *VentanaPrincipal::agregaHija(VentanaHija *ventana)
{
    // The study window's own closing runs estudioCerrado instead, and its own rows of
    // the table make "Cerrar" and "Ventana" available.
    const bool otra = ventana != estudioActual();
    if (otra)
        connect(ventana, &VentanaHija::cerrada, this, &VentanaPrincipal::hijaCerrada);
    return hijas_->agrega(ventana, [&] {
        if (otra)
            aplicaEvento(Evento::HijaAbierta);
    });
}

void VentanaPrincipal::WindowTile()
{
    hijas_->mosaico();
}

void VentanaPrincipal::WindowCascade()
{
    hijas_->cascada();
}

VentanaEstudio *VentanaPrincipal::creaEstudio(const TEstudio &estudio, const std::optional<QByteArray> &base,
                                              const QString &rutaBase)
{
    auto *f = new VentanaEstudio(static_cast<AnfitrionEstudio &>(*this));
    f->cargaEstudio(estudio);
    documento_ = std::make_unique<DocumentoEstudio>(*f, base, rutaBase, *registro_);
    connect(documento_.get(), &DocumentoEstudio::firmasCambiadas, this, &VentanaPrincipal::muestraFirmas);
    connect(documento_.get(), &DocumentoEstudio::guardado, this,
            [this](const QString &ruta) { archivos_->recuerdaArchivo(ruta); });
    conectaEstudio(f);
    agregaHija(f);
    documento_->buscaFirmas();
    f->enfoca(ControlEstudio::emetodo);
    return f;
}

void VentanaPrincipal::conectaEstudio(VentanaEstudio *f)
{
    connect(f, &VentanaEstudio::rejillaEntrada, this, [this] { aplicaEvento(Evento::EntradaRejilla); });
    connect(f, &VentanaEstudio::teclaUltimaCelda, this, [this] { aplicaEvento(Evento::TeclaUltimaCelda); });
    connect(f, &VentanaEstudio::estudioCambiado, this, [this] { aplicaEvento(Evento::EstudioCambiado); });
    connect(f, &VentanaEstudio::calculoPedido, this, [this] { ejecuta([this] { mnudunetClick(); }); });
    connect(f, &VentanaEstudio::modificadoCambiado, this, [this](bool modificado) {
        barra_->muestraModificado(modificado);
        muestraFirmas();
    });
    connect(f, &VentanaEstudio::borradorCambiado, this, [this](bool borrador) { barra_->muestraBorrador(borrador); });
    barra_->muestraBorrador(f->borrador());
    connect(f, &VentanaEstudio::cerrada, this, [this, f] { estudioCerrado(f); });
    connect(f, &VentanaEstudio::edicionCambiada, this, &VentanaPrincipal::actualizaEdicion);
}

void VentanaPrincipal::FileNew()
{
    if (estudioActual())
        return;
    creaEstudio(TEstudio{});
    aplicaEvento(Evento::DespuesDeNuevo);
}

bool VentanaPrincipal::puedeAbrir() const
{
    return En(estados_, Grupo::Abrir) && !estudioActual();
}

void VentanaPrincipal::abreArchivo(const QString &ruta)
{
    if (!puedeAbrir())
        return;
    // The study window is created only once the file has been read whole, so a failed
    // open leaves nothing behind.
    const TEstudioLeido leido = DocumentoEstudio::Lee(ruta);
    creaEstudio(leido.estudio, leido.bytes, ruta);
    documento_->reparaInterrumpido(dialogos(), this);
    aplicaEvento(Evento::EstudioLeido);
    archivos_->recuerdaArchivo(ruta);
    if (!leido.aviso.isEmpty())
        barra_->fijaTexto(leido.aviso); // a file that may be cut short
}

void VentanaPrincipal::abreVersion(const QByteArray &contenido)
{
    const TEstudio estudio = LeeW07(contenido);
    // One study window at a time: the current one goes first, with its close question.
    if (estudioActual()) {
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(estudioActual()->parentWidget());
        if (!sub || !sub->close())
            return;
    }
    if (estudioActual())
        return;
    // Never saved, so "&Guardar" asks for a name: nothing is overwritten.
    VentanaEstudio *f = creaEstudio(estudio, contenido);
    aplicaEvento(Evento::EstudioLeido);
    f->fijaModificado(true);
}

void VentanaPrincipal::estudioCerrado(VentanaEstudio *ventana)
{
    if (cerrando_)
        return;
    aplicaEvento(Evento::VentanaEstudioCerrada);
    if (mdi_->subWindowList().size() == 1)
        aplicaEvento(Evento::UltimaVentanaCerrada);
    if (estudioActual() == ventana) {
        documento_.reset();
        muestraFirmas();
        barra_->limpiaEstudio();
        actualizaEdicion();
    }
}

void VentanaPrincipal::hijaCerrada()
{
    if (!cerrando_ && mdi_->subWindowList().size() == 1)
        aplicaEvento(Evento::UltimaVentanaCerrada);
}

void VentanaPrincipal::muestraFirmas()
{
    const TTextosFirmas textos = documento_ ? documento_->textosFirmas() : TTextosFirmas{};
    if (estudioActual())
        estudioActual()->fijaFirmas(textos.titulo);
    barra_->muestraFirmas(textos.panel, textos.detalle);
}

void VentanaPrincipal::mnucloseClick()
{
    QMdiSubWindow *sub = mdi_->currentSubWindow();
    if (!sub)
        return;
    if (estudioActual() && sub->widget() == estudioActual()) {
        if (sub->close())
            aplicaEvento(Evento::ComandoCerrarEstudio);
    } else {
        sub->close();
    }
}

void VentanaPrincipal::FileExit()
{
    close();
}

void VentanaPrincipal::closeEvent(QCloseEvent *evento)
{
    if (estudioActual()) {
        bool puede = false;
        ejecuta([&] { puede = estudioActual()->FormCloseQuery(); });
        if (!puede) {
            evento->ignore();
            return;
        }
        estudioActual()->fijaCerrandoAplicacion();
    }
    cerrando_ = true;
    evento->accept();
    emit cerrada();
}

void VentanaPrincipal::EditUndo()
{
    if (estudioActual())
        estudioActual()->deshace();
}

void VentanaPrincipal::EditRedo()
{
    if (estudioActual())
        estudioActual()->rehace();
}

void VentanaPrincipal::EditCut()
{
    if (estudioActual())
        estudioActual()->corta();
}

void VentanaPrincipal::EditCopy()
{
    // From the active child window, whichever it is; the study when none is active.
    QMdiSubWindow *sub = mdi_->activeSubWindow();
    if (auto *activa = sub ? qobject_cast<VentanaHija *>(sub->widget()) : nullptr)
        activa->copia();
    else if (estudioActual())
        estudioActual()->copia();
}

void VentanaPrincipal::EditPaste()
{
    if (estudioActual())
        estudioActual()->pega();
}

void VentanaPrincipal::EditDelete()
{
    if (estudioActual())
        estudioActual()->borra();
}

void VentanaPrincipal::actualizaEdicion()
{
    const bool edicion = En(estados_, Grupo::Edicion) && estudioActual();
    accion("EditUndoItem")->setEnabled(edicion && estudioActual()->puedeDeshacer());
    accion("EditRedoItem")->setEnabled(edicion && estudioActual()->puedeRehacer());
}

void VentanaPrincipal::HelpContents()
{
    ayuda_->muestraContenido();
}

void VentanaPrincipal::HelpSearch()
{
    ayuda_->muestraIndice();
}

void VentanaPrincipal::HelpAbout()
{
    // A new box each time; hidden ones stay until the program ends.
    (new DialogoAcercaDe(this))->show();
}
