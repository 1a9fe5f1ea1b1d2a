#include "app/VentanaPrincipal.h"
#include "app/DibujoQt.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Expedientes.h"
#include "core/registro/Firmas.h"
#include "core/registro/LineasRegistro.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/RutasArchivo.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/shell/ContextosAyuda.h"
#include "core/shell/Recientes.h"
#include "core/study/ValidaCaptura.h"
#include "core/validacion/TextosValidacion.h"
#include "core/validacion/Validacion.h"
#include "ui/calc/VentanaDetalle.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/comun/AjustePantalla.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/Pistas.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/print/LienzoQt.h"
#include "ui/print/VentanaGrafica.h"
#include "ui/registro/DialogoFirma.h"
#include "ui/registro/DialogoUsuarios.h"
#include "ui/registro/VentanaConfiguracionRegistro.h"
#include "ui/registro/VentanaHistorial.h"
#include "ui/registro/VentanaVerificacion.h"
#include "ui/report/VentanaInforme.h"
#include "ui/shell/Ayuda.h"
#include "ui/shell/DialogoAcercaDe.h"
#include "ui/shell/FiltroAyuda.h"
#include "ui/shell/VentanaValidacion.h"
#include "ui/study/VentanaEstudio.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QSettings>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QLabel *nuevoPanel(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    l->setMargin(2);
    return l;
}

// What the program keeps between runs (QSettings): the recent studies and the folder of
// the last file opened or saved; nothing else.
const QString ClaveRecientes = QStringLiteral("archivos/recientes");
const QString ClaveCarpeta = QStringLiteral("archivos/carpeta");

