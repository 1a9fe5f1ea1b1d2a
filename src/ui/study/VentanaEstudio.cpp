#include "ui/study/VentanaEstudio.h"
#include "core/comun/Textos.h"
#include "core/calc/ValoresSospechosos.h"
#include "core/rtl/Conversiones.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/study/AnfitrionEstudio.h"
#include "ui/study/ModeloRejilla.h"
#include "ui/study/PasosEstudio.h"
#include "ui/study/RejillaDatos.h"
#include "ui/study/TeclasEdicion.h"
#include "ui/study/CampoTexto.h"

#include <QApplication>
#include <QUndoStack>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QLineEdit *nuevaEdicion(QWidget *pagina, const char *nombre, int x, int y, int ancho, int limite)
{
    auto *e = new CampoTexto(pagina);
    e->setObjectName(QLatin1String(nombre));
    e->setGeometry(x, y, ancho, 24);
    e->setMaxLength(limite);
    e->setProperty("limite", limite);
    return e;
}

QLabel *nuevaEtiqueta(QWidget *pagina, const char *nombre, const QString &texto, int y, QWidget *compañero)
{
    auto *l = new QLabel(texto, pagina);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(16, y, 577, 18);
    l->setBuddy(compañero);
    return l;
}

void fijaTextoCompleto(QLineEdit *e, const QString &texto)
{
    // A study read from a file keeps longer texts whole; typing stays within the limit.
    e->setMaxLength(std::max<int>(e->property("limite").toInt(), int(texto.size())));
    e->setText(texto);
}
} // namespace

