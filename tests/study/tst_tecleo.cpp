// Typing a study as an analyst types it: clicks and keys go through the main window's
// window, as the window system delivers them, at once after a click and again after the
// double-click interval, so an editor opened late or a key landing in another cell shows.
// Every sequence ends with each cell as typed and nothing anywhere else.
#include "PrincipalDePrueba.h"
#include "app/VentanaPrincipal.h"
#include "ui/study/RejillaDatos.h"
#include "ui/study/VentanaEstudio.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {
using Celdas = QList<std::tuple<int, int, QString>>; // column, row, text
} // namespace

class TstTecleo : public QObject {
    Q_OBJECT

    Principal m;
    DialogosGrabados *d = nullptr;

    QWindow *ventana() const { return m->windowHandle(); }

    // Keys through the window, each to whatever has the cursor then; "\r" is Enter,
    // "\t" Tab.
    void teclea(const QString &texto)
    {
        for (QChar c : texto) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(ventana(), Qt::Key_Return);
            else if (c == QLatin1Char('\t'))
                QTest::keyClick(ventana(), Qt::Key_Tab);
            else if (c.unicode() < 128)
                QTest::keyClick(ventana(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, ventana(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) { QTest::keyClick(ventana(), k, mod); }

    // A click in the middle of a cell of the grid, wherever it is drawn (a heading on its
    // strip, a value under its editor).
    void clic(Estudio f, int columna, int fila)
    {
        const QRect r = f.stgdatos->visualRect(f.stgdatos->model()->index(fila, columna));
        QPoint p = r.center();
        // A heading is drawn on its strip where the grid scrolls.
        if (fila == 0)
            p.setY(f.stgdatos->filaFija()->height() / 2);
        if (columna == 0)
            p.setX(f.stgdatos->columnaFija()->width() / 2);
        QTest::mouseClick(ventana(), Qt::LeftButton, {}, f.stgdatos->viewport()->mapTo(m.ventana, p));
    }

    // An example study (a new one when null), laid out again by "Aceptar replicaciones"
    // pressed with the mouse: the cursor in its first cell, as after a layout.
    Estudio ejemplo(const char *archivo = EXAMPLES_DIR "/tres-condiciones.w07")
    {
        if (archivo)
            m->abreArchivo(QString::fromUtf8(archivo));
        else
            QTest::keyClick(m, Qt::Key_N, Qt::ControlModifier);
        Estudio f = m->estudioActual();
        f.Thojas->setCurrentIndex(0);
        const QPoint boton = f.botonok->rect().center();
        QTest::mouseClick(ventana(), Qt::LeftButton, {}, f.botonok->mapTo(m.ventana, boton));
        return f;
    }

    static TRejilla con(TRejilla g, const Celdas &celdas)
    {
        for (const auto &[c, f, t] : celdas)
            g.fijaCelda(c, f, t);
        return g;
    }
    static QString celdaActual(Estudio f)
    {
        const QModelIndex i = f.stgdatos->currentIndex();
        return QStringLiteral("%1,%2").arg(i.column()).arg(i.row());
    }

private slots:
    void init()
    {
        VigilaAvisos();
        m = CreaPrincipal(d);
        QVERIFY(m);
    }
    void cleanup()
    {
        DestruyePrincipal(m);
        m = nullptr;
    }

    // A click on a cell and the keys right after it, or after the double-click interval:
    // the keys go into the clicked cell, once. A heading or a label clicked once is the
    // current cell, and what is typed renames it as a value is typed over. The first
    // rows are a new study's, the others the example's, whose values must stay.
    void clicYTecleo_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("sinEditor"); // the current cell had no editor open
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<Celdas>("esperadas");
        for (const bool espera : {false, true}) {
            const char *cuando = espera ? ", tras el intervalo" : ", de inmediato";
            const auto fila = [&](const char *nombre) -> QTestData & { return QTest::newRow(qPrintable(nombre + QString::fromLatin1(cuando))); };
            fila("primera celda, actual") << true << 1 << 1 << false << "100.4\r5\r"
                                          << Celdas{{1, 1, "100.4"}, {1, 2, "5"}};
            fila("primera celda, actual sin editor") << true << 1 << 1 << true << "100.4\r5\r"
                                                     << Celdas{{1, 1, "100.4"}, {1, 2, "5"}};
            fila("valor actual sin editor") << false << 1 << 1 << true << "100.4\r5\r"
                                            << Celdas{{1, 1, "100.4"}, {1, 2, "5"}};
            fila("otro valor") << false << 3 << 2 << false << "98.5\r" << Celdas{{3, 2, "98.5"}};
            fila("nombre de condición") << false << 2 << 0 << false << "25 C 60 % HR\r"
                                        << Celdas{{2, 0, "25 C 60 % HR"}};
            fila("nombre de muestra") << false << 0 << 2 << false << "Lote B\r" << Celdas{{0, 2, "Lote B"}};
        }
    }
    void clicYTecleo()
    {
        QFETCH(bool, nuevo);
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(bool, sinEditor);
        QFETCH(QString, teclas);
        QFETCH(Celdas, esperadas);
        const bool espera = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("intervalo"));
        Estudio f = ejemplo(nuevo ? nullptr : EXAMPLES_DIR "/tres-condiciones.w07");
        const TRejilla antes = f->estudio().stgdatos;
        QVERIFY(f.stgdatos->editorAbierto());
        if (sinEditor)
            f.stgdatos->fijaCeldaActual(1, 1);
        clic(f, columna, fila);
        if (espera)
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        teclea(teclas);
        QCOMPARE(f->estudio().stgdatos, con(antes, esperadas));
        QVERIFY(d->todo().isEmpty());
    }

    // Left and Right move inside a name being typed and leave it only at its ends; the
    // next name starts whole, never joined to the one before.
    void flechasEnUnNombre()
    {
        Estudio f = ejemplo();
        const TRejilla antes = f->estudio().stgdatos;
        clic(f, 2, 0);
        teclea(QStringLiteral("Cnd"));
        tecla(Qt::Key_Left);
        tecla(Qt::Key_Left);
        teclea(QStringLiteral("o"));
        tecla(Qt::Key_End);
        tecla(Qt::Key_Right);
        QCOMPARE(celdaActual(f), QStringLiteral("3,0"));
        teclea(QStringLiteral("Final"));
        tecla(Qt::Key_Home);
        tecla(Qt::Key_Left);
        QCOMPARE(celdaActual(f), QStringLiteral("2,0"));
        teclea(QStringLiteral("Primera\r"));
        QCOMPARE(f->estudio().stgdatos, con(antes, {{2, 0, "Primera"}, {3, 0, "Final"}}));
        QVERIFY(d->todo().isEmpty());
    }

    // Up and Left from a name stop at the corner or at "Inicial", never in a value; so
    // does Up from time zero's first value. What is typed there is refused, and said.
    void flechasQueNoEntranEnDatos_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QList<Qt::Key>>("flechas");
        QTest::addColumn<QString>("llegada");
        QTest::addColumn<QString>("aviso");
        const QString inicial = QStringLiteral("«Inicial» no se puede renombrar: no se escribió nada.");
        const QString esquina = QStringLiteral("La esquina no admite texto: no se escribió nada.");
        QTest::newRow("arriba desde Inicial") << 1 << 1 << QList<Qt::Key>{Qt::Key_Up} << "1,0" << inicial;
        QTest::newRow("izquierda desde la primera condición")
            << 2 << 0 << QList<Qt::Key>{Qt::Key_Home, Qt::Key_Left} << "1,0" << inicial;
        QTest::newRow("izquierda dos veces") << 2 << 0 << QList<Qt::Key>{Qt::Key_Home, Qt::Key_Left, Qt::Key_Left}
                                             << "0,0" << esquina;
        QTest::newRow("arriba desde la primera muestra") << 0 << 1 << QList<Qt::Key>{Qt::Key_Up} << "0,0" << esquina;
        QTest::newRow("izquierda desde una muestra") << 0 << 2 << QList<Qt::Key>{Qt::Key_Home, Qt::Key_Left, Qt::Key_Left}
                                                     << "0,2" << "";
    }
    void flechasQueNoEntranEnDatos()
    {
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(QList<Qt::Key>, flechas);
        QFETCH(QString, llegada);
        QFETCH(QString, aviso);
        Estudio f = ejemplo();
        const TRejilla antes = f->estudio().stgdatos;
        clic(f, columna, fila);
        for (Qt::Key k : flechas)
            tecla(k);
        QCOMPARE(celdaActual(f), llegada);
        if (aviso.isEmpty())
            return;
        teclea(QStringLiteral("Lote"));
        QCOMPARE(f->estudio().stgdatos, antes);
        QCOMPARE(m.StatusLine->text(), aviso);
        QCOMPARE(celdaActual(f), llegada);
    }