QString Texto(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The editing commands' hints, shared with the study grid's pop-up menu.
QString PistaDeEdicion(const char *nombre)
{
    const QString n = QLatin1String(nombre);
    return n == QLatin1String("EditUndoItem")  ? Pistas::Deshacer
         : n == QLatin1String("EditRedoItem")  ? Pistas::Rehacer
         : n == QLatin1String("EditCutItem")   ? Pistas::Cortar
         : n == QLatin1String("EditCopyItem")  ? Pistas::Copiar
         : n == QLatin1String("EditDeleteItem") ? Pistas::Borrar
                                                : Pistas::Pegar;
}

// The menus of the bar, left to right.
struct DefinicionMenu {
    const char *nombre;  // short name (objectName)
    const char *titulo;  // "&" marks the Alt letter
    const char *pista;   // null: the shared hint of core/comun/Textos.h (Pistas)
    int contexto;        // help context
};

const DefinicionMenu MenusBarra[] = {
    {"FileMenu", "&Archivo", "Crea,abre,guarda e imrpime un archivo", ContextoAyuda::Archivo}, // "imrpime": sic
    {"EditMenu", "&Edición", nullptr, ContextoAyuda::Edicion},
    {"mnucalculos", "&Cálculos", "Cálculos de Precisión del sistema", ContextoAyuda::Calculos},
    // G: the study window's controls take M, N, F, T, V and R.
    {"mnuregistro", "Re&gistro", "Registro del laboratorio: historial, verificación, firmas, usuarios y configuración",
     ContextoAyuda::Registro},
    {"WindowMenu", "&Ventana", "Arregla las ventanas presentes", ContextoAyuda::Ventana},
    {"HelpMenu", "A&yuda", "Ayuda del módulo DAXL", ContextoAyuda::Ayuda},
};

// The commands, in the order of their menus. An entry without caption is a separator;
// one without action is a sub-menu, named as the menu of the entries that follow it.
struct DefinicionComando {
    const char *menu;    // short name of the menu that holds it
    const char *nombre;  // short name (objectName) of its action
    const char *titulo = nullptr;
    QKeyCombination atajo = {}; // none: Qt::Key_unknown
    const char *pista = "";
    int contexto = ContextoAyuda::Ninguno;
    void (*accion)(VentanaPrincipal &) = nullptr;
    QKeySequence::StandardKey estandar = QKeySequence::UnknownKey; // the platform's keys, when set
};

const DefinicionComando Comandos[] = {
    {"FileMenu", "FileNewItem", "&Nuevo", Qt::CTRL | Qt::Key_N, "Archivo|Crea un nuevo archivo",
     ContextoAyuda::Nuevo, [](VentanaPrincipal &m) { m.FileNew(); }},
    {"FileMenu", "FileOpenItem", "&Abrir...", Qt::CTRL | Qt::Key_A, "Archivo|Abre un archivo ya existente",
     ContextoAyuda::Abrir, [](VentanaPrincipal &m) { m.FileOpen(); }},
    // Ctrl+F4 closes the active child of any kind, as the command does.
    {"FileMenu", "mnuclose", "C&errar", Qt::CTRL | Qt::Key_F4, "Archivo|Cierra la ventana activa", ContextoAyuda::Cerrar,
     [](VentanaPrincipal &m) { m.mnucloseClick(); }},
    {"FileMenu", "N2"},
    {"FileMenu", "FileSaveItem", "&Guardar", Qt::CTRL | Qt::Key_G, "Archivo|Guarda el archivo",
     ContextoAyuda::Guardar, [](VentanaPrincipal &m) { m.FileSave(); }},
    {"FileMenu", "FileSaveAsItem", "Guardar &como...", {},
     "Archivo|Guarda el archivo con un nuevo nombre y/o trayectoria", ContextoAyuda::GuardarComo,
     [](VentanaPrincipal &m) { m.FileSaveAs(); }},
    {"FileMenu", "mnuexportar", "E&xportar resultados...", {},
     "Archivo|Guarda los resultados para hoja de cálculo (CSV)", ContextoAyuda::Exportar,
     [](VentanaPrincipal &m) { m.mnuexportarClick(); }},
    {"FileMenu", "N1"},
    {"FileMenu", "FilePrintItem", "&Imprimir...", {}, "Archivo|Imprime el archivo actual", ContextoAyuda::Imprimir},
    {"FilePrintItem", "PrintLasser", "Lasser", {}, "", ContextoAyuda::Ninguno,
     [](VentanaPrincipal &m) { m.PrintLasserClick(); }},
    {"FileMenu", "FilePreviewItem", "Vista &preliminar", {},
     "Archivo|Muestra la página elegida en el diálogo de impresión tal como se imprimirá", ContextoAyuda::VistaPreliminar,
     [](VentanaPrincipal &m) { m.FilePreview(); }},
    {"FileMenu", "N4"},
    {"FileMenu", "FileExitItem", "&Salir", {}, "Salir del módulo DAXL", ContextoAyuda::Salir,
     [](VentanaPrincipal &m) { m.FileExit(); }},

    {"EditMenu", "EditUndoItem", "&Deshacer", {}, nullptr, ContextoAyuda::Deshacer, [](VentanaPrincipal &m) { m.EditUndo(); },
     QKeySequence::Undo},
    // Ctrl+Y first, as the help names it, and the platform's Ctrl+Mayús+Z.
    {"EditMenu", "EditRedoItem", "&Rehacer", Qt::CTRL | Qt::Key_Y, nullptr, ContextoAyuda::Rehacer,
     [](VentanaPrincipal &m) { m.EditRedo(); }, QKeySequence::Redo},
    {"EditMenu", "N5"},
    {"EditMenu", "EditCutItem", "Cor&tar", {}, nullptr, ContextoAyuda::Cortar, [](VentanaPrincipal &m) { m.EditCut(); },
     QKeySequence::Cut},
    {"EditMenu", "EditCopyItem", "&Copiar", {}, nullptr, ContextoAyuda::Copiar, [](VentanaPrincipal &m) { m.EditCopy(); },
     QKeySequence::Copy},
    {"EditMenu", "EditPasteItem", "&Pegar", {}, nullptr, ContextoAyuda::Pegar, [](VentanaPrincipal &m) { m.EditPaste(); },
     QKeySequence::Paste},
    // Supr itself belongs to the control with the cursor (a field deletes a character, the
    // grid empties its selected cells); the menu shows it and runs it while open.
    {"EditMenu", "EditDeleteItem", "&Borrar", Qt::Key_Delete, nullptr, ContextoAyuda::Borrar,
     [](VentanaPrincipal &m) { m.EditDelete(); }},

    {"mnucalculos", "mnudunet", "Intervalo de &Confianza", {}, "Cálculos|Presenta lista de promedios y t de Dunnett",
     ContextoAyuda::IntervaloConfianza, [](VentanaPrincipal &m) { m.mnudunetClick(); }},
    // "Cálculo" without s: the system's own hint.
    {"mnucalculos", "mnuinforme", "&Informe", {}, "Cálculo|Presenta datos y resultados", ContextoAyuda::Informe,
     [](VentanaPrincipal &m) { m.mnuinformeClick(); }},
    {"mnucalculos", "mnugrafica", "&Gráfica de intervalos", {},
     "Cálculos|Presenta la gráfica de intervalos de confianza", ContextoAyuda::Grafica,
     [](VentanaPrincipal &m) { m.mnugraficaClick(); }},
    {"mnucalculos", "mnudetalle", "&Detalle estadístico", {},
     "Cálculos|Presenta valor crítico, varianza, t y p ajustados",
     ContextoAyuda::Detalle, [](VentanaPrincipal &m) { m.mnudetalleClick(); }},

    {"mnuregistro", "mnuhistorial", "&Historial del estudio", {},
     "Registro|Presenta quién guardó, cambió, imprimió o exportó el estudio, cuándo y por qué",
     ContextoAyuda::Historial, [](VentanaPrincipal &m) { m.mnuhistorialClick(); }},
    {"mnuregistro", "mnuverificar", "&Verificar...", {},
     "Registro|Comprueba que un estudio o el registro entero siguen como se guardaron", ContextoAyuda::Verificar,
     [](VentanaPrincipal &m) { m.mnuverificarClick(); }},
    {"mnuregistro", "mnufirmar", "&Firmar...", {},
     "Registro|Firma el estudio tal como quedó guardado: realizado, revisado o aprobado por", ContextoAyuda::Firmar,
     [](VentanaPrincipal &m) { m.mnufirmarClick(); }},
    {"mnuregistro", "mnuexpediente", "&Expediente...", {},
     "Registro|Guarda en PDF el expediente del estudio: páginas, gráfica, detalle, firmas e historial",
     ContextoAyuda::Expediente, [](VentanaPrincipal &m) { m.mnuexpedienteClick(); }},
    {"mnuregistro", "N7"},
    {"mnuregistro", "mnuusuarios", "&Usuarios...", {},
     "Registro|Cuentas de quienes firman: crear, bloquear, desbloquear, restablecer contraseñas, dar de baja",
     ContextoAyuda::Usuarios, [](VentanaPrincipal &m) { m.mnuusuariosClick(); }},
    {"mnuregistro", "mnuconfregistro", "&Configuración...", {},
     "Registro|Muestra el registro en uso y su estado, y permite elegir otro", ContextoAyuda::ConfiguracionRegistro,
     [](VentanaPrincipal &m) { m.mnuconfregistroClick(); }},

    {"WindowMenu", "WindowTileItem", "&Mosaico", {}, "Ventana|Arregla las ventanas en mosaico",
     ContextoAyuda::Ventana, [](VentanaPrincipal &m) { m.WindowTile(); }},
    {"WindowMenu", "WindowCascadeItem", "&Cascada", {}, "Ventana|Arregla las ventanas en cascada",
     ContextoAyuda::Ventana, [](VentanaPrincipal &m) { m.WindowCascade(); }},

    {"HelpMenu", "HelpContentsItem", "&Contenido", Qt::Key_F1, "Ayuda|Presenta el contenido de la ayuda",
     ContextoAyuda::Contenido, [](VentanaPrincipal &m) { m.HelpContents(); }},
    {"HelpMenu", "HelpSearchItem", "&Buscar ayuda sobre...", Qt::CTRL | Qt::Key_F1, "Ayuda|Busca ayuda sobre",
     ContextoAyuda::BuscarAyuda, [](VentanaPrincipal &m) { m.HelpSearch(); }},
    {"HelpMenu", "N3"},
    {"HelpMenu", "HelpValidacionItem", "&Validación de la instalación...", {},
     "Ayuda|Comprueba los archivos instalados y los cálculos con los estudios de referencia", ContextoAyuda::Validacion,
     [](VentanaPrincipal &m) { m.HelpValidacion(); }},
    {"HelpMenu", "HelpAboutItem", "&Acerca...", {}, "Ayuda|Presenta información del programa",
     ContextoAyuda::AcercaDe, [](VentanaPrincipal &m) { m.HelpAbout(); }},
};

// The speed bar, left to right. Each button runs its command's action and follows its
// enabled state; its own hint differs from the menu item's. ("spdcontenido" follows
// "&Contenido", which stays enabled: there is help to show.)
struct DefinicionBoton {
    const char *nombre;
    int izquierda;
    int lado;
    const char *icono;
    const char *pista;
    const char *comando;    // the action it runs
};

const DefinicionBoton BotonesRapidos[] = {
    {"spdnuevo", 8, 25, "nuevo", "Nuevo|Crea un nuevo archivo", "FileNewItem"},
    {"spdabrir", 32, 25, "abrir", "Abrir|Abre un archivo ya existente", "FileOpenItem"},
    {"spdguardar", 56, 25, "guardar", "Guardar|Guarda el archivo", "FileSaveItem"},
    {"spdprint", 88, 23, "imprimir", "Imprimir en Lasser", "PrintLasser"},
    {"spdclose", 148, 25, "cerrar", "Cerrar|Cierra la ventana activa", "mnuclose"},
    {"spdexit", 174, 25, "salir", "Salir|Salir del módulo Estabilidad Analítica para Muestras Dependientes.",
     "FileExitItem"},
    {"spdmosaico", 204, 25, "mosaico", "Mosaico|Arregla las ventanas en mosaico", "WindowTileItem"},
    {"spdcascada", 228, 25, "cascada", "Cascada|Arregla las ventanas en cascada", "WindowCascadeItem"},
    {"spdcontenido", 268, 25, "contenido", "Contenido|Presenta el contenido de la ayuda", "HelpContentsItem"},
};

// The actions each group of the command-state table switches. The speed buttons follow
// their actions; the study window's pop-up item follows ComandosCalculo (aplicaEvento).
const char *const *AccionesDe(Grupo grupo)
{
    static const char *const nuevo[] = {"FileNewItem", nullptr};
    // The recent studies open as "&Abrir..." does.
    static const char *const abrir[] = {"FileOpenItem", "FileRecentItem1", "FileRecentItem2", "FileRecentItem3",
                                        "FileRecentItem4", nullptr};
    static const char *const cerrar[] = {"mnuclose", nullptr};
    static const char *const guardar[] = {"FileSaveItem", nullptr};
    static const char *const guardarComo[] = {"FileSaveAsItem", nullptr};
    static const char *const imprimir[] = {"FilePrintItem", "PrintLasser", "FilePreviewItem", nullptr};
    // The window menu follows its commands, so "&Mosaico" and "&Cascada" can be chosen.
    static const char *const ventana[] = {"WindowTileItem", "WindowCascadeItem", "WindowMenu", nullptr};
    static const char *const menuCalculos[] = {"mnucalculos", nullptr};
    static const char *const comandosCalculo[] = {"mnudunet",   "mnuinforme",  "mnugrafica",
                                                  "mnudetalle", "mnuexportar", nullptr};
    // Undo and redo also wait for something to undo or redo (VentanaPrincipal::actualizaEdicion).
    static const char *const edicion[] = {"EditCutItem", "EditPasteItem", "EditDeleteItem", nullptr};
    // Copy asks the active child window, whatever its kind.
    static const char *const copia[] = {"EditMenu", "EditCopyItem", nullptr};
    static const char *const menuRegistro[] = {"mnuregistro", "mnuverificar", "mnuusuarios", "mnuconfregistro",
                                               "HelpValidacionItem", nullptr};
    // Signing and the dossier are of the study window's study, as its history; the validation
    // needs no study either, and checks the record too.
    static const char *const historial[] = {"mnuhistorial", "mnufirmar", "mnuexpediente", nullptr};
    switch (grupo) {
    case Grupo::Nuevo: return nuevo;
    case Grupo::Abrir: return abrir;
    case Grupo::Cerrar: return cerrar;
    case Grupo::Guardar: return guardar;
    case Grupo::GuardarComo: return guardarComo;
    case Grupo::Imprimir: return imprimir;
    case Grupo::Ventana: return ventana;
    case Grupo::MenuCalculos: return menuCalculos;
    case Grupo::ComandosCalculo: return comandosCalculo;
    case Grupo::Edicion: return edicion;
    case Grupo::Copia: return copia;
    case Grupo::MenuRegistro: return menuRegistro;
    case Grupo::Historial: return historial;
    }
    return nuevo + 1;
}
} // namespace

