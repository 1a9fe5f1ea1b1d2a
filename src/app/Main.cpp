/*
 * Builds the main window and carries its commands from menu, buttons and dropped files to the
 * child windows. Commands run through ejecuta, which shows an exception as a dialog. At most one
 * study is open at a time, held in finforma_; calculations and saves first pass ValidaCaptura,
 * which also guarantees that it exists. What is enabled follows from events: aplicaEvento updates
 * estados_ and the controls together. Child windows report their closing through estudioCerrado or
 * hijaCerrada, which stay silent once cerrando_ is set.
 */
#include "app/Main.h"
#include "app/Ayuda.h"
#include "app/FiltroAyuda.h"
#include "app/Ufacerca.h"
#include "app/ValidaCaptura.h"
#include "calc/Fresult.h"
#include "files/Uarchivo.h"
#include "print/uoppr1.h"
#include "report/LineasInforme.h"
#include "report/Uinforme.h"
#include "rtl/ErrorAplicacion.h"
#include "study/Fdatos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A hint "short|long": the tooltip shows the short part, the status line the long one.
QString parteCorta(const QString &hint) { return hint.section(QLatin1Char('|'), 0, 0); }
// "Archivo|Guarda el archivo" has its bar at 7, so the long part starts at 8. Without a bar both
// parts are the whole hint.
QString parteLarga(const QString &hint)
{
    const auto i = hint.indexOf(QLatin1Char('|'));
    return i < 0 ? hint : hint.mid(i + 1);
}

void fijaHint(QAction *a, const QString &hint)
{
    a->setToolTip(parteCorta(hint));
    a->setStatusTip(parteLarga(hint));
}

// Kept as a dynamic property, so a reader has to ask for it by exactly this name.
void fijaContexto(QAction *a, int contexto)
{
    a->setProperty("contextoAyuda", contexto);
}