    // Tab from the last value goes to the window's next control, the tabs; what is typed
    // there is refused and said, and Shift+Tab or Tab come back to the cell it left, never
    // to time zero's first value.
    void tabDesdeLaUltimaCelda_data()
    {
        QTest::addColumn<Qt::Key>("vuelta");
        QTest::newRow("mayús+tab") << Qt::Key_Backtab;
        QTest::newRow("tab") << Qt::Key_Tab;
    }
    void tabDesdeLaUltimaCelda()
    {
        QFETCH(Qt::Key, vuelta);
        Estudio f = ejemplo();
        const TRejilla antes = f->estudio().stgdatos;
        clic(f, 4, 3);
        teclea(QStringLiteral("97\t"));
        QCOMPARE(QApplication::focusWidget(), f.Thojas->tabBar());
        teclea(QStringLiteral("96"));
        QCOMPARE(m.StatusLine->text(),
                 QStringLiteral("Aquí no se escribe: Mayús+Tab vuelve a la rejilla."));
        QCOMPARE(f->estudio().stgdatos, con(antes, {{4, 3, "97"}}));
        tecla(vuelta, vuelta == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(celdaActual(f), QStringLiteral("4,3"));
        teclea(QStringLiteral("95\r"));
        QCOMPARE(f->estudio().stgdatos, con(antes, {{4, 3, "95"}}));
        QVERIFY(d->todo().isEmpty());
    }

    // A grid scrolled to its last condition with the cursor still at time zero: what is
    // typed brings the cell beside the frozen labels, never under them.
    void celdaActualALaVista()
    {
        Estudio f = ejemplo(EXAMPLES_DIR "/diez-condiciones.w07");
        clic(f, 1, 2);
        QScrollBar *barra = f.stgdatos->horizontalScrollBar();
        barra->setValue(barra->maximum());
        QVERIFY(barra->value() > 0);
        teclea(QStringLiteral("9"));
        const QRect celda = f.stgdatos->visualRect(f.stgdatos->currentIndex());
        QVERIFY2(celda.left() >= f.stgdatos->columnaFija()->width(), qPrintable(QString::number(celda.left())));
        teclea(QStringLiteral("9.5\r"));
        QCOMPARE(f->estudio().stgdatos.celda(1, 2), QStringLiteral("99.5"));
    }

    // Ctrl+AvPág and Ctrl+Tab turn to the next page, Ctrl+RePág and Ctrl+Mayús+Tab to the
    // previous one, wherever the cursor is in the window; the cursor goes into the page.
    void paginasConElTeclado_data()
    {
        QTest::addColumn<Qt::Key>("tecla");
        QTest::addColumn<Qt::KeyboardModifiers>("mod");
        QTest::newRow("ctrl+avpág") << Qt::Key_PageDown << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("ctrl+repág") << Qt::Key_PageUp << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("ctrl+tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("ctrl+mayús+tab") << Qt::Key_Backtab << (Qt::ControlModifier | Qt::ShiftModifier);
    }
    void paginasConElTeclado()
    {
        QFETCH(Qt::Key, tecla);
        QFETCH(Qt::KeyboardModifiers, mod);
        m->abreArchivo(QStringLiteral(EXAMPLES_DIR "/tres-condiciones.w07"));
        Estudio f = m->estudioActual();
        QTRY_COMPARE(QApplication::focusWidget(), f.emetodo);
        this->tecla(tecla, mod);
        QCOMPARE(f.Thojas->currentIndex(), 1);
        QVERIFY(f.stgdatos->editorAbierto());
        QCOMPARE(QApplication::focusWidget(), f.stgdatos->editorAbierto());
        this->tecla(tecla, mod); // from a cell's editor
        QCOMPARE(f.Thojas->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f.emetodo);
        QVERIFY(d->todo().isEmpty());
    }

    // Maximised or restored, the study window keeps the cursor where it was.
    void tecleoTrasMaximizar()
    {
        Estudio f = ejemplo();
        clic(f, 2, 1);
        auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        QVERIFY(sub);
        sub->showMaximized();
        teclea(QStringLiteral("97\r"));
        sub->showNormal();
        teclea(QStringLiteral("96\r"));
        QCOMPARE(f->estudio().stgdatos.celda(2, 1), QStringLiteral("97"));
        QCOMPARE(f->estudio().stgdatos.celda(2, 2), QStringLiteral("96"));
    }

    // A character the study file cannot hold is refused where it is typed or pasted, and
    // the status line names it; a field full to its limit says so.
    void caracteresYLimites_data()
    {
        QTest::addColumn<QString>("control"); // emetodo, or "celda" for a name in the grid
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("≤ en el método") << "emetodo" << "" << "Valor ≤ 2" << "Valor  2"
                                        << "No se escribió «≤» (U+2264): el archivo no lo admite.";
        QTest::newRow("Δ en un nombre") << "celda" << "" << "ΔT" << "T"
                                        << "No se escribió «Δ» (U+0394): el archivo no lo admite.";
        QTest::newRow("€ sí cabe") << "emetodo" << "" << "5 €" << "5 €" << "";
        QTest::newRow("método lleno") << "emetodo" << QString(59, QLatin1Char('m')) << "xy" << QString(59, QLatin1Char('m')) + "x"
                                      << "El campo admite 60 caracteres: no se escribió más.";
    }
    void caracteresYLimites()
    {
        QFETCH(QString, control);
        QFETCH(QString, previo);
        QFETCH(QString, teclas);
        QFETCH(QString, queda);
        QFETCH(QString, aviso);
        Estudio f = ejemplo();
        QLineEdit *campo = nullptr;
        if (control == QLatin1String("celda")) {
            clic(f, 3, 0);
            campo = f.stgdatos->editorAbierto();
        } else {
            f.Thojas->setCurrentIndex(0);
            f.emetodo->setFocus();
            campo = f.emetodo;
        }
        QVERIFY(campo);
        campo->setText(previo);
        m.StatusLine->clear();
        teclea(teclas);
        QCOMPARE(campo->text(), queda);
        QCOMPARE(m.StatusLine->text(), aviso);
    }

    // Pasting what the file cannot hold into a field is refused whole, and said.
    void pegarCaracterNoAdmitido()
    {
        Estudio f = ejemplo();
        f.Thojas->setCurrentIndex(0);
        f.emetodo->setFocus();
        f.emetodo->setText(QStringLiteral("HPLC"));
        QGuiApplication::clipboard()->setText(QStringLiteral(" ≥ 98 %"));
        m->EditPaste();
        QCOMPARE(f.emetodo->text(), QStringLiteral("HPLC"));
        QCOMPARE(m.StatusLine->text(),
                 QStringLiteral("No se escribió «≥» (U+2265): el archivo no lo admite."));
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstTecleo)
#include "tst_tecleo.moc"
