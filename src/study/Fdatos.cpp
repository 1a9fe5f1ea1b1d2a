/*
 * Runs one study's window: a page of five text fields and a page with the data grid. cambioDeFoco
 * hears each focus change, runs the exit check of the control just left and then the grid's entry
 * check; a failed check calls rechaza, which later shows the message and returns the cursor.
 * activo_ holds the control that last had the cursor, silencio_ mutes the checks while the code
 * itself moves things, and rechazoEnCurso_ mutes them while a message is pending. Cell data live
 * in estudio_, field texts in their widgets until estudio() joins them.
 */
#include "study/Fdatos.h"
#include "study/FuenteSistema.h"
#include "app/Dialogos.h"
#include "rtl/Conversiones.h"
#include "study/AnfitrionEstudio.h"
#include "study/ModeloRejilla.h"
#include "study/RejillaDatos.h"
#include "study/ValidadorCp1252.h"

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
// Doubles as the modified flag: FormCloseQuery compares the frame's status text with this exact
// string.
const QString Modificado = QStringLiteral("Modificado");

QLineEdit *nuevaEdicion(QWidget *pagina, int x, int y, int ancho, int limite)
{
    auto *e = new QLineEdit(pagina);
    e->setGeometry(x, y, ancho, 24);
    e->setMaxLength(limite);
    // Remembers the typing limit, because fijaTextoCompleto may raise maxLength above it.
    e->setProperty("limite", limite);
    e->setValidator(new ValidadorCp1252(e));
    return e;
}

QLabel *nuevaEtiqueta(QWidget *pagina, const QString &texto, int y, QWidget *compañero)
{
    auto *l = new QLabel(texto, pagina);
    l->setGeometry(16, y, 577, 18);
    // Links the letter after & in the label to its field, so the shortcut puts the cursor there.
    l->setBuddy(compañero);
    return l;
}

void fijaTextoCompleto(QLineEdit *e, const QString &texto)
{
    // A study read from a file keeps longer texts whole; typing stays within the limit.
    e->setMaxLength(std::max<int>(e->property("limite").toInt(), int(texto.size())));
    // Set after the limit, since QLineEdit cuts text to maxLength. With a limit of 40, a text of
    // 55 raises it to 55, and a later one of 10 brings it back to 40.
    e->setText(texto);
}
} // namespace