VentanaEstudio::VentanaEstudio(AnfitrionEstudio &anfitrion, QWidget *parent)
    : VentanaHija(ContextoAyuda::Nuevo, Colocacion::EnCascada, parent), anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("TFinforma"));
    setWindowTitle(estudio_.titulo());
    setFont(FuenteSistema());
    resize(624, 369);

    Thojas = new QTabWidget(this);
    Thojas->setObjectName(QStringLiteral("Thojas"));
    QFont fuenteHojas = Thojas->font();
    fuenteHojas.setPointSize(8);
    fuenteHojas.setBold(false);
    Thojas->tabBar()->setFont(fuenteHojas);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(Thojas);

    auto *general = new QWidget;
    emetodo = nuevaEdicion(general, "emetodo", 16, 34, 577, Limites::LongitudMetodo);
    eanalista = nuevaEdicion(general, "eanalista", 16, 91, 577, Limites::LongitudAnalista);
    efecha = nuevaEdicion(general, "efecha", 16, 149, 230, Limites::LongitudFecha);
    econdicion = nuevaEdicion(general, "econdicion", 16, 210, 33, Limites::LongitudCuenta);
    ereplica = nuevaEdicion(general, "ereplica", 16, 270, 33, Limites::LongitudCuenta);
    Lmetodo = nuevaEtiqueta(general, "Lmetodo", QStringLiteral("Nombre del &método:"), 14, emetodo);
    Lanalista = nuevaEtiqueta(general, "Lanalista", QStringLiteral("Nombre del A&nalista:"), 71, eanalista);
    Lfecha = nuevaEtiqueta(general, "Lfecha", QStringLiteral("&Fecha:"), 125, efecha);
    Lcondicion = nuevaEtiqueta(general, "Lcondicion",
                               QStringLiteral("Número de condiciones de almacenaje &tiempo (sin el inicial):"), 185,
                               econdicion);
    Lreplica = nuevaEtiqueta(general, "Lreplica", QStringLiteral("Número de &valoraciones (Replicaciones):"), 245,
                             ereplica);
    botonok = new QPushButton(QStringLiteral("Aceptar &replicaciones"), general);
    botonok->setObjectName(QStringLiteral("botonok"));
    botonok->setGeometry(336, 243, 209, 33);
    // Enter presses the button while it has the cursor, as Space does.
    botonok->setAutoDefault(true);
    econdicion->setText(estudio_.econdicion);
    ereplica->setText(estudio_.ereplica);
    // The fields keep their places; a window made smaller than them scrolls the page.
    general->setMinimumSize(601, 302);
    auto *desplazable = new QScrollArea;
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(general);
    Thojas->addTab(desplazable, QStringLiteral("Información General"));

    auto *captura = new QWidget;
    auto *disposicionCaptura = new QVBoxLayout(captura);
    disposicionCaptura->setContentsMargins(0, 0, 0, 0);
    stgdatos = new RejillaDatos(captura);
    stgdatos->setObjectName(QStringLiteral("stgdatos"));
    disposicionCaptura->addWidget(stgdatos);
    FijaPista(stgdatos, QStringLiteral("opciones botón derecho"));
    Thojas->addTab(captura, QStringLiteral("Captura Datos"));

    setTabOrder(emetodo, eanalista);
    setTabOrder(eanalista, efecha);
    setTabOrder(efecha, econdicion);
    setTabOrder(econdicion, ereplica);
    setTabOrder(ereplica, botonok);

    pmenu = new QMenu(this);
    pmenu->setObjectName(QStringLiteral("pmenu"));
    pmnudunet = pmenu->addAction(QStringLiteral("&t de Dunnett"));
    pmnudunet->setObjectName(QStringLiteral("pmnudunet"));
    FijaPista(pmnudunet, QStringLiteral("Cálculos|Presenta lista de promedios y t de Dunnett"));
    pmnudunet->setProperty(PropiedadContextoAyuda, ContextoAyuda::IntervaloConfianza);
    stgdatos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stgdatos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmenu->popup(stgdatos->viewport()->mapToGlobal(p)); });
    connect(pmnudunet, &QAction::triggered, this, &VentanaEstudio::calculoPedido);
    pila_ = new QUndoStack(this);
    pmenu->addSeparator();
    const auto itemEdicion = [this](const char *nombre, const QString &titulo, const QString &pista, int contexto,
                                    void (VentanaEstudio::*accion)()) {
        QAction *a = pmenu->addAction(titulo);
        a->setObjectName(QLatin1String(nombre));
        FijaPista(a, pista);
        a->setProperty(PropiedadContextoAyuda, contexto);
        connect(a, &QAction::triggered, this, [this, accion] { anfitrion_.ejecuta([this, accion] { (this->*accion)(); }); });
        return a;
    };
    pmnudeshacer = itemEdicion("pmnudeshacer", QStringLiteral("&Deshacer"), Pistas::Deshacer, ContextoAyuda::Deshacer,
                               &VentanaEstudio::deshaceEnRejilla);
    pmnurehacer = itemEdicion("pmnurehacer", QStringLiteral("&Rehacer"), Pistas::Rehacer, ContextoAyuda::Rehacer,
                              &VentanaEstudio::rehaceEnRejilla);
    pmenu->addSeparator();
    // "C&ortar": the t belongs to "&t de Dunnett" in this menu.
    itemEdicion("pmnucortar", QStringLiteral("C&ortar"), Pistas::Cortar, ContextoAyuda::Cortar, &VentanaEstudio::cortaRejilla);
    itemEdicion("pmnucopiar", QStringLiteral("&Copiar"), Pistas::Copiar, ContextoAyuda::Copiar, &VentanaEstudio::copiaRejilla);
    itemEdicion("pmnupegar", QStringLiteral("&Pegar"), Pistas::Pegar, ContextoAyuda::Pegar, &VentanaEstudio::pegaEnRejilla);
    // Supr is the grid's own key; the item shows it and takes it while the menu is open.
    QAction *borrar = itemEdicion("pmnuborrar", QStringLiteral("&Borrar"), Pistas::Borrar, ContextoAyuda::Borrar,
                                  &VentanaEstudio::borraRejilla);
    borrar->setShortcut(Qt::Key_Delete);
    borrar->setShortcutContext(Qt::WidgetShortcut);
    pmnudeshacer->setEnabled(false);
    pmnurehacer->setEnabled(false);
    connect(pila_, &QUndoStack::canUndoChanged, pmnudeshacer, &QAction::setEnabled);
    connect(pila_, &QUndoStack::canRedoChanged, pmnurehacer, &QAction::setEnabled);
    connect(pila_, &QUndoStack::canUndoChanged, this, &VentanaEstudio::edicionCambiada);
    connect(pila_, &QUndoStack::canRedoChanged, this, &VentanaEstudio::edicionCambiada);
    // Undoing back to the state last saved clears the mark; any other step sets it.
    connect(pila_, &QUndoStack::indexChanged, this, [this] {
        actualizaModificado();
        revisaSospechosos();
        emit estudioCambiado();
    });
    connect(pila_, &QUndoStack::cleanChanged, this, &VentanaEstudio::actualizaModificado);
    // A pop-up menu is a window of its own, so its hints stop there: they go on to the
    // frame's status line from here.
    pmenu->installEventFilter(this);

    modelo_ = new ModeloRejilla(estudio_.stgdatos, this);
    modelo_->alCambiar = [this](int columna, int fila, const QString &texto) {
        if (ModeloRejilla::esNombre(modelo_->index(fila, columna)))
            if (const auto fallo = FalloNombre(estudio_.stgdatos, columna, fila, texto)) {
                rechazaNombre(*fallo, columna, fila);
                return;
            }
        pila_->push(new CambioCeldas(*modelo_, {{columna, fila, estudio_.stgdatos.celda(columna, fila), texto}}));
    };
    stgdatos->setModel(modelo_);
    stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    stgdatos->alTeclear = [this](QKeyEvent *) { anfitrion_.ejecuta([this] { stgdatosKeyPress(); }); };
    connect(stgdatos, &RejillaDatos::textoEnCurso, this, [this] {
        actualizaModificado();
        if (stgdatos->edicionPendiente())
            emit estudioCambiado();
        else
            emit edicionAnulada();
    });
    stgdatos->alAtajo = [this](QKeyEvent *tecla) {
        bool tomada = false;
        anfitrion_.ejecuta([&] { tomada = atajoEnRejilla(tecla); });
        return tomada;
    };

    for (QLineEdit *e : {emetodo, eanalista, efecha, econdicion, ereplica}) {
        e->installEventFilter(this);
        previos_[e] = e->text();
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &texto) {
            pila_->push(new CambioCampo(e, previos_.value(e), texto, campoUnido_ == e, previos_));
            campoUnido_ = e;
        });
    }
    connect(botonok, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { botonokClick(); }); });
    connect(Thojas, &QTabWidget::currentChanged, this, [this](int pagina) { ThojasClick(pagina); });
    connect(qApp, &QApplication::focusChanged, this, &VentanaEstudio::cambioDeFoco);
    // A key that finds the cursor on the tabs says so rather than vanishing.
    Thojas->tabBar()->installEventFilter(this);
    // The pages from the keyboard, wherever the cursor is in the window.
    for (const auto &[tecla, paso] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}}) {
        auto *atajo = new QShortcut(tecla, this, this, [this, paso = paso] { cambiaPagina(paso); },
                                    Qt::WidgetWithChildrenShortcut);
        atajo->setAutoRepeat(false);
    }

    FormCreate();
}

