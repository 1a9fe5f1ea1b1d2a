/*
 * Edits one study in a window with two pages: five text fields and a button on the first, the data
 * grid on the second. The grid lives in estudio_ and is shown through modelo_, while the fields'
 * texts stay in their widgets until estudio() gathers both. Focus changes drive the checks:
 * cambioDeFoco compares the new control with activo_, checks the one being left, then the grid if
 * it is being entered, and a failure goes to rechaza. Moves made by the window itself are muted
 * through silencio_. Typing sets modificado_, which decides whether closing asks to save.
 */
#include "ui/study/Fdatos.h"
#include "core/comun/Textos.h"
#include "core/rtl/Conversiones.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/study/AnfitrionEstudio.h"
#include "ui/study/ModeloRejilla.h"
#include "ui/study/RejillaDatos.h"
#include "ui/study/ValidadorCp1252.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// While a guard lives, focus changes inside the window run no check: the window is
// moving the cursor itself.
class Silencio {
public:
    // A count and not a flag, so guards may overlap: two of them take it to 2, and the checks come
    // back only when both are gone.
    explicit Silencio(int &contador) : contador_(contador) { ++contador_; }
    ~Silencio() { --contador_; }
    // A copy would not raise the counter, yet its destructor would lower it.
    Silencio(const Silencio &) = delete;
    Silencio &operator=(const Silencio &) = delete;

private:
    int &contador_;
};

QLineEdit *nuevaEdicion(QWidget *pagina, const char *nombre, int x, int y, int ancho, int limite)
{
    auto *e = new QLineEdit(pagina);
    e->setObjectName(QLatin1String(nombre));
    e->setGeometry(x, y, ancho, 24);
    e->setMaxLength(limite);
    // Kept apart from maxLength, which fijaTextoCompleto may raise; this is the limit it goes back
    // to.
    e->setProperty("limite", limite);
    e->setValidator(new ValidadorCp1252(e));
    return e;
}

QLabel *nuevaEtiqueta(QWidget *pagina, const char *nombre, const QString &texto, int y, QWidget *compañero)
{
    auto *l = new QLabel(texto, pagina);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(16, y, 577, 18);
    // The letter after "&" in the text becomes a shortcut that moves the cursor to this field.
    l->setBuddy(compañero);
    return l;
}

void fijaTextoCompleto(QLineEdit *e, const QString &texto)
{
    // A study read from a file keeps longer texts whole; typing stays within the limit.
    e->setMaxLength(std::max<int>(e->property("limite").toInt(), int(texto.size())));
    // Must come after the new maximum, since setText cuts what exceeds it. With a limit of 10, a
    // text of 14 characters raises the maximum to 14, and a later one of 5 brings it back to 10.
    e->setText(texto);
}
} // namespace

TFinforma::TFinforma(AnfitrionEstudio &anfitrion, QWidget *parent)
    : QWidget(parent), anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("TFinforma"));
    // An accepted close destroys the window; a refused one in closeEvent keeps it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(estudio_.titulo());
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Nuevo);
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
    botonok->setAutoDefault(false);
    econdicion->setText(estudio_.econdicion);
    ereplica->setText(estudio_.ereplica);
    Thojas->addTab(general, QStringLiteral("Información General"));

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
    connect(pmnudunet, &QAction::triggered, this, &TFinforma::calculoPedido);

    // The model keeps a reference to this grid, so a new study is assigned into estudio_.stgdatos
    // and the object itself is never replaced.
    modelo_ = new ModeloRejilla(estudio_.stgdatos, this);
    stgdatos->setModel(modelo_);
    // Needs the model in place: without one fijaCeldaActual selects nothing.
    stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    // The grid calls this before it handles the key, so the Tab mode chosen in stgdatosKeyPress is
    // ready for the next key.
    stgdatos->alTeclear = [this](QKeyEvent *) { anfitrion_.ejecuta([this] { stgdatosKeyPress(); }); };

    for (QLineEdit *e : {emetodo, eanalista, efecha, econdicion, ereplica})
        e->installEventFilter(this);
    connect(botonok, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { botonokClick(); }); });
    // Connected after the pages are added, because adding the first one already emits
    // currentChanged.
    connect(Thojas, &QTabWidget::currentChanged, this, [this](int pagina) { ThojasClick(pagina); });
    // This signal covers the whole application; cambioDeFoco discards what happens outside this
    // window.
    connect(qApp, &QApplication::focusChanged, this, &TFinforma::cambioDeFoco);

    FormCreate();
}