TFinforma::TFinforma(AnfitrionEstudio &anfitrion, QWidget *parent)
    : QWidget(parent), anfitrion_(anfitrion)
{
    // An accepted close also deletes the window, so pointers to it do not outlive closeEvent for
    // long.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(estudio_.titulo);
    setProperty("contextoAyuda", 2);
    setFont(FuenteSistema());
    resize(624, 369);

    Thojas = new QTabWidget(this);
    QFont fuenteHojas = Thojas->font();
    fuenteHojas.setPointSize(8);
    fuenteHojas.setBold(false);
    Thojas->tabBar()->setFont(fuenteHojas);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(Thojas);

    auto *general = new QWidget;
    emetodo = nuevaEdicion(general, 16, 34, 577, LimitesEstudio::Metodo);
    eanalista = nuevaEdicion(general, 16, 91, 577, LimitesEstudio::Analista);
    efecha = nuevaEdicion(general, 16, 149, 230, LimitesEstudio::Fecha);
    econdicion = nuevaEdicion(general, 16, 210, 33, LimitesEstudio::Cuenta);
    ereplica = nuevaEdicion(general, 16, 270, 33, LimitesEstudio::Cuenta);
    Lmetodo = nuevaEtiqueta(general, QStringLiteral("Nombre del &método:"), 14, emetodo);
    Lanalista = nuevaEtiqueta(general, QStringLiteral("Nombre del A&nalista:"), 71, eanalista);
    Lfecha = nuevaEtiqueta(general, QStringLiteral("&Fecha:"), 125, efecha);
    Lcondicion = nuevaEtiqueta(general, QStringLiteral("Número de condiciones de almacenaje &tiempo (sin el inicial):"),
                               185, econdicion);
    Lreplica = nuevaEtiqueta(general, QStringLiteral("Número de &valoraciones (Replicaciones):"), 245, ereplica);
    botonok = new QPushButton(QStringLiteral("Aceptar &replicaciones"), general);
    botonok->setGeometry(336, 243, 209, 33);
    botonok->setAutoDefault(false);
    econdicion->setText(estudio_.econdicion);
    ereplica->setText(estudio_.ereplica);
    Thojas->addTab(general, QStringLiteral("Información General"));

    auto *captura = new QWidget;
    auto *disposicionCaptura = new QVBoxLayout(captura);
    disposicionCaptura->setContentsMargins(0, 0, 0, 0);
    stgdatos = new RejillaDatos(captura);
    disposicionCaptura->addWidget(stgdatos);
    stgdatos->setToolTip(QStringLiteral("opciones botón derecho"));
    stgdatos->setStatusTip(QStringLiteral("opciones botón derecho"));
    Thojas->addTab(captura, QStringLiteral("Captura Datos"));

    setTabOrder(emetodo, eanalista);
    setTabOrder(eanalista, efecha);
    setTabOrder(efecha, econdicion);
    setTabOrder(econdicion, ereplica);
    setTabOrder(ereplica, botonok);

    pmenu = new QMenu(this);
    pmnudunet = pmenu->addAction(QStringLiteral("&t de Dunnett"));
    pmnudunet->setStatusTip(QStringLiteral("Presenta lista de promedios y t de Dunnett"));
    pmnudunet->setToolTip(QStringLiteral("Cálculos"));
    pmnudunet->setProperty("contextoAyuda", 11);
    stgdatos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stgdatos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmenu->popup(stgdatos->viewport()->mapToGlobal(p)); });
    connect(pmnudunet, &QAction::triggered, this, [this] { anfitrion_.ejecuta([this] { anfitrion_.mnudunetClick(); }); });

    // The model works over estudio_.stgdatos. Code here that replaces or resizes those cells does
    // so inside modelo_->reinicia, so that the view hears of the change.
    modelo_ = new ModeloRejilla(estudio_.stgdatos, this);
    stgdatos->setModel(modelo_);
    // Row 0 and column 0 hold the headings; (1, 1) is the first data cell.
    stgdatos->fijaCeldaActual(1, 1);
    stgdatos->alTeclear = [this](QKeyEvent *) { anfitrion_.ejecuta([this] { stgdatosKeyPress(); }); };

    for (QLineEdit *e : {emetodo, eanalista, efecha, econdicion, ereplica})
        e->installEventFilter(this);
    connect(botonok, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { botonokClick(); }); });
    connect(Thojas, &QTabWidget::currentChanged, this, [this](int pagina) { ThojasClick(pagina); });
    // This signal covers the whole application, so cambioDeFoco has to sort out the changes that
    // belong to this window.
    connect(qApp, &QApplication::focusChanged, this, &TFinforma::cambioDeFoco);

    FormCreate();
}

TFinforma::~TFinforma() = default;

void TFinforma::FormCreate()
{
    modelo_->reinicia([this] { estudio_.stgdatos.escribeEncabezados(); });
    // The window opens on "Información General" with the cursor in the method name.
    ++silencio_;
    Thojas->setCurrentIndex(0);
    emetodo->setFocus(Qt::OtherFocusReason);
    --silencio_;
    // Set by hand, as the muted setFocus on a window still being built cannot be relied on to
    // report a change.
    activo_ = ControlEstudio::emetodo;
}

TEstudio TFinforma::estudio() const
{
    // Text still in an open cell editor has to reach estudio_ before the copy is made.
    stgdatos->confirmaEdicion();
    TEstudio e = estudio_;
    e.emetodo = emetodo->text();
    e.eanalista = eanalista->text();
    e.efecha = efecha->text();
    e.econdicion = econdicion->text();
    e.ereplica = ereplica->text();
    e.titulo = windowTitle();
    return e;
}