VentanaEstudio::~VentanaEstudio()
{
    // The history empties as it goes; nobody is told, since the window is gone.
    pila_->blockSignals(true);
    // The children are destroyed after this body, and the focus leaving one of them
    // would call cambioDeFoco on what is then only a QWidget; the grid's editor going
    // would report its typing to it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    disconnect(stgdatos, nullptr, this, nullptr);
}

void VentanaEstudio::FormCreate()
{
    modelo_->reinicia([this] { estudio_.stgdatos.escribeEncabezados(); });
    // The window opens on "Información General" with the cursor in the method name.
    {
        Silencio silencio(silencio_);
        Thojas->setCurrentIndex(0);
        emetodo->setFocus(Qt::OtherFocusReason);
    }
    activo_ = ControlEstudio::emetodo;
}

TEstudio VentanaEstudio::estudio() const
{
    stgdatos->confirmaEdicion();
    return conCampos();
}

TEstudio VentanaEstudio::contenido() const
{
    TEstudio e = conCampos();
    if (stgdatos->edicionPendiente()) {
        const QModelIndex celda = stgdatos->currentIndex();
        e.stgdatos.fijaCelda(celda.column(), celda.row(), stgdatos->editorAbierto()->text());
    }
    return e;
}

TEstudio VentanaEstudio::conCampos() const
{
    TEstudio e = estudio_;
    e.emetodo = emetodo->text();
    e.eanalista = eanalista->text();
    e.efecha = efecha->text();
    e.econdicion = econdicion->text();
    e.ereplica = ereplica->text();
    return e;
}

