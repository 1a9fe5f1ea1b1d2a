// The main window's commands over a study: results window, report window, file
// commands and the close question, with a recording dialog service.
#include "LecturaPdf.h"
#include "PrincipalDePrueba.h"
#include "app/Traducciones.h"
#include "app/VentanaPrincipal.h"
#include "core/calc/DetalleEstadistico.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/print/Grafica.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/rtl/Conversiones.h"
#include "ui/calc/VentanaDetalle.h"
#include "ui/comun/VentanaHija.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/print/VentanaGrafica.h"
#include "ui/report/VentanaInforme.h"
#include "ui/shell/VentanaValidacion.h"
#include "ui/study/VentanaEstudio.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {
// The study most tests open. EXAMPLES_DIR comes from the build and is joined to the path as
// adjacent literals, so it must itself be a string literal. The results expected in this file
// depend on this study's values, so editing the example means recomputing them; tests that write
// first direct the save to a path in the temporary folder.
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

// The child windows of one kind, found by casting each subwindow's inner widget. subWindowList()
// without an argument gives creation order, so front() is the oldest. The list is a snapshot of
// pointers the frame's windows own: after one closes, call this again instead of reading its old
// entry.
template <class T>
QList<T *> hijas(VentanaPrincipal *m)
{
    QList<T *> lista;
    for (QMdiSubWindow *s : m->areaMdi()->subWindowList())
        if (auto *w = qobject_cast<T *>(s->widget()))
            lista << w;
    return lista;
}

// How many pixels of the picture have exactly this colour.
int PixelesDe(const QImage &imagen, TColor c)
{
    // qRgb sets the alpha byte to FF, and a grabbed picture may carry another alpha, so both sides
    // are masked to their low 24 bits: FFFF0000 and 00FF0000 both count as FF0000. Blended edge
    // pixels do not match exactly, which is why callers ask for more than a threshold and not for
    // an exact number.
    const QRgb buscado = qRgb(c.rojo, c.verde, c.azul);
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += (imagen.pixel(x, y) & 0xFFFFFF) == (buscado & 0xFFFFFF);
    return n;
}

// The texts of one row, one entry per column. A cell with no item reads as an empty string, just
// like an item with empty text, and comparing the list also checks the number of columns.
QStringList filaDe(QTableWidget *t, int fila)
{
    QStringList l;
    for (int c = 0; c < t->columnCount(); ++c)
        l << (t->item(fila, c) ? t->item(fila, c)->text() : QString());
    return l;
}
} // namespace

class TstComandos : public PruebaConPrincipal {
    Q_OBJECT

    QTemporaryDir dir;

    // Opens a study and returns its window, which tests false when there is none. With a study
    // already open the main window opens nothing and the earlier one comes back, so a test that
    // opens several must close each before the next.
    Estudio abre(const QString &ruta = Trabajado)
    {
        m->abreArchivo(ruta);
        return m->estudioActual();
    }

private slots:
    void initTestCase() { FijaSeparadorDecimal(QLatin1Char('.')); }