VentanaPrincipal::VentanaPrincipal(QWidget *parent)
    : QMainWindow(parent), dialogos_(std::make_unique<DialogosQt>())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Textos::TituloPrincipal);
    auto *central = new QWidget(this);
    auto *columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    setCentralWidget(central);

    creaMenus();
    creaBarraRapida();
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("areaMdi"));
    // Windows larger than the area, or arranged beyond it, stay reachable.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    creaLineaEstado();
    columna->addWidget(SpeedBar);
    columna->addWidget(mdi_, 1);
    columna->addWidget(Panel1);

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
    if (ventanaEstudio_)
        ventanaEstudio_->disconnect(this);
}

void VentanaPrincipal::creaMenus()
{
    for (const DefinicionMenu &d : MenusBarra) {
        QMenu *menu = menuBar()->addMenu(Texto(d.titulo));
        menu->setObjectName(QLatin1String(d.nombre));
        menu->menuAction()->setObjectName(QLatin1String(d.nombre));
        FijaPista(menu->menuAction(), d.pista ? Texto(d.pista) : Pistas::Edicion);
        menu->menuAction()->setProperty(PropiedadContextoAyuda, d.contexto);
        menus_.insert(QLatin1String(d.nombre), menu);
        acciones_.insert(QLatin1String(d.nombre), menu->menuAction());
    }
    for (const DefinicionComando &d : Comandos) {
        QMenu *menu = menus_.value(QLatin1String(d.menu));
        Q_ASSERT(menu);
        QAction *a = nullptr;
        if (!d.titulo) {
            a = menu->addSeparator();
        } else if (!d.accion) {
            QMenu *sub = menu->addMenu(Texto(d.titulo));
            sub->setObjectName(QLatin1String(d.nombre));
            menus_.insert(QLatin1String(d.nombre), sub);
            a = sub->menuAction();
        } else {
            a = menu->addAction(Texto(d.titulo));
            QList<QKeySequence> atajos;
            if (d.estandar != QKeySequence::UnknownKey)
                atajos = QKeySequence::keyBindings(d.estandar);
            // The command's own key comes first, so the menu shows it.
            if (d.atajo.key() != Qt::Key_unknown && !atajos.contains(QKeySequence(d.atajo)))
                atajos.prepend(QKeySequence(d.atajo));
            a->setShortcuts(atajos);
            if (d.atajo.key() == Qt::Key_Delete)
                a->setShortcutContext(Qt::WidgetShortcut);
            const auto accion = d.accion;
            connect(a, &QAction::triggered, this, [this, accion] { ejecuta([this, accion] { accion(*this); }); });
        }
        a->setObjectName(QLatin1String(d.nombre));
        if (d.titulo) {
            FijaPista(a, d.pista ? Texto(d.pista) : PistaDeEdicion(d.nombre));
            a->setProperty(PropiedadContextoAyuda, d.contexto);
            acciones_.insert(QLatin1String(d.nombre), a);
        }
    }
    // The recent studies, above "&Salir", shown as they come.
    QMenu *archivo = menus_.value(QStringLiteral("FileMenu"));
    QAction *salir = accion("FileExitItem");
    for (int i = 1; i <= MaxRecientes; ++i) {
        auto *a = new QAction(archivo);
        a->setObjectName(QStringLiteral("FileRecentItem%1").arg(i));
        a->setProperty(PropiedadContextoAyuda, ContextoAyuda::Recientes);
        a->setVisible(false);
        archivo->insertAction(salir, a);
        connect(a, &QAction::triggered, this, [this, i] { ejecuta([this, i] { abreReciente(i - 1); }); });
        acciones_.insert(a->objectName(), a);
    }
    separadorRecientes_ = archivo->insertSeparator(salir);
    separadorRecientes_->setObjectName(QStringLiteral("N6"));
    muestraRecientes();
}

QStringList VentanaPrincipal::recientes() const
{
    return QSettings().value(ClaveRecientes).toStringList();
}

void VentanaPrincipal::guardaRecientes(const QStringList &lista)
{
    QSettings().setValue(ClaveRecientes, lista);
    muestraRecientes();
}

void VentanaPrincipal::muestraRecientes()
{
    const QStringList lista = recientes();
    for (int i = 1; i <= MaxRecientes; ++i) {
        QAction *a = acciones_.value(QStringLiteral("FileRecentItem%1").arg(i));
        const bool hay = i <= lista.size();
        a->setVisible(hay);
        if (!hay)
            continue;
        const QString ruta = lista[i - 1];
        // "&1 name.w07"; the hint is the full path.
        a->setText(QStringLiteral("&%1 %2").arg(i).arg(QFileInfo(ruta).fileName().replace(QLatin1Char('&'),
                                                                                       QStringLiteral("&&"))));
        a->setToolTip(ruta);
        a->setStatusTip(ruta);
    }
    separadorRecientes_->setVisible(!lista.isEmpty());
}

void VentanaPrincipal::abreReciente(int indice)
{
    const QString ruta = recientes().value(indice);
    if (ruta.isEmpty() || !puedeAbrir())
        return;
    try {
        abreArchivo(ruta);
    } catch (const ErrorAplicacion &) {
        // A study that is gone leaves the list; the open error is shown as for "&Abrir...".
        if (!ExisteRuta(ruta))
            guardaRecientes(QuitaReciente(recientes(), ruta));
        throw;
    }
}

