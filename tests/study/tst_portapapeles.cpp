// Blocks of cells from the clipboard and where they land in the grid; the list of recent
// studies. No window.
#include "Prueba.h"
#include "core/shell/Recientes.h"
#include "core/study/Portapapeles.h"

#include <QTest>

// Checks plain functions on values: text into a block of cells and back, the place of a block in
// the grid, and the order of the recent list. A block is a list of rows, each a list of cell
// texts, so bloque[0][1] is the first row's second cell.
class TstPortapapeles : public QObject {
    Q_OBJECT

private slots:
    void bloqueDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<QStringList>>("bloque");
        const QList<QStringList> tresPorDos{{"1", "2"}, {"3", "4"}, {"5", "6"}};
        QTest::newRow("CR LF y tabuladores") << "1\t2\r\n3\t4\r\n5\t6" << tresPorDos;
        QTest::newRow("LF") << "1\t2\n3\t4\n5\t6" << tresPorDos;
        QTest::newRow("CR") << "1\t2\r3\t4\r5\t6" << tresPorDos;
        // The line break at the end closes the third row and does not open an empty fourth one,
        // which would make the block too tall to fit.
        QTest::newRow("salto final, como copian las hojas de cálculo") << "1\t2\r\n3\t4\r\n5\t6\r\n" << tresPorDos;
        QTest::newRow("punto y coma sin tabuladores") << "1;2\n3;4\n5;6\n" << tresPorDos;
        // The separator is chosen for the text as a whole: one tab anywhere makes semicolons
        // ordinary characters, so "1;5" stays one cell.
        QTest::newRow("con tabulador, el punto y coma es texto") << "1;5\t2\n" << QList<QStringList>{{"1;5", "2"}};
        QTest::newRow("blancos alrededor") << "  99.5 \t 100 \n" << QList<QStringList>{{"99.5", "100"}};
        // Two tabs in a row enclose an empty cell. Dropping it would shift the 3 one column to the
        // left.
        QTest::newRow("celda vacía") << "1\t\t3" << QList<QStringList>{{"1", "", "3"}};
        // The comma neither separates cells nor turns into a point.
        QTest::newRow("coma decimal intacta") << "99,5\t100,25" << QList<QStringList>{{"99,5", "100,25"}};
        QTest::newRow("un valor") << "98.7" << QList<QStringList>{{"98.7"}};
    }
    void bloqueDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QList<QStringList>, bloque);
        QCOMPARE(BloqueDeTexto(texto), bloque);
    }

    void valorSimple_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("simple");
        QTest::newRow("número") << "99.5" << true;
        QTest::newRow("con blancos") << " 99 " << true;
        QTest::newRow("tabulador") << "1\t2" << false;
        QTest::newRow("punto y coma") << "1;2" << false;
        // A single line break at the end is enough to make the text a block, even though it would
        // split into just one cell.
        QTest::newRow("salto de línea") << "99\n" << false;
        QTest::newRow("retorno") << "99\r" << false;
    }
    void valorSimple()
    {
        QFETCH(QString, texto);
        QFETCH(bool, simple);
        QCOMPARE(EsValorSimple(texto), simple);
    }

    void textoDeBloque()
    {
        // Rows are joined with CR LF and nothing follows the last one.
        QCOMPARE(TextoDeBloque({{"CONDICIÓN DE ALMACENAJE", "MEDIA ARITMÉTICA"}, {"CondTiemp1", "99"}}),
                 QStringLiteral("CONDICIÓN DE ALMACENAJE\tMEDIA ARITMÉTICA\r\nCondTiemp1\t99"));
        // Copying and pasting back must give the same block, the empty cell included.
        QCOMPARE(BloqueDeTexto(TextoDeBloque({{"1", "", "3"}, {"4", "5", "6"}})),
                 (QList<QStringList>{{"1", "", "3"}, {"4", "5", "6"}}));
    }

    // A grid of 2 conditions and 3 replicates: data columns 1 to 3, rows 1 to 3.
    void colocaBloque_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QList<QStringList>>("bloque");
        QTest::addColumn<int>("columnaFinal"); // 0: refused
        QTest::addColumn<int>("filaFinal");
        QTest::addColumn<QString>("mensaje");
        const QList<QStringList> tresPorTres{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        QTest::newRow("cabe justo") << 1 << 1 << tresPorTres << 1 << 1 << "";
        // From column 2 just columns 2 and 3 remain, so 3 columns do not fit although the 3 rows
        // do. The whole block is refused, not cut.
        QTest::newRow("una columna de más")
            << 2 << 1 << tresPorTres << 0 << 0
            << "No se puede pegar: el bloque tiene 3 filas por 3 columnas y desde la celda elegida sólo caben "
               "3 filas por 2 columnas. No se pegó nada.";
        QTest::newRow("una fila de más")
            << 1 << 3 << QList<QStringList>{{"1"}, {"2"}} << 0 << 0
            << "No se puede pegar: el bloque tiene 2 filas por 1 columna y desde la celda elegida sólo caben "
               "1 fila por 3 columnas. No se pegó nada.";
        // Row 0 and column 0 hold headings, so (0,0) is moved to (1,1) before the size is judged.
        QTest::newRow("en un encabezado: a la primera celda de datos")
            << 0 << 0 << QList<QStringList>{{"1", "2"}} << 1 << 1 << "";
        // From column 3 one column remains. The first row would fit, but the second has 2 cells,
        // and the widest row sets the block's width.
        QTest::newRow("filas desiguales: manda la más ancha")
            << 3 << 1 << QList<QStringList>{{"1"}, {"2", "3"}} << 0 << 0
            << "No se puede pegar: el bloque tiene 2 filas por 2 columnas y desde la celda elegida sólo caben "
               "3 filas por 1 columna. No se pegó nada.";
    }
    void colocaBloque()
    {
        QFETCH(int, columna);
        QFETCH(int, fila);
        QFETCH(QList<QStringList>, bloque);
        QFETCH(int, columnaFinal);
        QFETCH(int, filaFinal);
        QFETCH(QString, mensaje);
        const TEstudio e = EjemploResuelto();
        const auto colocado = ColocaBloque(e.stgdatos, columna, fila, bloque);
        // Column 0 holds labels and can never be a landing place, so 0 is free to mean refused.
        // std::get throws if the result holds the other alternative, so an unexpected outcome
        // cannot pass unnoticed.
        if (columnaFinal == 0) {
            QCOMPARE(std::get<QString>(colocado), mensaje);
            return;
        }
        const TPegado &p = std::get<TPegado>(colocado);
        QCOMPARE(p.columna, columnaFinal);
        QCOMPARE(p.fila, filaFinal);
        QCOMPARE(p.bloque, bloque);
    }

    void recientes()
    {
        QStringList l;
        // Each addition goes to the front, so the list comes out in the reverse of this order.
        // Four entries fill it: the fifth, /e.w07, pushes out /a.w07.
        for (const char *r : {"/a.w07", "/b.w07", "/c.w07", "/d.w07"})
            l = AgregaReciente(l, QLatin1String(r));
        QCOMPARE(l, (QStringList{"/d.w07", "/c.w07", "/b.w07", "/a.w07"}));
        l = AgregaReciente(l, QStringLiteral("/e.w07")); // the oldest leaves
        QCOMPARE(l, (QStringList{"/e.w07", "/d.w07", "/c.w07", "/b.w07"}));
        // A path already listed moves to the front instead of being repeated, so the list stays at
        // four and nothing drops off.
        l = AgregaReciente(l, QStringLiteral("/c.w07")); // once, first
        QCOMPARE(l, (QStringList{"/c.w07", "/e.w07", "/d.w07", "/b.w07"}));
        QCOMPARE(QuitaReciente(l, QStringLiteral("/e.w07")), (QStringList{"/c.w07", "/d.w07", "/b.w07"}));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstPortapapeles)
#include "tst_portapapeles.moc"
