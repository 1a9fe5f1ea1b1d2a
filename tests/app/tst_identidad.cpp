// Splash timer, about boxes, help topics and F1 on menus and windows.
#include "Partes.h"
#include "PrincipalDePrueba.h"
#include "Prueba.h"
#include "core/report/Exportacion.h"
#include "ui/shell/Ayuda.h"
#include "ui/shell/FiltroAyuda.h"
#include "ui/shell/DialogoAcercaDe.h"
#include "ui/shell/VentanaPresentacion.h"
#include "ui/shell/VentanaAyuda.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Fires the timer's own timeout signal, through its real connection.
void Dispara(QTimer *timer)
{
    // The signal is raised by name on this thread, so the connected slots have run when the call
    // returns and no test waits out the 3000 ms interval. A failed QVERIFY here leaves only this
    // helper; the calling test goes on to its next line.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// Builds the address that a topic is expected to show, in the QUrl form paginaActual() returns, so
// that the tests compare like with like.
QUrl Tema(int contexto)
{
    return QUrl(Ayuda::paginaDeContexto(contexto));
}

// The help with its F1 filter installed on the application for the test's length.
struct AyudaConF1 {
    Ayuda ayuda;
    // Declared after ayuda because it takes its address; members are destroyed in reverse order,
    // so the filter never outlives the help it points to.
    FiltroAyuda filtro{&ayuda};
    AyudaConF1() { qApp->installEventFilter(&filtro); }
    // Runs before the members are destroyed, so the application has let go of the filter by the
    // time it dies.
    ~AyudaConF1() { qApp->removeEventFilter(&filtro); }
    // Before the first use there is no help window; the empty address then makes a comparison with
    // a topic fail instead of following a null pointer.
    QUrl pagina() const { return ayuda.ventana() ? ayuda.ventana()->paginaActual() : QUrl(); }
};
}

// Each test builds its own windows and help, so none depends on what another left open. Children
// are looked up by object name through Hijo, which ties the tests to names such as "Timer1",
// "OKButton" and "campoBusqueda": renaming one in the application means renaming it here.
class TstIdentidad : public QObject {
    Q_OBJECT
private slots:
    void splashSeOcultaConSuTimer();
    void activaTimerNoReiniciaLaCuenta();
    void splashSeApartaAnteUnaVentanaModal();
    void acercaDeNuevoCadaVezYOkOculta();
    void cadaContextoTieneTema();
    void ayudaNoCreaVentanaHastaUsarse();
    void ayudaDeExportarLeeLaTabla();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that test once
    // for each row.
    void indiceEncuentraTemaPorPalabra_data();
    void indiceEncuentraTemaPorPalabra();
    void f1EnMenuAbreTema_data();
    void f1EnMenuAbreTema();
    void f1EnVentanaAbreSuTema();
    void f1SinContextoSigueSuCamino();
    void f1EnVentanaSinCursorYEnMensajes();
};

void TstIdentidad::splashSeOcultaConSuTimer()
{
    VentanaPresentacion splash;
    QCOMPARE(splash.size(), QSize(500, 428));
    // Building the splash must not start the count; only activaTimer() does.
    QVERIFY(!Hijo<QTimer>(&splash, "Timer1")->isActive());
    QCOMPARE(Hijo<QTimer>(&splash, "Timer1")->interval(), 3000);
    splash.show();

    splash.activaTimer();
    QVERIFY(Hijo<QTimer>(&splash, "Timer1")->isActive());
    Dispara(Hijo<QTimer>(&splash, "Timer1"));
    QVERIFY(!splash.isVisible());
    // One firing both hides the splash and stops the timer, otherwise it would go on firing every
    // 3000 ms.
    QVERIFY(!Hijo<QTimer>(&splash, "Timer1")->isActive());

    // A later activation of the main window: the timer runs and fires again, unseen.
    splash.activaTimer();
    QVERIFY(Hijo<QTimer>(&splash, "Timer1")->isActive());
    Dispara(Hijo<QTimer>(&splash, "Timer1"));
    QVERIFY(!splash.isVisible());
    QVERIFY(!Hijo<QTimer>(&splash, "Timer1")->isActive());
}