QString VentanaPrincipal::carpetaUsada() const
{
    return QSettings().value(ClaveCarpeta).toString();
}

void VentanaPrincipal::recuerdaArchivo(const QString &ruta)
{
    guardaRecientes(AgregaReciente(recientes(), QFileInfo(ruta).absoluteFilePath()));
    QSettings().setValue(ClaveCarpeta, QFileInfo(ruta).absolutePath());
}

namespace {
// A speed button's picture: the PNGs drawn at build time, at the buttons' size and twice
// it (each one read when the icon is made).
QIcon IconoRapido(const char *nombre)
{
    QIcon icono;
    for (const int lado : {16, 32})
        icono.addFile(QStringLiteral(":/iconos/%1-%2.png").arg(QLatin1String(nombre)).arg(lado), QSize(lado, lado));
    return icono;
}
} // namespace

QAction *VentanaPrincipal::accion(const char *nombre) const
{
    QAction *a = acciones_.value(QLatin1String(nombre));
    Q_ASSERT(a);
    return a;
}

void VentanaPrincipal::creaBarraRapida()
{
    auto *barra = new QFrame(centralWidget());
    barra->setObjectName(QStringLiteral("SpeedBar"));
    barra->setFrameStyle(QFrame::Panel | QFrame::Raised);
    barra->setFixedHeight(33);
    SpeedBar = barra;
    for (const DefinicionBoton &d : BotonesRapidos) {
        auto *b = new QToolButton(SpeedBar);
        b->setObjectName(QLatin1String(d.nombre));
        b->setGeometry(d.izquierda, 4, d.lado, d.lado);
        b->setIcon(IconoRapido(d.icono));
        b->setAutoRaise(true);
        FijaPista(b, Texto(d.pista));
        QAction *a = accion(d.comando);
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        b->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
    }
}

void VentanaPrincipal::creaLineaEstado()
{
    auto *panel = new QFrame(centralWidget());
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(33);
    Panel1 = panel;
    QFont negrita = Panel1->font();
    negrita.setBold(true);
    Panel1->setFont(negrita);
    auto *fila = new QHBoxLayout(Panel1);
    fila->setContentsMargins(2, 2, 2, 2);
    fila->setSpacing(2);
    StatusLine = nuevoPanel(Panel1, "StatusLine", QString());
    StatusLine->setFixedWidth(400);
    Paneld = nuevoPanel(Panel1, "Paneld", QStringLiteral("F1 <Ayuda>"));
    estadoPanel = nuevoPanel(Panel1, "estado", QString());
    estadoPanel->setFixedWidth(108);
    panelRegistro = nuevoPanel(Panel1, "panelRegistro", MensajesRegistro::NoDisponible);
    panelRegistro->hide();
    // The signatures of the study as saved, shown only for a signed one.
    panelFirmas = nuevoPanel(Panel1, "panelFirmas", QString());
    panelFirmas->hide();
    // "Borrador" while the study last opened or saved is a draft.
    borradorPanel = nuevoPanel(Panel1, "borrador", QString());
    borradorPanel->setFixedWidth(108);
    fila->addWidget(StatusLine);
    fila->addWidget(Paneld, 1);
    fila->addWidget(panelRegistro);
    fila->addWidget(panelFirmas);
    fila->addWidget(borradorPanel);
    fila->addWidget(estadoPanel);
}

void VentanaPrincipal::fijaDialogos(std::unique_ptr<Dialogos> dialogos)
{
    dialogos_ = std::move(dialogos);
}

void VentanaPrincipal::fijaDireccionRegistro(const QString &direccion)
{
    direccionRegistro_ = direccion;
    almacen_.reset();
}

void VentanaPrincipal::ejecuta(const std::function<void()> &comando)
{
    try {
        comando();
    } catch (const ErrorAplicacion &e) {
        dialogos_->error(this, MensajeConPunto(e.mensaje()));
        // A value that could not be read or computed: the analyst is taken to its cell.
        if (e.celda() && ventanaEstudio_)
            ventanaEstudio_->enfocaCelda(e.celda()->columna, e.celda()->fila);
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
        if (grupo == Grupo::ComandosCalculo && ventanaEstudio_)
            ventanaEstudio_->habilitaCalculo(activo);
    }
    actualizaEdicion();
}

QString VentanaPrincipal::estado() const
{
    return estadoPanel->text();
}

bool VentanaPrincipal::event(QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::StatusTip:
        StatusLine->setText(static_cast<QStatusTipEvent *>(evento)->tip());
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
    if (QMdiSubWindow *sub = mdi_->activeSubWindow()) {
        for (QLabel *l : sub->findChildren<QLabel *>())
            if (l->buddy() && l->isVisible() && l->buddy()->isEnabled()
                && QKeySequence::mnemonic(l->text()) == tecla) {
                l->buddy()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        for (QAbstractButton *b : sub->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == tecla) {
                b->setFocus(Qt::ShortcutFocusReason);
                b->click();
                return true;
            }
    }
    return true;
}

QMdiSubWindow *VentanaPrincipal::agregaHija(VentanaHija *ventana)
{
    // The study window's own closing runs estudioCerrado instead, and its own rows of
    // the table make "Cerrar" and "Ventana" available.
    const bool otra = ventana != ventanaEstudio_;
    if (otra)
        connect(ventana, &VentanaHija::cerrada, this, &VentanaPrincipal::hijaCerrada);
    ventana->fijaTamanoDisenado(ventana->size());
    const QSize tamano = ventana->size();
    connect(ventana, &VentanaHija::tamanoDisenadoCambiado, this, [this, ventana] { ajustaHija(ventana); });
    QMdiSubWindow *activa = mdi_->activeSubWindow();
    const bool maximizada = activa && activa->isMaximized();
    QMdiSubWindow *sub = mdi_->addSubWindow(ventana);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 is the frame's "Cerrar", whatever the child: the sub-window keeps its menu
    // item without the key, so the two never compete for it.
    if (QMenu *sistema = sub->systemMenu())
        for (QAction *a : sistema->actions()) {
            QList<QKeySequence> atajos = a->shortcuts();
            if (atajos.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0)
                a->setShortcuts(atajos);
        }
    if (otra)
        aplicaEvento(Evento::HijaAbierta);
    if (maximizada) {
        // The usual rule of a multiple-document frame: a new child opens maximised when
        // the active one is; placing it by hand would break the maximised state.
        sub->showMaximized();
        mdi_->setActiveSubWindow(sub);
        return sub;
    }
    sub->show();
    // The window's own size is its client area; the frame comes around it. A window
    // larger than the frame's area takes the area, and its contents scroll.
    const QSize area = mdi_->viewport()->size();
    sub->resize((tamano + sub->size() - ventana->size()).boundedTo(area));
    const QSize libre = area - sub->size();
    if (ventana->colocacion() == VentanaHija::Colocacion::Centrada) {
        // Centred in the frame's client area.
        sub->move(std::max(0, libre.width() / 2), std::max(0, libre.height() / 2));
    } else {
        // Cascaded from the corner, one caption lower per window, never beyond the area.
        const int paso = sub->size().height() - ventana->size().height();
        const int n = static_cast<int>(mdi_->subWindowList().size()) - 1;
        QPoint esquina(n * paso, n * paso);
        if (esquina.x() > libre.width() || esquina.y() > libre.height())
            esquina = QPoint(0, 0);
        sub->move(esquina);
    }
    mdi_->setActiveSubWindow(sub);
    return sub;
}

VentanaEstudio *VentanaPrincipal::creaEstudio(const TEstudio &estudio, const std::optional<QByteArray> &base,
                                              const QString &rutaBase)
{
    auto *f = new VentanaEstudio(static_cast<AnfitrionEstudio &>(*this));
    f->cargaEstudio(estudio);
    ventanaEstudio_ = f;
    contenidoBase_ = base;
    rutaBase_ = rutaBase;
    conectaEstudio(f);
    agregaHija(f);
    buscaFirmas();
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
        estadoPanel->setText(modificado ? QStringLiteral("Modificado") : QString());
        muestraFirmas();
    });
    connect(f, &VentanaEstudio::borradorCambiado, this,
            [this](bool borrador) { borradorPanel->setText(borrador ? Mensajes::Borrador : QString()); });
    borradorPanel->setText(f->borrador() ? Mensajes::Borrador : QString());
    connect(f, &VentanaEstudio::cerrada, this, [this, f] { estudioCerrado(f); });
    connect(f, &VentanaEstudio::edicionCambiada, this, &VentanaPrincipal::actualizaEdicion);
}