void VentanaEstudio::cargaEstudio(const TEstudio &e)
{
    fijaTextoCompleto(emetodo, e.emetodo);
    fijaTextoCompleto(eanalista, e.eanalista);
    fijaTextoCompleto(efecha, e.efecha);
    fijaTextoCompleto(econdicion, e.econdicion);
    fijaTextoCompleto(ereplica, e.ereplica);
    {
        Silencio silencio(silencio_);
        modelo_->reinicia([&] { estudio_.stgdatos = e.stgdatos; });
        stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    }
    estudio_.archivo = e.archivo;
    fijaBorrador(e.archivo && EsBorrador(e));
    // A study just filled starts a history of its own, as saved.
    for (QLineEdit *campo : {emetodo, eanalista, efecha, econdicion, ereplica})
        previos_[campo] = campo->text();
    pila_->clear();
    pila_->setClean();
    revisaSospechosos();
}

void VentanaEstudio::revisaSospechosos()
{
    const TRejilla &g = estudio_.stgdatos;
    QHash<QPair<int, int>, QString> marcas;
    // The grid as laid out, whatever the counts typed say.
    const int condiciones = g.columnas() - TRejilla::ColumnasPara(0), replicaciones = g.filas() - TRejilla::FilasPara(0);
    if (condiciones >= 1 && replicaciones >= 1) {
        const TBandaPlausible banda = BandaDelLaboratorio();
        for (const TValorSospechoso &s : ValoresSospechosos(ValoresDeRejilla(g, condiciones, replicaciones), banda))
            marcas.insert({ColumnaDe(s), s.replicacion}, DetalleSospecha(s, g, banda));
    }
    modelo_->fijaSospechosos(marcas);
}

void VentanaEstudio::marcaGuardado()
{
    pila_->setClean();
    fijaModificado(false);
    fijaBorrador(EsBorrador(estudio()));
}

void VentanaEstudio::fijaBorrador(bool borrador)
{
    const bool cambia = borrador_ != borrador;
    borrador_ = borrador;
    // A complete study's title is exactly its path; "Nuevo" is never a draft of a file.
    setWindowTitle((borrador_ && estudio_.archivo
                        ? estudio_.titulo() + QStringLiteral(" (") + Mensajes::Borrador + QLatin1Char(')')
                        : estudio_.titulo())
                   + firmas_);
    if (cambia)
        emit borradorCambiado(borrador_);
}

bool VentanaEstudio::puedeDeshacer() const
{
    return pila_->canUndo();
}

bool VentanaEstudio::puedeRehacer() const
{
    return pila_->canRedo();
}

void VentanaEstudio::fijaFirmas(const QString &firmas)
{
    firmas_ = firmas;
    fijaBorrador(borrador_);
}

void VentanaEstudio::fijaArchivo(const QString &ruta)
{
    estudio_.archivo = ruta;
    fijaBorrador(borrador_);
}

void VentanaEstudio::actualizaModificado()
{
    fijaModificado(!pila_->isClean() || stgdatos->edicionPendiente());
}

void VentanaEstudio::fijaModificado(bool modificado)
{
    if (modificado_ == modificado)
        return;
    modificado_ = modificado;
    emit modificadoCambiado(modificado_);
}

void VentanaEstudio::habilitaCalculo(bool habilitado)
{
    pmnudunet->setEnabled(habilitado);
}

QWidget *VentanaEstudio::control(ControlEstudio c) const
{
    switch (c) {
    case ControlEstudio::emetodo: return emetodo;
    case ControlEstudio::eanalista: return eanalista;
    case ControlEstudio::efecha: return efecha;
    case ControlEstudio::econdicion: return econdicion;
    case ControlEstudio::ereplica: return ereplica;
    case ControlEstudio::botonok: return botonok;
    case ControlEstudio::stgdatos: return stgdatos;
    case ControlEstudio::Thojas: return Thojas->tabBar();
    }
    return nullptr;
}

std::optional<ControlEstudio> VentanaEstudio::controlDe(const QWidget *w) const
{
    for (auto c : {ControlEstudio::emetodo, ControlEstudio::eanalista, ControlEstudio::efecha,
                   ControlEstudio::econdicion, ControlEstudio::ereplica, ControlEstudio::botonok,
                   ControlEstudio::stgdatos, ControlEstudio::Thojas}) {
        QWidget *widget = control(c);
        if (w == widget || widget->isAncestorOf(w))
            return c;
    }
    return std::nullopt;
}

void VentanaEstudio::enfoca(ControlEstudio c)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()) {
        Silencio silencio(silencio_);
        sub->mdiArea()->setActiveSubWindow(sub);
    }
    ponCursor(c, true);
}