void TstIdentidad::activaTimerNoReiniciaLaCuenta()
{
    VentanaPresentacion splash;
    // Must be set before the timer starts. A coarse timer, the default, may be off by 5% of its
    // interval, 150 ms out of 3000, which would drown the 60 ms this test measures.
    Hijo<QTimer>(&splash, "Timer1")->setTimerType(Qt::PreciseTimer);
    splash.activaTimer();
    const int antes = Hijo<QTimer>(&splash, "Timer1")->remainingTime();
    // Let the clock move on; a restart would bring the remaining time back up.
    QTest::qSleep(60);
    splash.activaTimer();
    QVERIFY(Hijo<QTimer>(&splash, "Timer1")->isActive());
    const int despues = Hijo<QTimer>(&splash, "Timer1")->remainingTime();
    // With 3000 ms left before the sleep, about 2940 remain after it, under the limit of 2960. A
    // restart would put the value back near 3000 and fail. The 20 ms between the sleep and the
    // limit absorb rounding.
    QVERIFY2(despues <= antes - 40, qPrintable(QStringLiteral("%1 -> %2").arg(antes).arg(despues)));
}

void TstIdentidad::splashSeApartaAnteUnaVentanaModal()
{
    QWidget principal;
    auto *splash = new VentanaPresentacion(&principal);
    principal.show();
    splash->show();
    // Without this check the last one would also pass for a splash that never appeared.
    QVERIFY(splash->isVisible());
    // An error box at start-up, before the timer ran, must not sit under the splash.
    QDialog caja(&principal);
    // Modality has to be set while the dialog is hidden; on a visible one it takes no effect until
    // it is shown again.
    caja.setWindowModality(Qt::ApplicationModal);
    caja.show();
    // No event loop runs between show() and this check, so the splash has to hide during the
    // show() call itself.
    QVERIFY(!splash->isVisible());
}

void TstIdentidad::acercaDeNuevoCadaVezYOkOculta()
{
    QWidget principal;
    // A QPointer turns null when its object is destroyed, which lets the checks below tell a
    // hidden dialog from a deleted one. The parent owns both dialogs and frees them at the end.
    QPointer<DialogoAcercaDe> primera = new DialogoAcercaDe(&principal);
    primera->show();
    QCOMPARE(primera->windowTitle(), QStringLiteral("Acerca de"));
    QCOMPARE(primera->size(), QSize(364, 258));
    QVERIFY(!primera->isModal());
    QCOMPARE(primera->property(PropiedadContextoAyuda).toInt(), 33);

    QTest::mouseClick(Hijo<QPushButton>(primera, "OKButton"), Qt::LeftButton);
    QVERIFY(!primera->isVisible());
    QVERIFY(primera);  // hidden, not destroyed

    QPointer<DialogoAcercaDe> segunda = new DialogoAcercaDe(&principal);
    segunda->show();
    // The first dialog still exists, so a different address proves that a second one was really
    // built.
    QVERIFY(segunda != primera);
    QVERIFY(segunda->isVisible());
    QCOMPARE(Hijo<QLabel>(segunda, "ProductName")->text(), Hijo<QLabel>(primera, "ProductName")->text());
    QCOMPARE(Hijo<QLabel>(segunda, "ProductName")->text(), QStringLiteral("KORVEN v. w 3.1")); // the version from the build

    // The close box hides it as well.
    segunda->close();
    QVERIFY(!segunda->isVisible());
    QVERIFY(segunda);
}