void VentanaPrincipal::FileNew()
{
    if (ventanaEstudio_)
        return;
    creaEstudio(TEstudio{});
    aplicaEvento(Evento::DespuesDeNuevo);
}

void VentanaPrincipal::estudioCerrado(VentanaEstudio *ventana)
{
    if (cerrando_)
        return;
    aplicaEvento(Evento::VentanaEstudioCerrada);
    if (mdi_->subWindowList().size() == 1)
        aplicaEvento(Evento::UltimaVentanaCerrada);
    if (ventanaEstudio_ == ventana) {
        ventanaEstudio_ = nullptr;
        firmas_ = {};
        muestraFirmas();
        estadoPanel->clear();
        borradorPanel->clear();
        actualizaEdicion();
    }
}

void VentanaPrincipal::hijaCerrada()
{
    if (!cerrando_ && mdi_->subWindowList().size() == 1)
        aplicaEvento(Evento::UltimaVentanaCerrada);
}

void VentanaPrincipal::mnucloseClick()
{
    QMdiSubWindow *sub = mdi_->currentSubWindow();
    if (!sub)
        return;
    if (ventanaEstudio_ && sub->widget() == ventanaEstudio_) {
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
    if (ventanaEstudio_) {
        bool puede = false;
        ejecuta([&] { puede = ventanaEstudio_->FormCloseQuery(); });
        if (!puede) {
            evento->ignore();
            return;
        }
        ventanaEstudio_->fijaCerrandoAplicacion();
    }
    cerrando_ = true;
    evento->accept();
    emit cerrada();
}

namespace {
// The windows that take part in an arrangement, in the order they were opened.
QList<QMdiSubWindow *> Arreglables(QMdiArea *area)
{
    QList<QMdiSubWindow *> lista;
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            lista << sub;
    return lista;
}

// A child's designed size with its frame around it.
QSize TamanoConMarco(const QMdiSubWindow *sub)
{
    const QWidget *ventana = sub->widget();
    const auto *hija = qobject_cast<const VentanaHija *>(ventana);
    return (hija ? hija->tamanoDisenado() : ventana->size()) + sub->size() - ventana->size();
}

// The height below which a tiled window is no longer usable: its caption and a few lines.
constexpr int AltoMinimoMosaico = 200;
} // namespace

void VentanaPrincipal::WindowTile()
{
    const QList<QMdiSubWindow *> visibles = Arreglables(mdi_);
    if (visibles.isEmpty())
        return;
    QMdiSubWindow *activa = mdi_->activeSubWindow();
    // Each window as wide as the frame, one above the other; never smaller than usable,
    // and then the frame scrolls. The windows' own contents scroll inside them.
    const QRect area = mdi_->contentsRect();
    const int n = int(visibles.size());
    const int alto = std::min(std::max(area.height() / n, AltoMinimoMosaico), area.height());
    // Windows taller than the area in all leave room for the area's scroll bar.
    const int ancho = area.width() - (alto * n > area.height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    for (int i = 0; i < n; ++i) {
        visibles[i]->showNormal();
        visibles[i]->setGeometry(0, i * alto, ancho, alto);
    }
    if (activa)
        mdi_->setActiveSubWindow(activa);
}

void VentanaPrincipal::WindowCascade()
{
    const QList<QMdiSubWindow *> visibles = Arreglables(mdi_);
    if (visibles.isEmpty())
        return;
    QMdiSubWindow *activa = mdi_->activeSubWindow();
    // Each window at its designed size, one caption lower and further right than the one
    // before; back to the corner when the next corner would leave the area. A window
    // larger than what is left of the area takes what is left, and its contents scroll.
    const QRect area = mdi_->viewport()->rect();
    QPoint esquina(0, 0);
    for (QMdiSubWindow *sub : visibles) {
        sub->showNormal();
        const QSize tamano = TamanoConMarco(sub);
        const int paso = sub->height() - sub->widget()->height(); // the caption and frame
        // Less than two thirds of the window's size left: start again at the corner.
        const QSize cabe = area.size() - QSize(esquina.x(), esquina.y());
        const QSize necesario = tamano.boundedTo(area.size()) * 2 / 3;
        if (esquina.x() > area.width() - paso || esquina.y() > area.height() - paso
            || cabe.width() < necesario.width() || cabe.height() < necesario.height())
            esquina = QPoint(0, 0);
        sub->setGeometry(QRect(esquina, tamano.boundedTo(area.size() - QSize(esquina.x(), esquina.y()))));
        sub->raise();
        esquina += QPoint(paso, paso);
    }
    if (activa)
        mdi_->setActiveSubWindow(activa);
}

void VentanaPrincipal::ajustaHija(VentanaHija *ventana)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(ventana->parentWidget());
    if (!sub || sub->isMaximized() || sub->isMinimized())
        return;
    // The new size where the area allows, the window moved back inside it if it grew out.
    const QRect area = mdi_->viewport()->rect();
    const QSize tamano = TamanoConMarco(sub).boundedTo(area.size());
    QRect r(sub->pos(), tamano);
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    r.moveTopLeft(QPoint(std::max(r.left(), 0), std::max(r.top(), 0)));
    sub->setGeometry(r);
}

bool VentanaPrincipal::ValidaCaptura()
{
    ErrorCaptura = 0;
    if (!ventanaEstudio_)
        return false;
    const auto fallo = PrimerFalloCaptura(ventanaEstudio_->estudio());
    if (!fallo)
        return true;
    // Values typed so far are worth keeping: a study refused only for empty data cells
    // is saved as a draft when the analyst says so.
    if (FaltanDatos(*fallo)) {
        if (dialogos_->pregunta(this, Mensajes::PreguntaBorrador.arg(fallo->mensaje), Mensajes::TituloPreguntaBorrador)
            == Dialogos::Respuesta::Si)
            return true;
        ErrorCaptura = 1;
        ventanaEstudio_->enfoca(fallo->control);
        return false;
    }
    muestraFalloCaptura(*fallo);
    return false;
}

void VentanaPrincipal::muestraFalloCaptura(const FalloCaptura &fallo)
{
    dialogos_->mensaje(this, fallo.mensaje);
    ErrorCaptura = 1;
    ventanaEstudio_->enfoca(fallo.control);
}

std::optional<TEstudioComprobado> VentanaPrincipal::compruebaEstudioActual()
{
    ErrorCaptura = 0;
    if (!ventanaEstudio_)
        return std::nullopt;
    try {
        return CompruebaEstudio(ventanaEstudio_->estudio());
    } catch (const CapturaIncompleta &incompleta) {
        muestraFalloCaptura(incompleta.fallo());
        return std::nullopt;
    }
}

std::optional<TEstudioCalculado> VentanaPrincipal::calculaEstudioActual()
{
    std::optional<TEstudioComprobado> comprobado = compruebaEstudioActual();
    if (!comprobado)
        return std::nullopt;
    return CalculaEstudio(std::move(*comprobado));
}

std::optional<TEstudio> VentanaPrincipal::estudioParaImprimir() const
{
    if (!ventanaEstudio_)
        return std::nullopt;
    return ventanaEstudio_->estudio();
}

void VentanaPrincipal::mnudunetClick()
{
    if (const auto calculado = calculaEstudioActual())
        agregaHija(new VentanaResultados(*calculado));
}

void VentanaPrincipal::mnuinformeClick()
{
    std::optional<TEstudioComprobado> comprobado = compruebaEstudioActual();
    if (!comprobado)
        return;
    auto *informe = new VentanaInforme;
    agregaHija(informe);
    informe->agrega(LineasDatos(*comprobado));
    // A failing calculation leaves the window with the general information and the data.
    informe->agrega(LineasResultados(CalculaEstudio(std::move(*comprobado))));
    informe->agrega(LineasFirmas(firmasDelEstudio()));
}

void VentanaPrincipal::FileOpen()
{
    const auto ruta = dialogos_->archivoAbrir(this, nombreAbrir_, carpetaUsada());
    if (!ruta)
        return;
    nombreAbrir_ = *ruta;
    abreArchivo(*ruta);
}

bool VentanaPrincipal::puedeAbrir() const
{
    return En(estados_, Grupo::Abrir) && !ventanaEstudio_;
}

void VentanaPrincipal::abreArchivo(const QString &ruta)
{
    if (!puedeAbrir())
        return;
    // The study window is created only once the file has been read whole, so a failed
    // open leaves nothing behind.
    TEstudio estudio;
    QByteArray bytes;
    QString aviso;
    {
        CursorEspera espera;
        bytes = LeeBytes(ruta);
        bool cortado = false;
        estudio = LeeW07(bytes, &cortado);
        estudio.archivo = ruta;
        if (cortado)
            aviso = Mensajes::ArchivoSinFinDeLinea.arg(CitaEnMensaje(ruta));
    }
    creaEstudio(estudio, bytes, ruta);
    aplicaEvento(Evento::EstudioLeido);
    recuerdaArchivo(ruta);
    if (!aviso.isEmpty())
        StatusLine->setText(aviso); // a file that may be cut short
}

bool VentanaPrincipal::escribe(const QString &ruta)
{
    TGuardado g;
    QString aviso;
    g.abierto = contenidoBase_;
    g.rutaAbierto = rutaBase_;
    g.nuevo = BytesAGuardar(ventanaEstudio_->estudio()); // the content's refusals first
    g.ruta = ruta;
    bool cancelado = false;
    try {
        conRegistro(Apertura::CreaSiFalta, [&](Registro &registro) {
            // A change to a recorded state (or to a file as it was opened) asks its reason.
            const TPlanGuardado plan = registro.planea(g);
            // A signed state loses its signatures: said first, then the reason it needs.
            if (plan.anulaFirmas())
                dialogos_->mensaje(this, MensajesFirmas::SeAnularan);
            if (plan.cambia && g.abierto) {
                const std::optional<QString> motivo = dialogos_->motivo(this, plan.cambios, plan.anulaFirmas());
                if (!motivo) {
                    cancelado = true;
                    return;
                }
                g.motivo = *motivo;
            }
            CursorEspera espera;
            registro.guardaArchivo(g, &aviso);
        });
    } catch (const ErrorRegistro &e) {
        throw ErrorAplicacion(MensajesRegistro::GuardadoRechazado.arg(MensajeConPunto(e.mensaje())));
    }
    if (cancelado)
        return false;
    contenidoBase_ = g.nuevo;
    rutaBase_ = ruta;
    ventanaEstudio_->marcaGuardado();
    buscaFirmas();
    recuerdaArchivo(ruta);
    if (!aviso.isEmpty())
        dialogos_->mensaje(this, aviso); // saved, but the disk did not confirm it
    return true;
}

bool VentanaPrincipal::FileSave()
{
    if (!ValidaCaptura())
        return false;
    const std::optional<QString> archivo = ventanaEstudio_->estudio().archivo;
    // A study never saved goes on as "Guardar como...", checked (and asked) once.
    if (!archivo)
        return guardaComo();
    return escribe(*archivo);
}

bool VentanaPrincipal::FileSaveAs()
{
    return ValidaCaptura() && guardaComo();
}

bool VentanaPrincipal::guardaComo()
{
    // The save dialog proposes the study's file, or "Nuevo" for a study never saved.
    const auto elegido = dialogos_->archivoGuardar(this, Textos::TituloGuardarComo,
                                                   {{Textos::FiltroW07, QStringLiteral("w07")}},
                                                   ventanaEstudio_->estudio().titulo(), carpetaUsada());
    if (!elegido)
        return false;
    // The name becomes the study's only once the file is written.
    if (!escribe(elegido->ruta))
        return false;
    ventanaEstudio_->fijaArchivo(elegido->ruta);
    return true;
}

void VentanaPrincipal::dragEnterEvent(QDragEnterEvent *evento)
{
    const auto urls = evento->mimeData()->urls();
    if (puedeAbrir() && urls.size() == 1 && urls.front().isLocalFile())
        evento->acceptProposedAction();
}

void VentanaPrincipal::dropEvent(QDropEvent *evento)
{
    const auto urls = evento->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    evento->acceptProposedAction();
    const QString ruta = RutaDesdeUrl(urls.front()); // its bytes, not always UTF-8
    ejecuta([this, ruta] { abreArchivo(ruta); });
}

DialogoImpresion *VentanaPrincipal::dialogoImpresion()
{
    if (!dialogoImpresion_)
        dialogoImpresion_ = new DialogoImpresion(static_cast<AnfitrionImpresion &>(*this), this);
    return dialogoImpresion_;
}

void VentanaPrincipal::PrintLasserClick()
{
    DialogoImpresion *dialogo = dialogoImpresion();
    dialogo->show();
    dialogo->raise();
    dialogo->activateWindow();
}

void VentanaPrincipal::FilePreview()
{
    dialogoImpresion()->vistaPreviaClick();
}

void VentanaPrincipal::EditUndo()
{
    if (ventanaEstudio_)
        ventanaEstudio_->deshace();
}

void VentanaPrincipal::EditRedo()
{
    if (ventanaEstudio_)
        ventanaEstudio_->rehace();
}

void VentanaPrincipal::EditCut()
{
    if (ventanaEstudio_)
        ventanaEstudio_->corta();
}

void VentanaPrincipal::EditCopy()
{
    // From the active child window, whichever it is; the study when none is active.
    QMdiSubWindow *sub = mdi_->activeSubWindow();
    if (auto *activa = sub ? qobject_cast<VentanaHija *>(sub->widget()) : nullptr)
        activa->copia();
    else if (ventanaEstudio_)
        ventanaEstudio_->copia();
}

void VentanaPrincipal::EditPaste()
{
    if (ventanaEstudio_)
        ventanaEstudio_->pega();
}

void VentanaPrincipal::EditDelete()
{
    if (ventanaEstudio_)
        ventanaEstudio_->borra();
}

void VentanaPrincipal::actualizaEdicion()
{
    const bool edicion = En(estados_, Grupo::Edicion) && ventanaEstudio_;
    accion("EditUndoItem")->setEnabled(edicion && ventanaEstudio_->puedeDeshacer());
    accion("EditRedoItem")->setEnabled(edicion && ventanaEstudio_->puedeRehacer());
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

void VentanaPrincipal::mnugraficaClick()
{
    if (const auto calculado = calculaEstudioActual())
        agregaHija(new VentanaGrafica(*calculado));
}

void VentanaPrincipal::mnudetalleClick()
{
    if (const auto calculado = calculaEstudioActual())
        agregaHija(new VentanaDetalle(*calculado));
}

void VentanaPrincipal::mnuexportarClick()
{
    // Checked and computed before a name is asked, so a study that cannot be
    // computed never leaves a file.
    const auto calculado = calculaEstudioActual();
    if (!calculado)
        return;
    QList<const TFormatoExportacion *> formatos;
    QList<TipoArchivo> tipos;
    for (const TFormatoExportacion &f : FormatosExportacion())
        if (f.enDialogo) {
            formatos << &f;
            tipos << TipoArchivo{f.filtro(), f.sufijo};
        }
    // The study's own name with the first type's suffix, beside it; "Nuevo.<suffix>" for a
    // study never saved.
    const TEstudio &estudio = calculado->estudio;
    const QFileInfo archivo(estudio.titulo());
    const QString propuesto = (estudio.archivo ? archivo.path() + QLatin1Char('/') + archivo.completeBaseName()
                                               : Textos::TituloNuevo)
        + QLatin1Char('.') + formatos.front()->sufijo;
    const auto elegido = dialogos_->archivoGuardar(this, Textos::TituloExportar, tipos, propuesto, QString());
    if (!elegido)
        return;
    const TFormatoExportacion *formato = formatos.value(elegido->tipo, formatos.front());
    const QByteArray bytes = formato->escribe(
        {TEstudioExportado{estudio.archivo.value_or(QString()), calculado, {}, firmasDelEstudio()}});
    QString aviso;
    {
        CursorEspera espera;
        aviso = GuardaBytes(bytes, elegido->ruta, ObjetoGuardado::Archivo);
    }
    if (!aviso.isEmpty())
        dialogos_->mensaje(this, aviso);
    TEmision emision;
    emision.accion = Accion::Exportacion;
    emision.emitido = ClaveExportacion(formato->opcion);
    emision.destino = elegido->ruta;
    emision.veredicto = VeredictoDe(*calculado);
    registraEmision(emision, estudio, MensajesRegistro::LaExportacion);
}

void VentanaPrincipal::paginaEmitida(const QString &pagina, const QString &destino, bool aArchivo,
                                     const TEstudio &estudio, const QStringList &veredicto)
{
    TEmision emision;
    emision.accion = aArchivo ? Accion::VistaPreviaPdf : Accion::Impresion;
    emision.emitido = pagina;
    emision.destino = destino;
    emision.veredicto = veredicto;
    registraEmision(emision, estudio, aArchivo ? MensajesRegistro::LaVistaPreviaPdf : MensajesRegistro::LaImpresion);
}

void VentanaPrincipal::registraEmision(TEmision emision, const TEstudio &estudio, const QString &que)
{
    emision.ruta = estudio.archivo.value_or(QString());
    try {
        emision.contenido = EscribeW07(estudio);
    } catch (const ErrorAplicacion &) {
        // A page printed without the completeness check may hold a study no file can:
        // the issue is recorded without its content.
    }
    try {
        conRegistro(Apertura::CreaSiFalta, [&](Registro &registro) { registro.registraEmision(emision); });
    } catch (const ErrorRegistro &e) {
        dialogos_->mensaje(this, MensajesRegistro::EmisionSinRegistro.arg(que, MensajeConPunto(e.mensaje())));
    }
}

void VentanaPrincipal::conRegistro(Apertura apertura, const std::function<void(Registro &)> &trabajo)
{
    try {
        if (!almacen_)
            almacen_ = AbreRegistroEnUso(direccionRegistro_, apertura);
        if (almacen_) {
            Registro registro(*almacen_);
            trabajo(registro);
        }
    } catch (const ErrorRegistro &e) {
        almacen_.reset(); // opened anew at the next use
        muestraRegistro(e.mensaje());
        throw;
    }
    // A record this workstation refuses reads, and says why it takes no save.
    muestraRegistro(almacen_ ? almacen_->rechazo() : QString());
}

void VentanaPrincipal::muestraRegistro(const QString &falla)
{
    panelRegistro->setVisible(!falla.isEmpty());
    panelRegistro->setToolTip(falla);
}

TDireccionElegida VentanaPrincipal::direccionRegistro() const
{
    return EligeDireccion(direccionRegistro_);
}

void VentanaPrincipal::registroCambiado()
{
    almacen_.reset();
    muestraRegistro({});
}

void VentanaPrincipal::abreVersion(const QByteArray &contenido)
{
    const TEstudio estudio = LeeW07(contenido);
    // One study window at a time: the current one goes first, with its close question.
    if (ventanaEstudio_) {
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(ventanaEstudio_->parentWidget());
        if (!sub || !sub->close())
            return;
    }
    if (ventanaEstudio_)
        return;
    // Never saved, so "&Guardar" asks for a name: nothing is overwritten.
    VentanaEstudio *f = creaEstudio(estudio, contenido);
    aplicaEvento(Evento::EstudioLeido);
    f->fijaModificado(true);
}

void VentanaPrincipal::imprimePaginas(const std::function<void(Lienzo &)> &pinta)
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!dialogos_->imprimir(this, impresora))
        return;
    LienzoQt lienzo(impresora);
    pinta(lienzo);
}