void TFinforma::cargaEstudio(const TEstudio &e)
{
    fijaTextoCompleto(emetodo, e.emetodo);
    fijaTextoCompleto(eanalista, e.eanalista);
    fijaTextoCompleto(efecha, e.efecha);
    fijaTextoCompleto(econdicion, e.econdicion);
    fijaTextoCompleto(ereplica, e.ereplica);
    // Replacing the cells and moving the current one must not run the checks against a half-loaded
    // study.
    ++silencio_;
    modelo_->reinicia([&] { estudio_.stgdatos = e.stgdatos; });
    stgdatos->fijaCeldaActual(1, 1);
    --silencio_;
    fijaTitulo(e.titulo);
}

void TFinforma::fijaTitulo(const QString &titulo)
{
    setWindowTitle(titulo);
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
    // The tab bar stands for the tabs. Thojas itself is an ancestor of both pages, so controlDe
    // would match it for widgets that belong to neither tab nor control.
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
        // The ancestor test makes an open cell editor count as the grid, so starting an edit is
        // not a change of control.
        if (w == widget || widget->isAncestorOf(w))
            return c;
    }
    return std::nullopt;
}

void TFinforma::enfoca(ControlEstudio c)
{
    // Activating the subwindow can move the focus by itself; that move is muted, and ponCursor
    // then sets the wanted control.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()) {
        ++silencio_;
        sub->mdiArea()->setActiveSubWindow(sub);
        --silencio_;
    }
    ponCursor(c, true);
}

void TFinforma::ponCursor(ControlEstudio c, bool conEntrada)
{
    // Read before anything moves, because cambioDeFoco updates activo_ even while muted.
    const auto previo = activo_;
    QWidget *destino = control(c);
    ++silencio_;
    // The grid is on page 1, every other control on page 0 or on the tab bar. The page is turned
    // first so that the target is visible when it takes the focus.
    const int pagina = c == ControlEstudio::stgdatos ? 1 : 0;
    if (Thojas->currentIndex() != pagina)
        Thojas->setCurrentIndex(pagina);
    destino->setFocus(Qt::OtherFocusReason);
    --silencio_;
    activo_ = c;
    // The entry check was muted above, so it is run here, and only when the cursor comes from
    // another control.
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
    QTimer::singleShot(0, this, [this, mensaje, regresa] {
        // The flag is cleared last, so the focus changes made by the message box and by the return
        // run no checks. ponCursor gets false to keep the grid's entry check from repeating. With
        // this as the timer's context, the call is dropped if the window is destroyed first.
        anfitrion_.dialogos().mensaje(this, mensaje);
        ponCursor(regresa, false);
        rechazoEnCurso_ = false;
    });
}

void TFinforma::cambioDeFoco(QWidget *, QWidget *ahora)
{
    // The focus is null when the application loses it. activo_ is kept then, and for other
    // windows, so coming back to the same control is no change and runs no check.
    if (!ahora || !isAncestorOf(ahora))
        return;
    const auto nuevo = controlDe(ahora);
    if (!nuevo || nuevo == activo_)
        return;
    const auto previo = activo_;
    // Updated before the mute test, so it follows the cursor even through moves that are not
    // checked.
    activo_ = nuevo;
    // While a check's message is pending, nothing more is checked: one action shows at
    // most one message, and two checks never hand the cursor back and forth.
    if (silencio_ || rechazoEnCurso_)
        return;
    // Stays true for controls without an exit check. Leaving ereplica with "2" makes it false, and
    // the grid's entry check is skipped.
    bool sigue = true;
    anfitrion_.ejecuta([&] {
        if (previo == ControlEstudio::econdicion)
            sigue = econdicionExit();
        else if (previo == ControlEstudio::ereplica)
            sigue = ereplicaExit();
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
    // An ordinary focus move, which cambioDeFoco hears; coming from the grid it runs the grid's
    // exit check.
    if (Thojas->currentIndex() == 0)
        emetodo->setFocus(Qt::TabFocusReason);
}

bool TFinforma::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        if (auto *edit = qobject_cast<QLineEdit *>(objeto))
            editKeyPress(edit, static_cast<QKeyEvent *>(evento));
    }
    // The filter only watches: the key still goes on to the field, so editKeyPress sees the text
    // as it was before the key.
    return QWidget::eventFilter(objeto, evento);
}

