/*
 * Holds the main window's menus, commands and speed buttons as static tables and builds the
 * widgets from them. CreaMenus makes the menus first and the commands after, and files both by
 * name; CreaBarraRapida needs those actions already made, because a button triggers the action it
 * names and follows its enabled state. AccionesDe gives the action names that belong to a command
 * group. Names are the only link between these parts and are compared as plain strings, so a
 * rename has to be made in each table and list that uses the name.
 */
#include "app/TablaComandos.h"
#include "app/VentanaPrincipal.h"
#include "core/comun/Textos.h"
#include "ui/comun/Pistas.h"

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {
// For texts the user sees, which have accents: the «ó» of «Edición» is two bytes in UTF-8 and
// would show as two letters if read as Latin-1. The object names are plain ASCII, so QLatin1String
// is enough for them.
QString Texto(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A speed button's picture: the PNGs drawn at build time, at the buttons' size and twice
// it (each one read when the icon is made).
QIcon IconoRapido(const char *nombre)
{
    // For «nuevo» the loop adds :/iconos/nuevo-16.png and :/iconos/nuevo-32.png, so a new button
    // needs both files among the resources. The size given with each lets Qt choose between them.
    QIcon icono;
    for (const int lado : {16, 32})
        icono.addFile(QStringLiteral(":/iconos/%1-%2.png").arg(QLatin1String(nombre)).arg(lado), QSize(lado, lado));
    return icono;
}

// The order here is the order on the menu bar. The letter after & opens the menu with Alt and has
// to be unique on the bar: A, E, C, G, V and Y are taken. A null hint, as in EditMenu, makes
// CreaMenus use Pistas::Edicion.
const DefinicionMenu Menus[] = {
    {"FileMenu", "&Archivo", "Crea,abre,guarda e imrpime un archivo", ContextoAyuda::Archivo}, // "imrpime": sic
    {"EditMenu", "&Edición", nullptr, ContextoAyuda::Edicion},
    {"mnucalculos", "&Cálculos", "Cálculos de Precisión del sistema", ContextoAyuda::Calculos},
    // G: the study window's controls take M, N, F, T, V and R.
    {"mnuregistro", "Re&gistro", "Registro del laboratorio: historial, verificación, firmas, usuarios y configuración",
     ContextoAyuda::Registro},
    {"WindowMenu", "&Ventana", "Arregla las ventanas presentes", ContextoAyuda::Ventana},
    {"HelpMenu", "A&yuda", "Ayuda del módulo DAXL", ContextoAyuda::Ayuda},
};

// The fields a row leaves out decide what it becomes: with no title it is a separator (N2), with a
// title and no action a submenu (FilePrintItem), and with both a command. Order matters twice: it
// is the order within each menu, and a submenu's row must come before the rows that go in it, as
// FilePrintItem does before PrintLasser. The & letters should not repeat within a menu; Registro
// already uses H, R, G, V, F, E, U, S, A and C.
const DefinicionComando Tabla[] = {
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
    {"mnuregistro", "mnurevisar", "&Revisar historial...", {},
     "Registro|Lee el historial del estudio, primero sus excepciones, y firma que quedó revisado hasta su última entrada",
     ContextoAyuda::RevisarHistorial, [](VentanaPrincipal &m) { m.mnurevisarClick(); }},
    {"mnuregistro", "mnuhistregistro", "Historial del re&gistro...", {},
     "Registro|Presenta cada entrada del registro, de todos los estudios y cuentas, y sus excepciones",
     ContextoAyuda::HistorialRegistro, [](VentanaPrincipal &m) { m.mnuhistregistroClick(); }},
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
    {"mnuregistro", "mnucontrasena", "Cambiar mi contra&seña...", {},
     "Registro|Cambia la contraseña de su propia cuenta del registro", ContextoAyuda::CambiarContrasena,
     [](VentanaPrincipal &m) { m.mnucontrasenaClick(); }},
    {"mnuregistro", "mnucriterios", "Criterios de &aceptación...", {},
     "Registro|Criterios de aceptación del laboratorio por método: margen, confianza, regla; cada cambio con su motivo",
     ContextoAyuda::Criterios, [](VentanaPrincipal &m) { m.mnucriteriosClick(); }},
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

// The two numbers are the button's left edge and its side in pixels. There is no layout, so a new
// button needs a free place: spdcontenido, the last one, ends at 268 + 25 = 293. The final field
// must be the name of a command in Tabla.
const DefinicionBoton Botones[] = {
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
} // namespace

// This and the next two functions return views of static arrays, valid for the whole run, and the
// span takes its size from the array, so a new row needs no count changed.
std::span<const DefinicionMenu> MenusBarra()
{
    return Menus;
}

// Separators are included; a caller that wants only commands has to skip the rows whose title is
// null.
std::span<const DefinicionComando> Comandos()
{
    return Tabla;
}

// The command named in a row is the key CreaBarraRapida looks up in the actions.
std::span<const DefinicionBoton> BotonesRapidos()
{
    return Botones;
}

// Meant to run once for a window: a second call would add the menus again and replace the entries
// in both tables. The tables only borrow the pointers; the menus and actions belong to their Qt
// parents.
void CreaMenus(VentanaPrincipal &marco, QHash<QString, QMenu *> &menus, QHash<QString, QAction *> &acciones)
{
    // The bar's menus have to exist before the second loop, which looks up each command's menu by
    // name.
    for (const DefinicionMenu &d : MenusBarra()) {
        QMenu *menu = marco.menuBar()->addMenu(Texto(d.titulo));
        menu->setObjectName(QLatin1String(d.nombre));
        menu->menuAction()->setObjectName(QLatin1String(d.nombre));
        FijaPista(menu->menuAction(), d.pista ? Texto(d.pista) : Pistas::Edicion);
        menu->menuAction()->setProperty(PropiedadContextoAyuda, d.contexto);
        menus.insert(QLatin1String(d.nombre), menu);
        // A menu's own action is filed under the menu's name, which lets AccionesDe list
        // «mnucalculos» or «WindowMenu» in the same way as a command.
        acciones.insert(QLatin1String(d.nombre), menu->menuAction());
    }
    for (const DefinicionComando &d : Comandos()) {
        // value gives null for a name not in the table, so in a debug build a misspelt menu, or a
        // submenu's row placed too late, stops at the assertion below.
        QMenu *menu = menus.value(QLatin1String(d.menu));
        Q_ASSERT(menu);
        QAction *a = nullptr;
        if (!d.titulo) {
            a = menu->addSeparator();
        } else if (!d.accion) {
            // Filed in menus at once, so that the following rows can name it as their menu;
            // further down its action also goes into acciones, like a command's.
            QMenu *sub = menu->addMenu(Texto(d.titulo));
            sub->setObjectName(QLatin1String(d.nombre));
            menus.insert(QLatin1String(d.nombre), sub);
            a = sub->menuAction();
        } else {
            a = menu->addAction(Texto(d.titulo));
            // Joins the platform's keys and the row's own. For EditRedoItem, where the platform
            // gives Ctrl+Shift+Z, the result is Ctrl+Y, Ctrl+Shift+Z; where the platform's list
            // already has Ctrl+Y, nothing is added and its order stands. EditCutItem has no key of
            // its own and keeps the platform's list. A row with neither gets an empty list.
            QList<QKeySequence> atajos;
            if (d.estandar != QKeySequence::UnknownKey)
                atajos = QKeySequence::keyBindings(d.estandar);
            // The command's own key comes first, so the menu shows it.
            if (d.atajo.key() != Qt::Key_unknown && !atajos.contains(QKeySequence(d.atajo)))
                atajos.prepend(QKeySequence(d.atajo));
            a->setShortcuts(atajos);
            // The default context would take Supr in the whole window, ahead of the field or grid
            // being edited. This one limits the key to the widget the action belongs to, the menu.
            if (d.atajo.key() == Qt::Key_Delete)
                a->setShortcutContext(Qt::WidgetShortcut);
            // A copy of the row's action, so that the lambda, which lives as long as the
            // connection, does not hold the loop's variable.
            const auto accion = d.accion;
            // Goes through marco.ejecuta and not straight to the command, so that menu, shortcut
            // and speed button share the same handling of errors. With marco as the context
            // object, Qt drops the connection when the window is destroyed.
            QObject::connect(a, &QAction::triggered, &marco,
                             [&marco, accion] { marco.ejecuta([&marco, accion] { accion(marco); }); });
        }
        a->setObjectName(QLatin1String(d.nombre));
        // A separator gets only its object name: it has no hint or help context, and it stays out
        // of acciones, where nothing would look for it.
        if (d.titulo) {
            // Only the Edit menu's six commands have a null hint; theirs comes from PistaDeEdicion
            // by name.
            FijaPista(a, d.pista ? Texto(d.pista) : PistaDeEdicion(d.nombre));
            a->setProperty(PropiedadContextoAyuda, d.contexto);
            acciones.insert(QLatin1String(d.nombre), a);
        }
    }
}

// Call it after CreaMenus, with the actions that one filled in. The bar belongs to padre and the
// buttons to the bar.
QFrame *CreaBarraRapida(QWidget *padre, const QHash<QString, QAction *> &acciones)
{
    auto *barra = new QFrame(padre);
    barra->setObjectName(QStringLiteral("SpeedBar"));
    barra->setFrameStyle(QFrame::Panel | QFrame::Raised);
    barra->setFixedHeight(33);
    for (const DefinicionBoton &d : BotonesRapidos()) {
        auto *b = new QToolButton(barra);
        b->setObjectName(QLatin1String(d.nombre));
        // A button of side 25 placed at 4 ends at 29, inside the bar's fixed height of 33; a
        // larger button needs the bar's height changed too.
        b->setGeometry(d.izquierda, 4, d.lado, d.lado);
        b->setIcon(IconoRapido(d.icono));
        b->setAutoRaise(true);
        FijaPista(b, Texto(d.pista));
        QAction *a = acciones.value(QLatin1String(d.comando));
        Q_ASSERT(a);
        // The click triggers the menu's action instead of calling the command, so whatever is
        // connected to the action runs the same way from both places.
        QObject::connect(b, &QToolButton::clicked, a, &QAction::trigger);
        // enabledChanged is sent only when the state changes, so the present state has to be
        // copied first; otherwise a button whose action is already disabled would start enabled.
        b->setEnabled(a->isEnabled());
        QObject::connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
    }
    return barra;
}

// Gives the names of the actions in a group as a list closed by a null pointer, so the caller
// reads up to the null and needs no length. The arrays are static because the pointer is used
// after the function returns. Some commands are in no list, FileExitItem and HelpAboutItem among
// them, so no group governs them. The four FileRecentItem names have no row in Tabla, so CreaMenus
// does not put them in acciones.
const char *const *AccionesDe(Grupo grupo)
{
    static const char *const nuevo[] = {"FileNewItem", nullptr};
    // The recent studies open as "&Abrir..." does.
    static const char *const abrir[] = {"FileOpenItem", "FileRecentItem1", "FileRecentItem2", "FileRecentItem3",
                                        "FileRecentItem4", nullptr};
    static const char *const cerrar[] = {"mnuclose", nullptr};
    static const char *const guardar[] = {"FileSaveItem", nullptr};
    static const char *const guardarComo[] = {"FileSaveAsItem", nullptr};
    // FilePrintItem is the submenu and PrintLasser the command in it; both are listed, because the
    // speed button follows PrintLasser's own state.
    static const char *const imprimir[] = {"FilePrintItem", "PrintLasser", "FilePreviewItem", nullptr};
    // The window menu follows its commands, so "&Mosaico" and "&Cascada" can be chosen.
    static const char *const ventana[] = {"WindowTileItem", "WindowCascadeItem", "WindowMenu", nullptr};
    static const char *const menuCalculos[] = {"mnucalculos", nullptr};
    // mnuexportar sits in the File menu but exports results, so it goes with the calculation
    // commands. A group follows what a command needs and not the menu it is in.
    static const char *const comandosCalculo[] = {"mnudunet",   "mnuinforme",  "mnugrafica",
                                                  "mnudetalle", "mnuexportar", nullptr};
    // Undo and redo also wait for something to undo or redo (VentanaPrincipal::actualizaEdicion).
    static const char *const edicion[] = {"EditCutItem", "EditPasteItem", "EditDeleteItem", nullptr};
    // Copy asks the active child window, whatever its kind.
    static const char *const copia[] = {"EditMenu", "EditCopyItem", nullptr};
    // The menu itself is in this list and the commands about one study are in historial, so the
    // menu can be open to the user while those are disabled.
    static const char *const menuRegistro[] = {"mnuregistro", "mnuverificar", "mnuusuarios", "mnuconfregistro",
                                               "mnuhistregistro", "mnucontrasena", "HelpValidacionItem",
                                               // The laboratory's criteria need no study.
                                               "mnucriterios", nullptr};
    // Signing, the review and the dossier are of the study window's study, as its history;
    // the validation needs no study either, and checks the record too.
    static const char *const historial[] = {"mnuhistorial", "mnurevisar", "mnufirmar", "mnuexpediente", nullptr};
    // There is no default, so a compiler that checks switches over enumerations can warn when a
    // new Grupo has no case here.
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
    // nuevo has two elements, so nuevo + 1 points at its closing null: a value outside the cases
    // gives an empty list, and a caller's loop ends at once.
    return nuevo + 1;
}

// Takes the object name of an Edit command and gives its hint, for the rows of Tabla that leave
// theirs null.
QString PistaDeEdicion(const char *nombre)
{
    const QString n = QLatin1String(nombre);
    // Paste has no comparison of its own: it is what remains after the other five. A new row with
    // a null hint would therefore show the hint for Paste until its name is added here.
    return n == QLatin1String("EditUndoItem")  ? Pistas::Deshacer
         : n == QLatin1String("EditRedoItem")  ? Pistas::Rehacer
         : n == QLatin1String("EditCutItem")   ? Pistas::Cortar
         : n == QLatin1String("EditCopyItem")  ? Pistas::Copiar
         : n == QLatin1String("EditDeleteItem") ? Pistas::Borrar
                                                : Pistas::Pegar;
}