void VentanaPrincipal::mnuhistorialClick()
{
    if (!ventanaEstudio_)
        return;
    const QString titulo = ventanaEstudio_->estudio().titulo();
    QList<TEntrada> linaje;
    if (contenidoBase_) {
        CursorEspera espera;
        conRegistro(Apertura::SiExiste, [&](Registro &registro) { linaje = registro.linaje(Sha256(*contenidoBase_)); });
    }
    if (linaje.isEmpty()) {
        dialogos_->mensaje(this, MensajesRegistro::HistorialVacio.arg(titulo));
        return;
    }
    agregaHija(new VentanaHistorial(static_cast<AnfitrionRegistro &>(*this), titulo, FilasHistorial(linaje)));
}

void VentanaPrincipal::mnuverificarClick()
{
    const std::optional<QString> archivo = ventanaEstudio_ ? ventanaEstudio_->estudio().archivo : std::nullopt;
    agregaHija(new VentanaVerificacion(static_cast<AnfitrionRegistro &>(*this), archivo));
}

void VentanaPrincipal::mnuconfregistroClick()
{
    agregaHija(new VentanaConfiguracionRegistro(static_cast<AnfitrionRegistro &>(*this)));
}

TFirmasEstudio VentanaPrincipal::firmasDelEstudio()
{
    // A study with changes is not the signed state: its numbers are not the ones signed.
    if (!ventanaEstudio_ || ventanaEstudio_->modificado())
        return {};
    return firmas_;
}

