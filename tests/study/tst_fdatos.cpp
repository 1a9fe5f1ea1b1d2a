// The main window's command states and the study window, driven as an analyst would,
// with a recording dialog service.
#include "PrincipalDePrueba.h"
#include "app/Main.h"
#include "ui/study/Fdatos.h"
#include "ui/study/RejillaDatos.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Types text key by key; characters beyond ASCII go as key events with their text.
void escribe(QWidget *w, const QString &texto)
{
    // In "Valoración" the ó is code 243, so it misses the ASCII branch and goes with
    // Qt::Key_unknown. The field can then recognise it only by the event's text, never by its key
    // code.
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

// Drives a real main window through key events, focus changes and tab switches, then reads back
// widget states and the recorded dialogs. Qt Test calls init and cleanup around every test
// function and every data row, so no row sees what an earlier one typed. Columns and rows passed
// to the helpers count from 0 with the headings included, so data starts at (1,1).
class TstFdatos : public QObject {
    Q_OBJECT

    Principal m;
    DialogosGrabados *d = nullptr;

    // Opens the study by its shortcut instead of calling a slot, so the shortcut is exercised too.
    // The study is read straight after the key, which relies on the window being created while the
    // key is handled.
    Estudio nuevo()
    {
        QTest::keyClick(m, Qt::Key_N, Qt::ControlModifier);
        return m->estudioActual();
    }
    // Types a value into a data cell through the grid's editor.
    void teclea(Estudio f, int columna, int fila, const QString &texto)
    {
        // The helper takes the column first, but a Qt model index takes the row first: teclea(f,
        // 6, 2, ...) means row 2, column 6. Making the cell current is also what opens its editor.
        f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(fila, columna));
        QWidget *editor = f.stgdatos->editorAbierto();
        // On failure QVERIFY returns from this helper alone. The test is marked as failed, but the
        // calling function goes on.
        QVERIFY(editor);
        // Without the selection the keys would be added to the cell's old text; salidaDeLaRejilla
        // relies on "99" fully replacing "abc".
        static_cast<QLineEdit *>(editor)->selectAll();
        // No Enter follows, so the text is still in the open editor on return. Moving to another
        // cell or calling f->estudio() writes it to the grid.
        QTest::keyClicks(editor, texto);
    }
    // Fills n + 1 columns because "Inicial" comes before the n conditions: n = 3 and r = 3 give 4
    // columns by 3 rows, 12 cells. It ends in the bottom-right cell, which also enables the
    // commands tested in ultimaCelda.
    void llenaRejilla(Estudio f, int n, int r)
    {
        for (int c = 1; c <= n + 1; ++c)
            for (int k = 1; k <= r; ++k)
                teclea(f, c, k, QStringLiteral("100"));
    }
    // Enters both counts and presses the button that sizes the grid. setText replaces what the
    // fields hold without any key events.
    void diseña(Estudio f, const QString &n, const QString &r, Qt::Key tecla = Qt::Key_Space)
    {
        f.econdicion->setText(n);
        f.ereplica->setText(r);
        // The count check runs when the cursor leaves a field, so ereplica must hold the cursor
        // before the button takes it.
        f.ereplica->setFocus();
        f.botonok->setFocus(); // the button has the cursor
        QTest::keyClick(f.botonok, tecla);
    }

private slots:
    void init()
    {
        VigilaAvisos();
        m = CreaPrincipal(d);
        QVERIFY(m);
    }
    // Runs after a failed test too, so a window left open halfway does not reach the next one. The
    // handle is reset because its widget pointers die with the window.
    void cleanup()
    {
        DestruyePrincipal(m);
        m = nullptr;
    }

    // With no study open, just the commands that need none are on: new, open, exit and the help
    // contents. Captions and hints are compared character for character, so changing one in the
    // program means changing it here.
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
        // Qt passes a status tip event from the widget up through its parents. Sending it to the
        // button therefore tests the route of a real hover without moving the mouse.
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
        // Focus arrives with window activation, which can take some turns of the event loop, so
        // this check retries where the others read at once.
        QTRY_COMPARE(QApplication::focusWidget(), f.emetodo);
        QVERIFY(!m.FileNewItem->isEnabled() && !m.FileOpenItem->isEnabled());
        QVERIFY(m.mnuclose->isEnabled());
        QVERIFY(!m.FileSaveItem->isEnabled());
        QVERIFY(f.pmnudunet->isEnabled());
        // The starting grid already fits 3 conditions and 3 replicates: a label column, "Inicial"
        // and 3 conditions make 5 columns, and a heading row plus 3 samples make 4 rows.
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
        // Enter alone marks the study as modified, even though the field stays empty and keeps the
        // cursor.
        QTest::keyClick(f.emetodo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.emetodo); // empty: stays
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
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
        // Cleared first so that text already in the field does not use up its two characters. The
        // third key, "3", is then dropped; two places are enough for the largest count, 10.
        f.econdicion->clear();
        QTest::keyClicks(f.econdicion, QStringLiteral("123"));
        QCOMPARE(f.econdicion->text(), QStringLiteral("12"));
        // Characters the study file cannot hold are refused.
        escribe(f.emetodo, QStringLiteral("aπb"));
        QCOMPARE(f.emetodo->text(), QStringLiteral("ab"));
    }

    // The first column picks the field, N or R. An empty message means the value is accepted and
    // the cursor may leave.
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
        // The $ prefix marks a hexadecimal number: $A is 10, the upper limit, so it passes where
        // the plain letter "a" is refused as not numeric.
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
        // The check runs on leaving the field, so the test waits until the cursor is really there;
        // otherwise Tab might prove nothing.
        QTRY_COMPARE(QApplication::focusWidget(), campo);
        campo->setText(texto);
        QTest::keyClick(campo, Qt::Key_Tab);
        if (mensaje.isEmpty()) {
            QVERIFY(d->todo().isEmpty());
            QVERIFY(QApplication::focusWidget() != campo);
        } else {
            // A refused value gives exactly one message, and the cursor is back in the field with
            // the bad text still there to correct.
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
        // Lets any postponed check or focus change run. The read above emptied the record, so a
        // message found now would come from a second check.
        QCoreApplication::processEvents();
        QVERIFY(d->todo().isEmpty());
    }

    void menuYVentanasNoCorrenChequeos()
    {
        Estudio f = nuevo();
        f.econdicion->setText(QStringLiteral("a"));
        f.econdicion->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.econdicion);
        // A second top-level window takes the focus. The "a" in the field would be refused if the
        // cursor moved to another field, so the empty record shows that switching windows does not
        // start the check.
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QVERIFY(d->todo().isEmpty());
    }

    void aceptarReplicaciones_data()
    {
        // Space, Enter or Return while the button has the cursor.
        QTest::addColumn<Qt::Key>("tecla");
        QTest::newRow("espacio") << Qt::Key_Space;
        // Qt gives the keypad's Enter and the main Return different key codes, so each needs its
        // own row.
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
        // 4 conditions need 6 columns, with the labels and "Inicial"; 5 replicates need 6 rows,
        // with the headings.
        QCOMPARE(modelo->columnCount(), 6);
        QCOMPARE(modelo->rowCount(), 6);
        const QStringList encabezados{QString(), "Inicial", "CondTiemp1", "CondTiemp2", "CondTiemp3", "CondTiemp4"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(modelo->index(0, c).data().toString(), encabezados[c]);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(modelo->index(r, 0).data().toString(), QStringLiteral("Muestra %1").arg(r));
        // The cursor may be in the cell's open editor, which is a child of the grid, or in the
        // grid itself; both count as being in the grid.
        QVERIFY(f.stgdatos->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f.stgdatos);
        // Entering the grid enables saving and the calculations menu.
        QVERIFY(m.FileSaveItem->isEnabled() && m.FileSaveAsItem->isEnabled());
        QVERIFY(m.mnucalculos->menuAction()->isEnabled());
        QVERIFY(!m.mnudunet->isEnabled());
    }

    // Shrinking the grid must not lose data. With 5 conditions the last column is 6; with 3 the
    // grid has 5 columns, so column 6 is out of reach, and its 97.5 must be there again once 5
    // conditions return.
    void rejillaDispersaEnLaVentana()
    {
        Estudio f = nuevo();
        diseña(f, QStringLiteral("5"), QStringLiteral("3"));
        teclea(f, 6, 2, QStringLiteral("97.5"));
        teclea(f, 1, 1, QStringLiteral("100"));
        QTRY_COMPARE(f->estudio().stgdatos.celda(6, 2), QStringLiteral("97.5"));
        f.Thojas->setCurrentIndex(0);
        diseña(f, QStringLiteral("3"), QStringLiteral("3"));
        // Thrown away unread: leaving the grid with empty cells gives a message, which
        // salidaDeLaRejilla tests and this function does not.
        d->todo();
        QCOMPARE(f->estudio().stgdatos.columnas(), 5);
        diseña(f, QStringLiteral("5"), QStringLiteral("3"));
        d->todo();
        QCOMPARE(f->estudio().stgdatos.celda(6, 2), QStringLiteral("97.5"));
    }

    void entradaConCuentaCambiada()
    {
        Estudio f = nuevo();
        // The grid still has the 5 columns of 3 conditions, while 4 conditions need 6. The button
        // is not pressed, so count and grid disagree when the tab is turned.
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
        // Fills one cell of 12, so 11 are empty and the single message below shows that the check
        // does not report cell by cell.
        teclea(f, 2, 2, QStringLiteral("98"));
        f.Thojas->setCurrentIndex(0);
        // Many empty cells: one message; the cursor goes back to the grid at (1,1).
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Falta capturar algun dato ")});
        QCOMPARE(f.Thojas->currentIndex(), 1);
        QCOMPARE(f.stgdatos->currentIndex().row(), 1);
        QCOMPARE(f.stgdatos->currentIndex().column(), 1);
        QVERIFY(f.stgdatos->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f.stgdatos);

        // With every cell holding a number, the "abc" typed next is the one thing the check can
        // object to.
        llenaRejilla(f, 3, 3);
        teclea(f, 3, 1, QStringLiteral("abc"));
        f.ereplica->setFocus(Qt::MouseFocusReason);
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Algun dato capturado no es un valor numérico.")});
        teclea(f, 3, 1, QStringLiteral("99"));
        // All 12 cells are numeric again, so the first tab stays open and its field can take the
        // cursor.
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
        // Row 3 is the last, so Enter goes from column 2 to the top of column 3, at row 1 and not
        // at the heading in row 0.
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
        teclea(f, columna, fila, QStringLiteral("100.4"));
        // The focus widget is asked for again at each step because Enter may leave a different
        // editor open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        f->estudio(); // writes the open editor's text
        const TRejilla g = f->estudio().stgdatos;
        QCOMPARE(f.stgdatos->currentIndex().column(), columnaSiguiente);
        QCOMPARE(f.stgdatos->currentIndex().row(), filaSiguiente);
        if (columna == columnaSiguiente && fila == filaSiguiente) {
            // The cursor did not move, yet the result is "5" and not "100.45": after Enter, the
            // next key replaces the value.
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
        // popup() returns at once, whereas exec() would hold the test until the menu closed.
        f.pmenu->popup(f.stgdatos->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(f.pmenu->isVisible());
        f.pmenu->setActiveAction(f.pmnudunet);
        QCOMPARE(m.StatusLine->text(), QStringLiteral("Presenta lista de promedios y t de Dunnett"));
        f.pmenu->close();
    }

    void ultimaCelda()
    {
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("3"));
        QVERIFY(!m.mnudunet->isEnabled());
        teclea(f, 3, 1, QStringLiteral("9")); // last column, not last row
        // While conTab() is true, Tab belongs to the grid; reaching the bottom-right cell turns it
        // off so that Tab can leave.
        QVERIFY(f.stgdatos->conTab());
        QVERIFY(!m.PrintLasser->isEnabled());
        // Reaching this cell is what enables printing and the results. The grid need not be
        // complete: with 2 conditions and 3 replicates it has 9 cells, and just two were typed.
        teclea(f, 3, 3, QStringLiteral("9"));
        QVERIFY(!f.stgdatos->conTab());
        QVERIFY(m.PrintLasser->isEnabled() && m.spdprint->isEnabled());
        QVERIFY(m.mnudunet->isEnabled() && m.mnuinforme->isEnabled());
        QVERIFY(f.pmnudunet->isEnabled());
        // Tab now leaves the grid, which runs the grid's exit check.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Falta capturar algun dato ")});
    }

    void cerrarSinCambios()
    {
        nuevo();
        m->mnucloseClick();
        QVERIFY(d->todo().isEmpty());
        // The window may go away only after further events, so its absence is awaited.
        QTRY_VERIFY(!m->estudioActual());
        QVERIFY(m.FileNewItem->isEnabled() && !m.mnuclose->isEnabled());
    }

    void cerrarConCambiosNo()
    {
        Estudio f = nuevo();
        QTest::keyClicks(f.emetodo, QStringLiteral("x"));
        // Queued beforehand because the question is asked and answered inside mnucloseClick; false
        // declines to save. The record joins the question's title and text with "|".
        d->respuestas.enqueue(false);
        m->mnucloseClick();
        QCOMPARE(d->todo(), QStringList{QStringLiteral("Guardar archivo?|Se realizaron cambios!\nQuiere guardar su información?")});
        QCOMPARE(m->estado(), QString());
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(m->areaMdi()->subWindowList().size(), 0);
    }

    void cerrarPorSuCajaConservaNuevoApagado()
    {
        // The study window closed by its own close box: its row, then the last-window row.
        Estudio f = nuevo();
        diseña(f, QStringLiteral("2"), QStringLiteral("2"));
        // Closes the frame around the study directly, where the two tests above go through
        // mnucloseClick, so the command states must also be right on this path.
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
        d->respuestas.enqueue(false);
        // Closing the main window also closes the study inside it. Both could ask about saving, so
        // one answer is queued and exactly one question is expected.
        QVERIFY(m->close());
        QCOMPARE(d->preguntas.size(), 1);
    }
};

// Q_OBJECT is used in a .cpp file, so the generated .moc has to be included after the class;
// through it Qt Test finds the test slots.
ESTABILIDAD_PRUEBA_VENTANAS(TstFdatos)
#include "tst_fdatos.moc"