QLabel *nuevoPanel(QWidget *padre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    l->setMargin(2);
    return l;
}
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), dialogos_(std::make_unique<DialogosQt>())
{
    setWindowTitle(QStringLiteral("Estabilidad Analítica para Muestras Dependientes"));
    auto *central = new QWidget(this);
    auto *columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Set before the bars are made, because creaBarraRapida and creaLineaEstado take
    // centralWidget() as parent.
    setCentralWidget(central);

    creaMenus();
    creaBarraRapida();
    mdi_ = new QMdiArea(central);
    creaLineaEstado();
    columna->addWidget(SpeedBar);
    columna->addWidget(mdi_, 1);
    columna->addWidget(Panel1);

    setAcceptDrops(true);
    resize(589, 418);
    // With the window at 589x418 its centre is (294, 208); on a free area of 1920x1040 from (0,
    // 0), centred at (959, 519), it moves to (665, 311).
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    // Needs the menus and the quick bar already built, since controlesDe reads their pointers.
    aplicaEvento(Evento::AlInicio);
    Foppr1_ = new TFoppr1(*this, this);
    // The help window is made on first use; start-up only installs F1.
    ayuda_ = new TAyuda(this);
    qApp->installEventFilter(new FiltroAyuda(ayuda_, this));
    // Lets eventFilter see the Alt+letter shortcuts before the bar does.
    menuBar()->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::creaMenus()
{
    // Connects an action to a member without arguments or result. The member pointer is captured
    // by value, as the connection outlives this function.
    auto comando = [this](QAction *a, void (TMainForm::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ejecuta([this, f] { (this->*f)(); }); });
    };

    FileMenu = menuBar()->addMenu(QStringLiteral("&Archivo"));
    fijaHint(FileMenu->menuAction(), QStringLiteral("Crea,abre,guarda e imrpime un archivo"));
    fijaContexto(FileMenu->menuAction(), 1);
    FileNewItem = FileMenu->addAction(QStringLiteral("&Nuevo"));
    FileNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    fijaHint(FileNewItem, QStringLiteral("Archivo|Crea un nuevo archivo"));
    fijaContexto(FileNewItem, 2);
    comando(FileNewItem, &TMainForm::FileNew);
    FileOpenItem = FileMenu->addAction(QStringLiteral("&Abrir..."));
    FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    fijaHint(FileOpenItem, QStringLiteral("Archivo|Abre un archivo ya existente"));
    fijaContexto(FileOpenItem, 3);
    comando(FileOpenItem, &TMainForm::FileOpen);
    mnuclose = FileMenu->addAction(QStringLiteral("C&errar"));
    fijaHint(mnuclose, QStringLiteral("Archivo|Cierra la ventana activa"));
    fijaContexto(mnuclose, 4);
    comando(mnuclose, &TMainForm::mnucloseClick);
    FileMenu->addSeparator(); // N2
    FileSaveItem = FileMenu->addAction(QStringLiteral("&Guardar"));
    FileSaveItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    fijaHint(FileSaveItem, QStringLiteral("Archivo|Guarda el archivo"));
    fijaContexto(FileSaveItem, 5);
    // FileSave and FileSaveAs return bool, which the pointer type of comando does not accept, so
    // they are connected by hand and their result is dropped.
    connect(FileSaveItem, &QAction::triggered, this, [this] { ejecuta([this] { FileSave(); }); });
    FileSaveAsItem = FileMenu->addAction(QStringLiteral("Guardar &como..."));
    fijaHint(FileSaveAsItem, QStringLiteral("Archivo|Guarda el archivo con un nuevo nombre y/o trayectoria"));
    fijaContexto(FileSaveAsItem, 6);
    connect(FileSaveAsItem, &QAction::triggered, this, [this] { ejecuta([this] { FileSaveAs(); }); });
    FileMenu->addSeparator(); // N1
    QMenu *imprimir = FileMenu->addMenu(QStringLiteral("&Imprimir..."));
    // The submenu's own action stands for the print item, so enabling or disabling the group
    // closes the whole submenu.
    FilePrintItem = imprimir->menuAction();
    fijaHint(FilePrintItem, QStringLiteral("Archivo|Imprime el archivo actual"));
    fijaContexto(FilePrintItem, 7);
    PrintLasser = imprimir->addAction(QStringLiteral("Lasser"));
    fijaContexto(PrintLasser, 0);
    comando(PrintLasser, &TMainForm::PrintLasserClick);
    FileMenu->addSeparator(); // N4
    FileExitItem = FileMenu->addAction(QStringLiteral("&Salir"));
    fijaHint(FileExitItem, QStringLiteral("Salir del módulo DAXL"));
    fijaContexto(FileExitItem, 8);
    comando(FileExitItem, &TMainForm::FileExit);

    mnucalculos = menuBar()->addMenu(QStringLiteral("&Cálculos"));
    fijaHint(mnucalculos->menuAction(), QStringLiteral("Cálculos de Precisión del sistema"));
    fijaContexto(mnucalculos->menuAction(), 10);
    mnudunet = mnucalculos->addAction(QStringLiteral("Intervalo de &Confianza"));
    fijaHint(mnudunet, QStringLiteral("Cálculos|Presenta lista de promedios y t de Dunnett"));
    fijaContexto(mnudunet, 11);
    connect(mnudunet, &QAction::triggered, this, [this] { ejecuta([this] { mnudunetClick(); }); });
    mnuinforme = mnucalculos->addAction(QStringLiteral("&Informe"));
    fijaHint(mnuinforme, QStringLiteral("Cálculo|Presenta datos y resultados"));
    fijaContexto(mnuinforme, 19);
    comando(mnuinforme, &TMainForm::mnuinformeClick);

    WindowMenu = menuBar()->addMenu(QStringLiteral("&Ventana"));
    fijaHint(WindowMenu->menuAction(), QStringLiteral("Arregla las ventanas presentes"));
    fijaContexto(WindowMenu->menuAction(), 20);
    WindowTileItem = WindowMenu->addAction(QStringLiteral("&Mosaico"));
    fijaHint(WindowTileItem, QStringLiteral("Ventana|Arregla las ventanas en mosaico"));
    fijaContexto(WindowTileItem, 20);
    comando(WindowTileItem, &TMainForm::WindowTile);
    WindowCascadeItem = WindowMenu->addAction(QStringLiteral("&Cascada"));
    fijaHint(WindowCascadeItem, QStringLiteral("Ventana|Arregla las ventanas en cascada"));
    fijaContexto(WindowCascadeItem, 20);
    comando(WindowCascadeItem, &TMainForm::WindowCascade);

    HelpMenu = menuBar()->addMenu(QStringLiteral("A&yuda"));
    fijaHint(HelpMenu->menuAction(), QStringLiteral("Ayuda del módulo DAXL"));
    fijaContexto(HelpMenu->menuAction(), 30);
    HelpContentsItem = HelpMenu->addAction(QStringLiteral("&Contenido"));
    HelpContentsItem->setShortcut(QKeySequence(Qt::Key_F1));
    fijaHint(HelpContentsItem, QStringLiteral("Ayuda|Presenta el contenido de la ayuda"));
    fijaContexto(HelpContentsItem, 31);
    comando(HelpContentsItem, &TMainForm::HelpContents);
    HelpSearchItem = HelpMenu->addAction(QStringLiteral("&Buscar ayuda sobre..."));
    HelpSearchItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    fijaHint(HelpSearchItem, QStringLiteral("Ayuda|Busca ayuda sobre"));
    fijaContexto(HelpSearchItem, 32);
    comando(HelpSearchItem, &TMainForm::HelpSearch);
    HelpMenu->addSeparator(); // N3
    HelpAboutItem = HelpMenu->addAction(QStringLiteral("&Acerca..."));
    fijaHint(HelpAboutItem, QStringLiteral("Ayuda|Presenta información del programa"));
    fijaContexto(HelpAboutItem, 33);
    comando(HelpAboutItem, &TMainForm::HelpAbout);
}