void VentanaPrincipal::buscaFirmas()
{
    firmas_ = {};
    if (ventanaEstudio_ && contenidoBase_) {
        try {
            // The record is only read here: one that does not exist yet is not created.
            if (!almacen_)
                almacen_ = AbreRegistroEnUso(direccionRegistro_, Apertura::SiExiste);
            if (almacen_) {
                Registro registro(*almacen_);
                firmas_ = FirmasDe(registro, *contenidoBase_);
            }
            muestraRegistro(almacen_ ? almacen_->rechazo() : QString());
        } catch (const ErrorAplicacion &e) {
            // Shown without signatures; the status line says why.
            almacen_.reset();
            muestraRegistro(e.mensaje());
        }
    }
    muestraFirmas();
}

void VentanaPrincipal::muestraFirmas()
{
    const TFirmasEstudio firmas = firmasDelEstudio();
    QStringList quienes;
    QStringList lineas;
    for (const TFirma &f : firmas.firmas) {
        quienes << MensajesFirmas::SignificadoNombre.arg(EtiquetaSignificado(f.significado), f.nombre);
        lineas << TextoFirma(f);
    }
    if (ventanaEstudio_)
        ventanaEstudio_->fijaFirmas(quienes.isEmpty() ? QString()
                                                      : MensajesFirmas::TituloFirmado.arg(quienes.join(QStringLiteral("; "))));
    // A signed study with changes: its save will annul the signatures, said before it.
    const bool anulara = ventanaEstudio_ && ventanaEstudio_->modificado() && !firmas_.vacio();
    if (anulara) {
        panelFirmas->setText(MensajesFirmas::SeAnularan);
        panelFirmas->setToolTip(QString());
    } else {
        panelFirmas->setText(quienes.isEmpty() ? QString() : MensajesFirmas::PanelFirmado.arg(quienes.join(QStringLiteral("; "))));
        if (!lineas.isEmpty()) {
            lineas << MensajesFirmas::Codigo.arg(firmas.codigo);
            if (!firmas.registro.vacio())
                lineas << TextoAncla(firmas.registro); // the record they are in, local or the laboratory's
        }
        panelFirmas->setToolTip(lineas.join(QLatin1Char('\n')));
    }
    panelFirmas->setVisible(!panelFirmas->text().isEmpty());
}

