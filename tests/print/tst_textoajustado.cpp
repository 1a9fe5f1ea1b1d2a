// Texts fitted to a width, on a canvas whose glyphs are all 50 pixels wide (10 to a
// 500-pixel line): where names are cut and lines broken, and that a long text is never
// measured again and again (the characters measured stay a small multiple of its length).
#include "Prueba.h"
#include "core/print/PaginaHistorial.h"
#include "core/print/TextoAjustado.h"

#include <QtTest>

namespace {
// Counts the characters it is asked to measure.
class LienzoQueCuenta final : public Lienzo {
public:
    // Mutable because anchoTexto is const. It only ever grows, so a test that makes several calls
    // sets it back to zero between them.
    mutable qint64 medidos = 0;
    void iniciaDocumento() override {}
    void terminaDocumento() override {}
    void nuevaPagina() override {}
    int anchoPagina() const override { return 4800; }
    void fijaFuente(const QString &, int) override {}
    int altoFuente() const override { return -100; }
    int tamanoFuente() const override { return 12; }
    // Width is strictly proportional to length, so a limit of 500 holds exactly ten characters and
    // the expected cuts can be counted by hand.
    int anchoTexto(const QString &texto) const override
    {
        medidos += texto.size();
        return int(texto.size()) * 50;
    }
    void escribe(int, int, const QString &) override {}
    void mueveA(int, int) override {}
    void lineaA(int, int) override {}
};

const QString Largo = QString(25, QLatin1Char('x'));
} // namespace

class TestTextoAjustado : public QObject {
    Q_OBJECT
private slots:
    void recorta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("visto");
        QTest::newRow("cabe") << "abc" << 500 << "abc";
        QTest::newRow("justo") << "abcdefghij" << 500 << "abcdefghij";
        // The ellipsis counts towards the width: nine letters plus "…" make ten glyphs, exactly
        // 500.
        QTest::newRow("cortado") << "abcdefghijklmnopqrst" << 500 << "abcdefghi…";
        // Nine characters would fit before the ellipsis, but the ninth is a blank. It is dropped,
        // so the result is one glyph shorter than the limit allows.
        QTest::newRow("sin blanco al final") << "abcdefgh jklmnopqrst" << 500 << "abcdefgh…";
        // Not even one 50-pixel glyph fits in 20, yet the ellipsis is still returned, so the
        // result can be wider than the limit.
        QTest::newRow("nada más que los puntos") << "abcdef" << 20 << "…";
    }
    void recorta()
    {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        LienzoQueCuenta l;
        QFETCH(QString, visto);
        QCOMPARE(Recorta(l, texto, ancho), visto);
    }

    void lineas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("porLineas"); // PartePorLineas (names on the pages)
        QTest::addColumn<QStringList>("porAncho");  // PartePorAncho (the history's cells)
        // Empty text gives one empty line, not an empty list.
        QTest::newRow("vacío") << "" << QStringList{""} << QStringList{""};
        QTest::newRow("cabe") << "abc def" << QStringList{"abc def"} << QStringList{"abc def"};
        QTest::newRow("en el blanco") << "aaaa bbbb cccc" << QStringList{"aaaa bbbb", "cccc"}
                                      << QStringList{"aaaa bbbb", "cccc"};
        // The first word fills the line exactly; the blank at the break belongs to neither line.
        QTest::newRow("blanco justo tras lo que cabe")
            << "aaaaaaaaaa bb" << QStringList{"aaaaaaaaaa", "bb"} << QStringList{"aaaaaaaaaa", "bb"};
        QTest::newRow("palabra más ancha que la línea")
            << Largo << QStringList{Largo.left(10), Largo.left(10), Largo.left(5)}
            << QStringList{Largo.left(10), Largo.left(10), Largo.left(5)};
        // Seven more characters would fit after "ab ", but the break at the blank comes first. The
        // long word starts its own line and is then chopped into 10, 10 and 5.
        QTest::newRow("palabra larga tras otra")
            << "ab " + Largo << QStringList{"ab", Largo.left(10), Largo.left(10), Largo.left(5)}
            << QStringList{"ab", Largo.left(10), Largo.left(10), Largo.left(5)};
        // The two functions differ here: PartePorLineas leaves the line feed inside its single
        // line, while PartePorAncho breaks at it.
        QTest::newRow("fin de línea propio") << "uno\ndos" << QStringList{"uno\ndos"} << QStringList{"uno", "dos"};
    }
    void lineas()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, porLineas);
        QFETCH(QStringList, porAncho);
        LienzoQueCuenta l;
        QCOMPARE(PartePorLineas(l, texto, 500), porLineas);
        QCOMPARE(PartePorAncho(l, texto, 500), porAncho);
    }

    // A text of 100 000 characters is measured a few times over, never once per line.
    void textoLargoMedidoPocasVeces_data()
    {
        QTest::addColumn<QString>("texto");
        // Twenty characters repeated 5000 times, the same 100 000 as the single word below.
        QTest::newRow("palabras") << QStringLiteral("corrección del lote ").repeated(5000);
        QTest::newRow("una sola palabra") << QString(100000, QLatin1Char('x'));
    }
    void textoLargoMedidoPocasVeces()
    {
        QFETCH(QString, texto);
        // At 5000 pixels a line holds 100 characters, so there are about 1000 lines. Measuring the
        // whole remainder for each would add up to some 50 million characters, far above this
        // limit of 3 million.
        const qint64 tope = 30 * texto.size();
        LienzoQueCuenta l;
        const QStringList lineas = PartePorLineas(l, texto, 5000);
        QVERIFY2(l.medidos < tope, qPrintable(QString::number(l.medidos)));
        // Shows that the text really was split, so a low count cannot come from skipping the work.
        QVERIFY(lineas.size() >= texto.size() / 100);
        l.medidos = 0;
        PartePorAncho(l, texto, 5000);
        QVERIFY2(l.medidos < tope, qPrintable(QString::number(l.medidos)));
        l.medidos = 0;
        // 99 characters plus the ellipsis. In the text of words the 99th is the final "e" of
        // "lote", so no trailing blank shortens it.
        QCOMPARE(Recorta(l, texto, 5000).size(), 100);
        QVERIFY2(l.medidos < 2 * texto.size(), qPrintable(QString::number(l.medidos)));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TestTextoAjustado)
#include "tst_textoajustado.moc"