TFinforma::~TFinforma()
{
    // The children are destroyed after this body, and the focus leaving one of them
    // would call cambioDeFoco on what is then only a QWidget.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TFinforma::FormCreate()
{
    modelo_->reinicia([this] { estudio_.stgdatos.escribeEncabezados(); });
    // The window opens on "Información General" with the cursor in the method name.
    {
        Silencio silencio(silencio_);
        Thojas->setCurrentIndex(0);
        emetodo->setFocus(Qt::OtherFocusReason);
    }
    // Set by hand: a window not yet shown gets no focus change. When the focus does arrive,
    // cambioDeFoco finds the same control and does nothing.
    activo_ = ControlEstudio::emetodo;
}

TEstudio TFinforma::estudio() const
{
    // Even this const read may change the grid: the text of an open cell editor is committed
    // first, or the copy taken next would lack it.
    stgdatos->confirmaEdicion();
    TEstudio e = estudio_;
    e.emetodo = emetodo->text();
    e.eanalista = eanalista->text();
    e.efecha = efecha->text();
    e.econdicion = econdicion->text();
    e.ereplica = ereplica->text();
    return e;
}

void TFinforma::cargaEstudio(const TEstudio &e)
{
    fijaTextoCompleto(emetodo, e.emetodo);
    fijaTextoCompleto(eanalista, e.eanalista);
    fijaTextoCompleto(efecha, e.efecha);
    fijaTextoCompleto(econdicion, e.econdicion);
    fijaTextoCompleto(ereplica, e.ereplica);
    {
        Silencio silencio(silencio_);
        // Assigned between the model's reset calls, so the views read the new size and cells. The
        // modified mark is left alone here, and setText does not pass through the key filter that
        // sets it.
        modelo_->reinicia([&] { estudio_.stgdatos = e.stgdatos; });
        stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    }
    estudio_.archivo = e.archivo;
    setWindowTitle(estudio_.titulo());
}

void TFinforma::fijaArchivo(const QString &ruta)
{
    estudio_.archivo = ruta;
    setWindowTitle(estudio_.titulo());
}

void TFinforma::fijaModificado(bool modificado)
{
    // The signal goes out only on a real change, although editKeyPress calls this for each key
    // typed.
    if (modificado_ == modificado)
        return;
    modificado_ = modificado;
    emit modificadoCambiado(modificado_);
}

void TFinforma::habilitaCalculo(bool habilitado)
{
    pmnudunet->setEnabled(habilitado);
}

QWidget *TFinforma::control(ControlEstudio c) const
{
    switch (c) {
    case ControlEstudio::emetodo: return emetodo;
    case ControlEstudio::eanalista: return eanalista;
    case ControlEstudio::efecha: return efecha;
    case ControlEstudio::econdicion: return econdicion;
    case ControlEstudio::ereplica: return ereplica;
    case ControlEstudio::botonok: return botonok;
    case ControlEstudio::stgdatos: return stgdatos;
    // The tab bar is what takes the focus. The tab widget is an ancestor of both pages, so
    // controlDe would match it for things on them that are no control of this list.
    case ControlEstudio::Thojas: return Thojas->tabBar();
    }
    return nullptr;
}

std::optional<ControlEstudio> TFinforma::controlDe(const QWidget *w) const
{
    for (auto c : {ControlEstudio::emetodo, ControlEstudio::eanalista, ControlEstudio::efecha,
                   ControlEstudio::econdicion, ControlEstudio::ereplica, ControlEstudio::botonok,
                   ControlEstudio::stgdatos, ControlEstudio::Thojas}) {
        QWidget *widget = control(c);
        // The editor of a cell is a descendant of the grid, so moving between cells counts as
        // staying in stgdatos and runs no exit check.
        if (w == widget || widget->isAncestorOf(w))
            return c;
    }
    return std::nullopt;
}

void TFinforma::enfoca(ControlEstudio c)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()) {
        // Activating the subwindow can give the focus back to the control that last had it; that
        // passing move must not run a check.
        Silencio silencio(silencio_);
        sub->mdiArea()->setActiveSubWindow(sub);
    }
    ponCursor(c, true);
}