QString VentanaPrincipal::firmas() const
{
    return panelFirmas->isHidden() ? QString() : panelFirmas->text();
}

void VentanaPrincipal::mnufirmarClick()
{
    if (!ventanaEstudio_)
        return;
    const QString archivo = ventanaEstudio_->estudio().titulo();
    if (ventanaEstudio_->modificado()) {
        dialogos_->mensaje(this, MensajesFirmas::FirmarSinGuardar);
        return;
    }
    if (!contenidoBase_) {
        dialogos_->mensaje(this, MensajesFirmas::NoRegistrado.arg(archivo));
        return;
    }
    auto *dialogo = new DialogoFirma(static_cast<AnfitrionRegistro &>(*this), *contenidoBase_, archivo,
                                     firmasDelEstudio(), this);
    connect(dialogo, &DialogoFirma::firmado, this, [this](const TFirma &firma) {
        buscaFirmas();
        StatusLine->setText(MensajesFirmas::Firmado.arg(TextoFirma(firma)));
    });
    dialogo->show();
}

void VentanaPrincipal::mnuusuariosClick()
{
    auto *dialogo = new DialogoUsuarios(static_cast<AnfitrionRegistro &>(*this), this);
    dialogo->show();
}

void VentanaPrincipal::mnuexpedienteClick()
{
    if (!ventanaEstudio_)
        return;
    const TEstudio estudio = ventanaEstudio_->estudio();
    if (ventanaEstudio_->modificado()) {
        dialogos_->mensaje(this, MensajesFirmas::ExpedienteSinGuardar);
        return;
    }
    const QString titulo = estudio.titulo();
    if (!contenidoBase_) {
        dialogos_->mensaje(this, MensajesRegistro::HistorialVacio.arg(titulo));
        return;
    }
    // Computed and found in the record before a name is asked: a refusal leaves no file.
    TExpediente expediente;
    {
        CursorEspera espera;
        conRegistro(Apertura::Existente,
                    [&](Registro &registro) { expediente = ExpedienteDe(registro, *contenidoBase_, titulo); });
    }
    const QFileInfo archivo(titulo);
    const QString propuesto = (estudio.archivo ? archivo.path() + QLatin1Char('/') + archivo.completeBaseName()
                                               : Textos::TituloNuevo)
        + QStringLiteral("-expediente.pdf");
    const auto elegido = dialogos_->archivoGuardar(this, MensajesFirmas::TituloDialogoExpediente,
                                                   {{MensajesFirmas::FiltroPdf, QStringLiteral("pdf")}}, propuesto,
                                                   QString());
    if (!elegido)
        return;
    QString aviso;
    {
        CursorEspera espera;
        aviso = EscribeExpediente(expediente, std::bind_front(DibujoQt().documentoPdf, elegido->ruta));
    }
    if (!aviso.isEmpty())
        dialogos_->mensaje(this, aviso);
}

void VentanaPrincipal::HelpValidacion()
{
    TPedidoValidacion pedido;
    pedido.ejecutable = QCoreApplication::applicationFilePath();
    pedido.ubicacion = UbicacionDe(QCoreApplication::applicationDirPath());
    std::optional<TInformeValidacion> informe;
    {
        CursorEspera espera;
        // The record in use and its head in the heading; one that fails is told below.
        try {
            conRegistro(Apertura::SiExiste, [&](Registro &registro) {
                pedido.direccionRegistro = registro.almacen().direccion();
                pedido.registro = AnclaDe(registro.almacen());
            });
        } catch (const ErrorAplicacion &) {
        }
        informe = Valida(pedido);
    }
    auto *ventana = new VentanaValidacion(*informe);
    connect(ventana, &VentanaValidacion::pdfPedido, this, [this, ventana] {
        ejecuta([&] { guardaValidacionPdf(*ventana); });
    });
    agregaHija(ventana);
    // The result joins the record in use; a record that fails is told after the report.
    try {
        conRegistro(Apertura::SiExiste, [&](Registro &registro) { RegistraValidacion(registro, *informe); });
    } catch (const ErrorAplicacion &e) {
        dialogos_->error(this, MensajeConPunto(e.mensaje()));
    }
}

void VentanaPrincipal::guardaValidacionPdf(VentanaValidacion &ventana)
{
    const auto elegido = dialogos_->archivoGuardar(
        &ventana, TextosValidacion::TituloPdf, {{QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf")}},
        QStringLiteral("validacion.pdf"), QString());
    if (!elegido)
        return;
    QString aviso;
    {
        CursorEspera espera;
        aviso = ImprimePdf(elegido->ruta, [&](Lienzo &lienzo) { ImprimeValidacion(lienzo, ventana.informe().lineas); },
                           {TextosValidacion::TituloPdf, ventana.informe().usuario});
    }
    if (!aviso.isEmpty())
        dialogos_->mensaje(this, aviso); // written, but the disk did not confirm it
}