void TFinforma::editKeyPress(QLineEdit *edit, const QKeyEvent *tecla)
{
    // Arrows and modifier keys carry no text, and Tab only moves, so none of them marks the study
    // as modified.
    if (tecla->text().isEmpty() || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)
        return;
    anfitrion_.fijaEstado(Modificado);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (!enter || edit->text().isEmpty())
        return;
    // The default serves ereplica, the last field of the chain.
    QWidget *siguiente = botonok;
    if (edit == emetodo)
        siguiente = eanalista;
    else if (edit == eanalista)
        siguiente = efecha;
    else if (edit == efecha)
        siguiente = econdicion;
    else if (edit == econdicion)
        siguiente = ereplica;
    // The move raises a focus change, so Enter in a count field passes through the same exit check
    // as a click elsewhere.
    siguiente->setFocus(Qt::TabFocusReason);
}

bool TFinforma::econdicionExit()
{
    const QString texto = econdicion->text();
    if (texto.isEmpty()) {
        rechaza(QStringLiteral("Falta capturar el número de condiciones de almacenaje-tiempo"), ControlEstudio::econdicion);
        return false;
    }
    const auto n = LeeEntero(texto);
    if (!n) {
        rechaza(QStringLiteral("El valor de captura no es un valor numérico."), ControlEstudio::econdicion);
        return false;
    }
    // Both ends are accepted: "2" and "10" pass, "1" and "11" are rejected. False tells
    // cambioDeFoco not to go on to the grid's entry check.
    if (*n < 2 || *n > 10) {
        rechaza(QStringLiteral("Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo."), ControlEstudio::econdicion);
        return false;
    }
    return true;
}

bool TFinforma::ereplicaExit()
{
    const QString texto = ereplica->text();
    if (texto.isEmpty()) {
        rechaza(QStringLiteral("Falta capturar el número de valoraciones replicaciones"), ControlEstudio::ereplica);
        return false;
    }
    const auto r = LeeEntero(texto);
    if (!r) {
        rechaza(QStringLiteral("El valor de captura no es un valor numérico."), ControlEstudio::ereplica);
        return false;
    }
    // The lower bound is 3 here, against 2 for the conditions.
    if (*r < 3 || *r > 10) {
        rechaza(QStringLiteral("Datos fuera de renfo, 3-10 valoraciones (Replicaciones)."), ControlEstudio::ereplica);
        return false;
    }
    return true;
}

void TFinforma::botonokClick()
{
    // Kept before the page turns, since turning it can move the focus and with it activo_.
    const auto previo = activo_;
    ++silencio_;
    Thojas->setCurrentIndex(1);
    --silencio_;
    // Both counts are read before the grid changes, so a bad one leaves it as it was.
    const int r = StrToInt(ereplica->text());
    const int n = StrToInt(econdicion->text());
    // One column for headings and one for the initial condition, one row for headings: 5
    // conditions and 3 replicates give 7 columns by 4 rows.
    redisena(n + 2, r + 1);
    ponCursor(ControlEstudio::stgdatos, false);
    // ponCursor was told not to run the entry step, so it runs here; the sizes match by now, and
    // its event still has to be applied.
    if (previo != ControlEstudio::stgdatos)
        stgdatosEnter();
}