void TMainForm::creaBarraRapida()
{
    SpeedBar = new QFrame(centralWidget());
    static_cast<QFrame *>(SpeedBar)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpeedBar->setFixedHeight(33);
    // The buttons have fixed places instead of a layout: at 8, 32 and 56 with a side of 25,
    // neighbours share one pixel. A new button needs a free position of its own. The action
    // receives the window as an argument, so the lambdas given below capture nothing.
    auto boton = [this](int izquierda, const char *icono, const QString &hint, auto accion,
                        int lado = 25) {
        auto *b = new QToolButton(SpeedBar);
        b->setGeometry(izquierda, 4, lado, lado);
        // The name must match a resource: "nuevo" becomes :/iconos/nuevo.svg.
        b->setIcon(QIcon(QStringLiteral(":/iconos/%1.svg").arg(QLatin1String(icono))));
        b->setAutoRaise(true);
        b->setToolTip(parteCorta(hint));
        b->setStatusTip(parteLarga(hint));
        connect(b, &QToolButton::clicked, this, [this, accion] { ejecuta([this, accion] { accion(this); }); });
        return b;
    };
    spdnuevo = boton(8, "nuevo", QStringLiteral("Nuevo|Crea un nuevo archivo"),
                     [](TMainForm *m) { m->FileNew(); });
    spdabrir = boton(32, "abrir", QStringLiteral("Abrir|Abre un archivo ya existente"),
                     [](TMainForm *m) { m->FileOpen(); });
    spdguardar = boton(56, "guardar", QStringLiteral("Guardar|Guarda el archivo"),
                       [](TMainForm *m) { m->FileSave(); });
    spdprint = boton(88, "imprimir", QStringLiteral("Imprimir en Lasser"),
                     [](TMainForm *m) { m->PrintLasserClick(); }, 23);
    spdclose = boton(148, "cerrar", QStringLiteral("Cerrar|Cierra la ventana activa"),
                     [](TMainForm *m) { m->mnucloseClick(); });
    spdexit = boton(174, "salir",
                    QStringLiteral("Salir|Salir del módulo Estabilidad Analítica para Muestras Dependientes."),
                    [](TMainForm *m) { m->FileExit(); });
    spdmosaico = boton(204, "mosaico", QStringLiteral("Mosaico|Arregla las ventanas en mosaico"),
                       [](TMainForm *m) { m->WindowTile(); });
    spdcascada = boton(228, "cascada", QStringLiteral("Cascada|Arregla las ventanas en cascada"),
                       [](TMainForm *m) { m->WindowCascade(); });
    spdcontenido = boton(268, "contenido", QStringLiteral("Contenido|Presenta el contenido de la ayuda"),
                         [](TMainForm *m) { m->HelpContents(); });
}