void TstIdentidad::cadaContextoTieneTema()
{
    // The numbers have gaps (14 to 18, 21 to 29, 34 to 39) and the comparison is exact, order
    // included. Adding or removing a topic means changing this list too.
    const QList<int> esperados{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 30, 31, 32, 33,
                               40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                               61, 62};
    QCOMPARE(Ayuda::contextos(), esperados);

    Ayuda ayuda;
    QHash<QString, QString> tituloDePagina; // several contexts may share a page; pages never share a title
    for (int contexto : esperados) {
        const QString pagina = Ayuda::paginaDeContexto(contexto);
        // Dropping the first three characters turns an address of the form qrc:/... into the :/...
        // path that QFile understands.
        QVERIFY2(QFile::exists(pagina.mid(3)), qPrintable(pagina));
        ayuda.muestraTema(contexto);
        QCOMPARE(ayuda.ventana()->paginaActual(), QUrl(pagina));
        const QString titulo = Hijo<QTextBrowser>(ayuda.ventana(), "navegador")->documentTitle();
        QVERIFY2(!titulo.isEmpty(), qPrintable(pagina));
        if (tituloDePagina.contains(pagina))
            continue;
        // Reached only for a page not seen before. A page shared by two contexts has its title
        // stored already, so without the skip above it would clash with itself.
        QVERIFY2(!tituloDePagina.values().contains(titulo), qPrintable(titulo));
        tituloDePagina.insert(pagina, titulo);
    }
    // No topic for a context: the contents page.
    ayuda.muestraTema(99);
    QCOMPARE(ayuda.ventana()->paginaActual(), QUrl(Ayuda::paginaContenido()));
    ayuda.muestraContenido();
    QCOMPARE(Hijo<QTextBrowser>(ayuda.ventana(), "navegador")->documentTitle(), QStringLiteral("Contenido"));
}

// The export topic lists every format of the export table with its command line, the
// one "Exportar resultados..." writes first; the index finds the words of that list.
void TstIdentidad::ayudaDeExportarLeeLaTabla()
{
    Ayuda ayuda;
    ayuda.muestraTema(ContextoAyuda::Exportar);
    const QString texto = Hijo<QTextBrowser>(ayuda.ventana(), "navegador")->toPlainText();
    // Starting at -1 makes one comparison test both presence and order: a line at position 0
    // passes, while a missing line gives -1, which is not greater than -1 or any later position.
    qsizetype anterior = -1;
    for (bool enDialogo : {true, false})
        for (const TFormatoExportacion &f : FormatosExportacion()) {
            if (f.enDialogo != enDialogo)
                continue;
            // The space and file name after the option keep one option from matching another that
            // merely begins with it.
            const QString linea = QStringLiteral("estabilidad --%1 ESTUDIO.w07").arg(f.opcion);
            const qsizetype donde = texto.indexOf(linea);
            QVERIFY2(donde > anterior, qPrintable(linea));
            QVERIFY2(texto.contains(f.descripcion.left(40)), qPrintable(f.descripcion));
            anterior = donde;
        }
    QVERIFY(!texto.contains(QStringLiteral("formatos-de-exportacion")));
    QVERIFY(ayuda.ventana()->buscaPaginas(QStringLiteral("arreglo")).contains(QUrl(Ayuda::paginaDeContexto(ContextoAyuda::Exportar))));
}

void TstIdentidad::ayudaNoCreaVentanaHastaUsarse()
{
    QWidget principal;
    auto *ayuda = new Ayuda(&principal);
    QVERIFY(!ayuda->ventana());
    ayuda->muestraContenido();
    QVERIFY(ayuda->ventana());
    QVERIFY(ayuda->ventana()->isVisible());
    QVERIFY(ayuda->ventana()->isWindow());
    // Opening the contents leaves the index panel hidden; muestraIndice() is what brings it up.
    QVERIFY(!Hijo<QWidget>(ayuda->ventana(), "panelIndice")->isVisible());
}

