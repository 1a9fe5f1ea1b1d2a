// The monkey: the real main window, offscreen, under seeded random input. Keys
// (characters, Enter, Tab, Escape, arrows, every shortcut found on screen, Alt and the
// letters the screen underlines), clicks on the visible enabled controls, the menus and
// their items, the pop-up menus and dropped files; every dialog is answered at random
// (DialogosAlAzar) with paths in a temporary folder. The controls, menus and shortcuts
// are discovered as the program shows them, so new commands are exercised unchanged.
//
// After every event: no exception reached Qt's event dispatch, no real modal window
// appeared and none is left open, no event loop ran inside the event, the command
// states are among those the command-state table can reach and every control of a
// group follows it, and every file written reads back to the study on screen; a file
// that changed without a study to own it, a temporary file left behind, a read-only
// file changed or a mark cleared without a save is a failure too. A view of the results
// is marked out of date exactly while its study is changed or closed.
//
// ESTABILIDAD_MONO_EVENTOS=n runs n events for each seed; ESTABILIDAD_MONO_SEMILLA=a,b
// runs those seeds instead of the fixed three (set and empty: one seed at random, named
// in the output). A failure names its seed and event and the steps that led to it;
// ESTABILIDAD_MONO_TRAZA=1 prints every step as it runs.
#include "DialogosAlAzar.h"
#include "Prueba.h"
#include "app/VentanaPrincipal.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/shell/EstadoComandos.h"
#include "ui/comun/MarcaDesactualizado.h"
#include "ui/study/VentanaEstudio.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHashSeed>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// What went wrong outside the monkey's own checks, as the application saw it.
struct Vigilancia {
    QStringList escapadas;      // exceptions that reached Qt's event dispatch
    QStringList modales;        // real modal windows that appeared
    QStringList anidados;       // event loops run inside one event
    QStringList avisosGraves;   // warnings that mean a fault
    std::map<QString, int> avisos; // every other warning, by text
};

Vigilancia &vigilancia()
{
    static Vigilancia v;
    return v;
}

QString Describe(const QObject *o)
{
    if (!o)
        return QStringLiteral("(nada)");
    QString s = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty())
        return s + QLatin1Char(' ') + o->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(o); b && !b->text().isEmpty())
        return s + QStringLiteral(" «%1»").arg(b->text());
    if (const auto *w = qobject_cast<const QWidget *>(o); w && w->isWindow() && !w->windowTitle().isEmpty())
        return s + QStringLiteral(" «%1»").arg(w->windowTitle());
    return s;
}

// Ends a modal window the way its own Cancel or close box would.
void Despide(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else
        w->close();
}

// The application: an exception that reaches Qt's event dispatch is recorded, not
// passed on, so the run goes on to report it.
class AplicacionVigilada final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receptor, QEvent *evento) override
    {
        const auto anota = [&](const QString &que) {
            vigilancia().escapadas << QStringLiteral("%1 (evento %2 hacia %3)")
                                          .arg(que)
                                          .arg(int(evento->type()))
                                          .arg(Describe(receptor));
        };
        try {
            return QApplication::notify(receptor, evento);
        } catch (const ErrorAplicacion &e) {
            anota(QStringLiteral("ErrorAplicacion «%1»").arg(e.mensaje()));
        } catch (const std::exception &e) {
            anota(QStringLiteral("std::exception «%1»").arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            anota(QStringLiteral("una excepción desconocida"));
        }
        return false;
    }
};