void TFinforma::redisena(int columnas, int filas)
{
    ++silencio_;
    // The current cell goes back to the start before the grid shrinks, so it cannot be left
    // outside the new size.
    stgdatos->fijaCeldaActual(1, 1);
    modelo_->reinicia([&] { estudio_.stgdatos.disena(columnas, filas); });
    // With a single column or row the index falls to 0, as there is no cell 1.
    stgdatos->fijaCeldaActual(std::min(1, columnas - 1), std::min(1, filas - 1));
    --silencio_;
}

void TFinforma::stgdatosEnter()
{
    // Applied before the size checks, so the frame gets the event even when one of them rejects.
    anfitrion_.aplicaEvento(Evento::EntradaRejilla);
    const TRejilla &g = estudio_.stgdatos;
    // Catches a count edited without pressing the button: "5" needs 7 columns, and a grid still
    // made for 4 has 6.
    if (g.columnas() != StrToInt(econdicion->text()) + 2) {
        rechaza(QStringLiteral("El número de columnas para las condiciones de almacenaje,"
                               " no coincide con el número de condiciones de almacenaje-tiempo."),
                ControlEstudio::econdicion);
        return;
    }
    if (g.filas() != StrToInt(ereplica->text()) + 1)
        rechaza(QStringLiteral("El número de celdas para las replicaciones, no coincide con el número de replicas."),
                ControlEstudio::ereplica);
}

void TFinforma::stgdatosKeyPress()
{
    anfitrion_.fijaEstado(Modificado);
    const QModelIndex actual = stgdatos->currentIndex();
    const TRejilla &g = estudio_.stgdatos;
    if (actual.column() != g.columnas() - 1)
        return;
    // fijaConTab is switched off in the last cell and on again in the other rows of the last
    // column; stgdatosExit also restores it when the cursor leaves.
    if (actual.row() == g.filas() - 1) {
        stgdatos->fijaConTab(false);
        anfitrion_.aplicaEvento(Evento::TeclaUltimaCelda);
    } else {
        stgdatos->fijaConTab(true);
    }
}

bool TFinforma::stgdatosExit()
{
    stgdatos->fijaConTab(true);
    ++silencio_;
    stgdatos->fijaCeldaActual(1, 1);
    --silencio_;
    const TRejilla &g = estudio_.stgdatos;
    // Goes column by column from the first data cell and stops at the first empty or non-numeric
    // one, so a grid with several bad cells gives one message.
    for (int c = 1; c < g.columnas(); ++c) {
        for (int f = 1; f < g.filas(); ++f) {
            const QString texto = g.celda(c, f);
            if (texto.isEmpty()) {
                rechaza(QStringLiteral("Falta capturar algun dato "), ControlEstudio::stgdatos);
                return false;
            }
            if (!LeeFlotante(texto)) {
                rechaza(QStringLiteral("Algun dato capturado no es un valor numérico."), ControlEstudio::stgdatos);
                return false;
            }
        }
    }
    return true;
}

bool TFinforma::FormCloseQuery()
{
    if (anfitrion_.estado() != Modificado)
        return true;
    const bool guardar = anfitrion_.dialogos().pregunta(
        this, QStringLiteral("Se realizaron cambios!\nQuiere guardar su información?"),
        QStringLiteral("Guardar archivo?"));
    // A save that does not complete keeps the window, its data and its mark.
    if (guardar) {
        // Starts false, so a save that ends in an error before the assignment counts as not
        // written.
        bool guardado = false;
        anfitrion_.ejecuta([&] { guardado = anfitrion_.FileSave(); });
        if (!guardado)
            return false;
    }
    // Reached after a completed save or a refusal to save; clearing the mark keeps a later close
    // from asking again.
    anfitrion_.fijaEstado(QStringLiteral(" "));
    return true;
}

void TFinforma::closeEvent(QCloseEvent *event)
{
    // While the application ends, neither the question nor the notice to the frame takes place
    // here.
    if (!cerrandoAplicacion_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!cerrandoAplicacion_)
        anfitrion_.estudioCerrado(this);
}