void TstIdentidad::indiceEncuentraTemaPorPalabra_data()
{
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<int>("contexto");
    QTest::addColumn<int>("ausente");  // a topic that must not be listed, 0 for none
    QTest::newRow("clave") << "w07" << 3 << 0;
    QTest::newRow("sin acento ni mayúsculas") << "interpretacion" << 11 << 0;
    QTest::newRow("palabra del veredicto") << "INESTABLE" << 11 << 0;
    QTest::newRow("título") << "mosaico" << 20 << 0;
    QTest::newRow("comando") << "Lasser" << 7 << 0;
    // A search matches from the start of a word: "lic" has to list topic 11 but leave out topic 2.
    // This is the one row that uses the third column.
    QTest::newRow("inicio de palabra, no en medio") << "lic" << 11 << 2;
    QTest::newRow("nuevo comando: pegar") << "portapapeles" << 45 << 0;
    QTest::newRow("nuevo comando: deshacer") << "deshacer" << 41 << 0;
    QTest::newRow("vista preliminar") << "preliminar" << 46 << 0;
    QTest::newRow("recientes") << "recientes" << 47 << 0;
    QTest::newRow("gráfica") << "grafica" << 12 << 0;
    QTest::newRow("p ajustado") << "ajustado" << 13 << 0;
    QTest::newRow("exportar") << "CSV" << 9 << 0;
    QTest::newRow("registro") << "auditoria" << 50 << 0;
    QTest::newRow("historial") << "motivo" << 51 << 0;
    QTest::newRow("verificar") << "alterado" << 52 << 0;
    QTest::newRow("configuración del registro") << "ESTABILIDAD_REGISTRO" << 53 << 0;
}

void TstIdentidad::indiceEncuentraTemaPorPalabra()
{
    QFETCH(QString, palabra);
    QFETCH(int, contexto);
    QFETCH(int, ausente);
    Ayuda ayuda;
    ayuda.muestraIndice();
    VentanaAyuda *v = ayuda.ventana();
    QVERIFY(Hijo<QWidget>(v, "panelIndice")->isVisible());
    QVERIFY(Hijo<QListWidget>(v, "listaIndice")->count() > 20);  // an empty word lists every keyword

    const QList<QUrl> paginas = v->buscaPaginas(palabra);
    QVERIFY2(paginas.contains(Tema(contexto)), qPrintable(palabra));
    if (ausente)
        QVERIFY2(!paginas.contains(Tema(ausente)), qPrintable(palabra));
    QVERIFY(v->buscaPaginas(QStringLiteral("zzzz")).isEmpty());

    // Typing in the field and pressing Enter opens the first match.
    Hijo<QLineEdit>(v, "campoBusqueda")->clear();
    QTest::keyClicks(Hijo<QLineEdit>(v, "campoBusqueda"), palabra);
    // Guards the item(0) call below, which would return null on an empty list.
    QVERIFY(Hijo<QListWidget>(v, "listaIndice")->count() > 0);
    QTest::keyClick(Hijo<QLineEdit>(v, "campoBusqueda"), Qt::Key_Return);
    // Each entry carries its page address in Qt::UserRole. The comparison is with the first entry
    // rather than with contexto, because the expected topic need only be among the matches, not at
    // their head.
    QCOMPARE(v->paginaActual(), Hijo<QListWidget>(v, "listaIndice")->item(0)->data(Qt::UserRole).toUrl());

    // "&Buscar ayuda sobre..." (Ctrl+F1) opens the index again with an empty keyword.
    ayuda.muestraIndice();
    // The field is still the one found through v, so the second call has to reuse the same help
    // window and clear the word typed before.
    QCOMPARE(Hijo<QLineEdit>(v, "campoBusqueda")->text(), QString());
    QVERIFY(Hijo<QListWidget>(v, "listaIndice")->count() > 20);
}

// A main window with menus carrying help contexts the way the application's do.
struct VentanaConMenus {
    QMainWindow ventana;
    QMenu *archivo;
    QAction *nuevo;
    QMenu *imprimir;
    QAction *lasser;
    QMenu *sinContexto;
    QAction *hoja;