    // Fixes the figures of the worked example from end to end, as text in the window's tables. The
    // tables' headings are ordinary cells in row 0, hence four rows for time zero and two
    // conditions.
    void ventanaDeResultados()
    {
        QVERIFY(abre());
        m->mnudunetClick();
        QVERIFY(d->todo().isEmpty());
        const auto ventanas = hijas<VentanaResultados>(m);
        QCOMPARE(ventanas.size(), 1);
        VentanaResultados *r = ventanas.front();
        QCOMPARE(r->windowTitle(), QStringLiteral("Lista de medias aritméticas e Intervalo de Confianza."));
        QCOMPARE(Hijo<QTableWidget>(r, "stgdunet")->rowCount(), 4);
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stgdunet"), 0),
                 (QStringList{"CONDICIÓN DE ALMACENAJE", "MEDIA ARITMÉTICA", "DIF. ABS", "LIC", "LSC",
                              "         INTERPRETACIÓN"}));
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stgdunet"), 1), (QStringList{"            TIEMPO CERO", "100", "", "", "", ""}));
        // The difference from time zero is 99 - 100 = -1, shown as its absolute value 1. The
        // interval is -1 ± 2.47398, that is -3.47398 to 1.47398; it contains zero, so the sample
        // is stable.
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stgdunet"), 2),
                 (QStringList{"CondTiemp1", "99", "1", "-3.47398", "1.47398", "LA MUESTRA ES ESTABLE"}));
        // Same half-width around 96 - 100 = -4: from -6.47398 to -1.52602. The whole interval lies
        // below zero, so this condition is unstable. Having one verdict of each kind lets other
        // tests look for both colours and both texts.
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stgdunet"), 3),
                 (QStringList{"CondTiemp2", "96", "4", "-6.47398", "-1.52602", "LA MUESTRA ES INESTABLE"}));
        QCOMPARE(Hijo<QTableWidget>(r, "stginterv")->rowCount(), 4);
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stginterv"), 0),
                 (QStringList{"CONDICIÓN DE ALMACENAJE", "  DESVIACIÓN ESTÁNDAR", "COEFICIENTE DE VARIACIÓN"}));
        // Time zero keeps its row here, blank, so a condition has the same row number in both
        // tables.
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stginterv"), 1), (QStringList{"", "", ""}));
        // The coefficient of variation is 100 × deviation / mean: 100 × 1 / 99 = 1.0101 here, and
        // 100 × 1 / 96 = 1.04167 in the next row.
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stginterv"), 2), (QStringList{"CondTiemp1", "1", "1.0101"}));
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stginterv"), 3), (QStringList{"CondTiemp2", "1", "1.04167"}));
        // The dispersion grid starts at the window's edge: the conditions' names show whole.
        QCOMPARE(Hijo<QTableWidget>(r, "stginterv")->x(), 0);
        // The totals leave time zero out. The mean is (99 + 96) / 2 = 97.5. With three samples per
        // condition the squared deviations add up to 4 within the conditions plus 6 × 1.5² = 13.5
        // between them, and the square root of 17.5 / 5 is 1.87083. The coefficient is 100 ×
        // 1.87083 / 97.5 = 1.9188.
        QCOMPARE(Hijo<QPlainTextEdit>(r, "Memo1")->toPlainText(),
                 QStringLiteral("\nPROMEDIO TOTAL = 97.5\nDESVIACIÓN ESTÁNDAR TOTAL = 1.87083\n"
                                "COEFICIENTE DE VARIACIÓN TOTAL = 1.9188"));
        // A second run opens a second, identical window.
        m->mnudunetClick();
        const auto dos = hijas<VentanaResultados>(m);
        QCOMPARE(dos.size(), 2);
        for (int f = 0; f < 4; ++f)
            QCOMPARE(filaDe(Hijo<QTableWidget>(dos[0], "stgdunet"), f), filaDe(Hijo<QTableWidget>(dos[1], "stgdunet"), f));
    }

    // Condition names written in the file must reach both result tables unchanged, in place of the
    // default ones.
    void encabezadosDelArchivo()
    {
        QVERIFY(abre(QStringLiteral(EXAMPLES_DIR "/encabezados-propios.w07")));
        const TEstudio e = m->estudioActual()->estudio();
        m->mnudunetClick();
        VentanaResultados *r = hijas<VentanaResultados>(m).front();
        for (int i = 1; i <= 3; ++i) {
            // The two grids take their indexes in opposite order: item() is row then column,
            // celda() is column then row. Condition 1 has its heading in the study at column 2,
            // row 0, and in the results at row 2, column 0, since column 1 and row 1 belong to
            // time zero.
            QCOMPARE(Hijo<QTableWidget>(r, "stgdunet")->item(i + 1, 0)->text(), e.stgdatos.celda(i + 1, 0));
            QCOMPARE(Hijo<QTableWidget>(r, "stginterv")->item(i + 1, 0)->text(), e.stgdatos.celda(i + 1, 0));
        }
        // Guards the test itself: if the example had the default names, the comparisons above
        // would pass even with the file's headings ignored.
        QVERIFY(e.stgdatos.celda(2, 0) != QStringLiteral("CondTiemp1"));
    }

    // Two ways to fail. An empty cell is caught by the check before calculating, which sets
    // ErrorCaptura; text that is not a number passes that check and fails when the value is read,
    // which leaves ErrorCaptura at 0. Neither opens a results window.
    void resultadosQueFallan()
    {
        Estudio f = abre();
        // estudio() returns a copy, so changing e does nothing to the window until cargaEstudio
        // puts it back. Most tests that need a bad cell follow these same steps.
        TEstudio e = f->estudio();
        // Column 2 is the first condition and row 2 its second sample, which is what the message
        // below names.
        e.stgdatos.fijaCelda(2, 2, QString());
        f->cargaEstudio(e);
        m->mnudunetClick();
        QCOMPARE(d->todo(), QStringList{"Falta capturar la 2 ª muestra de la condición CondTiemp1."});
        QCOMPARE(m->ErrorCaptura, 1);
        QCOMPARE(f.Thojas->currentIndex(), 1);
        e.stgdatos.fijaCelda(2, 2, QStringLiteral("abc"));
        f->cargaEstudio(e);
        m->ejecuta([this] { m->mnudunetClick(); });
        QCOMPARE(m->ErrorCaptura, 0);
        QCOMPARE(d->todo(), QStringList{"'abc' is not a valid floating point value."});
        QVERIFY(hijas<VentanaResultados>(m).isEmpty());
    }

    // Follows the commands' state while a study and two results windows close one after another,
    // by command and by the window itself.
    void cerrarResultados()
    {
        abre();
        m->mnudunetClick();
        m->mnudunetClick();
        // "Cerrar" on the study window: results windows stay.
        m->areaMdi()->setActiveSubWindow(m->estudioActual()->parentWidget()->inherits("QMdiSubWindow")
                                             ? static_cast<QMdiSubWindow *>(m->estudioActual()->parentWidget())
                                             : nullptr);
        // This command closes the active window, and after two calculations that would be a
        // results window; the study was therefore brought to the front first.
        m->mnucloseClick();
        // A closed window may disappear only when pending events are handled, so the tests wait
        // with QTRY_ checks where they expect a window to go.
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(hijas<VentanaResultados>(m).size(), 2);
        // "Cerrar" and "Ventana" stay for the results windows.
        QVERIFY(m.FileNewItem->isEnabled() && m.mnuclose->isEnabled() && m.WindowTileItem->isEnabled());
        // A results window closing while another remains changes nothing; "Cerrar"
        // closes the active one, whatever its kind.
        m.FileNewItem->setEnabled(false);
        // "Nuevo" was just disabled by hand as a marker. Closing the study had enabled it, so if
        // closing this window reset the commands, it would come back enabled and the check below
        // would notice.
        m->areaMdi()->setActiveSubWindow(m->areaMdi()->subWindowList().front());
        m.mnuclose->trigger();
        QTRY_COMPARE(hijas<VentanaResultados>(m).size(), 1);
        QVERIFY(!m.FileNewItem->isEnabled());
        QVERIFY(m.mnuclose->isEnabled());
        // The last one brings back the state with no child window.
        hijas<VentanaResultados>(m).front()->parentWidget()->close();
        // With no child window left the reset does happen, and the marker set by hand above is
        // undone.
        QTRY_COMPARE(m->areaMdi()->subWindowList().size(), 0);
        QVERIFY(m.FileNewItem->isEnabled() && m.FileOpenItem->isEnabled());
    }

    // A child opened while the active one is maximised opens maximised, its frame intact.
    void hijaNuevaConLaActivaMaximizada()
    {
        QVERIFY(abre());
        m->mnudunetClick();
        // A newly opened child becomes the active one, so the active subwindow is the results
        // window; the casts confirm it before its state is changed.
        QMdiSubWindow *resultados = m->areaMdi()->activeSubWindow();
        QVERIFY(resultados && qobject_cast<VentanaResultados *>(resultados->widget()));
        resultados->showMaximized();
        QVERIFY(resultados->isMaximized());
        m->mnuinformeClick();
        QMdiSubWindow *informe = m->areaMdi()->activeSubWindow();
        QVERIFY(informe && qobject_cast<VentanaInforme *>(informe->widget()));
        QVERIFY(informe->isMaximized());
        // A maximised child covers the viewport exactly. Comparing the geometry as well as the
        // flag catches a window that is marked maximised but kept its normal size.
        QCOMPARE(informe->geometry(), m->areaMdi()->viewport()->rect());
        // Without a maximised window a new child opens at its designed size.
        informe->showNormal();
        // The active window is no longer maximised, so this second report must not inherit that
        // state.
        m->mnuinformeClick();
        QMdiSubWindow *otro = m->areaMdi()->activeSubWindow();
        QVERIFY(!otro->isMaximized());
        // Its designed size where the frame's area allows.
        const QSize marco = otro->size() - otro->widget()->size();
        // The cast is unchecked because mnuinformeClick has just opened this window. The height is
        // a constant 400, while the width must exceed the report's longest line and so depends on
        // the font.
        const QSize disenado = static_cast<VentanaInforme *>(otro->widget())->tamanoDisenado();
        QCOMPARE(disenado.height(), 400);
        // boundedTo takes the smaller width and the smaller height separately. With a 30-pixel
        // caption the wanted height is 430; in a viewport 380 high the window gets 380 and keeps
        // its width if that fits.
        QCOMPARE(otro->size(), (disenado + marco).boundedTo(m->areaMdi()->viewport()->size()));
    }

    // A child's designed size with its frame.
    static QSize TamanoDeHija(const QMdiSubWindow *sub)
    {
        return static_cast<const VentanaHija *>(sub->widget())->tamanoDisenado() + sub->size() - sub->widget()->size();
    }

    // A window opened while the frame was too small for it (a study opened with the program,
    // before the frame is maximised) takes its designed size back as the frame grows; one the
    // analyst resized keeps the analyst's size.
    void hijaRecortadaCreceConElMarco()
    {
        // Lower than the study window and the results window are tall.
        m->showNormal();
        m->resize(m->width(), 320);
        QTRY_VERIFY(m->areaMdi()->viewport()->height() < 300);
        QVERIFY(abre());
        QMdiSubWindow *sub = m->areaMdi()->activeSubWindow();
        const QSize disenado = TamanoDeHija(sub);
        QVERIFY(sub->height() < disenado.height());
        m->resize(1200, 900);
        QTRY_COMPARE(sub->size(), disenado.boundedTo(m->areaMdi()->viewport()->size()));

        m->resize(m->width(), 320);
        QTRY_VERIFY(m->areaMdi()->viewport()->height() < 300);
        m->mnudunetClick();
        QMdiSubWindow *resultados = m->areaMdi()->activeSubWindow();
        QVERIFY(resultados->height() < TamanoDeHija(resultados).height());
        const QSize propio(300, 200);
        resultados->resize(propio);
        m->resize(1200, 900);
        QTRY_VERIFY(m->areaMdi()->viewport()->height() > 700);
        QCOMPARE(resultados->size(), propio);
    }

    // Cascade keeps every window at its designed size within the area, each one caption further; tile
    // gives each the frame's width and a usable height, the frame scrolling beyond it.
    void cascadaYMosaico()
    {
        QVERIFY(abre());
        m->mnudunetClick();
        m->mnuinformeClick();
        // Creation order, not stacking order, so that the list matches disenados below by index:
        // study, results, report. Opening the windows in another order means reordering those
        // sizes.
        const auto ventanas = m->areaMdi()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(ventanas.size(), 3);
        const QList<QSize> disenados{QSize(624, 369), QSize(910, 602), hijas<VentanaInforme>(m).front()->tamanoDisenado()};
        m->WindowCascade();
        for (int i = 0; i < ventanas.size(); ++i) {
            // The designed size where what is left of the area allows.
            const QSize marco = ventanas[i]->size() - ventanas[i]->widget()->size();
            // What is left from the window's own corner to the edges of the area. For a window at
            // (30, 30) in an 800 × 600 viewport that is 770 × 570, so the results window, designed
            // at 910 × 602, is cut to 770 × 570.
            const QSize queda = m->areaMdi()->viewport()->size() - QSize(ventanas[i]->x(), ventanas[i]->y());
            QCOMPARE(ventanas[i]->size(), (disenados[i] + marco).boundedTo(queda));
            if (i > 0) {
                QVERIFY(ventanas[i]->x() > ventanas[i - 1]->x());
                QVERIFY(ventanas[i]->y() > ventanas[i - 1]->y());
            }
        }
        m->WindowTile();
        // The y at which the next window must start. Tiles are stacked in creation order with no
        // gap: heights of 200, 200 and 200 put them at 0, 200 and 400.
        int abajo = 0;
        for (QMdiSubWindow *v : ventanas) {
            QCOMPARE(v->x(), 0);
            QVERIFY2(v->height() >= 200, qPrintable(QString::number(v->height())));
            // The contents rectangle includes the strip a vertical scroll bar takes when the stack
            // is taller than the area, so up to 30 pixels may be missing from the width.
            QVERIFY(v->width() >= m->areaMdi()->contentsRect().width() - 30);
            QCOMPARE(v->y(), abajo);
            abajo += v->height();
        }
    }

    // The results grids' selected rectangle, headings included, the numbers as shown.
    void copiaDeResultados()
    {
        QVERIFY(abre());
        m->mnudunetClick();
        VentanaResultados *r = hijas<VentanaResultados>(m).front();
        auto *medias = Hijo<QTableWidget>(r, "stgdunet");
        medias->setFocus();
        // The range is top, left, bottom, right: rows 0 to 2 and columns 0 to 3, with row 0
        // holding the headings.
        medias->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 3), true);
        QTest::keyClick(medias, Qt::Key_C, Qt::ControlModifier);
        // The padding spaces of the time-zero cell are not copied. Empty cells keep their tabs, so
        // each row has four fields when pasted elsewhere, and the last row has no line end after
        // it.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("CONDICIÓN DE ALMACENAJE\tMEDIA ARITMÉTICA\tDIF. ABS\tLIC\r\n"
                                "TIEMPO CERO\t100\t\t\r\n"
                                "CondTiemp1\t99\t1\t-3.47398"));
        auto *dispersion = Hijo<QTableWidget>(r, "stginterv");
        dispersion->setFocus();
        // Row 3, columns 1 and 2: the deviation and the coefficient of CondTiemp2. The focus was
        // moved to this table first, as the menu command has to choose between the window's two
        // grids.
        dispersion->setRangeSelected(QTableWidgetSelectionRange(3, 1, 3, 2), true);
        m->EditCopy(); // "Edición › Copiar" copies from the active window's grid
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t1.04167"));
    }

    // "Edición › Copiar" asks the active child window, whatever its kind: the study's field
    // with the cursor, the results' current cell, the report and the detail whole (nothing
    // selected), the plot as a picture of the window. Never the study from another window.
    // "Validación de la instalación...": the report in its window (nothing lies beside a test
    // program, so it does not conform), its entry in the record in use, and the PDF its
    // button saves.
    void validacion()
    {
        // Made first: the result joins a record that exists, and never makes one.
        const auto entradas = [] {
            const auto almacen = AbreRegistroEnUso({}, Apertura::CreaSiFalta);
            return almacen->entradasDeAccion(Accion::ValidacionInstalacion).size();
        };
        const qsizetype antes = entradas();
        Hijo<QAction>(m.ventana, "HelpValidacionItem")->trigger();
        const QList<VentanaValidacion *> ventanas = hijas<VentanaValidacion>(m);
        QCOMPARE(ventanas.size(), 1);
        VentanaValidacion *v = ventanas.front();
        QCOMPARE(v->informe().lineas.back(), QStringLiteral("Resultado: NO CONFORME"));
        QCOMPARE(Hijo<QLabel>(v, "resultado")->text(), QStringLiteral("Resultado: NO CONFORME"));
        QCOMPARE(v->texto(), v->informe().lineas.join(QLatin1Char('\n')));
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(entradas(), antes + 1);

        const QString pdf = dir.filePath(QStringLiteral("validacion.pdf"));
        d->archivos.enqueue(pdf);
        Hijo<QPushButton>(v, "botonPdf")->click();
        QCOMPARE(d->propuestos.value(d->propuestos.size() - 1), QStringLiteral("validacion.pdf"));
        QVERIFY(d->todo().isEmpty());
        QVERIFY(ContenidoDe(pdf).startsWith("%PDF-"));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QVERIFY(TextoPdf(pdf).contains(QStringLiteral("Resultado: NO CONFORME")));
    }

    void copiarDeCadaVentana_data()
    {
        // Each row gives the object name of the menu action that opens the window. The study
        // window is already open and active, so its row needs none.
        QTest::addColumn<QString>("comando"); // what opens the window; empty: the study window
        QTest::newRow("estudio") << "";
        QTest::newRow("resultados") << "mnudunet";
        QTest::newRow("informe") << "mnuinforme";
        QTest::newRow("detalle") << "mnudetalle";
        QTest::newRow("grafica") << "mnugrafica";
    }
    void copiarDeCadaVentana()
    {
        QFETCH(QString, comando);
        Estudio f = abre();
        if (!comando.isEmpty())
            Hijo<QAction>(m.ventana, qPrintable(comando))->trigger();
        QVERIFY(d->todo().isEmpty());
        QWidget *activa = m->areaMdi()->activeSubWindow()->widget();
        QClipboard *portapapeles = QGuiApplication::clipboard();
        // A known text goes in first, so a copy command that does nothing leaves "antes" behind
        // and fails the comparison; for the plot, no picture would be found.
        portapapeles->setText(QStringLiteral("antes"));
        if (activa == f.ventana)
            f.emetodo->selectAll(); // the field with the cursor
        // Row 2, column 1 is the mean of CondTiemp1, which explains the "99" expected below. A
        // current cell with no wider selection is copied alone.
        if (auto *r = qobject_cast<VentanaResultados *>(activa))
            Hijo<QTableWidget>(r, "stgdunet")->setCurrentCell(2, 1);
        Hijo<QAction>(m.ventana, "EditCopyItem")->trigger();

        if (activa == f.ventana)
            QCOMPARE(portapapeles->text(), f.emetodo->text());
        else if (qobject_cast<VentanaResultados *>(activa))
            QCOMPARE(portapapeles->text(), QStringLiteral("99"));
        else if (auto *informe = qobject_cast<VentanaInforme *>(activa))
            QCOMPARE(portapapeles->text(), informe->lineas().join(QLatin1Char('\n')));
        else if (auto *detalle = qobject_cast<VentanaDetalle *>(activa))
            QCOMPARE(portapapeles->text(), detalle->texto());
        else {
            // The remaining case is the plot, copied as a picture the size of the window's widget.
            // CondTiemp2 is unstable in the worked example, so its colour shows that the intervals
            // were drawn and not just a blank background.
            QVERIFY(qobject_cast<VentanaGrafica *>(activa));
            const QImage imagen = portapapeles->image();
            QCOMPARE(imagen.size(), activa->size());
            QVERIFY(PixelesDe(imagen, ColorInestable) > 50);
        }
    }

    // The report: a drag selects and Ctrl+C copies; Ctrl+A selects all; a click, a key,
    // or a modifier let go alone close it.
    void informeSeleccionaYCopia()
    {
        QVERIFY(abre());
        m->mnuinformeClick();
        VentanaInforme *inf = hijas<VentanaInforme>(m).front();
        auto *memo = Hijo<QPlainTextEdit>(inf, "mminforme");
        QWidget *texto = memo->viewport();
        // The centre of the cursor's rectangle at the start of the document, so that the drag
        // begins at the first character of the first line.
        const QPoint desde = memo->cursorRect(QTextCursor(memo->document())).center();
        QTest::mousePress(texto, Qt::LeftButton, {}, desde);
        QTest::mouseMove(texto, desde + QPoint(120, 0));
        QTest::mouseRelease(texto, Qt::LeftButton, {}, desde + QPoint(120, 0));
        // A close caused by the mouse release may come through the event queue. Handling events
        // before counting makes "still open" a real check and not one made too early.
        QCoreApplication::processEvents();
        QCOMPARE(hijas<VentanaInforme>(m).size(), 1);
        QVERIFY(memo->textCursor().hasSelection());
        // The modifier is pressed and released as its own key, as a keyboard does. Letting go of
        // Ctrl after a combination must not count as a modifier let go alone, which would close
        // the report.
        QTest::keyPress(memo, Qt::Key_Control);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QTest::keyRelease(memo, Qt::Key_Control);
        QCoreApplication::processEvents();
        QCOMPARE(hijas<VentanaInforme>(m).size(), 1);
        // How many characters 120 pixels cover depends on the font, so the test asks only that the
        // copied text begin the report's first line. An empty text would pass that too, hence the
        // next check.
        QVERIFY(QStringLiteral("ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES ").startsWith(
            QGuiApplication::clipboard()->text()));
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        // Sizes are compared, not texts: selectedText() marks the end of a paragraph with U+2029
        // where toPlainText() has a newline, one character in both.
        QCOMPARE(memo->textCursor().selectedText().size(), memo->toPlainText().size());
        QCOMPARE(hijas<VentanaInforme>(m).size(), 1);
        // Shift pressed and let go alone closes it.
        QTest::keyPress(memo, Qt::Key_Shift);
        QCoreApplication::processEvents();
        QCOMPARE(hijas<VentanaInforme>(m).size(), 1);
        QTest::keyRelease(memo, Qt::Key_Shift);
        QTRY_COMPARE(hijas<VentanaInforme>(m).size(), 0);
    }

    // The plot and the detail open as child windows from one calculation, are enabled
    // with "Intervalo de &Confianza", and close as the results window does.
    void graficaYDetalle()
    {
        // These actions are looked up by object name, so renaming one in the main window breaks
        // the test here and not at compile time.
        QAction *grafica = Hijo<QAction>(m.ventana, "mnugrafica");
        QAction *detalle = Hijo<QAction>(m.ventana, "mnudetalle");
        QAction *exportar = Hijo<QAction>(m.ventana, "mnuexportar");
        QCOMPARE(grafica->text(), QStringLiteral("&Gráfica de intervalos"));
        QCOMPARE(detalle->text(), QStringLiteral("&Detalle estadístico"));
        QCOMPARE(exportar->text(), QStringLiteral("E&xportar resultados..."));
        QVERIFY(!grafica->isEnabled() && !detalle->isEnabled() && !exportar->isEnabled());
        Estudio f = abre();
        QVERIFY(m.mnudunet->isEnabled());
        QVERIFY(grafica->isEnabled() && detalle->isEnabled() && exportar->isEnabled());

        grafica->trigger();
        detalle->trigger();
        QVERIFY(d->todo().isEmpty());
        const auto graficas = hijas<VentanaGrafica>(m);
        QCOMPARE(graficas.size(), 1);
        VentanaGrafica *g = graficas.front();
        QCOMPARE(g->windowTitle(), QStringLiteral("Gráfica de intervalos de confianza"));
        // One interval per condition compared with time zero, so two for the worked example; time
        // zero has none of its own.
        QCOMPARE(g->datos().intervalos.size(), 2);
        // Drawn at every size: both verdicts' colours are in the picture.
        for (const QSize tamano : {QSize(760, 520), QSize(420, 280)}) {
            g->resize(tamano);
            const QImage imagen = g->grab().toImage();
            QCOMPARE(imagen.size(), tamano);
            QVERIFY2(PixelesDe(imagen, ColorEstable) > 50, qPrintable(QString::number(PixelesDe(imagen, ColorEstable))));
            QVERIFY(PixelesDe(imagen, ColorInestable) > 50);
        }
        const auto detalles = hijas<VentanaDetalle>(m);
        QCOMPARE(detalles.size(), 1);
        QCOMPARE(detalles.front()->windowTitle(), QStringLiteral("Detalle estadístico"));
        // The expected detail is calculated again from the study now in the window. The
        // calculation gives the same lines for the same data, so the open window must show exactly
        // these.
        const TEstudio e = f->estudio();
        QCOMPARE(detalles.front()->texto(), LineasDetalle(CalculaEstudio(e)).join(QLatin1Char('\n')));

        // The study closed by its close box: the computing commands go off; the last
        // child window to close brings back "&Nuevo".
        static_cast<QMdiSubWindow *>(f->parentWidget())->close();
        // Closed by its own box, the study leaves "Nuevo" disabled while other child windows
        // remain. Closing it with mnucloseClick enables "Nuevo" at once, as cerrarResultados
        // checks. The two routes differ on purpose in these tests, so a change to one should be
        // tried against both.
        QTRY_VERIFY(!m->estudioActual());
        QVERIFY(!grafica->isEnabled() && !detalle->isEnabled() && !exportar->isEnabled());
        QVERIFY(!m.FileNewItem->isEnabled());
        // The plot and the detail hold what they need from their calculation and outlive the
        // study's window, so they are closed one by one to see which one restores the commands.
        g->parentWidget()->close();
        QTRY_COMPARE(m->areaMdi()->subWindowList().size(), 1);
        QVERIFY(!m.FileNewItem->isEnabled());
        detalles.front()->parentWidget()->close();
        QTRY_COMPARE(m->areaMdi()->subWindowList().size(), 0);
        QVERIFY(m.FileNewItem->isEnabled() && m.FileOpenItem->isEnabled());
    }

    // Ten conditions of 100-character names: at any window size, down to 300 × 200, the
    // intervals are drawn (the window scrolls), and each name is cut to its share.
    void graficaConNombresLargos()
    {
        // Each value is 100 - 0.7 × c + 0.3 × f; with c = 2 and f = 1 that is 98.9. The values
        // fall steadily with c, and f gives the samples of a condition some spread.
        TEstudio e = EstudioDePrueba(10, 3, [](int c, int f) { return QString::number(100 - c * 0.7 + f * 0.3); });
        // leftJustified fills the name with "x" up to 100 characters. The "%" in "75 % HR" is left
        // alone by arg(), because no digit follows it.
        for (int i = 1; i <= 10; ++i)
            e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(i), 0,
                                 QStringLiteral("Condición %1: 40 °C / 75 % HR, frasco ámbar cerrado, ").arg(i).leftJustified(100, QLatin1Char('x')));
        VentanaGrafica g(CalculaEstudio(e));
        g.show();
        for (const QSize tamano : {QSize(300, 200), QSize(500, 350), QSize(1200, 800)}) {
            g.resize(tamano);
            QCoreApplication::processEvents();
            // The drawing surface is grabbed and not the window, so intervals scrolled out of view
            // are counted too.
            const QImage imagen = g.superficie()->grab().toImage();
            // The surface may grow in height but not sideways: at a window width of 500 it stays
            // within 500, and below 300 it would stop at 300.
            QVERIFY(imagen.width() <= std::max(tamano.width(), 300));
            const int pixeles = PixelesDe(imagen, ColorEstable) + PixelesDe(imagen, ColorInestable);
            // More than 200 pixels in the two colours together, an average of 20 for each of the
            // ten conditions, whatever verdict each one gets.
            QVERIFY2(pixeles > 10 * 20, qPrintable(QStringLiteral("%1 at %2×%3").arg(pixeles).arg(tamano.width()).arg(tamano.height())));
        }
    }

    // The export writes the CSV of the user's separator where the dialog says,
    // proposing the study's name; cancelled, it writes nothing; the checks and the
    // file errors speak as for a save.
    void exportarResultados()
    {
        Estudio f = abre();
        const QString csv = dir.filePath(QStringLiteral("exportado.csv"));
        QFile::remove(csv);
        d->archivos.enqueue(csv);
        Hijo<QAction>(m.ventana, "mnuexportar")->trigger();
        QVERIFY(d->todo().isEmpty());
        QCOMPARE(d->propuestos.last(), QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.csv"));
        TEstudio e = f->estudio();
        QCOMPARE(ContenidoDe(csv), ResultadosCsv(CalculaEstudio(e), QLatin1Char('.')));

        QFile::remove(csv);
        m->mnuexportarClick(); // the dialog cancelled
        QVERIFY(!QFile::exists(csv));

        d->archivos.enqueue(dir.filePath(QStringLiteral("no/existe/x.csv")));
        m->ejecuta([this] { m->mnuexportarClick(); });
        QCOMPARE(d->todo(), QStringList{"File not found."});

        e.stgdatos.fijaCelda(2, 2, QString());
        f->cargaEstudio(e);
        const qsizetype propuestos = d->propuestos.size();
        d->archivos.enqueue(csv);
        m->mnuexportarClick();
        QCOMPARE(d->todo(), QStringList{"Falta capturar la 2 ª muestra de la condición CondTiemp1."});
        QCOMPARE(d->propuestos.size(), propuestos);
        QVERIFY(!QFile::exists(csv));
        d->archivos.clear();
    }

    void informe()
    {
        QVERIFY(abre());
        const TEstudio e = m->estudioActual()->estudio();
        m->mnuinformeClick();
        const auto informes = hijas<VentanaInforme>(m);
        QCOMPARE(informes.size(), 1);
        QCOMPARE(informes.front()->lineas(), LineasInforme(CalculaEstudio(e)));
        // 18 + 12 + 6 = 36 lines. The comparison above takes its expected lines from LineasInforme
        // itself, so this fixed count would notice a section lost there.
        QCOMPARE(informes.front()->lineas().size(), 18 + 3 * 4 + 3 * 2);
        QCOMPARE(informes.front()->windowTitle(), QStringLiteral("Informe"));
    }

    // A report that fails in the calculation still opens, with the lines that need the data but no
    // results.
    void informeQueFalla()
    {
        Estudio f = abre();
        TEstudio e = f->estudio();
        // Column 1 is time zero. A zero there is a valid number and passes the checks, so the
        // failure comes from the division and not from reading the cell.
        e.stgdatos.fijaCelda(1, 1, QStringLiteral("0"));
        f->cargaEstudio(e);
        m->ejecuta([this] { m->mnuinformeClick(); });
        QCOMPARE(d->todo(), QStringList{"Floating point division by zero."});
        const auto informes = hijas<VentanaInforme>(m);
        QCOMPARE(informes.size(), 1);
        QCOMPARE(informes.front()->lineas(), LineasDatos(CompruebaEstudio(e))); // sections 1 and 2 only
    }

    void informeSeCierra()
    {
        abre();
        m->mnuinformeClick();
        m->mnuinformeClick();
        auto informes = hijas<VentanaInforme>(m);
        QCOMPARE(informes.size(), 2);
        // The scroll bars scroll without closing.
        QScrollBar *barra = Hijo<QPlainTextEdit>(informes[0], "mminforme")->verticalScrollBar();
        // Near the bottom end of the bar, in the middle of its width. A click on the scroll bar
        // does not go to the text's viewport, where a mouse button closes the report.
        QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, barra->height() - 3));
        QCoreApplication::processEvents();
        QCOMPARE(hijas<VentanaInforme>(m).size(), 2);
        // A key closes one; a mouse button in the text closes the other.
        QTest::keyClick(Hijo<QPlainTextEdit>(informes[0], "mminforme"), Qt::Key_Escape);
        QTRY_COMPARE(hijas<VentanaInforme>(m).size(), 1);
        QCOMPARE(hijas<VentanaInforme>(m).front(), informes[1]);
        // The text area receives its mouse events on the viewport, so the click has to be sent
        // there. The right button is used to show that closing is not limited to the left one.
        QTest::mouseClick(Hijo<QPlainTextEdit>(informes[1], "mminforme")->viewport(), Qt::RightButton);
        QTRY_COMPARE(hijas<VentanaInforme>(m).size(), 0);
        QVERIFY(m->estudioActual());
    }

    // The keys that move through the report scroll it, as the wheel does; its lines are
    // whole, in a fixed-pitch face.
    void informeSeLeeConElTeclado()
    {
        QVERIFY(abre());
        m->mnuinformeClick();
        VentanaInforme *inf = hijas<VentanaInforme>(m).front();
        auto *memo = Hijo<QPlainTextEdit>(inf, "mminforme");
        QVERIFY(QFontInfo(memo->font()).fixedPitch());
        // One text block per line of the report, so nothing was split or joined when the text was
        // filled in.
        QCOMPARE(memo->document()->blockCount(), inf->lineas().size());
        int linea = 0;
        for (const QString &l : inf->lineas())
            linea = std::max(linea, memo->fontMetrics().horizontalAdvance(l));
        // The designed width is larger than the longest line, measured in the window's own font,
        // so no line has to be wrapped or cut.
        QVERIFY(inf->tamanoDisenado().width() > linea);
        QScrollBar *barra = memo->verticalScrollBar();
        QVERIFY(barra->maximum() > 0);
        QTest::keyClick(memo, Qt::Key_PageDown);
        QVERIFY(barra->value() > 0);
        QTest::keyClick(memo, Qt::Key_End);
        QCOMPARE(barra->value(), barra->maximum());
        QTest::keyClick(memo, Qt::Key_Up);
        // An arrow key moves by exactly one step of the bar. From the end, that is the maximum
        // less one step.
        QCOMPARE(barra->value(), barra->maximum() - barra->singleStep());
        QTest::keyClick(memo, Qt::Key_PageUp);
        QTest::keyClick(memo, Qt::Key_Home);
        QCOMPARE(barra->value(), 0);
        QTest::keyClick(memo, Qt::Key_Down);
        QCOMPARE(barra->value(), barra->singleStep());
        const QPoint centro = memo->viewport()->rect().center();
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user. The bar was
        // left one step down by the key before, so the wheel must take it further than that.
        QWheelEvent rueda(centro, memo->viewport()->mapToGlobal(centro), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(memo->viewport(), &rueda);
        QVERIFY(barra->value() > barra->singleStep());
        QCoreApplication::processEvents();
        QCOMPARE(hijas<VentanaInforme>(m).size(), 1);
    }
    void informeSeCierraConOtraTecla_data()
    {
        // The key travels as an int, which the data table takes without registering a type, and is
        // turned back into Qt::Key when it is sent.
        QTest::addColumn<int>("tecla");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("una letra") << int(Qt::Key_X);
        QTest::newRow("espacio") << int(Qt::Key_Space);
    }
    void informeSeCierraConOtraTecla()
    {
        QFETCH(int, tecla);
        QVERIFY(abre());
        m->mnuinformeClick();
        QTest::keyClick(Hijo<QPlainTextEdit>(hijas<VentanaInforme>(m).front(), "mminforme"), Qt::Key(tecla));
        QTRY_COMPARE(hijas<VentanaInforme>(m).size(), 0);
    }

    // A value that cannot be read or computed: the message as ever, then the study window
    // in front on "Captura Datos", the cursor on the failing cell.
    void cursorEnLaCeldaQueFalla_data()
    {
        // The point holds the column in x and the row in y, the same order fijaCelda takes.
        QTest::addColumn<QPoint>("celda");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("texto") << QPoint(3, 2) << "abc" << "'abc' is not a valid floating point value.";
        QTest::newRow("cero en tiempo cero") << QPoint(1, 3) << "0" << "Floating point division by zero.";
        // 1e300 is a valid double and is read without error, but its square, about 1e600, is far
        // beyond the limit near 1.8e308. The failure therefore arises in the calculation, and the
        // failing cell still has to be found.
        QTest::newRow("desbordamiento") << QPoint(2, 2) << "1e300" << "Floating point overflow.";
    }
    void cursorEnLaCeldaQueFalla()
    {
        QFETCH(QPoint, celda);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        Estudio f = abre();
        m->mnuinformeClick(); // a window in front of the study's
        QMdiSubWindow *informe = m->areaMdi()->activeSubWindow();
        TEstudio e = f->estudio();
        e.stgdatos.fijaCelda(celda.x(), celda.y(), valor);
        f->cargaEstudio(e);
        // Moves away from the page and the window the test expects at the end, so that both have
        // to be brought back by the failure and cannot simply have been there already.
        f.Thojas->setCurrentIndex(0);
        m->areaMdi()->setActiveSubWindow(informe);
        QVERIFY(qobject_cast<VentanaInforme *>(m->areaMdi()->activeSubWindow()->widget()));
        // Discards whatever was recorded while preparing, so the next call returns just the
        // message of the failing command.
        d->todo();
        m->ejecuta([this] { m->mnudunetClick(); });
        QCOMPARE(d->todo(), QStringList{mensaje});
        QCOMPARE(m->areaMdi()->activeSubWindow()->widget(), f.ventana);
        QCOMPARE(f.Thojas->currentIndex(), 1);
        QCOMPARE(f.stgdatos->currentIndex().column(), celda.x());
        QCOMPARE(f.stgdatos->currentIndex().row(), celda.y());
        // An open cell editor takes the keyboard focus from the grid, so either state means the
        // cursor is in the cell.
        QVERIFY(f.stgdatos->hasFocus() || f.stgdatos->editorAbierto());
    }

    void guardarComoYGuardar()
    {
        Estudio f = abre();
        const QString ruta = dir.filePath(QStringLiteral("copia.w07"));
        f->fijaModificado(true);
        d->archivos.enqueue(ruta);
        QVERIFY(m->FileSaveAs());
        QCOMPARE(d->propuestos, QStringList{Trabajado});
        QCOMPARE(f->windowTitle(), ruta);
        QCOMPARE(m->estado(), QString());
        QCOMPARE(ContenidoDe(ruta), ContenidoDe(Trabajado)); // opened and saved unchanged: same bytes
        // "Guardar" rewrites in place without a dialog.
        f.emetodo->setText(QStringLiteral("Otro método"));
        QVERIFY(m->FileSave());
        QCOMPARE(d->propuestos.size(), 1);
        QCOMPARE(AbreW07(ruta).emetodo, QStringLiteral("Otro método"));
    }

    void guardarEstudioNuevo()
    {
        m->FileNew();
        Estudio f = m->estudioActual();
        TEstudio e = AbreW07(Trabajado);
        // Without this the study would keep the example's path, and saving would write over the
        // example without asking for a name.
        e.archivo.reset();
        f->cargaEstudio(e);
        const QString ruta = dir.filePath(QStringLiteral("nuevo.w07"));
        d->archivos.enqueue(ruta);
        QVERIFY(m->FileSave());
        QCOMPARE(d->propuestos, QStringList{QStringLiteral("Nuevo")});
        QCOMPARE(f->windowTitle(), ruta);
        QTemporaryDir otro;
        const TEstudio leido = AbreW07(ruta);
        // Reads the file back and compares it with what was loaded, so the new study's grid and
        // fields make the full round trip.
        QCOMPARE(leido.stgdatos, e.stgdatos);
        QCOMPARE(leido.emetodo, e.emetodo);
    }

    void guardarQueFalla_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("solo lectura") << "solo-lectura" << "File access denied.";
        QTest::newRow("carpeta inexistente") << "sin-carpeta" << "File not found.";
        QTest::newRow("disco lleno") << "disco-lleno" << "Disk full.";
    }
    void guardarQueFalla()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        Estudio f = abre();
        QString ruta = dir.filePath(caso + QStringLiteral(".w07"));
        const QByteArray anterior("contenido anterior\r\n");
        if (caso == QStringLiteral("sin-carpeta")) {
            ruta = dir.filePath(QStringLiteral("no-existe/estudio.w07"));
        } else {
            QFile previo(ruta);
            QVERIFY(previo.open(QIODevice::WriteOnly));
            previo.write(anterior);
            previo.close();
            if (caso == QStringLiteral("solo-lectura"))
                QVERIFY(previo.setPermissions(QFileDevice::ReadOwner));
        }
        f->fijaModificado(true);
        d->archivos.enqueue(ruta);
        {
            std::optional<SimulaFalloEscritura> fallo;
            if (caso == QStringLiteral("disco-lleno"))
                fallo.emplace();
            m->ejecuta([this] { m->FileSaveAs(); });
        }
        QCOMPARE(d->todo(), QStringList{mensaje});
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QCOMPARE(f->windowTitle(), Trabajado);
        if (caso != QStringLiteral("sin-carpeta"))
            QCOMPARE(ContenidoDe(ruta), anterior);
    }

    // A refused file must leave the main window as it was at the start: the message, no child
    // window, and "Nuevo" and "Abrir" ready for another try.
    void abrirQueFalla()
    {
        const QString ruta = QStringLiteral(FIXTURES_DIR "/archivo-fines-mezclados.w07");
        d->archivos.enqueue(ruta);
        m->ejecuta([this] { m->FileOpen(); });
        QCOMPARE(d->todo(), QStringList{"No se puede abrir el estudio: el archivo mezcla distintos fines de línea (la "
                                        "línea 2 termina distinto que la primera)."});
        QCOMPARE(m->areaMdi()->subWindowList().size(), 0);
        QVERIFY(m.FileNewItem->isEnabled() && m.FileOpenItem->isEnabled() && !m.mnuclose->isEnabled());
    }

    void abrirEstableceEstados()
    {
        Estudio f = abre();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), Trabajado);
        QCOMPARE(m->estado(), QString());
        // One study at a time: while it is open, "Nuevo" and "Abrir" are off.
        QVERIFY(!m.FileNewItem->isEnabled() && !m.FileOpenItem->isEnabled());
        QVERIFY(m.mnuclose->isEnabled() && m.PrintLasser->isEnabled() && m.mnudunet->isEnabled());
        QVERIFY(m.WindowTileItem->isEnabled() && f.pmnudunet->isEnabled());
        // An opened study can be saved and computed before the grid is entered.
        QVERIFY(m.FileSaveItem->isEnabled() && m.mnucalculos->menuAction()->isEnabled());
        // With a study open, another file (a drop, the command line) is not opened.
        m->abreArchivo(Trabajado);
        QCOMPARE(m->areaMdi()->subWindowList().size(), 1);
    }

    void siConGuardadoCanceladoNoCierra()
    {
        Estudio f = abre();
        f.emetodo->setText(QStringLiteral("cambio"));
        // QLineEdit::setText does not emit textEdited, as typing does. Setting the mark directly
        // makes the close question certain, however the window detects changes.
        f->fijaModificado(true);
        m.FileSaveItem->setEnabled(true);
        // Yes, then the save dialog is cancelled: the window stays with its data and mark.
        f->cargaEstudio([&] { TEstudio e = f->estudio(); e.archivo.reset(); return e; }());
        // The study has just been given no file, so "Sí" leads to the save dialog. No path is
        // queued for it, which counts as cancelling, and that must stop the close as well.
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        m->mnucloseClick();
        QCOMPARE(d->preguntas.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(m->estudioActual(), f.ventana);
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QCOMPARE(f.emetodo->text(), QStringLiteral("cambio"));
        // The same when the main window is closing.
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        // close() returns false when the close event was refused; the main window must then still
        // be visible.
        QVERIFY(!m->close());
        QVERIFY(m->isVisible());
        // Yes with a completed save closes it.
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        // The answer and the path are used in turn by one command: the question first, then the
        // save dialog, and the window closes after the file is written.
        d->archivos.enqueue(dir.filePath(QStringLiteral("cierre.w07")));
        m->mnucloseClick();
        QTRY_VERIFY(!m->estudioActual());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("cierre.w07"))));
    }

    // Cancel in the close question keeps the window and the study; also on exit.
    void cancelarAlCerrarYAlSalir()
    {
        Estudio f = abre();
        f.emetodo->setText(QStringLiteral("cambio"));
        f->fijaModificado(true);
        d->respuestas.enqueue(Dialogos::Respuesta::Cancelar);
        m->mnucloseClick();
        QCoreApplication::processEvents();
        QCOMPARE(d->preguntas.size(), 1);
        QCOMPARE(m->estudioActual(), f.ventana);
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QVERIFY(m.mnuclose->isEnabled());
        d->respuestas.enqueue(Dialogos::Respuesta::Cancelar);
        QVERIFY(!m->close());
        QVERIFY(m->isVisible());
        QCOMPARE(f.emetodo->text(), QStringLiteral("cambio"));
        // One question for each attempt, two in total; the main window does not ask a second time
        // for the same study.
        QCOMPARE(d->preguntas.size(), 2);
        QVERIFY(d->archivos.isEmpty() && d->propuestos.isEmpty()); // nothing was saved
    }

    // The last four studies opened or saved, newest first, in "&Archivo"; one that is gone
    // shows the open error and leaves the list. The file dialogs start in the last folder.
    void estudiosRecientes()
    {
        QCOMPARE(m->recientes(), QStringList());
        QVERIFY(!Hijo<QAction>(m.ventana, "FileRecentItem1")->isVisible());
        QStringList rutas;
        for (int i = 1; i <= 5; ++i) {
            const QString ruta = dir.filePath(QStringLiteral("r%1.w07").arg(i));
            QVERIFY(QFile::copy(Trabajado, ruta));
            rutas.prepend(ruta);
            QVERIFY(abre(ruta));
            m->mnucloseClick();
            QTRY_VERIFY(!m->estudioActual());
        }
        QCOMPARE(m->recientes(), rutas.mid(0, 4));
        QAction *primero = Hijo<QAction>(m.ventana, "FileRecentItem1");
        QVERIFY(primero->isVisible() && primero->isEnabled());
        QCOMPARE(primero->text(), QStringLiteral("&1 r5.w07"));
        QCOMPARE(primero->statusTip(), rutas[0]);
        // Opened from the list, as "&Abrir..." opens it.
        QFile::remove(rutas[1]);
        Hijo<QAction>(m.ventana, "FileRecentItem2")->trigger();
        QCOMPARE(d->todo(), QStringList{"File not found."});
        QCOMPARE(m->recientes(), (QStringList{rutas[0], rutas[2], rutas[3]}));
        Hijo<QAction>(m.ventana, "FileRecentItem3")->trigger();
        QVERIFY(m->estudioActual());
        // (Its title may go on to say what the record knows of it: a byte copy of another study's file.)
        QVERIFY2(m->estudioActual()->windowTitle().startsWith(rutas[3]), qPrintable(m->estudioActual()->windowTitle()));
        QCOMPARE(m->recientes().front(), rutas[3]);
        QVERIFY(!Hijo<QAction>(m.ventana, "FileRecentItem1")->isEnabled()); // as "&Abrir..." is
        // The file dialogs start in the folder last used.
        m->FileSaveAs();
        QCOMPARE(d->carpetas.last(), dir.path());
    }

    // "Vista preliminar" shows each page through the routine that prints it.
    void vistaPreliminarComoLaImpresion_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::newRow("información general") << 0;
        QTest::newRow("resultados") << 1;
    }
    void vistaPreliminarComoLaImpresion()
    {
        QFETCH(int, pagina);
        QVERIFY(abre());
        DialogoImpresion *o = m->dialogoImpresion();
        o->fijaOpcion(pagina);
        const QString vista = dir.filePath(QStringLiteral("vista.pdf"));
        const QString impresa = dir.filePath(QStringLiteral("impresa.pdf"));
        d->vistas.enqueue(vista);
        Hijo<QAction>(m.ventana, "FilePreviewItem")->trigger();
        d->impresiones.enqueue(impresa);
        m->PrintLasserClick();
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QVERIFY(d->todo().isEmpty());
        QVERIFY(QFile::exists(vista) && QFile::exists(impresa));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed: the two pages were not compared");
        const TPaginaGris paginaVista = PaginaEnGris(vista, 60);
        QVERIFY(!paginaVista.isNull());
        QVERIFY(PaginaEnGris(impresa, 60) == paginaVista);
        // The preview button of the dialog runs the same, after the same checks.
        Estudio f = m->estudioActual();
        TEstudio e = f->estudio();
        e.stgdatos.fijaCelda(2, 2, QString());
        f->cargaEstudio(e);
        Hijo<QPushButton>(o, "botonVistaPrevia")->click();
        QCOMPARE(d->todo().size(), pagina == 1 ? 1 : 0);
        QCOMPARE(d->vistasPedidas.size(), pagina == 1 ? 1 : 2);
        Hijo<QPushButton>(o, "BitBtn2")->click();
    }

    void letraDeMenuDeshabilitado()
    {
        // Alt+V in the study window reaches "Número de &valoraciones", not "&Ventana".
        m->FileNew();
        Estudio f = m->estudioActual();
        QVERIFY(f && m.WindowMenu->menuAction()->isEnabled());
        // The focus may arrive after the window is shown, so the test waits for it; a key sent
        // earlier would not test the mnemonic from inside the study.
        QTRY_VERIFY(f.emetodo->hasFocus());
        QTest::keyClick(f.emetodo, Qt::Key_V, Qt::AltModifier);
        QVERIFY(f.ereplica->hasFocus());
        // The field has the focus and no menu is open, so Alt+V was not shared between the two
        // captions that carry the letter.
        QVERIFY(!m->menuBar()->activeAction());
        QTest::keyClick(f.ereplica, Qt::Key_R, Qt::AltModifier); // a button's click is animated
        QTRY_COMPARE(f.Thojas->currentIndex(), 1);
        QVERIFY(d->todo().isEmpty());
    }

    // A page printed to a file is offered the study's name with ".pdf" in the study's
    // folder, then in the folder the last such page went to.
    void archivoPdfPropuesto()
    {
        QVERIFY(abre());
        DialogoImpresion *o = m->dialogoImpresion();
        m->PrintLasserClick();
        const QString primero = dir.filePath(QStringLiteral("otra/hoja.pdf"));
        // The target folder must exist before printing into it; its path then becomes the starting
        // folder for the next proposal.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("otra")));
        d->impresiones.enqueue(primero);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        Hijo<QPushButton>(o, "BitBtn1")->click(); // cancelled
        // The first name lies beside the study and the second in "otra". The cancelled print adds
        // its proposal to the record but writes nothing.
        QCOMPARE(d->pdfPropuestos,
                 (QStringList{QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.pdf"),
                              dir.filePath(QStringLiteral("otra/ejemplo-trabajado.pdf"))}));
        QVERIFY(QFile::exists(primero));
        // A study never saved: "Nuevo.pdf".
        QCOMPARE(DialogoImpresion::ArchivoPdfPropuesto(std::nullopt, QStringLiteral("/tmp")), QStringLiteral("/tmp/Nuevo.pdf"));
        Hijo<QPushButton>(o, "BitBtn2")->click();
    }

    // Qt's own texts follow the program's Spanish.
    void textosDeQtEnEspanol()
    {
        if (!CargaTraduccionesQt(*qApp))
            QSKIP("Qt's Spanish translations (qt6-translations-l10n) are not installed");
        // One text from the platform's dialog buttons and one from the file dialog, so the
        // translations are checked in two separate contexts.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
    }

    void dialogoDeImpresion()
    {
        Estudio f = abre();
        QVERIFY(f);
        DialogoImpresion *o = m->dialogoImpresion();
        QVERIFY(o && !o->isVisible());
        m.PrintLasser->trigger();
        QVERIFY(o->isVisible());
        QCOMPARE(o->windowTitle(), QStringLiteral("opciones"));
        QCOMPARE(o->opcion(), 0);

        // Cancelling the print dialog prints nothing and keeps the choice dialog open.
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QVERIFY(d->todo().isEmpty());
        QVERIFY(o->isVisible());

        // The general-information page, with the study as it is when "Aceptar" is pressed.
        f.emetodo->setText(QStringLiteral("Método tecleado"));
        const QString info = dir.filePath(QStringLiteral("info.pdf"));
        d->impresiones.enqueue(info);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QVERIFY(d->todo().isEmpty());
        QVERIFY(QFile::exists(info));

        // Two results pages, each from its own calculation; the results window is untouched.
        m->mnudunetClick();
        VentanaResultados *r = hijas<VentanaResultados>(m).front();
        const QStringList antes = filaDe(Hijo<QTableWidget>(r, "stgdunet"), 3);
        Hijo<QRadioButton>(o, "opcionResultados")->click();
        const QString uno = dir.filePath(QStringLiteral("r1.pdf"));
        const QString dos = dir.filePath(QStringLiteral("r2.pdf"));
        d->impresiones << uno << dos;
        Hijo<QPushButton>(o, "BitBtn1")->click();
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QVERIFY(d->todo().isEmpty());
        QVERIFY(QFile::exists(uno) && QFile::exists(dos));
        QCOMPARE(filaDe(Hijo<QTableWidget>(r, "stgdunet"), 3), antes);

        // "Cancelar" hides it; shown again, it keeps the choice.
        Hijo<QPushButton>(o, "BitBtn2")->click();
        QVERIFY(!o->isVisible());
        m->PrintLasserClick();
        QVERIFY(o->isVisible());
        QCOMPARE(o->opcion(), 1);
        Hijo<QPushButton>(o, "BitBtn2")->click();

        // What the pages say, last, since it needs pdftotext.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the printed pages' texts were not read");
        const QString textoInfo = TextoPdf(info);
        QVERIFY(textoInfo.contains(QStringLiteral("Nombre del método: Método tecleado")));
        QVERIFY(!textoInfo.contains(QStringLiteral("Lista de Medias")));
        const QString textoR = TextoPdf(dos);
        QVERIFY(textoR.contains(QStringLiteral("La Muestra es Inestable")));
        QVERIFY(textoR.contains(QStringLiteral("-6.47398")));
        QCOMPARE(TextoPdf(uno), textoR);
    }

    // The third choice prints the plot page after the results page's checks.
    void imprimeGrafica()
    {
        Estudio f = abre();
        DialogoImpresion *o = m->dialogoImpresion();
        m->PrintLasserClick();
        QCOMPARE(Hijo<QRadioButton>(o, "opcionInfo")->text(), QStringLiteral("Imprime Información General"));
        QCOMPARE(Hijo<QRadioButton>(o, "opcionResultados")->text(), QStringLiteral("Imprime Resultados"));
        QRadioButton *grafica = Hijo<QRadioButton>(o, "opcionGrafica");
        QCOMPARE(grafica->text(), QStringLiteral("Imprime &Gráfica"));
        grafica->click();
        QCOMPARE(o->opcion(), 2);
        const QString pdf = dir.filePath(QStringLiteral("grafica.pdf"));
        d->impresiones.enqueue(pdf);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QVERIFY(d->todo().isEmpty());
        QVERIFY(QFile::exists(pdf));

        TEstudio e = f->estudio();
        e.stgdatos.fijaCelda(3, 1, QStringLiteral("abc"));
        f->cargaEstudio(e);
        const QString otra = dir.filePath(QStringLiteral("grafica-mala.pdf"));
        d->impresiones.enqueue(otra);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QCOMPARE(d->todo(), QStringList{"'abc' is not a valid floating point value."});
        QCOMPARE(d->impresiones.size(), 1); // no printer was asked for
        d->impresiones.clear();
        QVERIFY(!QFile::exists(otra));
        o->fijaOpcion(0);
        Hijo<QPushButton>(o, "BitBtn2")->click();

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the plot page's texts were not read");
        const QString texto = TextoPdf(pdf);
        for (const char *t : {"Gráfica de Intervalos de Confianza", "CondTiemp1", "CondTiemp2", "Estable", "Inestable",
                              "Nombre del método:", "Realizó:"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
    }

    void impresionSinEstudioOIncompleto()
    {
        Estudio f = abre();
        DialogoImpresion *o = m->dialogoImpresion();
        m->PrintLasserClick();
        o->fijaOpcion(1);
        // A results page needs a complete study: the check speaks, no job starts.
        TEstudio e = f->estudio();
        e.stgdatos.fijaCelda(2, 2, QString());
        f->cargaEstudio(e);
        const QString ruta = dir.filePath(QStringLiteral("incompleto.pdf"));
        d->impresiones.enqueue(ruta);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        QCOMPARE(d->todo().size(), 1);
        // The queue is untouched, so the incomplete study was refused before a printer was chosen,
        // and the dialog stays open for another choice.
        QCOMPARE(d->impresiones.size(), 1);
        QVERIFY(!QFile::exists(ruta));
        QVERIFY(o->isVisible());
        d->impresiones.clear();

        // With no study window left, "Aceptar" closes the dialog and prints nothing.
        f->fijaCerrandoAplicacion();
        // The study was told that the application is closing, so its own close rules do not run
        // and it goes without a question. The print dialog is not a child window and remains
        // visible.
        m->areaMdi()->closeAllSubWindows();
        QTRY_VERIFY(!m->estudioActual());
        d->impresiones.enqueue(ruta);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        // Here the missing study is not an error: the dialog just closes, without a message,
        // although a path was waiting.
        QVERIFY(d->todo().isEmpty());
        QVERIFY(!o->isVisible());
        QVERIFY(!QFile::exists(ruta));
    }
};

// The class is declared with Q_OBJECT inside a source file, so the .moc include has to follow it
// for the test slots to be found and linked.
ESTABILIDAD_PRUEBA_VENTANAS(TstComandos)
#include "tst_comandos.moc"