void VentanaEstudio::enfocaCelda(int columna, int fila)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
    enfoca(ControlEstudio::stgdatos);
    const TRejilla &g = estudio_.stgdatos;
    if (columna < 1 || fila < 1 || columna >= g.columnas() || fila >= g.filas())
        return;
    {
        Silencio silencio(silencio_);
        stgdatos->fijaCeldaActual(columna, fila);
    }
    stgdatos->abreEditor();
}

void VentanaEstudio::ponCursor(ControlEstudio c, bool conEntrada)
{
    const auto previo = activo_;
    QWidget *destino = control(c);
    {
        Silencio silencio(silencio_);
        const int pagina = c == ControlEstudio::stgdatos ? 1 : 0;
        if (Thojas->currentIndex() != pagina)
            Thojas->setCurrentIndex(pagina);
        destino->setFocus(Qt::OtherFocusReason);
    }
    activo_ = c;
    if (conEntrada && c == ControlEstudio::stgdatos && previo != c)
        anfitrion_.ejecuta([this] { stgdatosEnter(); });
}

void VentanaEstudio::rechaza(const QString &mensaje, ControlEstudio regresa)
{
    // The message and the cursor's way back wait until the focus change that ran the
    // check is complete (a page turn included); meanwhile no other check runs.
    if (rechazoEnCurso_)
        return;
    rechazoEnCurso_ = true;
    QTimer::singleShot(0, this, [this, mensaje, regresa] {
        anfitrion_.dialogos().mensaje(this, mensaje);
        ponCursor(regresa, false);
        rechazoEnCurso_ = false;
    });
}

void VentanaEstudio::rechazaNombre(const QString &mensaje, int columna, int fila)
{
    // The name stays as it was, in the editor too, so no later commit offers the refused
    // one again; the message comes once the cell's editor has closed, and the cursor goes
    // back to the name.
    if (QLineEdit *editor = stgdatos->editorAbierto()) {
        editor->setText(estudio_.stgdatos.celda(columna, fila));
        emit edicionAnulada();
    }
    QTimer::singleShot(0, this, [this, mensaje, columna, fila] {
        anfitrion_.dialogos().mensaje(this, mensaje);
        if (columna < estudio_.stgdatos.columnas() && fila < estudio_.stgdatos.filas()) {
            Silencio silencio(silencio_);
            stgdatos->fijaCeldaActual(columna, fila);
            if (Thojas->currentIndex() == 1) {
                stgdatos->setFocus(Qt::OtherFocusReason);
                stgdatos->edit(stgdatos->currentIndex());
            }
        }
    });
}

void VentanaEstudio::cambioDeFoco(QWidget *, QWidget *ahora)
{
    if (!ahora || !isAncestorOf(ahora))
        return;
    const auto nuevo = controlDe(ahora);
    if (!nuevo || nuevo == activo_)
        return;
    const auto previo = activo_;
    activo_ = nuevo;
    campoUnido_ = nullptr; // typing in another control starts a new step
    // While a check's message is pending, nothing more is checked: one action shows at
    // most one message, and two checks never hand the cursor back and forth.
    if (silencio_ || rechazoEnCurso_)
        return;
    bool sigue = true;
    anfitrion_.ejecuta([&] {
        if (previo == ControlEstudio::econdicion || previo == ControlEstudio::ereplica)
            sigue = salidaCampo(*previo);
        else if (previo == ControlEstudio::stgdatos)
            sigue = stgdatosExit();
    });
    if (sigue && *nuevo == ControlEstudio::stgdatos)
        anfitrion_.ejecuta([this] { stgdatosEnter(); });
}

void VentanaEstudio::ThojasClick(int pagina)
{
    // A check may have turned the page back meanwhile; then nothing more happens.
    if (silencio_ || pagina != 0)
        return;
    if (Thojas->currentIndex() == 0)
        emetodo->setFocus(Qt::TabFocusReason);
}

void VentanaEstudio::cambiaPagina(int paso)
{
    const int pagina = (Thojas->currentIndex() + paso + Thojas->count()) % Thojas->count();
    // As a click on the tab: the control that loses the cursor runs its check first; on
    // "Captura Datos" the cursor goes into the grid.
    Thojas->setCurrentIndex(pagina);
    if (pagina == 1 && Thojas->currentIndex() == 1 && !rechazoEnCurso_)
        stgdatos->setFocus(Qt::TabFocusReason);
}