    VentanaConMenus()
    {
        archivo = ventana.menuBar()->addMenu(QStringLiteral("&Archivo"));
        // The context of a menu sits on its menuAction(), not on the QMenu, so a submenu
        // highlighted as an item carries it just as a plain action does.
        archivo->menuAction()->setProperty(PropiedadContextoAyuda, 1);
        nuevo = archivo->addAction(QStringLiteral("&Nuevo"));
        nuevo->setProperty(PropiedadContextoAyuda, 2);
        imprimir = archivo->addMenu(QStringLiteral("&Imprimir..."));
        imprimir->menuAction()->setProperty(PropiedadContextoAyuda, 7);
        lasser = imprimir->addAction(QStringLiteral("Lasser"));
        // Zero counts as no context, so F1 here has to climb to the enclosing menu and find 7.
        lasser->setProperty(PropiedadContextoAyuda, 0);
        sinContexto = archivo->addMenu(QStringLiteral("Otro"));
        hoja = sinContexto->addAction(QStringLiteral("Hoja"));
        ventana.setCentralWidget(new QLineEdit);
        ventana.resize(400, 300);
    }
};

void TstIdentidad::f1EnMenuAbreTema_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("accion");
    QTest::addColumn<int>("contexto");
    QTest::newRow("item con contexto") << "archivo" << "nuevo" << 2;
    QTest::newRow("contexto 0: menú de arriba") << "imprimir" << "lasser" << 7;
    // Neither "Hoja" nor its menu has a context, so the search climbs two levels, to the 1 of
    // "&Archivo".
    QTest::newRow("menú sin contexto: el de más arriba") << "sinContexto" << "hoja" << 1;
    QTest::newRow("submenú resaltado") << "archivo" << "imprimir" << 7;
    QTest::newRow("ningún item resaltado") << "imprimir" << "" << 7;
}

void TstIdentidad::f1EnMenuAbreTema()
{
    QFETCH(QString, menu);
    QFETCH(QString, accion);
    QFETCH(int, contexto);

    VentanaConMenus v;
    AyudaConF1 f1;
    QVERIFY(Activa(v.ventana));

    // The rows are made before the window exists, so they name menus and actions as text and these
    // maps turn the names into the live objects.
    const QMap<QString, QMenu *> menus{{"archivo", v.archivo}, {"imprimir", v.imprimir}, {"sinContexto", v.sinContexto}};
    const QMap<QString, QAction *> acciones{{"nuevo", v.nuevo}, {"lasser", v.lasser}, {"hoja", v.hoja},
                                            {"imprimir", v.imprimir->menuAction()}};
    QMenu *abierto = menus.value(menu);
    // popup() returns at once, unlike exec(). Only this menu is opened, even when it is a submenu,
    // so its parents are closed while F1 looks for their contexts.
    abierto->popup(v.ventana.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(abierto));
    QCOMPARE(QApplication::activePopupWidget(), abierto);
    if (!accion.isEmpty())
        abierto->setActiveAction(acciones.value(accion));

    QTest::keyClick(abierto, Qt::Key_F1);
    QCOMPARE(f1.pagina(), Tema(contexto));
    // F1 must also close the menu, not just open the topic behind it.
    QVERIFY(!QApplication::activePopupWidget());
}

void TstIdentidad::f1EnVentanaAbreSuTema()
{
    // A study-like child window of a multiple-document frame: the focus is deep inside it.
    QMainWindow principal;
    auto *mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    auto *estudio = new QWidget;
    // Only this widget has a context. The key goes to the line edit inside the tab page, so the
    // filter has to climb the parents to get here.
    estudio->setProperty(PropiedadContextoAyuda, ContextoAyuda::Nuevo);
    auto *capaEstudio = new QVBoxLayout(estudio);
    auto *hojas = new QTabWidget;
    auto *campo = new QLineEdit;
    hojas->addTab(campo, QStringLiteral("Información General"));
    capaEstudio->addWidget(hojas);
    mdi->addSubWindow(estudio)->show();

    AyudaConF1 f1;
    QVERIFY(Activa(principal));
    campo->setFocus();

    QTest::keyClick(campo, Qt::Key_F1);
    QCOMPARE(f1.pagina(), Tema(ContextoAyuda::Nuevo));

    // The about box opens its own topic.
    DialogoAcercaDe acerca(&principal);
    QVERIFY(Activa(acerca));
    Hijo<QPushButton>(&acerca, "OKButton")->setFocus();
    QTest::keyClick(Hijo<QPushButton>(&acerca, "OKButton"), Qt::Key_F1);
    QCOMPARE(f1.pagina(), Tema(ContextoAyuda::AcercaDe));
    QVERIFY(acerca.isVisible());  // F1 did not press OK
}