void TFinforma::ponCursor(ControlEstudio c, bool conEntrada)
{
    // Read before the focus moves: cambioDeFoco updates activo_ even while silenced.
    const auto previo = activo_;
    QWidget *destino = control(c);
    {
        Silencio silencio(silencio_);
        // Only the grid is on page 1. The page is turned before setFocus because a control on a
        // hidden page cannot take the cursor.
        const int pagina = c == ControlEstudio::stgdatos ? 1 : 0;
        if (Thojas->currentIndex() != pagina)
            Thojas->setCurrentIndex(pagina);
        destino->setFocus(Qt::OtherFocusReason);
    }
    activo_ = c;
    // The guard muted the entry check in cambioDeFoco, so it runs here when wanted. rechaza passes
    // false, so bringing the cursor back does not raise a second message.
    if (conEntrada && c == ControlEstudio::stgdatos && previo != c)
        anfitrion_.ejecuta([this] { stgdatosEnter(); });
}

void TFinforma::rechaza(const QString &mensaje, ControlEstudio regresa)
{
    // The message and the cursor's way back wait until the focus change that ran the
    // check is complete (a page turn included); meanwhile no other check runs.
    if (rechazoEnCurso_)
        return;
    rechazoEnCurso_ = true;
    // With this as context, the call is dropped if the window is destroyed first. The flag is
    // lowered last, so focus changes caused by the message and by the return start no check.
    QTimer::singleShot(0, this, [this, mensaje, regresa] {
        anfitrion_.dialogos().mensaje(this, mensaje);
        ponCursor(regresa, false);
        rechazoEnCurso_ = false;
    });
}

void TFinforma::cambioDeFoco(QWidget *, QWidget *ahora)
{
    // When the focus goes to another window or to nothing, activo_ keeps the last control. Coming
    // back to that same control is then not an exit.
    if (!ahora || !isAncestorOf(ahora))
        return;
    const auto nuevo = controlDe(ahora);
    if (!nuevo || nuevo == activo_)
        return;
    const auto previo = activo_;
    // Updated before the silence test, so the next check starts from where the cursor really is.
    activo_ = nuevo;
    // While a check's message is pending, nothing more is checked: one action shows at
    // most one message, and two checks never hand the cursor back and forth.
    if (silencio_ || rechazoEnCurso_)
        return;
    bool sigue = true;
    anfitrion_.ejecuta([&] {
        // Only the two counts and the grid are checked on leaving. Going from ereplica to the grid
        // runs salidaCampo first, and stgdatosEnter only if that passes, so one move gives one
        // message at most.
        if (previo == ControlEstudio::econdicion || previo == ControlEstudio::ereplica)
            sigue = salidaCampo(*previo);
        else if (previo == ControlEstudio::stgdatos)
            sigue = stgdatosExit();
    });
    if (sigue && *nuevo == ControlEstudio::stgdatos)
        anfitrion_.ejecuta([this] { stgdatosEnter(); });
}

void TFinforma::ThojasClick(int pagina)
{
    // A check may have turned the page back meanwhile; then nothing more happens.
    if (silencio_ || pagina != 0)
        return;
    if (Thojas->currentIndex() == 0)
        emetodo->setFocus(Qt::TabFocusReason);
}

bool TFinforma::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        if (auto *edit = qobject_cast<QLineEdit *>(objeto))
            editKeyPress(edit, static_cast<QKeyEvent *>(evento));
    }
    // The key is watched, not consumed: it still reaches the field, which at this point holds its
    // text from before the key.
    return QWidget::eventFilter(objeto, evento);
}

void TFinforma::editKeyPress(QLineEdit *edit, const QKeyEvent *tecla)
{
    // Arrows and the like carry no text, and Tab only moves the cursor; neither marks the study as
    // modified.
    if (tecla->text().isEmpty() || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)
        return;
    fijaModificado(true);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (!enter || edit->text().isEmpty())
        return;
    // Enter follows the tab order, and ereplica, the one field not listed below, leads to the
    // button. An empty field keeps the cursor.
    QWidget *siguiente = botonok;
    if (edit == emetodo)
        siguiente = eanalista;
    else if (edit == eanalista)
        siguiente = efecha;
    else if (edit == efecha)
        siguiente = econdicion;
    else if (edit == econdicion)
        siguiente = ereplica;
    // This is an ordinary focus change, so Enter in econdicion or ereplica also runs that field's
    // exit check.
    siguiente->setFocus(Qt::TabFocusReason);
}