void TMainForm::creaLineaEstado()
{
    Panel1 = new QFrame(centralWidget());
    static_cast<QFrame *>(Panel1)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(33);
    // Set on the panel so that the labels made inside it inherit the bold font.
    QFont negrita = Panel1->font();
    negrita.setBold(true);
    Panel1->setFont(negrita);
    auto *fila = new QHBoxLayout(Panel1);
    fila->setContentsMargins(2, 2, 2, 2);
    fila->setSpacing(2);
    StatusLine = nuevoPanel(Panel1, QString());
    StatusLine->setFixedWidth(400);
    Paneld = nuevoPanel(Panel1, QStringLiteral("F1 <Ayuda>"));
    estadoPanel = nuevoPanel(Panel1, QString());
    estadoPanel->setFixedWidth(108);
    fila->addWidget(StatusLine);
    // The only one that stretches; its two neighbours have fixed widths, so it takes up the change
    // when the window is resized.
    fila->addWidget(Paneld, 1);
    fila->addWidget(estadoPanel);
}

// The previous dialogs are destroyed here. The new ones must not be null, as dialogos_ is used
// without a test.
void TMainForm::fijaDialogos(std::unique_ptr<Dialogos> dialogos)
{
    dialogos_ = std::move(dialogos);
}

// Qt does not support exceptions leaving a slot or an event handler, so they have to end here. The
// command stops where it threw; whatever it had changed by then stays changed.
void TMainForm::ejecuta(const std::function<void()> &comando)
{
    try {
        comando();
    } catch (const ErrorAplicacion &e) {
        dialogos_->error(this, MensajeConPunto(e.mensaje()));
    } catch (const std::exception &e) {
        dialogos_->error(this, MensajeConPunto(QString::fromLocal8Bit(e.what())));
    }
}

// Actions and widgets are mixed in one list, hence QObject; aplicaEvento tells them apart by
// casting.
QList<QObject *> TMainForm::controlesDe(Grupo grupo) const
{
    switch (grupo) {
    case Grupo::Nuevo: return {FileNewItem, spdnuevo};
    case Grupo::Abrir: return {FileOpenItem, spdabrir};
    case Grupo::Cerrar: return {mnuclose, spdclose};
    case Grupo::Guardar: return {FileSaveItem, spdguardar};
    case Grupo::GuardarComo: return {FileSaveAsItem};
    case Grupo::Imprimir: return {FilePrintItem, PrintLasser, spdprint};
    case Grupo::Ventana:
        // The window menu follows its commands, so "Mosaico" and "Cascada" can be chosen.
        return {WindowTileItem, spdmosaico, WindowCascadeItem, spdcascada, WindowMenu->menuAction()};
    case Grupo::Calculos: return {mnucalculos->menuAction()};
    case Grupo::Calculo: {
        QList<QObject *> lista{mnudunet, mnuinforme};
        // This control belongs to the study window and exists only with it. An event meant to
        // reach it must be applied after finforma_ is set.
        if (finforma_)
            lista << finforma_->pmnudunet;
        return lista;
    }
    }
    return {};
}

void TMainForm::aplicaEvento(Evento evento)
{
    const auto &fila = FilaEstados(evento);
    // The stored states are updated along with the controls because puedeAbrir reads them, not the
    // menu.
    estados_ = AplicaFila(estados_, evento);
    // The index is cast to Grupo, so its values must run from 0 to NumGrupos - 1 in the order of
    // the row's columns.
    for (int g = 0; g < NumGrupos; ++g) {
        // An unchanged group is skipped, so its controls keep the state they have.
        if (fila[g] == Cambio::Igual)
            continue;
        const bool activo = fila[g] == Cambio::Activa;
        for (QObject *o : controlesDe(static_cast<Grupo>(g))) {
            if (auto *a = qobject_cast<QAction *>(o))
                a->setEnabled(activo);
            else if (auto *w = qobject_cast<QWidget *>(o))
                w->setEnabled(activo);
        }
    }
}

QString TMainForm::estado() const
{
    return estadoPanel->text();
}

void TMainForm::fijaEstado(const QString &texto)
{
    estadoPanel->setText(texto);
}

