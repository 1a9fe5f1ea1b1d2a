// The main window's command states and the study window, driven as an analyst would,
// with a recording dialog service.
#include "PrincipalDePrueba.h"
#include "app/VentanaPrincipal.h"
#include "core/files/ArchivoW07.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "ui/study/VentanaEstudio.h"
#include "ui/study/RejillaDatos.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QJsonArray>
#include <QItemSelection>
#include <QTemporaryDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Types text key by key; characters beyond ASCII go as key events with their text.
void escribe(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

class TstVentanaEstudio : public PruebaConPrincipal {
    Q_OBJECT

    Estudio nuevo()
    {
        QTest::keyClick(m, Qt::Key_N, Qt::ControlModifier);
        return m->estudioActual();
    }
    void llenaRejilla(Estudio f, int n, int r)
    {
        for (int c = 1; c <= n + 1; ++c)
            for (int k = 1; k <= r; ++k)
                TecleaCelda(f, c, k, QStringLiteral("100"));
    }
    void diseña(Estudio f, const QString &n, const QString &r, Qt::Key tecla = Qt::Key_Space)
    {
        f.econdicion->setText(n);
        f.ereplica->setText(r);
        f.ereplica->setFocus();
        f.botonok->setFocus(); // the button has the cursor
        QTest::keyClick(f.botonok, tecla);
    }

    // The worked example opened from its file, the cursor in the grid at (columna, fila).
    Estudio trabajado(int columna = 1, int fila = 1)
    {
        m->abreArchivo(QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07"));
        Estudio f = m->estudioActual();
        f.Thojas->setCurrentIndex(1);
        f.stgdatos->setFocus();
        f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(fila, columna));
        d->todo();
        return f;
    }
    static QStringList columnaDe(const TEstudio &e, int columna)
    {
        QStringList l;
        for (int f = 1; f < e.stgdatos.filas(); ++f)
            l << e.stgdatos.celda(columna, f);
        return l;
    }

private slots:
    void alInicio()
    {
        QVERIFY(m.FileNewItem->isEnabled());
        QVERIFY(m.FileOpenItem->isEnabled());
        QVERIFY(m.FileExitItem->isEnabled());
        QVERIFY(m.spdnuevo->isEnabled() && m.spdabrir->isEnabled() && m.spdexit->isEnabled());
        QVERIFY(m.spdcontenido->isEnabled()); // there is help to show
        for (QAction *a : {m.mnuclose, m.FileSaveItem, m.FileSaveAsItem, m.FilePrintItem, m.PrintLasser,
                           m.mnudunet, m.mnuinforme, m.WindowTileItem, m.WindowCascadeItem,
                           m.mnucalculos->menuAction()})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        for (QToolButton *b : {m.spdguardar, m.spdprint, m.spdclose, m.spdmosaico, m.spdcascada})
            QVERIFY(!b->isEnabled());
        QCOMPARE(m->windowTitle(), QStringLiteral("Estabilidad Analítica para Muestras Dependientes"));
        QCOMPARE(m.Paneld->text(), QStringLiteral("F1 <Ayuda>"));
        QCOMPARE(m.spdnuevo->toolTip(), QStringLiteral("Nuevo"));
        QCOMPARE(m.spdnuevo->statusTip(), QStringLiteral("Crea un nuevo archivo"));
        QCOMPARE(m.FileMenu->menuAction()->statusTip(), QStringLiteral("Crea,abre,guarda e imrpime un archivo"));
    }

    void hintEnLaLineaDeEstado()
    {
        QStatusTipEvent ev(m.spdnuevo->statusTip());
        QApplication::sendEvent(m.spdnuevo, &ev);
        QCOMPARE(m.StatusLine->text(), QStringLiteral("Crea un nuevo archivo"));
    }

    void nuevoAbreElEstudio()
    {
        Estudio f = nuevo();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Nuevo"));
        QCOMPARE(f.Thojas->currentIndex(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), f.emetodo);
        QVERIFY(!m.FileNewItem->isEnabled() && !m.FileOpenItem->isEnabled());
        QVERIFY(m.mnuclose->isEnabled());
        QVERIFY(!m.FileSaveItem->isEnabled());
        QVERIFY(f.pmnudunet->isEnabled());
        QCOMPARE(f.stgdatos->model()->columnCount(), 5);
        QCOMPARE(f.stgdatos->model()->rowCount(), 4);
        // A second Ctrl+N does nothing.
        QTest::keyClick(m, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m->areaMdi()->subWindowList().size(), 1);
        QCOMPARE(m->estudioActual(), f.ventana);
    }

    void reglaDeEnter()
    {
        Estudio f = nuevo();
        QTRY_COMPARE(QApplication::focusWidget(), f.emetodo);
        QTest::keyClick(f.emetodo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.emetodo); // empty: stays
        QCOMPARE(m->estado(), QString());                 // and nothing changed
        escribe(f.emetodo, QStringLiteral("Valoración"));
        QTest::keyClick(f.emetodo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.eanalista);
        QVERIFY(d->todo().isEmpty());
    }

    void marcaModificado()
    {
        Estudio f = nuevo();
        QCOMPARE(m->estado(), QString());
        QTest::keyClick(f.efecha, Qt::Key_Left); // not a character key
        QCOMPARE(m->estado(), QString());
        QTest::keyClicks(f.efecha, QStringLiteral("1"));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
    }

    void limitesDeEscritura()
    {
        Estudio f = nuevo();
        QTest::keyClicks(f.efecha, QString(25, QLatin1Char('x')));
        QCOMPARE(f.efecha->text().size(), 20);
        f.econdicion->clear();
        QTest::keyClicks(f.econdicion, QStringLiteral("123"));
        QCOMPARE(f.econdicion->text(), QStringLiteral("12"));
        // Characters the study file cannot hold are refused.
        escribe(f.emetodo, QStringLiteral("aπb"));
        QCOMPARE(f.emetodo->text(), QStringLiteral("ab"));
    }

    void salidaDeCuentas_data()
    {
        QTest::addColumn<bool>("condicion");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("N vacio") << true << "" << "Falta capturar el número de condiciones de almacenaje-tiempo";
        QTest::newRow("N letra") << true << "a" << "El valor de captura no es un valor numérico.";
        QTest::newRow("N = 1") << true << "1" << "Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo.";
        QTest::newRow("N = 11") << true << "11" << "Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo.";
        QTest::newRow("N = 2") << true << "2" << "";
        QTest::newRow("N = 10") << true << "10" << "";
        QTest::newRow("N = $A") << true << "$A" << "";
        QTest::newRow("R vacio") << false << "" << "Falta capturar el número de valoraciones replicaciones";
        QTest::newRow("R letra") << false << "x" << "El valor de captura no es un valor numérico.";
        QTest::newRow("R = 2") << false << "2" << "Datos fuera de renfo, 3-10 valoraciones (Replicaciones).";
        QTest::newRow("R = 3") << false << "3" << "";
        QTest::newRow("R = 10") << false << "10" << "";
    }
    void salidaDeCuentas()
    {
        QFETCH(bool, condicion);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        Estudio f = nuevo();
        QLineEdit *campo = condicion ? f.econdicion : f.ereplica;
        campo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), campo);
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Tab);
        if (mensaje.isEmpty()) {
            QVERIFY(d->todo().isEmpty());
            QVERIFY(QApplication::focusWidget() != campo);
        } else {
            QCOMPARE(d->todo(), QStringList{mensaje});
            QCOMPARE(QApplication::focusWidget(), campo);
            QCOMPARE(campo->text(), texto); // the check never changes the text
        }
    }

    void sinPingPong()
    {
        // Both counts bad: leaving one for the other shows one message, and the
        // cursor's way back runs no second check.
        Estudio f = nuevo();
        f.econdicion->setText(QStringLiteral("1"));
        f.ereplica->setText(QStringLiteral("1"));
        f.econdicion->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.econdicion);
        f.ereplica->setFocus(Qt::MouseFocusReason);
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo.")});
        QCOMPARE(QApplication::focusWidget(), f.econdicion);
        QCoreApplication::processEvents();
        QVERIFY(d->todo().isEmpty());
    }

    void menuYVentanasNoCorrenChequeos()
    {
        Estudio f = nuevo();
        f.econdicion->setText(QStringLiteral("a"));
        f.econdicion->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.econdicion);
        QWidget otra;
        QVERIFY(Activa(otra));
        QVERIFY(d->todo().isEmpty());
    }

    void aceptarReplicaciones_data()
    {
        // Space, Enter or Return while the button has the cursor.
        QTest::addColumn<Qt::Key>("tecla");
        QTest::newRow("espacio") << Qt::Key_Space;
        QTest::newRow("enter") << Qt::Key_Enter;
        QTest::newRow("return") << Qt::Key_Return;
    }
    void aceptarReplicaciones()
    {
        QFETCH(Qt::Key, tecla);
        Estudio f = nuevo();
        diseña(f, QStringLiteral("4"), QStringLiteral("5"), tecla);
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(f.Thojas->currentIndex(), 1);
        auto *modelo = f.stgdatos->model();
        QCOMPARE(modelo->columnCount(), 6);
        QCOMPARE(modelo->rowCount(), 6);
        const QStringList encabezados{QString(), "Inicial", "CondTiemp1", "CondTiemp2", "CondTiemp3", "CondTiemp4"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(modelo->index(0, c).data().toString(), encabezados[c]);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(modelo->index(r, 0).data().toString(), QStringLiteral("Muestra %1").arg(r));
        QVERIFY(f.stgdatos->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f.stgdatos);
        // Entering the grid enables saving and the calculations menu.
        QVERIFY(m.FileSaveItem->isEnabled() && m.FileSaveAsItem->isEnabled());
        QVERIFY(m.mnucalculos->menuAction()->isEnabled());
        QVERIFY(!m.mnudunet->isEnabled());
    }

    // "Aceptar replicaciones" keeps what was typed: names and values stay, only new
    // columns and rows get default headings, and a smaller grid that would drop typed
    // cells asks first. Each layout is one undo step; one that changes nothing is none.
    void disenoConservaLoCapturado()
    {
        Estudio f = trabajado(2, 1);
        const QString propio = QStringLiteral("25 C 3 meses");
        TecleaCelda(f, 2, 0, propio);
        TecleaCelda(f, 0, 2, QStringLiteral("Lote B"));
        f->estudio();
        const TEstudio antes = f->estudio();
        f.Thojas->setCurrentIndex(0);
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(f->estudio(), antes);
        m->EditUndo(); // no step of its own: the label's is undone
        QCOMPARE(f->estudio().stgdatos.celda(0, 2), QStringLiteral("Muestra 2"));
        m->EditRedo();

        // Grown: the new column and row get their defaults, the rest stays.
        f.Thojas->setCurrentIndex(0);
        diseña(f, QStringLiteral("3"), QStringLiteral("4"));
        QVERIFY(d->todo().isEmpty());
        const TRejilla g = f->estudio().stgdatos;
        QCOMPARE(g.celda(2, 0), propio);
        QCOMPARE(g.celda(0, 2), QStringLiteral("Lote B"));
        QCOMPARE(g.celda(3, 0), QStringLiteral("CondTiemp2"));
        QCOMPARE(g.celda(4, 0), QStringLiteral("CondTiemp3"));
        QCOMPARE(g.celda(0, 4), QStringLiteral("Muestra 4"));
        QCOMPARE(g.celda(3, 3), QStringLiteral("97"));

        // Shrunk over a typed value and name: No keeps the grid, Yes drops them; undo
        // brings them back.
        TecleaCelda(f, 4, 1, QStringLiteral("95"));
        TecleaCelda(f, 4, 0, QStringLiteral("Final"));
        const TRejilla tecleada = f->estudio().stgdatos;
        f.Thojas->setCurrentIndex(0);
        d->respuestas.enqueue(Dialogos::Respuesta::No);
        diseña(f, QStringLiteral("2"), QStringLiteral("4"));
        QCOMPARE(d->todo(), QStringList{QStringLiteral(
                                "Aceptar replicaciones|La rejilla nueva deja fuera 2 celdas con datos capturados. ¿Quitarlas?")});
        QCOMPARE(f->estudio().stgdatos, tecleada);
        QCOMPARE(f.Thojas->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f.econdicion);
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        diseña(f, QStringLiteral("2"), QStringLiteral("4"));
        d->todo();
        QCOMPARE(f->estudio().stgdatos.columnas(), 4);
        QCOMPARE(f->estudio().stgdatos.celda(4, 1), QString());
        QCOMPARE(f->estudio().stgdatos.celda(4, 0), QString());
        m->EditUndo();
        QCOMPARE(f->estudio().stgdatos, tecleada);
    }

    // The names of conditions and replicates are typed in their heading cells like any
    // value, undone like any value; an empty name or one that repeats another is refused
    // and the name stays. "Inicial" and the corner take nothing.
    void nombresEnLaRejilla_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje"); // empty: taken
        QTest::newRow("condición") << 3 << 0 << "40 C/75 % HR 6 meses" << "";
        QTest::newRow("muestra") << 0 << 2 << "Lote 2" << "";
        QTest::newRow("condición vacía") << 2 << 0 << "  " << "Falta el nombre de la condición de almacenaje-tiempo.";
        QTest::newRow("muestra vacía") << 0 << 1 << "" << "Falta el nombre de la muestra.";
        QTest::newRow("condición repetida") << 3 << 0 << "CondTiemp1 "
                                            << "Ya hay una condición de almacenaje-tiempo con el nombre «CondTiemp1».";
        QTest::newRow("como Inicial") << 2 << 0 << "Inicial"
                                      << "Ya hay una condición de almacenaje-tiempo con el nombre «Inicial».";
        QTest::newRow("muestra repetida") << 0 << 3 << "Muestra 1" << "Ya hay una muestra con el nombre «Muestra 1».";
    }
    void nombresEnLaRejilla()
    {
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        Estudio f = trabajado(2, 1);
        const TEstudio antes = f->estudio();
        QVERIFY(!(f.stgdatos->model()->flags(f.stgdatos->model()->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!(f.stgdatos->model()->flags(f.stgdatos->model()->index(0, 0)) & Qt::ItemIsEditable));
        TecleaCelda(f, columna, fila, texto);
        f->estudio();
        if (!mensaje.isEmpty()) {
            QCOMPARE(d->todo(), QStringList{mensaje});
            QCOMPARE(f->estudio(), antes);
            return;
        }
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(f->estudio().stgdatos.celda(columna, fila), texto);
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        // The name goes wherever the study goes: the report and the export.
        const TEstudioCalculado calculado = CalculaEstudio(f->estudio());
        if (fila == 0) {
            QVERIFY(LineasInforme(calculado).contains(texto));
            QCOMPARE(ResultadosJson({}, calculado)[QStringLiteral("resultados")][columna - 2][QStringLiteral("condicion")].toString(),
                     texto);
        } else {
            QCOMPARE(calculado.detalle.muestras.value(fila - 1), texto);
        }
        m->EditUndo();
        QCOMPARE(f->estudio(), antes);
    }

    // The name's field takes 60 characters from the keyboard; one from a file keeps its length.
    void nombreLargoDeTeclado()
    {
        Estudio f = trabajado(2, 1);
        TecleaCelda(f, 2, 0, QString(70, QLatin1Char('a')));
        f->estudio();
        QCOMPARE(f->estudio().stgdatos.celda(2, 0), QString(60, QLatin1Char('a')));
    }

    // Tab goes from value to value; the names are not on its way, and from a name it
    // goes to the first value the name heads.
    void tabSaltaLosNombres()
    {
        Estudio f = trabajado(3, 1);
        QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Tab);
        QCOMPARE(f.stgdatos->currentIndex(), f.stgdatos->model()->index(2, 1));
        QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Backtab);
        QCOMPARE(f.stgdatos->currentIndex(), f.stgdatos->model()->index(1, 3));
        for (const auto &[nombre, valor] : {std::pair{QPoint(3, 0), QPoint(3, 1)}, std::pair{QPoint(0, 2), QPoint(1, 2)}}) {
            f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(nombre.y(), nombre.x()));
            QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Tab);
            QCOMPARE(f.stgdatos->currentIndex(), f.stgdatos->model()->index(valor.y(), valor.x()));
        }
    }

    // A study typed over weeks: saved with empty cells as a draft when the analyst says
    // so, opened again cell for cell, completed later; the title and the status line say
    // "Borrador" only while the file is one.
    void borrador()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        for (int k = 1; k <= 3; ++k)
            TecleaCelda(f, 1, k, QStringLiteral("100"));
        TecleaCelda(f, 0, 3, QStringLiteral("Lote C"));
        f->estudio();
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        d->archivos.enqueue(ruta);
        QVERIFY(m->FileSave());
        QCOMPARE(d->todo(), QStringList{QStringLiteral(
                                "Guardar borrador?|El estudio está incompleto (Falta capturar la 1 ª muestra de la condición "
                                "CondTiemp1.). ¿Guardarlo como borrador?")});
        QCOMPARE(f->windowTitle(), ruta + QStringLiteral(" (Borrador)"));
        QCOMPARE(Hijo<QLabel>(m.ventana, "borrador")->text(), QStringLiteral("Borrador"));
        QCOMPARE(m->estado(), QString());
        const TEstudio guardado = f->estudio();
        m->mnucloseClick();
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(Hijo<QLabel>(m.ventana, "borrador")->text(), QString());

        m->abreArchivo(ruta);
        f = m->estudioActual();
        QCOMPARE(f->estudio(), guardado);
        QCOMPARE(f->windowTitle(), ruta + QStringLiteral(" (Borrador)"));
        QCOMPARE(Hijo<QLabel>(m.ventana, "borrador")->text(), QStringLiteral("Borrador"));
        // The computing commands refuse it with the check's message.
        m->mnudunetClick();
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Falta capturar la 1 ª muestra de la condición CondTiemp1.")});

        f.Thojas->setCurrentIndex(1);
        f.stgdatos->setFocus();
        llenaRejilla(f, 2, 3);
        f->estudio();
        QVERIFY(m->FileSave());
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(f->windowTitle(), ruta);
        QCOMPARE(Hijo<QLabel>(m.ventana, "borrador")->text(), QString());
    }

    // No (or Escape) saves nothing and goes back to the empty cell's page; counts out of
    // range or a grid laid out for others are refused as before, without the question.
    void borradorNo_data()
    {
        QTest::addColumn<Dialogos::Respuesta>("respuesta");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no") << Dialogos::Respuesta::No << "3" << "";
        QTest::newRow("cancelar") << Dialogos::Respuesta::Cancelar << "3" << "";
        QTest::newRow("fuera de rango") << Dialogos::Respuesta::Si << "11"
                                        << "Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo.";
        QTest::newRow("rejilla de otro tamaño")
            << Dialogos::Respuesta::Si << "4"
            << "El número de columnas para las condiciones de almacenaje, no coincide con el número de condiciones de "
               "almacenaje-tiempo.";
    }
    void borradorNo()
    {
        QFETCH(Dialogos::Respuesta, respuesta);
        QFETCH(QString, n);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
        Estudio f = nuevo();
        f.econdicion->setText(n);
        d->respuestas.enqueue(respuesta);
        d->archivos.enqueue(ruta);
        QVERIFY(!m->FileSaveAs());
        const QStringList vistos = d->todo();
        if (mensaje.isEmpty()) {
            QCOMPARE(vistos.size(), 1);
            QVERIFY(vistos.front().startsWith(QStringLiteral("Guardar borrador?|")));
            QCOMPARE(f.Thojas->currentIndex(), 1);
        } else {
            QCOMPARE(vistos, QStringList{mensaje});
            QCOMPARE(f.Thojas->currentIndex(), 0);
        }
        QCOMPARE(m->ErrorCaptura, 1);
        QVERIFY(!QFileInfo::exists(ruta));
        QCOMPARE(f->windowTitle(), QStringLiteral("Nuevo"));
    }

    void entradaConCuentaCambiada()
    {
        Estudio f = nuevo();
        f.econdicion->setText(QStringLiteral("4"));
        f.econdicion->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.econdicion);
        f.Thojas->setCurrentIndex(1); // the analyst turns to "Captura Datos"
        QCOMPARE(d->todo(), QStringList{QStringLiteral(
                                "El número de columnas para las condiciones de almacenaje, no coincide con el número de condiciones de almacenaje-tiempo.")});
        QCOMPARE(f.Thojas->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f.econdicion);
        QVERIFY(m.FileSaveItem->isEnabled()); // enabled all the same
    }

    void salidaDeLaRejilla()
    {
        Estudio f = nuevo();
        diseña(f, QStringLiteral("3"), QStringLiteral("3"));
        TecleaCelda(f, 2, 2, QStringLiteral("98"));
        // Empty cells never stop the analyst: the pages turn both ways.
        f.Thojas->setCurrentIndex(0);
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(f.Thojas->currentIndex(), 0);
        f.Thojas->setCurrentIndex(1);
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(f.Thojas->currentIndex(), 1);

        // A value that is not a number does: the cursor goes back to the grid at (1,1).
        TecleaCelda(f, 3, 1, QStringLiteral("abc"));
        f.ereplica->setFocus(Qt::MouseFocusReason);
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Algun dato capturado no es un valor numérico.")});
        QCOMPARE(f.Thojas->currentIndex(), 1);
        QCOMPARE(f.stgdatos->currentIndex().row(), 1);
        QCOMPARE(f.stgdatos->currentIndex().column(), 1);
        QVERIFY(f.stgdatos->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f.stgdatos);
        TecleaCelda(f, 3, 1, QStringLiteral("99"));
        f.Thojas->setCurrentIndex(0);
        f.ereplica->setFocus(Qt::MouseFocusReason);
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f.ereplica);
    }

    // Enter writes the cell and moves down the column, then to the next column; in the
    // bottom-right cell it stays. The next key starts a new value.
    void enterAvanza_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columnaSiguiente");
        QTest::addColumn<int>("filaSiguiente");
        QTest::newRow("en medio de la columna") << 2 << 1 << 2 << 2;
        QTest::newRow("ultima fila") << 2 << 3 << 3 << 1;
        QTest::newRow("celda inferior derecha") << 3 << 3 << 3 << 3;
    }
    void enterAvanza()
    {
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(int, columnaSiguiente);
        QFETCH(int, filaSiguiente);
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        TecleaCelda(f, columna, fila, QStringLiteral("100.4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        f->estudio(); // writes the open editor's text
        const TRejilla g = f->estudio().stgdatos;
        QCOMPARE(f.stgdatos->currentIndex().column(), columnaSiguiente);
        QCOMPARE(f.stgdatos->currentIndex().row(), filaSiguiente);
        if (columna == columnaSiguiente && fila == filaSiguiente) {
            QCOMPARE(g.celda(columna, fila), QStringLiteral("5"));
        } else {
            QCOMPARE(g.celda(columna, fila), QStringLiteral("100.4"));
            QCOMPARE(g.celda(columnaSiguiente, filaSiguiente), QStringLiteral("5"));
        }
    }

    // The pop-up item's hint reaches the frame's status line, as the menus' hints do.
    void pistaDelMenuEmergente()
    {
        Estudio f = nuevo();
        f.pmenu->popup(f.stgdatos->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(f.pmenu->isVisible());
        f.pmenu->setActiveAction(f.pmnudunet);
        QCOMPARE(m.StatusLine->text(), QStringLiteral("Presenta lista de promedios y t de Dunnett"));
        f.pmenu->close();
    }

    // A block from a spreadsheet lands from the current cell; one value with no
    // separator goes into the open cell as any editor takes it.
    void pegaBloque_data()
    {
        QTest::addColumn<QString>("portapapeles");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QStringList>("inicial");
        QTest::addColumn<QStringList>("condicion1");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("3 x 3 con tabuladores y CR LF")
            << "101\t99.5\t96\r\n100\t98.25\t95\r\n99.5\t100\t97.5\r\n" << 1 << 1 << QStringList{"101", "100", "99.5"}
            << QStringList{"99.5", "98.25", "100"} << "";
        QTest::newRow("punto y coma, LF, blancos") << " 97 ; 98 \n 99 ; 100 " << 2 << 2
                                                    << QStringList{"100", "100", "100"}
                                                    << QStringList{"98", "97", "99"} << "";
        QTest::newRow("una fila de más: nada se escribe")
            << "1\n2\n3" << 1 << 2 << QStringList{"100", "100", "100"} << QStringList{"98", "99", "100"}
            << "No se puede pegar: el bloque tiene 3 filas por 1 columna y desde la celda elegida sólo caben 2 filas "
               "por 3 columnas. No se pegó nada.";
        QTest::newRow("un valor en la celda abierta") << "5" << 2 << 1 << QStringList{"100", "100", "100"}
                                                     << QStringList{"598", "99", "100"} << "";
        QTest::newRow("un carácter que el archivo no admite")
            << "97\t96\n≥ 95\t94" << 2 << 1 << QStringList{"100", "100", "100"} << QStringList{"98", "99", "100"}
            << "No se puede pegar: el bloque contiene caracteres que el archivo de estudio no admite. No se pegó nada.";
    }
    void pegaBloque()
    {
        QFETCH(QString, portapapeles);
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(QStringList, inicial);
        QFETCH(QStringList, condicion1);
        QFETCH(QString, mensaje);
        Estudio f = trabajado(columna, fila);
        QLineEdit *editor = f.stgdatos->editorAbierto();
        QVERIFY(editor);
        editor->setCursorPosition(0); // the single value goes in before the text
        QGuiApplication::clipboard()->setText(portapapeles);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d->todo(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        const TEstudio e = f->estudio();
        QCOMPARE(columnaDe(e, 1), inicial);
        QCOMPARE(columnaDe(e, 2), condicion1);
        // A block that was not pasted changed nothing; a character refused is named.
        QCOMPARE(m->estado(), mensaje.isEmpty() ? QStringLiteral("Modificado") : QString());
        if (portapapeles.contains(QChar(0x2265)))
            QCOMPARE(m.StatusLine->text(), QStringLiteral("No se escribió «≥» (U+2265): el archivo no lo admite."));
    }

    void pegaConElMenuEmergenteYUltimaCelda()
    {
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(3, 3));
        QVERIFY(!m.mnudunet->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("96.5\r\n"));
        Hijo<QAction>(f.ventana, "pmnupegar")->trigger();
        QCOMPARE(f->estudio().stgdatos.celda(3, 3), QStringLiteral("96.5"));
        // The bottom-right cell's rule runs as for typing.
        QVERIFY(m.mnudunet->isEnabled());
        QVERIFY(!f.stgdatos->conTab());
        // The pop-up menu: "&t de Dunnett" first, then the editing commands.
        QStringList textos;
        for (QAction *a : f.pmenu->actions())
            if (!a->isSeparator())
                textos << a->text();
        QCOMPARE(textos, (QStringList{"&t de Dunnett", "&Deshacer", "&Rehacer", "C&ortar", "&Copiar", "&Pegar", "&Borrar"}));
    }

    void copiaRectangulo()
    {
        Estudio f = trabajado();
        QItemSelection s(f.stgdatos->model()->index(1, 2), f.stgdatos->model()->index(3, 3));
        f.stgdatos->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
        QVERIFY(!f.stgdatos->editorAbierto()); // a block has no open cell
        QTest::keyClick(f.stgdatos, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("98\t95\r\n99\t96\r\n100\t97"));
        // Cut: copied, then emptied as one step that undo brings back.
        Hijo<QAction>(f.ventana, "pmnucortar")->trigger();
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"", "", ""}));
        f->deshace();
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"98", "99", "100"}));
    }

    // A block chosen by Shift+arrows, Shift+click or a drag; copy, cut and Supr act on it,
    // each change one step that undo takes back and Ctrl+Y or Ctrl+Mayús+Z redoes.
    void bloqueDeCeldas()
    {
        Estudio f = trabajado(2, 1);
        QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(!f.stgdatos->editorAbierto()); // a block has no open cell
        QTest::keyClick(f.stgdatos, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(f.stgdatos->seleccion(), QRect(2, 1, 2, 2));
        QTest::keyClick(f.stgdatos, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("98\t95\r\n99\t96"));

        QTest::keyClick(f.stgdatos, Qt::Key_Delete);
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"", "", "100"}));
        QCOMPARE(columnaDe(f->estudio(), 3), (QStringList{"", "", "97"}));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QTest::keyClick(f.stgdatos, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"98", "99", "100"}));
        QCOMPARE(columnaDe(f->estudio(), 3), (QStringList{"95", "96", "97"}));
        QCOMPARE(m->estado(), QString()); // back to the file's state
        QTest::keyClick(f.stgdatos, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(columnaDe(f->estudio(), 3), (QStringList{"", "", "97"}));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QTest::keyClick(f.stgdatos, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(f.stgdatos, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"", "", "100"}));
        m->EditUndo();

        // Shift+click from the current cell; a drag from one cell to another.
        QWidget *celdas = f.stgdatos->viewport();
        const auto centro = [&](int columna, int fila) {
            return f.stgdatos->visualRect(f.stgdatos->model()->index(fila, columna)).center();
        };
        QTest::mouseClick(celdas, Qt::LeftButton, {}, centro(1, 1));
        QTest::mouseClick(celdas, Qt::LeftButton, Qt::ShiftModifier, centro(3, 3));
        QCOMPARE(f.stgdatos->seleccion(), QRect(1, 1, 3, 3));
        QTest::mousePress(celdas, Qt::LeftButton, {}, centro(2, 2));
        QTest::mouseMove(celdas, centro(3, 3));
        QTest::mouseRelease(celdas, Qt::LeftButton, {}, centro(3, 3));
        QCOMPARE(f.stgdatos->seleccion(), QRect(2, 2, 2, 2));

        // Cut: copied, then emptied as one step.
        QTest::keyClick(f.stgdatos, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("99\t96\r\n100\t97"));
        QCOMPARE(columnaDe(f->estudio(), 3), (QStringList{"95", "", ""}));
        m->EditUndo();
        QCOMPARE(columnaDe(f->estudio(), 3), (QStringList{"95", "96", "97"}));
        m->EditRedo();
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"98", "", ""}));
    }

    // On a 10 x 10 study scrolled to its far corner, the heading row and the labels stay
    // in view, each beside its own row and column.
    void encabezadosFijos()
    {
        Estudio f = nuevo();
        diseña(f, QStringLiteral("10"), QStringLiteral("10"));
        d->todo();
        f.Thojas->setCurrentIndex(1);
        f.stgdatos->setFocus();
        f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(10, 11));
        QCoreApplication::processEvents();
        QVERIFY(f.stgdatos->verticalScrollBar()->value() > 0);
        QVERIFY(f.stgdatos->horizontalScrollBar()->value() > 0);
        QTableView *etiquetas = f.stgdatos->columnaFija();
        QTableView *encabezados = f.stgdatos->filaFija();
        QVERIFY(etiquetas->isVisible() && encabezados->isVisible());
        QCOMPARE(etiquetas->geometry().left(), 0);
        QCOMPARE(encabezados->geometry().top(), 0);
        const QRect actual = f.stgdatos->visualRect(f.stgdatos->currentIndex());
        // The label beside the current cell is its row's; the heading above it, its column's.
        const QModelIndex etiqueta = etiquetas->indexAt(QPoint(2, actual.center().y()));
        QCOMPARE(etiqueta.row(), 10);
        QCOMPARE(etiqueta.column(), 0);
        const QModelIndex encabezado = encabezados->indexAt(QPoint(actual.center().x(), 2));
        QCOMPARE(encabezado.column(), 11);
        QCOMPARE(encabezado.row(), 0);
        // The current cell is not hidden under them.
        QVERIFY(actual.left() >= etiquetas->width() && actual.top() >= encabezados->height());
    }

    // A typo marks its cell as it is written, and every view of the results names it in a
    // line above its content; undone, the mark and the lines go. Nothing is refused.
    void valoresSospechosos()
    {
        m->abreArchivo(QStringLiteral(EXAMPLES_DIR "/tres-condiciones.w07"));
        Estudio f = m->estudioActual();
        f.Thojas->setCurrentIndex(1);
        const QModelIndex celda = f.stgdatos->model()->index(1, 2);
        const auto vistas = [this] {
            for (const char *comando : {"mnudunet", "mnuinforme", "mnugrafica", "mnudetalle"})
                Hijo<QAction>(m.ventana, comando)->trigger();
            QStringList lineas;
            for (QMdiSubWindow *sub : m->areaMdi()->subWindowList())
                if (!qobject_cast<VentanaEstudio *>(sub->widget())) {
                    auto *linea = sub->widget()->findChild<QLabel *>(QStringLiteral("lsospechosos"));
                    lineas << (linea ? linea->text() : QString());
                    sub->close();
                }
            return lineas;
        };
        QCOMPARE(vistas(), QStringList(4, QString()));
        QVERIFY(celda.data(Qt::ToolTipRole).toString().isEmpty());
        TecleaCelda(f, 2, 1, QStringLiteral("9.964"));
        f->estudio();
        QVERIFY2(celda.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("<p>Valor sospechoso: es el 9.95206 % de su valor inicial")),
                 qPrintable(celda.data(Qt::ToolTipRole).toString()));
        QVERIFY(celda.data(Qt::BackgroundRole).isValid());
        QVERIFY(!f.stgdatos->model()->index(2, 2).data(Qt::BackgroundRole).isValid());
        QCOMPARE(vistas(), QStringList(4, QStringLiteral("Valor sospechoso, revíselo antes de usar estos resultados: "
                                                         "CondTiemp1, Muestra 1 (9.964).")));
        QVERIFY(d->todo().isEmpty());
        m->EditUndo();
        QVERIFY(!celda.data(Qt::BackgroundRole).isValid());
        QCOMPARE(vistas(), QStringList(4, QString()));
    }

    // Every change is a step: typing in a cell, a pasted block, a field, the layout.
    void deshacerYRehacer()
    {
        Estudio f = trabajado(2, 1);
        QVERIFY(!Hijo<QAction>(m.ventana, "EditUndoItem")->isEnabled());
        TecleaCelda(f, 2, 1, QStringLiteral("97"));
        f->estudio();
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4"));
        f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(2, 2));
        Hijo<QAction>(f.ventana, "pmnupegar")->trigger();
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"97", "1", "3"}));
        QVERIFY(Hijo<QAction>(m.ventana, "EditUndoItem")->isEnabled());
        QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Z, Qt::ControlModifier); // the block, whole
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"97", "99", "100"}));
        QCOMPARE(columnaDe(f->estudio(), 3), (QStringList{"95", "96", "97"}));
        m->EditUndo(); // the typed value
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"98", "99", "100"}));
        // Back where the file left it: the mark goes.
        QCOMPARE(m->estado(), QString());
        m->EditRedo();
        QCOMPARE(columnaDe(f->estudio(), 2), (QStringList{"97", "99", "100"}));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        m->EditUndo();

        // A field's typing is one step until the cursor leaves it.
        f.Thojas->setCurrentIndex(0);
        f.emetodo->setFocus();
        f.emetodo->end(false);
        QTest::keyClicks(f.emetodo, QStringLiteral(" II"));
        QTest::keyClick(f.emetodo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.emetodo->text(), QStringLiteral("Valoración por cromatografía de líquidos"));
        QTest::keyClick(f.emetodo, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(f.emetodo->text(), QStringLiteral("Valoración por cromatografía de líquidos II"));
        m->EditUndo();

        // Laying the grid out is one step; undoing it gives back size and headings.
        f.econdicion->setText(QStringLiteral("4"));
        f.botonok->setFocus();
        QTest::keyClick(f.botonok, Qt::Key_Space);
        d->todo();
        QCOMPARE(f->estudio().stgdatos.columnas(), 6);
        m->EditUndo();
        QCOMPARE(f->estudio().stgdatos.columnas(), 4);
        QCOMPARE(f->estudio().stgdatos.celda(3, 0), QStringLiteral("CondTiemp2"));
    }

    // Undo back to the saved state clears the mark; a change after it sets it.
    void marcaTrasGuardarYDeshacer()
    {
        QTemporaryDir dir;
        Estudio f = trabajado(2, 1);
        TecleaCelda(f, 2, 1, QStringLiteral("97"));
        f->estudio();
        d->archivos.enqueue(dir.filePath(QStringLiteral("e.w07")));
        QVERIFY(m->FileSaveAs());
        QCOMPARE(m->estado(), QString());
        TecleaCelda(f, 2, 2, QStringLiteral("96"));
        f->estudio();
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        m->EditUndo();
        QCOMPARE(m->estado(), QString());
        m->EditUndo(); // before the save: changed again
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
    }

    void ultimaCelda()
    {
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        QVERIFY(!m.mnudunet->isEnabled());
        TecleaCelda(f, 3, 1, QStringLiteral("9")); // last column, not last row
        QVERIFY(f.stgdatos->conTab());
        QVERIFY(!m.PrintLasser->isEnabled());
        TecleaCelda(f, 3, 3, QStringLiteral("9"));
        QVERIFY(!f.stgdatos->conTab());
        QVERIFY(m.PrintLasser->isEnabled() && m.spdprint->isEnabled());
        QVERIFY(m.mnudunet->isEnabled() && m.mnuinforme->isEnabled());
        QVERIFY(f.pmnudunet->isEnabled());
        // Tab now leaves the grid, which runs the grid's exit check: empty cells pass.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(d->todo().isEmpty());
        QVERIFY(QApplication::focusWidget() != f.stgdatos && !f.stgdatos->isAncestorOf(QApplication::focusWidget()));
    }

    void cerrarSinCambios()
    {
        nuevo();
        m->mnucloseClick();
        QVERIFY(d->todo().isEmpty());
        QTRY_VERIFY(!m->estudioActual());
        QVERIFY(m.FileNewItem->isEnabled() && !m.mnuclose->isEnabled());
    }

    void cerrarConCambiosNo()
    {
        Estudio f = nuevo();
        QTest::keyClicks(f.emetodo, QStringLiteral("x"));
        d->respuestas.enqueue(Dialogos::Respuesta::No);
        m->mnucloseClick();
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Guardar archivo?|Se realizaron cambios!\nQuiere guardar su información?")});
        QCOMPARE(m->estado(), QString());
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(m->areaMdi()->subWindowList().size(), 0);
    }

    // Sí to the close question takes the save's road: an incomplete study is offered as a
    // draft; No to that keeps the window open with its data.
    void cerrarConBorrador()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("cierre.w07"));
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        TecleaCelda(f, 1, 1, QStringLiteral("100"));
        f->estudio();
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        d->respuestas.enqueue(Dialogos::Respuesta::No);
        m->mnucloseClick();
        const QStringList vistos = d->todo();
        QCOMPARE(vistos.size(), 2);
        QVERIFY(vistos[0].startsWith(QStringLiteral("Guardar archivo?|")));
        QVERIFY(vistos[1].startsWith(QStringLiteral("Guardar borrador?|")));
        QVERIFY(m->estudioActual());
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        d->archivos.enqueue(ruta);
        m->mnucloseClick();
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(AbreW07(ruta).stgdatos.celda(1, 1), QStringLiteral("100"));
    }

    void cerrarPorSuCajaConservaNuevoApagado()
    {
        // The study window closed by its own close box: its row, then the last-window row.
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("2"));
        m->estudioActual()->parentWidget()->close();
        QTRY_VERIFY(!m->estudioActual());
        QVERIFY(!m.FileSaveItem->isEnabled() && !m.mnuclose->isEnabled());
        QVERIFY(m.FileNewItem->isEnabled());
        QVERIFY(m.mnucalculos->menuAction()->isEnabled()); // never disabled once enabled
    }

    void salirPreguntaUnaVez()
    {
        Estudio f = nuevo();
        QTest::keyClicks(f.emetodo, QStringLiteral("x"));
        d->respuestas.enqueue(Dialogos::Respuesta::No);
        QVERIFY(m->close());
        QCOMPARE(d->preguntas.size(), 1);
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstVentanaEstudio)
#include "tst_ventanaestudio.moc"