bool TFinforma::salidaCampo(ControlEstudio campo)
{
    // The cast holds only for controls that are line edits; cambioDeFoco passes just econdicion
    // and ereplica.
    const auto fallo = FalloSalidaCampo(campo, static_cast<QLineEdit *>(control(campo))->text());
    if (fallo)
        rechaza(*fallo, campo);
    return !fallo;
}

void TFinforma::botonokClick()
{
    // Taken before the page turns, which may move the focus and with it activo_.
    const auto previo = activo_;
    {
        Silencio silencio(silencio_);
        Thojas->setCurrentIndex(1);
    }
    // Both counts are read before the grid changes, so a bad one leaves it as it was.
    const int r = StrToInt(ereplica->text());
    const int n = StrToInt(econdicion->text());
    redisena(n, r);
    // Entry is left out here and run below, after the new layout, so the check compares the counts
    // with the grid just built. It needs no ejecuta of its own: the button's connection already
    // supplies one.
    ponCursor(ControlEstudio::stgdatos, false);
    if (previo != ControlEstudio::stgdatos)
        stgdatosEnter();
}

void TFinforma::redisena(int condiciones, int replicaciones)
{
    Silencio silencio(silencio_);
    // Closes an open editor and commits its text while its cell still exists; the layout below may
    // remove it.
    stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    modelo_->reinicia([&] { estudio_.stgdatos.disenaPara(condiciones, replicaciones); });
    const TRejilla &g = estudio_.stgdatos;
    // A grid laid out from a count below 1 keeps at least its corner.
    stgdatos->fijaCeldaActual(std::min(TRejilla::ColumnaInicial, g.columnas() - 1), std::min(1, g.filas() - 1));
}

void TFinforma::stgdatosEnter()
{
    // Emitted before the check, so listeners hear of the entry even when it is then refused.
    emit rejillaEntrada();
    if (const auto fallo = FalloEntradaRejilla(econdicion->text(), ereplica->text(), estudio_.stgdatos))
        rechaza(fallo->mensaje, fallo->control);
}

void TFinforma::stgdatosKeyPress()
{
    fijaModificado(true);
    const QModelIndex actual = stgdatos->currentIndex();
    const TRejilla &g = estudio_.stgdatos;
    if (actual.column() != g.columnas() - 1)
        return;
    // In the last cell Tab would wrap round to the first value. Switching it off makes the next
    // Tab leave the grid, which runs the exit check.
    if (g.esUltimaCelda(actual.column(), actual.row())) {
        stgdatos->fijaConTab(false);
        emit teclaUltimaCelda();
    } else {
        stgdatos->fijaConTab(true);
    }
}

bool TFinforma::stgdatosExit()
{
    stgdatos->fijaConTab(true);
    {
        Silencio silencio(silencio_);
        // Comes before the check because it commits the open editor: the value just typed has to
        // be in the grid when FalloSalidaRejilla reads it.
        stgdatos->fijaCeldaActual(TRejilla::ColumnaInicial, 1);
    }
    const auto fallo = FalloSalidaRejilla(estudio_.stgdatos);
    if (fallo)
        rechaza(*fallo, ControlEstudio::stgdatos);
    return !fallo;
}

bool TFinforma::FormCloseQuery()
{
    if (!modificado_)
        return true;
    const bool guardar =
        anfitrion_.dialogos().pregunta(this, Mensajes::PreguntaGuardar, Mensajes::TituloPreguntaGuardar);
    // A save that does not complete keeps the window, its data and its mark.
    if (guardar) {
        // Stays false if the action ends before the assignment, so a failed save refuses the
        // close.
        bool guardado = false;
        anfitrion_.ejecuta([&] { guardado = anfitrion_.guardaEstudio(); });
        if (!guardado)
            return false;
    }
    // Reached after a completed save and also after the answer No, when the changes are given up.
    fijaModificado(false);
    return true;
}

void TFinforma::closeEvent(QCloseEvent *event)
{
    // While the application is closing, the question is skipped here and cerrada is not emitted.
    if (!cerrandoAplicacion_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!cerrandoAplicacion_)
        emit cerrada();
}