// A window that is modal when it is shown: everything should go through the dialog
// service, so it is a fault; it is recorded and sent away so the run does not block.
class VigiaModales final : public QObject {
protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objeto);
            if (w->isWindow() && w->windowModality() != Qt::NonModal) {
                vigilancia().modales << Describe(w);
                QPointer<QWidget> ventana(w);
                QMetaObject::invokeMethod(w, [ventana] { if (ventana) Despide(ventana); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(objeto, evento);
    }
};

// An event loop that runs inside one of the monkey's events (a modal exec(), a menu's
// exec()) would block the run: a zero timer, armed only while an event is injected,
// notices the deeper loop and ends what holds it.
class VigiaBucles final : public QObject {
public:
    void arma()
    {
        nivel_ = QThread::currentThread()->loopLevel();
        id_ = startTimer(0);
    }
    void desarma()
    {
        if (id_)
            killTimer(id_);
        id_ = 0;
    }
    // The menus that waited for a choice since the last call, and were dismissed.
    QStringList menusDespedidos() { return std::exchange(menusEsperando_, {}); }

protected:
    void timerEvent(QTimerEvent *) override
    {
        if (QThread::currentThread()->loopLevel() <= nivel_)
            return;
        if (QWidget *m = QApplication::activeModalWidget()) {
            vigilancia().anidados << QStringLiteral("ventana modal %1").arg(Describe(m));
            Despide(m);
        } else if (QWidget *p = QApplication::activePopupWidget()) {
            // A menu that waits for its choice (Qt's own, on a scroll bar): the user
            // dismisses it.
            menusEsperando_ << Describe(p);
            p->close();
        } else if (vigilancia().anidados.isEmpty()) {
            vigilancia().anidados << QStringLiteral("un bucle de eventos sin ventana");
        }
    }

private:
    int nivel_ = 0;
    int id_ = 0;
    QStringList menusEsperando_;
};

QtMessageHandler ManejadorPrevio = nullptr;

// Warnings are counted, not printed (a long run would bury the report); the one that
// means a fault of the grid fails the run.
void ManejaMensajes(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (tipo == QtWarningMsg || tipo == QtCriticalMsg) {
        if (texto.contains(QLatin1String("does not belong to this view")))
            vigilancia().avisosGraves << texto;
        auto &avisos = vigilancia().avisos;
        if (avisos.size() < 200 || avisos.count(texto))
            ++avisos[texto];
        return;
    }
    if (ManejadorPrevio)
        ManejadorPrevio(tipo, contexto, texto);
}

// Every command state the table can reach from the start, by any order of its rows.
const std::set<EstadoGrupos> &EstadosAlcanzables()
{
    static const std::set<EstadoGrupos> alcanzables = [] {
        std::set<EstadoGrupos> vistos{AplicaFila({}, Evento::AlInicio)};
        std::vector<EstadoGrupos> pendientes(vistos.begin(), vistos.end());
        while (!pendientes.empty()) {
            const EstadoGrupos e = pendientes.back();
            pendientes.pop_back();
            for (int ev = 0; ev < NumEventos; ++ev) {
                if (Evento(ev) == Evento::AlInicio)
                    continue;
                const EstadoGrupos s = AplicaFila(e, Evento(ev));
                if (vistos.insert(s).second)
                    pendientes.push_back(s);
            }
        }
        return vistos;
    }();
    return alcanzables;
}

QString TextoEstados(const EstadoGrupos &e)
{
    QString s;
    for (bool b : e)
        s += b ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

// The controls each group switches: menu items and their menus, then speed buttons.
// The study window's pop-up item is checked on its own (it starts enabled).
struct ControlesGrupo {
    Grupo grupo;
    std::vector<const char *> acciones;
    std::vector<const char *> botones;
};
static_assert(NumGrupos == 13, "a new group of commands needs its controls here");
const ControlesGrupo ControlesDeGrupos[] = {
    {Grupo::Nuevo, {"FileNewItem"}, {"spdnuevo"}},
    {Grupo::Abrir, {"FileOpenItem", "FileRecentItem1", "FileRecentItem2", "FileRecentItem3", "FileRecentItem4"},
     {"spdabrir"}},
    {Grupo::Cerrar, {"mnuclose"}, {"spdclose"}},
    {Grupo::Guardar, {"FileSaveItem"}, {"spdguardar"}},
    {Grupo::GuardarComo, {"FileSaveAsItem"}, {}},
    {Grupo::Imprimir, {"FilePrintItem", "PrintLasser", "FilePreviewItem"}, {"spdprint"}},
    {Grupo::Ventana, {"WindowTileItem", "WindowCascadeItem", "WindowMenu"}, {"spdmosaico", "spdcascada"}},
    {Grupo::MenuCalculos, {"mnucalculos"}, {}},
    {Grupo::ComandosCalculo, {"mnudunet", "mnuinforme", "mnugrafica", "mnudetalle", "mnuexportar"}, {}},
    // Undo and redo also wait for something to undo or redo, so only the rest is checked here.
    {Grupo::Edicion, {"EditCutItem", "EditPasteItem", "EditDeleteItem"}, {}},
    {Grupo::Copia, {"EditMenu", "EditCopyItem"}, {}},
    {Grupo::MenuRegistro,
     {"mnuregistro", "mnuverificar", "mnuusuarios", "mnuconfregistro", "mnuhistregistro", "mnucontrasena", "HelpValidacionItem",
      "mnucriterios"},
     {}},
    {Grupo::Historial, {"mnuhistorial", "mnurevisar", "mnufirmar", "mnuexpediente"}, {}},
};

// The first difference between a study read back and the study on screen, whose
// grid holds more than the file (cells outside its size, the empty corner).
std::optional<QString> Diferencia(const TEstudio &leido, const TEstudio &pantalla)
{
    const std::tuple<const char *, QString, QString> campos[] = {
        {"el método", leido.emetodo, pantalla.emetodo},
        {"el analista", leido.eanalista, pantalla.eanalista},
        {"la fecha", leido.efecha, pantalla.efecha},
        {"las condiciones", leido.econdicion, pantalla.econdicion},
        {"las replicaciones", leido.ereplica, pantalla.ereplica},
    };
    for (const auto &[campo, a, b] : campos)
        if (a != b)
            return QStringLiteral("%1: el archivo dice «%2», la pantalla «%3»").arg(QLatin1String(campo), a, b);
    const TRejilla &a = leido.stgdatos;
    const TRejilla &b = pantalla.stgdatos;
    if (a.columnas() != b.columnas() || a.filas() != b.filas())
        return QStringLiteral("la rejilla: el archivo tiene %1×%2, la pantalla %3×%4")
            .arg(a.columnas()).arg(a.filas()).arg(b.columnas()).arg(b.filas());
    for (int c = 0; c < a.columnas(); ++c)
        for (int f = 0; f < a.filas(); ++f)
            if ((c || f) && a.celda(c, f) != b.celda(c, f))
                return QStringLiteral("la celda (%1, %2): el archivo dice «%3», la pantalla «%4»")
                    .arg(c).arg(f).arg(a.celda(c, f), b.celda(c, f));
    return std::nullopt;
}

// One entry of a folder as the file system holds it.
struct Entrada {
    mode_t tipo = 0;       // lstat's kind: a link stays a link
    bool existe = false;   // stat succeeds (through links)
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    mode_t modo = 0;
    off_t tamano = 0;
    timespec modificado{}, cambiado{};

    bool mismoContenido(const Entrada &o) const
    {
        return existe == o.existe && dispositivo == o.dispositivo && nodo == o.nodo && tamano == o.tamano
            && modificado.tv_sec == o.modificado.tv_sec && modificado.tv_nsec == o.modificado.tv_nsec
            && cambiado.tv_sec == o.cambiado.tv_sec && cambiado.tv_nsec == o.cambiado.tv_nsec;
    }
    bool esElArchivo(const QString &ruta) const
    {
        struct stat s {};
        return existe && ::stat(QFile::encodeName(ruta).constData(), &s) == 0 && s.st_dev == dispositivo
            && s.st_ino == nodo;
    }
};

Entrada LeeEntrada(const QString &ruta)
{
    Entrada e;
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat s {};
    if (::lstat(nombre.constData(), &s) == 0)
        e.tipo = s.st_mode & S_IFMT;
    if (::stat(nombre.constData(), &s) == 0) {
        e.existe = true;
        e.dispositivo = s.st_dev;
        e.nodo = s.st_ino;
        e.modo = s.st_mode;
        e.tamano = s.st_size;
        e.modificado = s.st_mtim;
        e.cambiado = s.st_ctim;
    }
    return e;
}

using Archivos = std::map<QString, Entrada>;

// The state the checks after an event compare with.
struct Foto {
    QPointer<VentanaEstudio> ventana;
    std::optional<TEstudio> estudio;
    bool modificado = false;
    Archivos archivos;
};

class Mono {
public:
    Mono(quint64 semilla, const QString &raiz) : semilla_(semilla), azar_(semilla), raiz_(raiz) { preparaCarpetas(); }
    ~Mono()
    {
        terminaSesion();
        // Write bits back, so the temporary folder can be removed by anyone.
        for (const QString &ruta : QDir(soloLectura_).entryList(QDir::Files, QDir::Name))
            ::chmod(QFile::encodeName(soloLectura_ + QLatin1Char('/') + ruta).constData(), 0644);
        ::chmod(QFile::encodeName(soloLectura_).constData(), 0755);
    }
    Mono(const Mono &) = delete;
    Mono &operator=(const Mono &) = delete;

    // Runs the events; the first failure, described for replay, or an empty string.
    QString corre(int eventos)
    {
        for (int n = 1; n <= eventos; ++n) {
            if (!principal_ || restantesSesion_-- <= 0) {
                terminaSesion();
                if (QString fallo = iniciaSesion(); !fallo.isEmpty())
                    return informe(n, fallo);
            }
            const Foto antes = foto();
            azar_.paraEvento(semilla_, quint64(n));
            anota(QStringLiteral("#%1 ").arg(n));
            vigiaBucles_.arma();
            unEvento();
            asienta();
            vigiaBucles_.desarma();
            for (const QString &menu : vigiaBucles_.menusDespedidos())
                anota(QStringLiteral("  (el menú %1 esperaba con exec(); se cierra)").arg(menu));
            if (QString fallo = compruebaInvariantes(antes); !fallo.isEmpty())
                return informe(n, fallo);
            ++eventos_;
            if (n % 10000 == 0)
                qInfo().noquote() << QStringLiteral("semilla %1: %2 eventos").arg(semilla_).arg(n);
            if (!principal_->isVisible()) {
                anota(QStringLiteral("  (la ventana principal se cerró: fin de la sesión)"));
                terminaSesion();
            }
        }
        return {};
    }

    QString resumen() const
    {
        return QStringLiteral("semilla %1: %2 eventos en %3 sesiones; %4 archivos escritos y releídos; diálogos: "
                              "%5 abrir, %6 guardar, %7 imprimir, %8 preguntas; %9 mensajes, %10 errores")
            .arg(semilla_)
            .arg(eventos_)
            .arg(sesiones_)
            .arg(releidos_)
            .arg(cuentas_.abiertos)
            .arg(cuentas_.guardados)
            .arg(cuentas_.impresos)
            .arg(cuentas_.preguntas)
            .arg(cuentas_.mensajes)
            .arg(cuentas_.errores);
    }

private:
    // ---- the folder the dialogs answer from ----

    QString en(const QString &carpeta, const QString &nombre) const { return carpeta + QLatin1Char('/') + nombre; }

    void preparaCarpetas()
    {
        escritura_ = en(raiz_, QStringLiteral("escritura"));
        soloLectura_ = en(raiz_, QStringLiteral("solo-lectura"));
        falta_ = en(raiz_, QStringLiteral("no-existe"));
        const QString pdf = en(raiz_, QStringLiteral("pdf"));
        for (const QString &c : {escritura_, soloLectura_, pdf})
            QDir().mkpath(c);

        const QDir ejemplos(QStringLiteral(EXAMPLES_DIR));
        const QStringList estudios = ejemplos.entryList({QStringLiteral("*.w07")}, QDir::Files, QDir::Name);
        Q_ASSERT(!estudios.isEmpty());
        for (const QString &e : estudios) {
            QFile::copy(ejemplos.filePath(e), en(escritura_, e));
            QFile::copy(ejemplos.filePath(e), en(soloLectura_, e));
            ::chmod(QFile::encodeName(en(soloLectura_, e)).constData(), 0444);
            rutas_.guardar << en(escritura_, e) << en(soloLectura_, e);
        }
        // Files the reader must refuse or read oddly.
        const QDir fijos(QStringLiteral(FIXTURES_DIR));
        for (const QString &f : fijos.entryList({QStringLiteral("*.w07")}, QDir::Files, QDir::Name))
            QFile::copy(fijos.filePath(f), en(escritura_, QStringLiteral("raro-") + f));

        const auto nombre = [](const QString &ruta) { return QFile::encodeName(ruta); };
        const QString protegido = en(escritura_, QStringLiteral("solo-lectura.w07"));
        QFile::copy(ejemplos.filePath(estudios.front()), protegido);
        ::chmod(nombre(protegido).constData(), 0444);
        protegidos_ << protegido;
        const QString tuberia = en(escritura_, QStringLiteral("tuberia.w07"));
        ::mkfifo(nombre(tuberia).constData(), 0644);
        const QString carpeta = en(escritura_, QStringLiteral("carpeta.w07"));
        QDir().mkpath(carpeta);
        const QString enlace = en(escritura_, QStringLiteral("enlace.w07"));
        [[maybe_unused]] const int a = ::symlink(nombre(estudios.front()).constData(), nombre(enlace).constData());
        const QString roto = en(escritura_, QStringLiteral("enlace-roto.w07"));
        [[maybe_unused]] const int b = ::symlink("no-hay.w07", nombre(roto).constData());
        ::chmod(nombre(soloLectura_).constData(), 0555);

        QStringList nuevos;
        for (int i = 0; i < 3; ++i)
            nuevos << en(escritura_, QStringLiteral("nuevo-%1.w07").arg(i));
        const QStringList faltan{en(escritura_, QStringLiteral("falta.w07")), en(falta_, QStringLiteral("estudio.w07"))};

        for (const QString &e : QDir(escritura_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            rutas_.abrir << en(escritura_, e);
        rutas_.abrir << en(soloLectura_, estudios.front()) << raiz_ << faltan << nuevos;
        rutas_.guardar << nuevos << nuevos << faltan.back() << protegido << tuberia << carpeta << enlace << roto
                       << en(escritura_, QStringLiteral("estudio con espacios ñ.w07"))
                       << en(escritura_, QStringLiteral("sin-extension")) << en(soloLectura_, QStringLiteral("nuevo.w07"));
        rutas_.pdf << en(pdf, QStringLiteral("hoja-0.pdf")) << en(pdf, QStringLiteral("hoja-1.pdf"))
                   << en(falta_, QStringLiteral("hoja.pdf")) << carpeta;
    }

    Archivos fotoArchivos() const
    {
        Archivos a;
        for (const QString &carpeta : {escritura_, soloLectura_})
            for (const QString &e : QDir(carpeta).entryList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
                a.emplace(en(carpeta, e), LeeEntrada(en(carpeta, e)));
        return a;
    }

    bool esProtegido(const QString &ruta) const
    {
        return ruta.startsWith(soloLectura_ + QLatin1Char('/')) || protegidos_.contains(ruta);
    }

    // ---- sessions: one main window from its start to its close ----

    QString iniciaSesion()
    {
        ++sesiones_;
        anota(QStringLiteral("— sesión %1 —").arg(sesiones_));
        principal_ = new VentanaPrincipal;
        principal_->fijaDialogos(
            std::make_unique<DialogosAlAzar>(azar_, rutas_, cuentas_, [this](const QString &t) { anota(t); }));
        principal_->show();
        principal_->activateWindow();
        asienta();
        restantesSesion_ = azar_.entre(200, 1500);
        calculoVisto_ = false;
        ventanaVista_ = nullptr;
        return compruebaInvariantes(foto());
    }

    void terminaSesion()
    {
        if (!principal_)
            return;
        if (VentanaEstudio *f = principal_->estudioActual())
            f->fijaCerrandoAplicacion();
        delete principal_;
        asienta();
    }

    // Pending work of the event runs: queued calls, zero timers, deferred deletes, and
    // animations brought to their end.
    static void asienta()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            terminaAnimaciones();
        }
    }

    // An animation ends by the clock (a line edit's clear button fades out, and only
    // then hides): left running, what the next event finds would depend on how fast
    // the machine is. One that never ends is left alone.
    static void terminaAnimaciones()
    {
        QList<QPointer<QAbstractAnimation>> corriendo;
        for (QWidget *w : QApplication::allWidgets())
            for (QAbstractAnimation *a : w->findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly))
                if (a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0)
                    corriendo << a;
        for (const QPointer<QAbstractAnimation> &a : corriendo)
            if (a && a->state() == QAbstractAnimation::Running)
                a->setCurrentTime(a->totalDuration());
    }

    Foto foto() const
    {
        Foto f;
        if (principal_ && principal_->estudioActual()) {
            f.ventana = principal_->estudioActual();
            f.estudio = f.ventana->estudio();
            f.modificado = f.ventana->modificado();
        }
        f.archivos = fotoArchivos();
        return f;
    }

    // ---- what is on screen ----

    // The main window, then its visible windows (menus open, dialogs, help), then any
    // window of no parent, in an order that depends only on what the program did.
    QList<QWidget *> ventanas() const
    {
        QList<QWidget *> v;
        if (!principal_ || !principal_->isVisible())
            return v;
        v << principal_;
        for (QWidget *w : principal_->findChildren<QWidget *>())
            if (w->isWindow() && w->isVisible() && w->windowType() != Qt::ToolTip)
                v << w;
        QList<QWidget *> sueltas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != principal_ && !w->parentWidget() && w->isVisible() && w->windowType() != Qt::ToolTip
                && !qobject_cast<QMenu *>(w))
                sueltas << w;
        std::sort(sueltas.begin(), sueltas.end(), [](QWidget *a, QWidget *b) { return Describe(a) < Describe(b); });
        return v + sueltas;
    }

    // The visible enabled controls that a click can reach, with a weight that favours
    // what users click.
    std::vector<std::pair<QWidget *, int>> controles() const
    {
        std::vector<std::pair<QWidget *, int>> c;
        for (QWidget *v : ventanas()) {
            c.emplace_back(v, 1);
            for (QWidget *w : v->findChildren<QWidget *>()) {
                if (w->window() != v || !w->isVisible() || !w->isEnabled() || zonaVisible(w).isEmpty())
                    continue;
                c.emplace_back(w, peso(w));
            }
        }
        return c;
    }

    static int peso(QWidget *w)
    {
        if (qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w))
            return 6;
        if (auto *vista = qobject_cast<QAbstractItemView *>(w->parentWidget()); vista && vista->viewport() == w)
            return 6;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QTabBar *>(w)
            || qobject_cast<QMdiSubWindow *>(w))
            return 4;
        return 1;
    }

    // The part of the widget inside its window, in the widget's coordinates.
    static QRect zonaVisible(QWidget *w)
    {
        QWidget *v = w->window();
        const QRect enVentana = QRect(w->mapTo(v, QPoint(0, 0)), w->size()) & v->rect();
        return enVentana.translated(-w->mapTo(v, QPoint(0, 0)));
    }

    QPoint puntoEn(const QRect &zona) { return {azar_.entre(zona.left(), zona.right()), azar_.entre(zona.top(), zona.bottom())}; }

    static QList<QAction *> accionesVisibles(const QWidget *w)
    {
        QList<QAction *> l;
        for (QAction *a : w->actions())
            if (a->isVisible() && !a->isSeparator())
                l << a;
        return l;
    }

    // A point worth clicking in the widget: an item of a menu, a tab, a cell of a
    // view, the caption of a child window and its buttons, else anywhere.
    QPoint puntoUtil(QWidget *w)
    {
        QRect zona = zonaVisible(w);
        if (qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w)) {
            const auto acciones = accionesVisibles(w);
            if (!acciones.isEmpty()) {
                QAction *a = azar_.elige(acciones);
                zona = qobject_cast<QMenuBar *>(w) ? static_cast<QMenuBar *>(w)->actionGeometry(a)
                                                   : static_cast<QMenu *>(w)->actionGeometry(a);
            }
        } else if (auto *pestanas = qobject_cast<QTabBar *>(w); pestanas && pestanas->count()) {
            zona = pestanas->tabRect(azar_.entre(0, pestanas->count() - 1));
        } else if (auto *vista = qobject_cast<QAbstractItemView *>(w->parentWidget());
                   vista && vista->viewport() == w && vista->model()) {
            const QAbstractItemModel *m = vista->model();
            if (m->rowCount(vista->rootIndex()) > 0 && m->columnCount(vista->rootIndex()) > 0) {
                const QModelIndex i = m->index(azar_.entre(0, m->rowCount(vista->rootIndex()) - 1),
                                               azar_.entre(0, m->columnCount(vista->rootIndex()) - 1),
                                               vista->rootIndex());
                if (const QRect celda = vista->visualRect(i) & zona; !celda.isEmpty())
                    zona = celda;
            }
        } else if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && azar_.moneda(0.6)) {
            const int alto = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
            // The caption; half the time its right end, where the close box is.
            zona &= azar_.moneda(0.5) ? QRect(sub->width() - 3 * alto, 0, 3 * alto, alto) : QRect(0, 0, sub->width(), alto);
        }
        if (zona.isEmpty())
            zona = zonaVisible(w);
        return puntoEn(zona);
    }

    // ---- input, through the window system as a user's would come ----

    void clic(QWidget *w, QPoint p, Qt::MouseButton boton, bool doble = false)
    {
        QWidget *v = w->window();
        anota(QStringLiteral("  %1 %2 en %3 (%4, %5)")
                  .arg(doble ? QStringLiteral("doble clic") : QStringLiteral("clic"),
                       boton == Qt::RightButton ? QStringLiteral("derecho") : QStringLiteral("izquierdo"), Describe(w))
                  .arg(p.x())
                  .arg(p.y()));
        QPointer<QWidget> objetivo(w), vivo(v);
        // A click on a window brings it to the front, as any window manager does.
        if (v->windowType() != Qt::Popup && !QApplication::activePopupWidget() && !v->isActiveWindow()) {
            v->activateWindow();
            asienta();
        }
        if (!objetivo || !vivo || !v->windowHandle())
            return;
        const QPoint enVentana = w->mapTo(v, p);
        if (doble)
            QTest::mouseDClick(v->windowHandle(), boton, {}, enVentana);
        else
            QTest::mouseClick(v->windowHandle(), boton, {}, enVentana);
    }

    void tecla(Qt::Key codigo, const QString &texto, Qt::KeyboardModifiers modificadores)
    {
        anota(QStringLiteral("  tecla %1%2")
                  .arg(codigo == Qt::Key_unknown ? QString()
                                                 : QKeySequence(QKeyCombination(modificadores, codigo)).toString(),
                       texto.isEmpty() || texto.at(0).isSpace() || texto.at(0) < QLatin1Char(' ')
                           ? QString()
                           : QStringLiteral(" «%1»").arg(texto)));
        QWindow *destino = nullptr;
        if (QWidget *emergente = QApplication::activePopupWidget())
            destino = emergente->windowHandle();
        if (!destino)
            destino = QGuiApplication::focusWindow();
        if (!destino && principal_) {
            principal_->activateWindow();
            asienta();
            destino = QGuiApplication::focusWindow();
        }
        if (!destino) {
            anota(QStringLiteral("  (ninguna ventana activa: la tecla se pierde)"));
            return;
        }
        // Modifiers down, the key down and up, modifiers up, as QTest does, but the
        // window is looked at before each step: a step may close it.
        QPointer<QWindow> ventana(destino);
        const QString nombre = Describe(destino);
        const auto paso = [&](QEvent::Type tipo, int k, Qt::KeyboardModifiers m, const QString &t) {
            if (!ventana)
                return;
            qt_handleKeyEvent(ventana, tipo, k, m, t);
            QCoreApplication::processEvents();
            if (!ventana)
                anota(QStringLiteral("  (la ventana %1 se destruyó a media tecla)").arg(nombre));
        };
        static const std::pair<Qt::KeyboardModifier, Qt::Key> Modificadores[] = {
            {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
        Qt::KeyboardModifiers pulsados;
        for (const auto &[m, k] : Modificadores)
            if (modificadores & m) {
                paso(QEvent::KeyPress, k, pulsados, QString());
                pulsados |= m;
            }
        paso(QEvent::KeyPress, codigo, modificadores, texto);
        paso(QEvent::KeyRelease, codigo, modificadores, texto);
        for (auto i = std::rbegin(Modificadores); i != std::rend(Modificadores); ++i)
            if (modificadores & i->first) {
                paso(QEvent::KeyRelease, i->second, pulsados, QString());
                pulsados &= ~i->first;
            }
    }

    void teclaCaracter()
    {
        // Digits most, then what numbers, names and dates hold, then characters the
        // file's code page has and has not.
        static const QString Caracteres = QStringLiteral("01234567890123456789012345678.,.,-+eE /abcxyzMQáéñÑ°µ€Ωж中");
        const QChar c = Caracteres.at(azar_.entre(0, int(Caracteres.size()) - 1));
        const QChar mayuscula = c.toUpper();
        Qt::Key codigo = Qt::Key_unknown;
        if (mayuscula.unicode() < 0x100)
            codigo = Qt::Key(mayuscula.unicode());
        tecla(codigo, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }

    void teclaEspecial()
    {
        struct Especial {
            Qt::Key codigo;
            const char *texto;
            Qt::KeyboardModifiers modificadores;
        };
        static const Especial Especiales[] = {
            {Qt::Key_Return, "\r", {}}, {Qt::Key_Return, "\r", {}}, {Qt::Key_Enter, "\r", Qt::KeypadModifier},
            {Qt::Key_Tab, "\t", {}}, {Qt::Key_Tab, "\t", {}}, {Qt::Key_Backtab, "", Qt::ShiftModifier},
            {Qt::Key_Escape, "\x1b", {}}, {Qt::Key_Left, "", {}}, {Qt::Key_Right, "", {}}, {Qt::Key_Up, "", {}},
            {Qt::Key_Down, "", {}}, {Qt::Key_Down, "", Qt::ShiftModifier}, {Qt::Key_Right, "", Qt::ControlModifier},
            {Qt::Key_Home, "", {}}, {Qt::Key_End, "", {}}, {Qt::Key_PageUp, "", {}}, {Qt::Key_PageDown, "", {}},
            {Qt::Key_Backspace, "\b", {}}, {Qt::Key_Delete, "\x7f", {}}, {Qt::Key_Space, " ", {}},
            {Qt::Key_F1, "", {}}, {Qt::Key_F2, "", {}}, {Qt::Key_Menu, "", {}}, {Qt::Key_Insert, "", {}},
            // What users press out of habit in any program.
            {Qt::Key_C, "", Qt::ControlModifier}, {Qt::Key_V, "", Qt::ControlModifier},
            {Qt::Key_X, "", Qt::ControlModifier}, {Qt::Key_Z, "", Qt::ControlModifier},
            {Qt::Key_Z, "", Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_Y, "", Qt::ControlModifier},
            {Qt::Key_S, "", Qt::ControlModifier}, {Qt::Key_O, "", Qt::ControlModifier},
            {Qt::Key_P, "", Qt::ControlModifier}, {Qt::Key_W, "", Qt::ControlModifier},
            {Qt::Key_F4, "", Qt::ControlModifier}, {Qt::Key_F4, "", Qt::AltModifier},
            {Qt::Key_Tab, "", Qt::ControlModifier}, {Qt::Key_F6, "", Qt::ControlModifier},
        };
        const Especial &e = Especiales[azar_.entre(0, int(std::size(Especiales)) - 1)];
        tecla(e.codigo, QString::fromLatin1(e.texto), e.modificadores);
    }

    // A shortcut of an action or shortcut object of a visible window.
    void atajo()
    {
        QList<QKeyCombination> atajos;
        for (QWidget *v : ventanas()) {
            QList<QAction *> acciones = v->actions();
            acciones += v->findChildren<QAction *>();
            for (QAction *a : acciones)
                for (const QKeySequence &s : a->shortcuts())
                    if (!s.isEmpty())
                        atajos << s[0];
            for (QShortcut *s : v->findChildren<QShortcut *>())
                for (const QKeySequence &k : s->keys())
                    if (!k.isEmpty())
                        atajos << k[0];
        }
        if (atajos.isEmpty())
            return teclaEspecial();
        const QKeyCombination k = azar_.elige(atajos);
        tecla(k.key(), QString(), k.keyboardModifiers());
    }

    // Alt and a letter, mostly one the screen underlines.
    void altLetra()
    {
        QList<QKeyCombination> letras;
        const auto agrega = [&](const QString &texto) {
            const QKeySequence k = QKeySequence::mnemonic(texto);
            if (!k.isEmpty())
                letras << k[0];
        };
        for (QWidget *v : ventanas()) {
            for (QWidget *w : v->findChildren<QWidget *>()) {
                if (!w->isVisible())
                    continue;
                if (auto *b = qobject_cast<QAbstractButton *>(w))
                    agrega(b->text());
                else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
                    agrega(l->text());
                else if (auto *g = qobject_cast<QGroupBox *>(w))
                    agrega(g->title());
                else if (auto *t = qobject_cast<QTabBar *>(w))
                    for (int i = 0; i < t->count(); ++i)
                        agrega(t->tabText(i));
                else if (auto *m = qobject_cast<QMenuBar *>(w))
                    for (QAction *a : m->actions())
                        agrega(a->text());
            }
        }
        if (letras.isEmpty() || azar_.moneda(0.2))
            return tecla(Qt::Key(Qt::Key_A + azar_.entre(0, 25)), QString(), Qt::AltModifier);
        const QKeyCombination k = azar_.elige(letras);
        tecla(k.key(), QString(), k.keyboardModifiers());
    }

    void clicEnControl()
    {
        const auto lista = controles();
        if (lista.empty())
            return teclaEspecial();
        int total = 0;
        for (const auto &[w, p] : lista)
            total += p;
        int r = azar_.entre(0, total - 1);
        QWidget *elegido = lista.back().first;
        for (const auto &[w, p] : lista) {
            if (r < p) {
                elegido = w;
                break;
            }
            r -= p;
        }
        const int modo = azar_.entre(0, 99);
        const QPoint p = puntoUtil(elegido);
        clic(elegido, p, modo < 12 ? Qt::RightButton : Qt::LeftButton, modo >= 92);
    }

    // A title of a visible menu bar; its menu opens, and later events choose in it.
    void abreMenuBarra()
    {
        QList<QMenuBar *> barras;
        for (QWidget *v : ventanas())
            for (QMenuBar *b : v->findChildren<QMenuBar *>())
                if (b->isVisible() && b->window() == v)
                    barras << b;
        if (barras.isEmpty())
            return clicEnControl();
        QMenuBar *barra = azar_.elige(barras);
        const auto titulos = accionesVisibles(barra);
        if (titulos.isEmpty())
            return clicEnControl();
        QAction *titulo = azar_.elige(titulos);
        clic(barra, barra->actionGeometry(titulo).center(), Qt::LeftButton);
    }

    // An open menu: mostly one of its enabled items, sometimes a disabled one.
    void eligeEnMenu(QWidget *emergente)
    {
        auto *menu = qobject_cast<QMenu *>(emergente);
        if (!menu)
            return clic(emergente, puntoEn(zonaVisible(emergente)), Qt::LeftButton);
        const auto acciones = accionesVisibles(menu);
        QList<QAction *> habilitadas;
        for (QAction *a : acciones)
            if (a->isEnabled())
                habilitadas << a;
        if (acciones.isEmpty())
            return clic(menu, puntoEn(zonaVisible(menu)), Qt::LeftButton);
        QAction *a = !habilitadas.isEmpty() && azar_.moneda(0.85) ? azar_.elige(habilitadas) : azar_.elige(acciones);
        anota(QStringLiteral("  elige «%1» en %2").arg(a->text(), Describe(menu)));
        clic(menu, menu->actionGeometry(a).center(), Qt::LeftButton);
    }

    void teclaEnMenu(QWidget *emergente)
    {
        static const Qt::Key Teclas[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right,
                                         Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1};
        if (auto *menu = qobject_cast<QMenu *>(emergente); menu && azar_.moneda(0.3)) {
            // An item's underlined letter, typed alone as a menu takes it.
            for (QAction *a : accionesVisibles(menu)) {
                const QKeySequence k = QKeySequence::mnemonic(a->text());
                if (!k.isEmpty() && azar_.moneda(0.5)) {
                    const Qt::Key letra = k[0].key();
                    return tecla(letra, QString(QChar(letra).toLower()), Qt::NoModifier);
                }
            }
        }
        const Qt::Key k = Teclas[azar_.entre(0, int(std::size(Teclas)) - 1)];
        tecla(k, k == Qt::Key_Return ? QStringLiteral("\r") : k == Qt::Key_Escape ? QStringLiteral("\x1b") : QString(),
              Qt::NoModifier);
    }

    // The right button on a view (the study's grid above all), or the menu key.
    void menuContextual()
    {
        if (azar_.moneda(0.2))
            return tecla(Qt::Key_Menu, QString(), Qt::NoModifier);
        QList<QWidget *> vistas;
        for (QWidget *v : ventanas())
            for (QAbstractItemView *vista : v->findChildren<QAbstractItemView *>())
                if (vista->isVisible() && vista->window() == v && !zonaVisible(vista->viewport()).isEmpty())
                    vistas << vista->viewport();
        if (vistas.isEmpty())
            return clicEnControl();
        QWidget *w = azar_.elige(vistas);
        clic(w, puntoUtil(w), Qt::RightButton);
    }

    void mueveRaton()
    {
        const auto lista = controles();
        if (lista.empty())
            return;
        QWidget *w = lista[azar_.entre(0, int(lista.size()) - 1)].first;
        const QPoint p = puntoEn(zonaVisible(w));
        anota(QStringLiteral("  ratón sobre %1").arg(Describe(w)));
        if (QWindow *h = w->window()->windowHandle())
            QTest::mouseMove(h, w->mapTo(w->window(), p));
    }

    // A file dropped on the main window, as from a file manager.
    void sueltaArchivo()
    {
        const QString ruta = azar_.elige(rutas_.abrir);
        anota(QStringLiteral("  suelta el archivo %1").arg(ruta));
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(ruta)});
        const QPoint centro = principal_->rect().center();
        QDragEnterEvent entra(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(principal_, &entra);
        if (!entra.isAccepted())
            return;
        QDropEvent suelta(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(principal_, &suelta);
    }

    void unEvento()
    {
        if (QWidget *emergente = QApplication::activePopupWidget()) {
            const int r = azar_.entre(0, 99);
            if (r < 60)
                return eligeEnMenu(emergente);
            if (r < 80)
                return teclaEnMenu(emergente);
            // Otherwise anything at all, which mostly closes the menu.
        }
        const int r = azar_.entre(0, 99);
        if (r < 22)
            teclaCaracter();
        else if (r < 38)
            teclaEspecial();
        else if (r < 46)
            atajo();
        else if (r < 51)
            altLetra();
        else if (r < 80)
            clicEnControl();
        else if (r < 89)
            abreMenuBarra();
        else if (r < 93)
            menuContextual();
        else if (r < 97)
            mueveRaton();
        else
            sueltaArchivo();
    }

    // ---- the checks after every event ----

    QString compruebaInvariantes(const Foto &antes)
    {
        Vigilancia &v = vigilancia();
        if (!v.escapadas.isEmpty())
            return QStringLiteral("una excepción llegó al bucle de eventos: ") + v.escapadas.join(QStringLiteral("; "));
        if (!v.modales.isEmpty())
            return QStringLiteral("apareció una ventana modal de verdad, fuera del servicio de diálogos: ")
                + v.modales.join(QStringLiteral("; "));
        if (!v.anidados.isEmpty())
            return QStringLiteral("un bucle de eventos corrió dentro del evento: ") + v.anidados.join(QStringLiteral("; "));
        if (!v.avisosGraves.isEmpty())
            return QStringLiteral("aviso de Qt: ") + v.avisosGraves.join(QStringLiteral("; "));
        if (QWidget *m = QApplication::activeModalWidget())
            return QStringLiteral("quedó abierta una ventana modal: ") + Describe(m);
        if (!principal_)
            return QStringLiteral("la ventana principal se destruyó sola");
        if (QString f = compruebaEstados(); !f.isEmpty())
            return f;
        if (QString f = compruebaArchivos(antes); !f.isEmpty())
            return f;
        return compruebaMarcas();
    }

    // Each view of the results is marked exactly while the study it was computed from (the
    // current one when the view first shows) is closed or differs from what it was
    // computed from; its title and its line say so exactly then.
    QString compruebaMarcas()
    {
        VentanaEstudio *f = principal_->estudioActual();
        std::erase_if(estudioDeVista_, [](const auto &v) { return !v.first; });
        for (QMdiSubWindow *sub : principal_->areaMdi()->subWindowList()) {
            const QWidget *vista = sub->widget();
            const auto *marca = vista ? vista->findChild<MarcaDesactualizado *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
            if (!marca)
                continue;
            auto v = std::find_if(estudioDeVista_.begin(), estudioDeVista_.end(),
                                  [&](const auto &v) { return v.first == marca; });
            if (v == estudioDeVista_.end())
                v = estudioDeVista_.insert(estudioDeVista_.end(), {QPointer(marca), QPointer(f)});
            const bool abierto = v->second && v->second == f;
            const bool esperada = !abierto || !marca->base().mismoContenido(f->contenido());
            const bool titulo = vista->windowTitle().endsWith(Desactualizado::SufijoTitulo);
            const bool linea = vista->findChild<QLabel *>(QStringLiteral("ldesactualizado"), Qt::FindDirectChildrenOnly);
            if (marca->marcada() != esperada || marca->estudioCerrado() == abierto || titulo != esperada
                || linea != esperada)
                return QStringLiteral("la ventana «%1» %2 marcada como desactualizada (título %3, línea %4) y su "
                                      "estudio %5")
                    .arg(vista->windowTitle(), QString::fromUtf8(marca->marcada() ? "está" : "no está"),
                         QString::fromUtf8(titulo ? "sí" : "no"), QString::fromUtf8(linea ? "sí" : "no"),
                         QString::fromUtf8(!abierto ? "se cerró" : esperada ? "cambió" : "está como se calculó"));
        }
        return {};
    }

    QString compruebaEstados()
    {
        const EstadoGrupos &e = principal_->estados();
        if (!EstadosAlcanzables().count(e))
            return QStringLiteral("estados de los comandos %1, que la tabla no alcanza").arg(TextoEstados(e));
        for (const ControlesGrupo &g : ControlesDeGrupos) {
            const bool activo = En(e, g.grupo);
            for (const char *nombre : g.acciones) {
                const auto *a = principal_->findChild<QAction *>(QLatin1String(nombre));
                if (!a)
                    return QStringLiteral("no está la acción %1").arg(QLatin1String(nombre));
                // A hidden action (a recent study not yet in the list) reads as disabled.
                if (a->isVisible() && a->isEnabled() != activo)
                    return QStringLiteral("%1 está %2 y su grupo %3 (estados %4)")
                        .arg(QLatin1String(nombre), QLatin1String(a->isEnabled() ? "habilitada" : "deshabilitada"),
                             QLatin1String(activo ? "encendido" : "apagado"), TextoEstados(e));
            }
            for (const char *nombre : g.botones) {
                const auto *b = principal_->findChild<QToolButton *>(QLatin1String(nombre));
                if (!b)
                    return QStringLiteral("no está el botón %1").arg(QLatin1String(nombre));
                if (b->isEnabled() != activo)
                    return QStringLiteral("el botón %1 está %2 y su grupo %3 (estados %4)")
                        .arg(QLatin1String(nombre), QLatin1String(b->isEnabled() ? "habilitado" : "deshabilitado"),
                             QLatin1String(activo ? "encendido" : "apagado"), TextoEstados(e));
            }
        }
        // The grid's "&t de Dunnett" starts enabled with its window and then follows
        // the computing commands.
        VentanaEstudio *f = principal_->estudioActual();
        if (f != ventanaVista_) {
            ventanaVista_ = f;
            calculoVisto_ = false;
        }
        if (f) {
            const bool calculo = En(e, Grupo::ComandosCalculo);
            calculoVisto_ = calculoVisto_ || calculo;
            const auto *p = f->findChild<QAction *>(QStringLiteral("pmnudunet"));
            const bool esperado = calculo || !calculoVisto_;
            if (!p)
                return QStringLiteral("no está la acción pmnudunet");
            if (p->isEnabled() != esperado)
                return QStringLiteral("pmnudunet está %1 con los estados %2")
                    .arg(QLatin1String(p->isEnabled() ? "habilitada" : "deshabilitada"), TextoEstados(e));
        }
        return {};
    }

    QString compruebaArchivos(const Foto &antes)
    {
        const Archivos despues = fotoArchivos();
        if (QFileInfo::exists(falta_))
            return QStringLiteral("se creó la carpeta que no debía existir: ") + falta_;
        for (const auto &[ruta, a] : antes.archivos) {
            const auto d = despues.find(ruta);
            if (d == despues.end())
                return QStringLiteral("desapareció %1").arg(ruta);
            if (d->second.tipo != a.tipo)
                return QStringLiteral("%1 cambió de tipo (%2 → %3)").arg(ruta).arg(a.tipo, 0, 8).arg(d->second.tipo, 0, 8);
        }

        VentanaEstudio *f = principal_->estudioActual();
        const std::optional<TEstudio> ahora = f ? std::optional(f->estudio()) : std::nullopt;
        // The study as a new window shows it, or as last written: what an undo may bring
        // the window back to, unmarked.
        if (f != ventanaGuardada_) {
            ventanaGuardada_ = f;
            guardado_ = ahora;
        }
        // The study window closed in this event, or the main window: a save on the
        // way out wrote what was on screen before it.
        const bool cerro = antes.estudio && (!antes.ventana || antes.ventana != f || !principal_->isVisible());

        QList<const Entrada *> escritos;
        for (const auto &[ruta, d] : despues) {
            if (QFileInfo(ruta).fileName().contains(QLatin1String(".guardando-")))
                return QStringLiteral("quedó el archivo temporal %1").arg(ruta);
            const auto a = antes.archivos.find(ruta);
            const bool nuevo = a == antes.archivos.end();
            if (!nuevo && a->second.mismoContenido(d))
                continue;
            if (esProtegido(ruta))
                return QStringLiteral("cambió %1, que es de solo lectura").arg(ruta);
            if (!d.existe || !S_ISREG(d.modo))
                return QStringLiteral("%1 cambió y no es un archivo").arg(ruta);
            if (!nuevo && a->second.existe && (a->second.modo & 07777) != (d.modo & 07777))
                return QStringLiteral("%1 cambió de permisos: %2 → %3").arg(ruta).arg(a->second.modo & 07777, 0, 8).arg(d.modo & 07777, 0, 8);
            escritos << &d;

            std::optional<TEstudio> esperado;
            if (ahora && ahora->archivo && d.esElArchivo(*ahora->archivo))
                esperado = ahora;
            else if (cerro && antes.estudio)
                esperado = antes.estudio;
            if (!esperado)
                return QStringLiteral("se escribió %1 y ningún estudio en pantalla es de ese archivo").arg(ruta);
            TEstudio leido;
            if (const QString error = MensajeDeError([&] { leido = AbreW07(ruta); }); !error.isNull())
                return QStringLiteral("%1 se guardó pero no se puede releer: %2").arg(ruta, error);
            if (const auto dif = Diferencia(leido, *esperado))
                return QStringLiteral("%1 se guardó pero no se relee igual que el estudio en pantalla: %2").arg(ruta, *dif);
            ++releidos_;
        }

        // A study that took a new name or lost its mark in this event was written.
        if (f && f == antes.ventana && principal_->isVisible()) {
            const auto escrito = [&](const QString &ruta) {
                return std::any_of(escritos.begin(), escritos.end(), [&](const Entrada *e) { return e->esElArchivo(ruta); });
            };
            if (ahora->archivo != antes.estudio->archivo && !(ahora->archivo && escrito(*ahora->archivo)))
                return QStringLiteral("el estudio tomó el nombre %1 sin que se escribiera el archivo")
                    .arg(ahora->archivo.value_or(QStringLiteral("(ninguno)")));
            const bool guardado = ahora->archivo && escrito(*ahora->archivo);
            if (guardado)
                guardado_ = ahora;
            // Undone back to what was opened or saved: the mark may go without a save.
            const bool comoGuardado = guardado_ && !Diferencia(*ahora, *guardado_);
            if (antes.modificado && !f->modificado() && !guardado && !comoGuardado)
                return QStringLiteral("se quitó la marca «Modificado» sin guardar el estudio");
        }
        return {};
    }

    // ---- the trail of steps ----

    void anota(const QString &linea)
    {
        static const bool traza = qEnvironmentVariableIsSet("ESTABILIDAD_MONO_TRAZA");
        if (traza) // not through the test log, which stops after 2000 lines
            std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
        rastro_.push_back(linea);
        while (rastro_.size() > 80)
            rastro_.pop_front();
    }

    QString informe(int evento, const QString &fallo) const
    {
        QStringList pasos(rastro_.begin(), rastro_.end());
        return QStringLiteral("semilla %1, evento %2: %3\nÚltimos pasos:\n%4\nPara repetirlo: "
                              "ESTABILIDAD_MONO_SEMILLA=%1 ESTABILIDAD_MONO_EVENTOS=%2")
            .arg(semilla_)
            .arg(evento)
            .arg(fallo, pasos.join(QLatin1Char('\n')));
    }

    const quint64 semilla_;
    Azar azar_;
    const QString raiz_;
    QString escritura_, soloLectura_, falta_;
    QStringList protegidos_;
    RutasDialogo rutas_;
    DialogosAlAzar::Cuentas cuentas_;
    QPointer<VentanaPrincipal> principal_;
    int restantesSesion_ = 0;
    QPointer<VentanaEstudio> ventanaVista_;
    QPointer<VentanaEstudio> ventanaGuardada_;
    std::optional<TEstudio> guardado_;
    // Each view of the results seen so far, with the study it was computed from.
    std::vector<std::pair<QPointer<const MarcaDesactualizado>, QPointer<VentanaEstudio>>> estudioDeVista_;
    bool calculoVisto_ = false;
    VigiaBucles vigiaBucles_;
    std::deque<QString> rastro_;
    int eventos_ = 0, sesiones_ = 0, releidos_ = 0;
};

// The fixed seeds CTest runs, and the events for each.
constexpr quint64 SemillasFijas[] = {20260115, 7, 991};
constexpr int EventosPorOmision = 2000;

} // namespace

class TstMono : public QObject {
    Q_OBJECT

    VigiaModales vigiaModales_;

private slots:
    void initTestCase()
    {
        // Installed here, after the test library's own handler, which it passes on to.
        ManejadorPrevio = qInstallMessageHandler(ManejaMensajes);
        qApp->installEventFilter(&vigiaModales_);
        QApplication::setCursorFlashTime(0);
    }
    void cleanupTestCase()
    {
        qApp->removeEventFilter(&vigiaModales_);
        qInstallMessageHandler(ManejadorPrevio);
        const auto &avisos = vigilancia().avisos;
        for (const auto &[texto, veces] : avisos)
            qInfo().noquote() << QStringLiteral("aviso de Qt (%1 veces): %2").arg(veces).arg(texto);
    }

    void mono_data()
    {
        QTest::addColumn<quint64>("semilla");
        QList<quint64> semillas(std::begin(SemillasFijas), std::end(SemillasFijas));
        if (qEnvironmentVariableIsSet("ESTABILIDAD_MONO_SEMILLA")) {
            semillas.clear();
            const QString texto = qEnvironmentVariable("ESTABILIDAD_MONO_SEMILLA");
            for (const QString &s : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
                semillas << s.trimmed().toULongLong();
            if (semillas.isEmpty())
                semillas << QRandomGenerator::system()->generate64() % 1000000000;
        }
        for (quint64 s : semillas)
            QTest::addRow("semilla %llu", static_cast<unsigned long long>(s)) << s;
    }
    void mono()
    {
        QFETCH(quint64, semilla);
        bool valido = false;
        int eventos = qEnvironmentVariableIntValue("ESTABILIDAD_MONO_EVENTOS", &valido);
        if (!valido || eventos <= 0)
            eventos = EventosPorOmision;
        vigilancia().escapadas.clear();
        vigilancia().modales.clear();
        vigilancia().anidados.clear();
        vigilancia().avisosGraves.clear();

        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        // Each run records in its own record, never the user's, and keeps its own
        // settings, empty at the start: recent studies and the last folder shared with an
        // earlier run, or one running beside it, would take this run into that run's
        // files, and make its course depend on which ran before.
        RegistroYAjustesEn(carpeta.path(), true);
        QString fallo, resumen;
        {
            Mono mono(semilla, carpeta.path());
            fallo = mono.corre(eventos);
            resumen = mono.resumen();
        }
        qInfo().noquote() << resumen;
        if (!fallo.isEmpty())
            QFAIL(qPrintable(fallo));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same seed gives the same run: no hash order may vary between runs.
    QHashSeed::setDeterministicGlobalSeed();
    // A long run is given time in proportion (the test library's default is 5 minutes).
    if (const int eventos = qEnvironmentVariableIntValue("ESTABILIDAD_MONO_EVENTOS");
        eventos > EventosPorOmision && qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max(300000LL, 100LL * eventos)));
    AplicacionVigilada aplicacion(argc, argv);
    aplicacion.setAttribute(Qt::AA_Use96Dpi, true);
    TstMono prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_mono.moc"