bool VentanaEstudio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == parentWidget() && evento->type() == QEvent::WindowStateChange) {
        constexpr Qt::WindowStates tamano = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        const auto antes = static_cast<QWindowStateChangeEvent *>(evento)->oldState();
        if ((antes & tamano) != (parentWidget()->windowState() & tamano))
            empiezaCambioDeEstado();
    }
    if (objeto == Thojas->tabBar() && evento->type() == QEvent::KeyPress && Thojas->currentIndex() == 1) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (!tecla->text().isEmpty() && tecla->text().front().isPrint()
            && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            AvisaEnLineaEstado(Thojas->tabBar(), Avisos::TeclaEnPestanas);
            QApplication::beep();
            return true;
        }
    }
    if (objeto == pmenu && evento->type() == QEvent::StatusTip) {
        QStatusTipEvent copia(static_cast<QStatusTipEvent *>(evento)->tip());
        QCoreApplication::sendEvent(this, &copia);
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        if (auto *edit = qobject_cast<QLineEdit *>(objeto)) {
            auto *tecla = static_cast<QKeyEvent *>(evento);
            editKeyPress(edit, tecla);
            // Undo and redo go through the window's history, not the field's own.
            if (tecla->matches(QKeySequence::Undo) || EsRehacer(tecla)) {
                anfitrion_.ejecuta([&] { tecla->matches(QKeySequence::Undo) ? deshace() : rehace(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaEstudio::editKeyPress(QLineEdit *edit, const QKeyEvent *tecla)
{
    if (tecla->text().isEmpty() || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)
        return;
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (!enter || edit->text().isEmpty())
        return;
    QWidget *siguiente = botonok;
    if (edit == emetodo)
        siguiente = eanalista;
    else if (edit == eanalista)
        siguiente = efecha;
    else if (edit == efecha)
        siguiente = econdicion;
    else if (edit == econdicion)
        siguiente = ereplica;
    siguiente->setFocus(Qt::TabFocusReason);
}

QLineEdit *VentanaEstudio::campoConCursor() const
{
    for (QLineEdit *campo : {emetodo, eanalista, efecha, econdicion, ereplica})
        if (campo->hasFocus())
            return campo;
    return nullptr;
}


bool VentanaEstudio::salidaCampo(ControlEstudio campo)
{
    const auto fallo = FalloSalidaCampo(campo, static_cast<QLineEdit *>(control(campo))->text());
    if (fallo)
        rechaza(*fallo, campo);
    return !fallo;
}

void VentanaEstudio::botonokClick()
{
    const auto previo = activo_;
    {
        Silencio silencio(silencio_);
        Thojas->setCurrentIndex(1);
    }
    // Both counts are read before the grid changes, so a bad one leaves it as it was.
    const int r = StrToInt(ereplica->text());
    const int n = StrToInt(econdicion->text());
    stgdatos->confirmaEdicion();
    TRejilla nueva = estudio_.stgdatos;
    // Nothing typed leaves the grid without the analyst's word.
    const auto fuera = nueva.celdasFueraDe(n, r);
    if (!fuera.isEmpty()) {
        const auto respuesta = anfitrion_.dialogos().pregunta(this, Mensajes::PreguntaQuitarCeldas(int(fuera.size())),
                                                              Mensajes::TituloPreguntaQuitarCeldas);
        if (respuesta != Dialogos::Respuesta::Si) {
            ponCursor(nueva.columnas() > TRejilla::ColumnasPara(n) ? ControlEstudio::econdicion : ControlEstudio::ereplica,
                      false);
            return;
        }
        for (const auto &[c, f] : fuera)
            nueva.fijaCelda(c, f, QString());
    }
    nueva.redisenaPara(n, r);
    // One step, taken back whole by undo; a layout that changes nothing is no step.
    if (!(nueva == estudio_.stgdatos))
        pila_->push(new CambioDiseno([this](const TRejilla &g) { redisena(g); }, estudio_.stgdatos, nueva));
    ponCursor(ControlEstudio::stgdatos, false);
    if (previo != ControlEstudio::stgdatos)
        stgdatosEnter();
}

void VentanaEstudio::redisena(const TRejilla &rejilla)
{
    Silencio silencio(silencio_);
    stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    modelo_->reinicia([&] { estudio_.stgdatos = rejilla; });
    const TRejilla &g = estudio_.stgdatos;
    // A grid laid out from a count below 1 keeps at least its corner.
    stgdatos->fijaCeldaActual(std::min(TRejilla::ColumnaInicial, g.columnas() - 1), std::min(1, g.filas() - 1));
}

void VentanaEstudio::stgdatosEnter()
{
    emit rejillaEntrada();
    if (const auto fallo = FalloEntradaRejilla(econdicion->text(), ereplica->text(), estudio_.stgdatos))
        rechaza(fallo->mensaje, fallo->control);
}

void VentanaEstudio::stgdatosKeyPress()
{
    const QModelIndex actual = stgdatos->currentIndex();
    const TRejilla &g = estudio_.stgdatos;
    if (actual.column() != g.columnas() - 1)
        return;
    if (g.esUltimaCelda(actual.column(), actual.row())) {
        stgdatos->fijaConTab(false);
        emit teclaUltimaCelda();
    } else {
        stgdatos->fijaConTab(true);
    }
}

bool VentanaEstudio::stgdatosExit()
{
    stgdatos->fijaConTab(true);
    const auto fallo = FalloSalidaRejilla(estudio_.stgdatos);
    // A refused grid takes the cursor back at (1,1); one that passes keeps the cell the
    // analyst left, so coming back by Tab never lands on a time-zero value by surprise.
    if (fallo) {
        {
            Silencio silencio(silencio_);
            stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
        }
        rechaza(*fallo, ControlEstudio::stgdatos);
    }
    return !fallo;
}

bool VentanaEstudio::FormCloseQuery()
{
    // Typing still in the open cell is part of the study the question is about.
    stgdatos->confirmaEdicion();
    if (!modificado_)
        return true;
    const auto respuesta =
        anfitrion_.dialogos().pregunta(this, Mensajes::PreguntaGuardar, Mensajes::TituloPreguntaGuardar);
    // Cancel keeps the window and the study as they are.
    if (respuesta == Dialogos::Respuesta::Cancelar)
        return false;
    // A save that does not complete keeps the window, its data and its mark.
    if (respuesta == Dialogos::Respuesta::Si) {
        bool guardado = false;
        anfitrion_.ejecuta([&] { guardado = anfitrion_.guardaEstudio(); });
        if (!guardado)
            return false;
    }
    fijaModificado(false);
    return true;
}

void VentanaEstudio::fijaCerrandoAplicacion()
{
    cerrandoAplicacion_ = true;
    // The frame goes away with the window: what the grid still writes while it closes
    // tells nobody.
    pila_->blockSignals(true);
}

bool VentanaEstudio::event(QEvent *evento)
{
    if (evento->type() == QEvent::ParentChange)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->installEventFilter(this);
            connect(sub, &QMdiSubWindow::windowStateChanged, this, &VentanaEstudio::terminaCambioDeEstado,
                    Qt::UniqueConnection);
        }
    return VentanaHija::event(evento);
}

void VentanaEstudio::empiezaCambioDeEstado()
{
    if (cambiandoEstado_)
        return;
    cambiandoEstado_ = true;
    ++silencio_;
    cursorAntesDelCambio_ = activo_;
    // Should the frame say nothing when it is done, the guard still goes.
    QTimer::singleShot(0, this, &VentanaEstudio::terminaCambioDeEstado);
}

void VentanaEstudio::terminaCambioDeEstado()
{
    if (!cambiandoEstado_)
        return;
    cambiandoEstado_ = false;
    --silencio_;
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!cursorAntesDelCambio_ || !sub || sub->isMinimized() || !isVisible() || rechazoEnCurso_)
        return;
    // Only while the window is the one in front, and the cursor has not gone elsewhere.
    QWidget *foco = QApplication::focusWidget(), *antes = control(*cursorAntesDelCambio_);
    const bool enLaVentana = !foco || foco == sub || sub->isAncestorOf(foco);
    if (enLaVentana && foco != antes && !antes->isAncestorOf(foco) && sub->mdiArea()
        && sub->mdiArea()->activeSubWindow() == sub)
        ponCursor(*cursorAntesDelCambio_, false);
}

void VentanaEstudio::closeEvent(QCloseEvent *event)
{
    if (!cerrandoAplicacion_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!cerrandoAplicacion_)
        emit cerrada();
}