void TstIdentidad::f1SinContextoSigueSuCamino()
{
    // Where nothing has a context, F1 reaches the window's own shortcut ("&Contenido").
    QMainWindow principal;
    auto *campo = new QLineEdit;
    principal.setCentralWidget(campo);
    auto *contenido = principal.menuBar()->addMenu(QStringLiteral("A&yuda"))->addAction(QStringLiteral("&Contenido"));
    contenido->setShortcut(Qt::Key_F1);
    QSignalSpy disparos(contenido, &QAction::triggered);

    AyudaConF1 f1;
    // A shortcut fires only in the active window, so without this the count below could stay at 0
    // for the wrong reason.
    QVERIFY(Activa(principal));
    campo->setFocus();

    QTest::keyClick(campo, Qt::Key_F1);
    QCOMPARE(disparos.count(), 1);
    // The help window was never even created, which shows that the filter let the key through
    // instead of opening a default page.
    QVERIFY(!f1.ayuda.ventana());

    // With a context on the window, the filter takes F1 and the shortcut stays quiet.
    principal.setProperty(PropiedadContextoAyuda, ContextoAyuda::IntervaloConfianza);
    QTest::keyClick(campo, Qt::Key_F1);
    // Still 1, the count from the first key press: the shortcut did not fire a second time.
    QCOMPARE(disparos.count(), 1);
    QCOMPARE(f1.pagina(), Tema(ContextoAyuda::IntervaloConfianza));
}

void TstIdentidad::f1EnVentanaSinCursorYEnMensajes()
{
    // A child that takes no cursor (the plot) leaves it with the frame: F1 is its topic.
    QMainWindow principal;
    auto *mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    auto *grafica = new QWidget;
    grafica->setFocusPolicy(Qt::NoFocus);
    grafica->setProperty(PropiedadContextoAyuda, ContextoAyuda::Grafica);
    QMdiSubWindow *sub = mdi->addSubWindow(grafica);
    sub->show();
    AyudaConF1 f1;
    QVERIFY(Activa(principal));
    mdi->setActiveSubWindow(sub);
    // With a child that refuses focus there may be no focus widget at all, so the key then goes to
    // the main window. Neither that window nor the MDI area has a context; the topic can only come
    // from the active child.
    QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &principal;
    QTest::keyClick(foco, Qt::Key_F1);
    QCOMPARE(f1.pagina(), Tema(ContextoAyuda::Grafica));

    // A modal message box has its topic in a help window of its own, which it does not block.
    QMessageBox caja(QMessageBox::Warning, QStringLiteral("Estabilidad"), QStringLiteral("texto"), QMessageBox::Ok,
                     &principal);
    caja.setProperty(PropiedadContextoAyuda, ContextoAyuda::Mensajes);
    // open() shows the box as modal without blocking, so the test can go on to send it keys.
    caja.open();
    QVERIFY(QTest::qWaitForWindowExposed(&caja));
    QTest::keyClick(&caja, Qt::Key_F1);
    // Looked for among the box's own children rather than through f1, since a window that belongs
    // to a modal box still takes input while the others are blocked.
    auto *propia = caja.findChild<VentanaAyuda *>();
    QVERIFY(propia);
    QCOMPARE(propia->paginaActual(), Tema(ContextoAyuda::Mensajes));
    QVERIFY(caja.isVisible());
}

ESTABILIDAD_PRUEBA_VENTANAS(TstIdentidad)
#include "tst_identidad.moc"