bool TMainForm::event(QEvent *evento)
{
    switch (evento->type()) {
    // Tips of menus and buttons arrive here as events. Returning true keeps them from QMainWindow,
    // since the text goes to a label and not to a QStatusBar.
    case QEvent::StatusTip:
        StatusLine->setText(static_cast<QStatusTipEvent *>(evento)->tip());
        return true;
    case QEvent::WindowActivate:
        // Only announces the activation; the event still goes on to QMainWindow.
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
bool TMainForm::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != menuBar() || evento->type() != QEvent::Shortcut)
        return QMainWindow::eventFilter(objeto, evento);
    const QKeySequence tecla = static_cast<QShortcutEvent *>(evento)->key();
    const auto acciones = menuBar()->actions();
    // mnemonic turns "&Ventana" into Alt+V, the same form as the key in the event, so the two
    // compare directly.
    const bool deshabilitada = std::any_of(acciones.begin(), acciones.end(), [&](const QAction *a) {
        return !a->isEnabled() && QKeySequence::mnemonic(a->text()) == tecla;
    });
    // With its menu enabled, or with no menu for the letter, the bar handles the key as usual.
    if (!deshabilitada)
        return false;
    if (QMdiSubWindow *sub = mdi_->activeSubWindow()) {
        // Labels come before buttons, so a letter used by both goes to the label's buddy. Hidden
        // or disabled controls are passed over and the search goes on.
        for (QLabel *l : sub->findChildren<QLabel *>())
            if (l->buddy() && l->isVisible() && l->buddy()->isEnabled()
                && QKeySequence::mnemonic(l->text()) == tecla) {
                l->buddy()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        for (QAbstractButton *b : sub->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == tecla) {
                // A button is pressed as well as focused, while a label's buddy only receives the
                // focus.
                b->setFocus(Qt::ShortcutFocusReason);
                b->click();
                return true;
            }
    }
    // Swallowed even when no control has the letter, so the disabled menu does not get the key.
    return true;
}

QMdiSubWindow *TMainForm::agregaHija(QWidget *ventana, bool centrada)
{
    // Taken before the window enters the area, because addSubWindow and show may resize it.
    const QSize tamano = ventana->size();
    QMdiSubWindow *sub = mdi_->addSubWindow(ventana);
    // Closing deletes the subwindow and the widget inside it, so a pointer to the widget must be
    // dropped by then, as estudioCerrado does with finforma_.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // The window's own size is its client area; the frame comes around it.
    sub->resize(tamano + sub->size() - ventana->size());
    // Negative where the window is larger than the area. With 180 by -50 left over, a centred
    // window goes to (90, 0).
    const QSize libre = mdi_->viewport()->size() - sub->size();
    if (centrada) {
        // Centred in the frame's client area; a window larger than it starts at its corner.
        sub->move(std::max(0, libre.width() / 2), std::max(0, libre.height() / 2));
    } else {
        // Cascaded from the corner, one caption lower per window, never beyond the area.
        const int paso = sub->size().height() - ventana->size().height();
        // The new window is already in the list, so the first one gets 0 and sits in the corner.
        const int n = static_cast<int>(mdi_->subWindowList().size()) - 1;
        QPoint esquina(n * paso, n * paso);
        // With a step of 30 the third window would go to (60, 60); if only 50 is left in either
        // direction it starts again at the corner.
        if (esquina.x() > libre.width() || esquina.y() > libre.height())
            esquina = QPoint(0, 0);
        sub->move(esquina);
    }
    mdi_->setActiveSubWindow(sub);
    return sub;
}

TFinforma *TMainForm::creaEstudio(const TEstudio &estudio)
{
    auto *f = new TFinforma(*this);
    f->cargaEstudio(estudio);
    // Set after the load, so a load that throws does not leave finforma_ pointing to an unfilled
    // window, and before the caller applies its event, which reaches pmnudunet through it.
    finforma_ = f;
    agregaHija(f);
    f->enfoca(ControlEstudio::emetodo);
    return f;
}

void TMainForm::FileNew()
{
    // A second study is never opened beside the first; the command then does nothing.
    if (finforma_)
        return;
    creaEstudio(TEstudio{});
    aplicaEvento(Evento::DespuesDeNuevo);
}

void TMainForm::estudioCerrado(TFinforma *ventana)
{
    // While the application closes there is no point in changing controls, and the pointer is left
    // alone too.
    if (cerrando_)
        return;
    aplicaEvento(Evento::CierraEstudio);
    // The window being closed is still in the list, so a size of 1 means that no other remains.
    if (mdi_->subWindowList().size() == 1)
        aplicaEvento(Evento::CierraUltimaVentana);
    // Cleared after the events, so that controlesDe still includes the study's own control while
    // they are applied.
    if (finforma_ == ventana)
        finforma_ = nullptr;
}

// Handed as a callback to the results and report windows, which are counted like the study: the
// one closing is still listed.
void TMainForm::hijaCerrada()
{
    if (!cerrando_ && mdi_->subWindowList().size() == 1)
        aplicaEvento(Evento::CierraUltimaVentana);
}

void TMainForm::mnucloseClick()
{
    // Unlike activeSubWindow, this also gives the window when the application itself is not the
    // active one.
    QMdiSubWindow *sub = mdi_->currentSubWindow();
    if (!sub)
        return;
    if (finforma_ && sub->widget() == finforma_) {
        // close gives false when the study refuses, and then no state changes. finforma_ may be
        // cleared during the call, so it is not used afterwards.
        if (sub->close())
            aplicaEvento(Evento::CerrarEstudio);
    } else {
        sub->close();
    }
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::closeEvent(QCloseEvent *evento)
{
    if (finforma_) {
        // Starts as false so that an exception in the query, shown by ejecuta, counts as a refusal
        // and the window stays open.
        bool puede = false;
        ejecuta([&] { puede = finforma_->FormCloseQuery(); });
        if (!puede) {
            evento->ignore();
            return;
        }
        // Told only after the query has been accepted, so a refused close leaves the study in its
        // normal state.
        finforma_->fijaCerrandoAplicacion();
    }
    // From here on the closing of child windows changes neither states nor finforma_.
    cerrando_ = true;
    evento->accept();
    emit cerrada();
}

void TMainForm::WindowTile()
{
    QList<QMdiSubWindow *> visibles;
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            visibles << sub;
    // Also keeps the division below from dividing by zero.
    if (visibles.isEmpty())
        return;
    // Each window as wide as the frame, one above the other.
    const QRect area = mdi_->viewport()->rect();
    // Whole pixels: a height of 400 for three windows gives 133 each, at 0, 133 and 266, with one
    // pixel left at the bottom.
    const int alto = area.height() / int(visibles.size());
    for (int i = 0; i < visibles.size(); ++i) {
        // A maximized window has to go back to normal first, or the geometry would not show.
        visibles[i]->showNormal();
        visibles[i]->setGeometry(0, i * alto, area.width(), alto);
    }
}

void TMainForm::WindowCascade()
{
    mdi_->cascadeSubWindows();
}

// True guarantees that finforma_ exists, and the callers use it without testing. Without a study
// the result is false but ErrorCaptura stays 0 and nothing is said; 1 marks a fault in the data,
// which is shown and whose control gets the focus.
bool TMainForm::ValidaCaptura()
{
    ErrorCaptura = 0;
    if (!finforma_)
        return false;
    const auto fallo = PrimerFalloCaptura(finforma_->estudio());
    if (!fallo)
        return true;
    dialogos_->mensaje(this, fallo->mensaje);
    ErrorCaptura = 1;
    finforma_->enfoca(fallo->control);
    return false;
}

void TMainForm::mnudunetClick()
{
    if (!ValidaCaptura())
        return;
    const TEstudio estudio = finforma_->estudio();
    // Done before the window is made, so a calculation that throws opens nothing. resultados_ is
    // shared with the report and overwritten by each calculation.
    CalculaEstabilidad(estudio, resultados_);
    agregaHija(new TFinfo(estudio, resultados_, [this] { hijaCerrada(); }), true);
}

void TMainForm::mnuinformeClick()
{
    if (!ValidaCaptura())
        return;
    const TEstudio estudio = finforma_->estudio();
    // The subwindow takes ownership in agregaHija; the callback lets the states change when the
    // last window closes.
    auto *informe = new Tfrminforme([this] { hijaCerrada(); });
    agregaHija(informe);
    informe->agrega(LineasDatos(estudio));
    // A failing calculation leaves the window with the general information and the data.
    CalculaEstabilidad(estudio, resultados_);
    informe->agrega(LineasResultados(estudio, resultados_));
}

namespace {
// The wait cursor while a file is read or written.
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Runs on an exception too, so the normal cursor is back before ejecuta shows the error.
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    // Override cursors are stacked, and a copy would take off one that it never put on.
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};
} // namespace

void TMainForm::FileOpen()
{
    const auto ruta = dialogos_->archivoAbrir(this, nombreAbrir_);
    if (!ruta)
        return;
    // Remembered before reading, so the dialog proposes this path again even if the file could not
    // be opened.
    nombreAbrir_ = *ruta;
    abreArchivo(*ruta);
}

bool TMainForm::puedeAbrir() const
{
    return En(estados_, Grupo::Abrir) && !finforma_;
}

void TMainForm::abreArchivo(const QString &ruta)
{
    // Tested here as well because a dropped file does not pass through the menu item, which may be
    // disabled.
    if (!puedeAbrir())
        return;
    // The study window is created only once the file has been read whole, so a failed
    // open leaves nothing behind.
    TEstudio estudio;
    {
        // The inner block ends the wait cursor as soon as the file is read, before the study
        // window appears.
        CursorEspera espera;
        estudio = AbreW07(ruta);
    }
    estudio.titulo = ruta;
    creaEstudio(estudio);
    // Makes a later FileSave write back to the file that was opened.
    nombreGuardar_ = ruta;
    // Applied after creaEstudio, so it also reaches the control inside the new study window.
    aplicaEvento(Evento::EstudioLeido);
}

// Needs an open study, which both callers have checked through ValidaCaptura. The state text is
// cleared only after a successful write; an exception leaves it as it was.
void TMainForm::escribe(const QString &ruta)
{
    {
        CursorEspera espera;
        GuardaW07(finforma_->estudio(), ruta);
    }
    fijaEstado(QString());
}

bool TMainForm::FileSave()
{
    if (!ValidaCaptura())
        return false;
    // The title is what tells a study without a file. It then goes to FileSaveAs, which proposes
    // "Nuevo" as the name, and false comes back if the user cancels.
    if (finforma_->windowTitle() == QStringLiteral("Nuevo")) {
        nombreGuardar_ = QStringLiteral("Nuevo");
        return FileSaveAs();
    }
    escribe(nombreGuardar_);
    return true;
}

bool TMainForm::FileSaveAs()
{
    if (!ValidaCaptura())
        return false;
    const auto ruta = dialogos_->archivoGuardar(this, nombreGuardar_);
    // Cancelling changes nothing: the name, the title and the state text stay as they were.
    if (!ruta)
        return false;
    // The name becomes the study's only once the file is written.
    escribe(*ruta);
    nombreGuardar_ = *ruta;
    finforma_->fijaTitulo(*ruta);
    return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent *evento)
{
    const auto urls = evento->mimeData()->urls();
    // Without this acceptance Qt offers no drop, so several files, remote addresses or a second
    // study are turned away while still being dragged.
    if (puedeAbrir() && urls.size() == 1 && urls.front().isLocalFile())
        evento->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *evento)
{
    const auto urls = evento->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    evento->acceptProposedAction();
    const QString ruta = urls.front().toLocalFile();
    // A drop does not come through the connected commands, so it is wrapped here for its errors to
    // be shown in the same way.
    ejecuta([this, ruta] { abreArchivo(ruta); });
}

void TMainForm::PrintLasserClick()
{
    // One window, built in the constructor, serves every time. It may be open already behind
    // another, hence raising and activating it after show.
    Foppr1_->show();
    Foppr1_->raise();
    Foppr1_->activateWindow();
}

void TMainForm::HelpContents()
{
    ayuda_->muestraContenido();
}

void TMainForm::HelpSearch()
{
    ayuda_->muestraIndice();
}

void TMainForm::HelpAbout()
{
    // A new box each time; hidden ones stay until the program ends.
    (new TAboutBox(this))->show();
}
