// The printed pages drawn on a recording canvas, compared with the page model:
// line n at y = n * AltoRenglon, position k at x = k * TamLetra.
#include "LienzoRegistro.h"
#include "FirmasDePrueba.h"
#include "Prueba.h"
#include "core/print/PaginaHistorial.h"
#include "core/print/PaginasImpresas.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QtTest>


namespace {

// A text in points at printer pixels (x, y).
QString T(int puntos, int x, int y, const QString &texto)
{
    // The text goes in last, so a percent sign followed by a digit inside it is not taken for a
    // placeholder. The string has the word "texto", points, x and y before the text, which is why
    // tests recover the text with section(' ', 4), spaces inside it included.
    return QStringLiteral("texto %1 %2 %3 %4").arg(puntos).arg(x).arg(y).arg(texto);
}

// A body text at position k of line n, 600 dpi.
QString C(int k, int renglon, const QString &texto)
{
    return T(10, k * 12, renglon * 100, texto);
}

// A name of 100 characters, different for every n.
QString NombreLargo(const QString &que, int n)
{
    // The number stands near the front, so two names still differ once their tails are cut.
    // leftJustified pads with "x" up to 100 characters and would leave a longer string as it is.
    return (QStringLiteral("%1 %2: 40 °C / 75 % HR, frasco ámbar cerrado, ").arg(que).arg(n)).leftJustified(100, QLatin1Char('x'));
}

// N conditions of R replicates; the value in column c, row f reads "vc.f".
TEstudio Estudio(int n, int r)
{
    // Column 1 holds the initial value and condition i sits in column i + 1, so "v6.3" is the
    // third replicate of condition 5. Any value found at the wrong place names the cell it came
    // from.
    return EstudioDePrueba(n, r, [](int c, int f) { return QStringLiteral("v%1.%2").arg(c).arg(f); });
}

// Header at 600 dpi on a 4800-pixel page: glyphs 50 pixels wide at 12 points.
const QStringList Encabezado600{
    "inicia", "fuente ARIAL 12",
    T(12, 1950, 600, "Control de Calidad"),
    T(12, 1200, 700, "Estabilidad Analítica para Muestras Dependientes"),
    "mueve 0 820", "linea 4800 820",
};

// Signature lines, footer right-aligned in the body font (15 x 41 px), rule on line 59.
const QStringList Pie600{
    C(45, 56, "Realizó:_________________________ "),
    C(225, 56, "Revisó:_________________________ "),
    T(10, 4178, 5800, "KORVEN v. w 3.1"),
    "mueve 0 5900", "linea 4800 5900", "termina",
};

// The list stops at the label of the condition count because the lines after it depend on the
// study. The title is centred by its width in the 10-point font: 19 glyphs x 83 / 2 = 788 pixels,
// and (4800 - 788) / 2 = 2006.
const QStringList CamposInfo{
    "fuente ARIAL 10",
    T(10, 2006, 1000, "Información General"),
    C(45, 12, "Nombre del método: Valoración por HPLC"),
    C(45, 13, "Nombre del Analista: Ana Pérez"),
    C(45, 14, "Fecha: 15/12/2026"),
    C(45, 15, "Número de condiciones de almacenaje tiempo (sin el inicial):"),
};

// A local record and its head, as a signed study's outputs name them.
const TAnclaRegistro AnclaDePrueba{QStringLiteral("3f9a-12cd-88e0-b7a1"), true, 42,
                                   QStringLiteral("9c04d1e2aa7f0b35e2d4a1c0b9f8e7d6c5b4a3928170f6e5d4c3b2a190807060")};
} // namespace

class TestPaginasImpresas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. It has to be repeated because
    // resultadosConComa switches to a comma, which would otherwise remain for whatever test runs
    // next.
    void init() { FijaSeparadorDecimal(QLatin1Char('.')); }
    // Runs once after the last test, so the separator fixed by the tests is not left in force.
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    // The height is points x dpi / 72 rounded to the nearest pixel, with a negative sign. The rows
    // pick results on both sides of the half: 10 points give 83.33 at 600 dpi, hence 83, and 41.67
    // at 300 dpi, hence 42.
    void conversionesDeFuente_data()
    {
        QTest::addColumn<int>("puntos");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("leido");
        QTest::newRow("12 pt 600 dpi") << 12 << 600 << -100 << 12;
        QTest::newRow("12 pt 300 dpi") << 12 << 300 << -50 << 12;
        QTest::newRow("10 pt 600 dpi") << 10 << 600 << -83 << 10;
        QTest::newRow("10 pt 300 dpi") << 10 << 300 << -42 << 10;
        // 12 x 75 / 72 is exactly 12.5, so this row tells rounding away from zero (13) from
        // truncation or rounding to even (12).
        QTest::newRow("half goes up") << 12 << 75 << -13 << 12;
        // 12 x 20 / 72 = 3.33 becomes 3 pixels, and 3 x 72 / 20 = 10.8 reads back as 11: at a low
        // resolution the round trip loses the original size.
        QTest::newRow("read back differs") << 12 << 20 << -3 << 11;
    }
    void conversionesDeFuente()
    {
        QFETCH(int, puntos);
        QFETCH(int, dpi);
        QFETCH(int, alto);
        QFETCH(int, leido);
        QCOMPARE(AltoDeFuente(puntos, dpi), alto);
        // The reading starts from the expected height rather than the computed one, so a failure
        // in one conversion does not disturb the check of the other.
        QCOMPARE(PuntosDeAlto(alto, dpi), leido);
    }

    // Centred texts start at (page width - text width) / 2, with glyphs half the font height wide.
    // The narrow page is 501 pixels so that the difference is odd: (501 - 900) / 2 is -199 when
    // truncated, where rounding down would give -200.
    void encabezado_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("600 dpi") << 600 << 4800 << 100 << Encabezado600;
        // Here a glyph is 25 pixels wide, so the 18 characters of the first title take 450 and
        // start at (2400 - 450) / 2 = 975. The rule lies at 8 x 50 + 20 = 420: the line height
        // follows the resolution, the 20-pixel gap does not.
        QTest::newRow("300 dpi") << 300 << 2400 << 50
                                 << QStringList{"inicia", "fuente ARIAL 12",
                                                T(12, 975, 300, "Control de Calidad"),
                                                T(12, 600, 350, "Estabilidad Analítica para Muestras Dependientes"),
                                                "mueve 0 420", "linea 2400 420"};
        // Wider than the page: the truncating division gives a negative x.
        QTest::newRow("narrow page") << 600 << 501 << 100
                                     << QStringList{"inicia", "fuente ARIAL 12",
                                                    T(12, -199, 600, "Control de Calidad"),
                                                    T(12, -949, 700, "Estabilidad Analítica para Muestras Dependientes"),
                                                    "mueve 0 820", "linea 501 820"};
    }
    void encabezado()
    {
        QFETCH(int, dpi);
        QFETCH(int, ancho);
        QFETCH(int, alto);
        QFETCH(QStringList, esperadas);
        LienzoRegistro lienzo(dpi, ancho);
        // The header function opens the job itself but does not end it, so the expected lists
        // begin with "inicia" and have no "termina". The layout it returns is what places the rest
        // of a page.
        const TDisposicionPagina d = ImprimeEncabezado(lienzo);
        QCOMPARE(d.TamEncabezado, 12);
        QCOMPARE(d.TamTexto, 10);
        QCOMPARE(d.AltoRenglon, alto);
        // The column unit is 12 pixels at both resolutions; it is not derived from the 12-point
        // header font.
        QCOMPARE(d.TamLetra, 12);
        COMPARA_LISTAS(lienzo.operaciones, esperadas);
    }

    // N = 5: one block of seven columns, labels to the fifth condition.
    void infoGeneralUnBloque()
    {
        // Five conditions plus the label and initial columns make seven, the most one block takes;
        // a sixth condition opens another block.
        TEstudio e = Estudio(5, 3);
        // The blank is the second replicate of condition 2. It must still be recorded as a text
        // with nothing after its coordinates, so a page that skipped empty cells would fail.
        e.stgdatos.fijaCelda(3, 2, QString()); // an empty cell prints as empty text
        LienzoRegistro lienzo;
        ImprimeInfoGeneral(lienzo, e);

        QStringList esperadas = Encabezado600 + CamposInfo;
        esperadas << C(45, 16, "5") << C(45, 17, "Número de valoraciones (Replicaciones):") << C(45, 18, "3");
        const QStringList encabezados{"", "Inicial", "CondTiemp1", "CondTiemp2", "CondTiemp3", "CondTiemp4", "CondTiemp5"};
        // The first column is at position 45 and the next ones follow every 46 positions: 45 x 12
        // = 540, then steps of 552 pixels.
        const QList<int> xs{540, 1092, 1644, 2196, 2748, 3300, 3852};
        for (int c = 0; c < 7; ++c) {
            esperadas << T(10, xs[c], 2000, encabezados[c]);
            for (int f = 1; f <= 3; ++f)
                esperadas << T(10, xs[c], 2000 + 100 * f,
                               c == 0 ? QStringLiteral("Muestra %1").arg(f)
                               : c == 3 && f == 2 ? QString()
                                                  : QStringLiteral("v%1.%2").arg(c).arg(f));
        }
        esperadas << Pie600;
        COMPARA_LISTAS(lienzo.operaciones, esperadas);
    }

    // N = 6: a second block, two lines below the first, with the labels again and the
    // sixth condition under "Inicial".
    void infoGeneralDosBloques()
    {
        LienzoRegistro lienzo;
        ImprimeInfoGeneral(lienzo, Estudio(6, 3));
        const QStringList t = lienzo.textos();
        // Two header texts, eight for the title and fields, nine columns of four texts (seven in
        // the first block, labels and condition 6 in the second) and three in the footer.
        QCOMPARE(t.size(), 2 + 8 + 8 * 4 + 4 + 3);
        QVERIFY(t.contains(T(10, 3852, 2300, "v6.3")));            // condition 5, first block
        const QStringList segundo{T(10, 540, 2600, ""),           T(10, 540, 2700, "Muestra 1"),
                                  T(10, 540, 2800, "Muestra 2"),  T(10, 540, 2900, "Muestra 3"),
                                  T(10, 1092, 2600, "CondTiemp6"), T(10, 1092, 2700, "v7.1"),
                                  T(10, 1092, 2800, "v7.2"),       T(10, 1092, 2900, "v7.3")};
        QCOMPARE(t.mid(t.indexOf(T(10, 3852, 2300, "v6.3")) + 1, 8), segundo);
        QCOMPARE(t.mid(t.size() - 3), Pie600.mid(0, 3));
        // One job started and none left open: the second block must not begin a job of its own.
        QCOMPARE(lienzo.trabajos, 1);
        QCOMPARE(lienzo.abiertos, 0);
    }

    // The largest study ends its second block on line 43, above the signatures.
    void infoGeneralDiezPorDiez()
    {
        LienzoRegistro lienzo;
        ImprimeInfoGeneral(lienzo, Estudio(10, 10));
        const QStringList t = lienzo.textos();
        QCOMPARE(t.size(), 2 + 8 + 7 * 11 + 11 + 5 * 11 + 3);
        QVERIFY(t.contains(T(10, 1092, 3300, "CondTiemp6")));
        QVERIFY(t.contains(T(10, 540, 4300, "Muestra 10")));
        QVERIFY(t.contains(T(10, 3300, 4300, "v11.10")));
        QVERIFY(t.contains(T(10, 3852, 3000, "v6.10")));
    }

    // Counts are read before the job starts: a bad count leaves no job behind and
    // a later page still prints.
    void cuentasAntesDelTrabajo_data()
    {
        // The counts are the raw strings a user may have typed. The conversion is strict, so a
        // trailing space is enough to refuse "3 ", and the message quotes the text unchanged.
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("N not integer") << "3a" << "3" << "'3a' is not a valid integer value";
        QTest::newRow("R not integer") << "3" << "3 " << "'3 ' is not a valid integer value";
        QTest::newRow("N empty") << "" << "3" << "'' is not a valid integer value";
        QTest::newRow("N over 10") << "11" << "3" << "Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo.";
        QTest::newRow("R over 10") << "3" << "12" << "Datos fuera de rango, de 2 a 10 valoraciones replicaciones.";
    }
    void cuentasAntesDelTrabajo()
    {
        QFETCH(QString, n);
        QFETCH(QString, r);
        QFETCH(QString, mensaje);
        // The grid stays a valid 3 by 3 and only the count texts are replaced, so the error can
        // come from nothing else.
        TEstudio e = Estudio(3, 3);
        e.econdicion = n;
        e.ereplica = r;
        LienzoRegistro lienzo;
        QCOMPARE(MensajeDeError([&] { ImprimeInfoGeneral(lienzo, e); }), mensaje);
        // Not even "inicia" may have been recorded when the error is thrown.
        QVERIFY(lienzo.operaciones.isEmpty());
        // The results page takes the study from the one road, which reads N first (an empty
        // N is the completeness check's first fault instead).
        if ((mensaje.contains(QStringLiteral("condiciones")) || r == QStringLiteral("3")) && !n.isEmpty()) {
            // Only the rows with a faulty, non-empty N get here: "3a" and "11". ConResultados is
            // called inside the lambda, so an error it throws before any drawing is caught and
            // compared too.
            QCOMPARE(MensajeDeError([&] { ImprimeResultados(lienzo, ConResultados(e, ResultadosEjemplo())); }), mensaje);
            QVERIFY(lienzo.operaciones.isEmpty());
        }
        // The same canvas is used again on purpose: a total of one job proves that the failed
        // calls started none.
        ImprimeInfoGeneral(lienzo, Estudio(3, 3));
        QCOMPARE(lienzo.trabajos, 1);
        QCOMPARE(lienzo.abiertos, 0);
    }

    // Empty ranges draw nothing of the grid.
    void infoGeneralCuentasNegativas()
    {
        // Both texts are valid integers and below zero, so the conversion accepts them and the
        // information page goes on without an error. The grid loops then run no times, and neither
        // headings nor sample labels appear among the 13 texts.
        TEstudio e = Estudio(3, 3);
        e.econdicion = QStringLiteral("-2");
        e.ereplica = QStringLiteral("-1");
        LienzoRegistro lienzo;
        ImprimeInfoGeneral(lienzo, e);
        QCOMPARE(lienzo.textos().size(), 2 + 8 + 3);
    }

    // Names of 100 characters for ten conditions and ten replicates: on every page no
    // text runs into another, each cut name ends in "…", and every name cut on a page
    // stands whole on it once.
    void nombresLargos_data()
    {
        // The information page shows both condition and sample names, hence 20; the other two
        // pages show only the conditions, hence 10.
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("nombres"); // names cut on the page
        QTest::newRow("información general") << 0 << 20;
        QTest::newRow("resultados") << 1 << 10;
        QTest::newRow("gráfica") << 2 << 10;
    }
    void nombresLargos()
    {
        QFETCH(int, pagina);
        QFETCH(int, nombres);
        // The cells must hold numbers because CalculaEstudio runs for every row, the information
        // page included. The 0.1 step between replicates keeps them from being equal.
        TEstudio e = EstudioDePrueba(10, 10, [](int c, int f) { return QString::number(100 - c * 0.5 + f * 0.1); });
        QStringList largos;
        for (int i = 1; i <= 10; ++i) {
            e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(i), 0, NombreLargo(QStringLiteral("Condición"), i));
            e.stgdatos.fijaCelda(0, i, NombreLargo(QStringLiteral("Muestra"), i));
            // The expected name is read back from the grid, so the comparison uses what the page
            // will actually be given.
            largos << e.stgdatos.celda(TRejilla::ColumnaCondicion(i), 0);
            if (pagina == 0)
                largos << e.stgdatos.celda(0, i);
        }
        const TEstudioCalculado calculado = CalculaEstudio(e);
        LienzoRegistro lienzo;
        if (pagina == 0)
            ImprimeInfoGeneral(lienzo, e);
        else if (pagina == 1)
            ImprimeResultados(lienzo, calculado);
        else
            ImprimeGrafica(lienzo, calculado);
        // The canvas reports pairs of texts that overlap; one that ran into its neighbour instead
        // of being cut would show up here.
        COMPARA_LISTAS(lienzo.textosEncimados(), QStringList());
        QStringList textos;
        // Drops the first four fields, the word "texto", points, x and y, and keeps the text
        // itself.
        for (const QString &t : lienzo.textos())
            textos << t.section(QLatin1Char(' '), 4);
        // count() compares entire strings, so the shortened copies ending in "…" are not counted,
        // and a full name printed twice fails as well as one not printed.
        for (const QString &largo : std::as_const(largos))
            QVERIFY2(textos.count(largo) == 1, qPrintable(largo));
        QCOMPARE(largos.size(), nombres);
        int cortados = 0;
        for (const QString &t : std::as_const(textos))
            cortados += t.endsWith(QStringLiteral("…")) ? 1 : 0;
        // A lower bound, since one name can be cut in several places: the results page lists the
        // conditions in two tables, and the information page repeats the sample labels in its
        // second block.
        QVERIFY(cortados >= nombres);
        QVERIFY(textos.contains(QStringLiteral("Nombres completos:")));
        // Every text stays inside the page.
        for (const QString &t : lienzo.textos()) {
            const QStringList p = t.split(QLatin1Char(' '));
            // The width is estimated as glyphs x font height / 2, with the minus sign undoing the
            // negative height. Ten characters at 10 points take 10 x 83 / 2 = 415 pixels, so they
            // may start no further right than 4385.
            QVERIFY2(p[2].toInt() >= 0 && p[2].toInt() + int(t.section(QLatin1Char(' '), 4).size()) * -AltoDeFuente(p[1].toInt(), 600) / 2 <= 4800,
                     qPrintable(t));
        }
    }

    // The three pages in one job: each exactly as printed alone, then its number.
    void todasLasPaginas()
    {
        // One calculated study feeds both the joint job and the three separate ones, so any
        // difference comes from the printing.
        const TEstudioCalculado calculado = CalculaEstudio(EjemploResuelto());
        LienzoRegistro todas, info, resultados, grafica;
        ImprimeTodas(todas, calculado);
        ImprimeInfoGeneral(info, calculado.estudio);
        ImprimeResultados(resultados, calculado);
        ImprimeGrafica(grafica, calculado);
        QCOMPARE(todas.trabajos, 1);
        QCOMPARE(todas.abiertos, 0);
        const auto cuerpo = [](const LienzoRegistro &l, int n) {
            return l.operaciones.mid(1, l.operaciones.size() - 2) << C(45, 58, QStringLiteral("Página %1 de 3").arg(n));
        };
        // The page breaks stand between the bodies only: two for three pages, with none before the
        // first or after the last.
        const QStringList esperadas = QStringList{"inicia"} + cuerpo(info, 1) + QStringList{"pagina"} + cuerpo(resultados, 2)
            + QStringList{"pagina"} + cuerpo(grafica, 3) + QStringList{"termina"};
        COMPARA_LISTAS(todas.operaciones, esperadas);
    }

    // Under a criterion in force the equivalence page follows the three, exactly as printed
    // alone but for its number; with ten conditions of long names and every note, no text
    // runs into another or off the page.
    void paginaDeEquivalencia()
    {
        TEstudioCalculado calculado = CalculaEstudio(EjemploResuelto());
        JuzgaConCriterio(calculado, TCriterioVigente{{5.0}, QStringLiteral("M"), 3});
        LienzoRegistro todas, equivalencia;
        ImprimeTodas(todas, calculado);
        ImprimeEquivalencia(equivalencia, calculado);
        QCOMPARE(todas.trabajos, 1);
        QCOMPARE(todas.operaciones.count(QStringLiteral("pagina")), 3);
        const qsizetype cuarta = todas.operaciones.lastIndexOf(QStringLiteral("pagina")) + 1;
        COMPARA_LISTAS(todas.operaciones.mid(cuarta, todas.operaciones.size() - cuarta - 1),
                       equivalencia.operaciones.mid(1, equivalencia.operaciones.size() - 2)
                           << C(45, 58, QStringLiteral("Página 4 de 4")));
        QVERIFY(todas.textos().contains(C(45, 58, QStringLiteral("Página 1 de 4"))));

        TEstudio e = EstudioDePrueba(10, 10, [](int c, int f) { return QString::number(100 - c * 0.5 + f * 0.1); });
        for (int i = 1; i <= 10; ++i)
            e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(i), 0,
                                 QStringLiteral("Luz: %1 meses, frasco ámbar cerrado, ").arg(i).leftJustified(100, QLatin1Char('x')));
        TEstudioCalculado diez = CalculaEstudio(e);
        JuzgaConCriterio(diez, TCriterioVigente{{2.0}, {}, 0});
        QVERIFY(diez.equivalencia->resultado && diez.equivalencia->resultado->estableHasta);
        LienzoRegistro lienzo;
        ImprimeEquivalencia(lienzo, diez);
        COMPARA_LISTAS(lienzo.textosEncimados(), QStringList());
        for (const QString &t : lienzo.textos()) {
            const QStringList p = t.split(QLatin1Char(' '));
            QVERIFY2(p[2].toInt() >= 0 && p[2].toInt() + int(t.section(QLatin1Char(' '), 4).size()) * -AltoDeFuente(p[1].toInt(), 600) / 2 <= 4800,
                     qPrintable(t));
        }
        QVERIFY(lienzo.textos().contains(C(45, 45, QStringLiteral("Nombre del método: ") + e.emetodo)));

        // Signed: the block in the foot, each note still whole above the study's fields,
        // nothing over another.
        TFirmasEstudio firmado = FirmasDePrueba(3);
        firmado.registro = AnclaDePrueba;
        LienzoRegistro firmada;
        ImprimeEquivalencia(firmada, diez, firmado);
        COMPARA_LISTAS(firmada.textosEncimados(), QStringList());
        // The texts between two heights of a page, as one line.
        const auto entre = [](const LienzoRegistro &l, int desde, int hasta) {
            QString texto;
            for (const QString &t : l.textos())
                if (const int y = t.section(QLatin1Char(' '), 3, 3).toInt(); y >= desde && y < hasta)
                    texto += t.section(QLatin1Char(' '), 4) + QLatin1Char(' ');
            return texto.simplified();
        };
        const QString pie = entre(firmada, 5050, 5800);
        for (const TFirma &f : firmado.firmas)
            QVERIFY2(pie.contains(TextoFirma(f)), qPrintable(pie));
        QVERIFY2(pie.contains(TextoAncla(AnclaDePrueba)), qPrintable(pie));
        const QString notas = entre(lienzo, 5100, 5600);
        QVERIFY(!notas.isEmpty());
        QVERIFY2(entre(firmada, 4100, 4500).contains(notas), qPrintable(entre(firmada, 4100, 4500)));
    }

    // The worked example, N = 2: every operation of the page.
    void resultadosEjemplo()
    {
        LienzoRegistro lienzo;
        ImprimeResultados(lienzo, ConResultados(EjemploResuelto(), ResultadosEjemplo()));
        QStringList esperadas = Encabezado600;
        esperadas << "fuente ARIAL 10"
                  << T(10, 1321, 1000, "Lista de Medias Aritméticas e Intervalo de Confianza")
                  << C(45, 12, "Condición de Almacenaje") << C(135, 12, "Media") << C(190, 12, "LIC")
                  << C(245, 12, "LSC") << C(295, 12, "Interpretación") << C(135, 13, "Aritmética")
                  << C(46, 14, "Tiempo Cero") << C(135, 14, "100")
                  << C(45, 15, "CondTiemp1") << C(135, 15, "99") << C(190, 15, "-3.47398")
                  << C(245, 15, "1.47398") << C(295, 15, "La Muestra es Estable")
                  << C(45, 16, "CondTiemp2") << C(135, 16, "96") << C(190, 16, "-6.47398")
                  << C(245, 16, "-1.52602") << C(295, 16, "La Muestra es Inestable")
                  << C(45, 19, "Condición de Almacenaje") << C(135, 19, "Dif. Absoluta")
                  << C(195, 19, "Desv. Est.") << C(250, 19, "Coef. de Var.")
                  << C(45, 20, "CondTiemp1") << C(135, 20, "1") << C(195, 20, "1") << C(250, 20, "1.0101")
                  << C(45, 21, "CondTiemp2") << C(135, 21, "4") << C(195, 21, "1") << C(250, 21, "1.04167")
                  << C(45, 24, "      Promedio Total               =  97.5")
                  << C(45, 25, "Coeficiente de Variación Total   =  1.9188")
                  << C(45, 26, "Desviación Estándar Total         =  1.87083")
                  << C(45, 45, "Nombre del método: Valoración por HPLC")
                  << C(45, 46, "Nombre del Analista: Ana Pérez")
                  << C(45, 47, "Número de condiciones de almacenaje tiempo (sin el inicial): 2")
                  << C(45, 48, "Número de valoraciones (Replicaciones): 3")
                  << C(45, 49, "Fecha: 15/12/2026")
                  << Pie600;
        COMPARA_LISTAS(lienzo.operaciones, esperadas);
    }

    // A signed study's every page: its signature block (each signer's name, ID, meaning,
    // date and time with the offset, the code and the record with its head when known)
    // from line 50 down to the footer in place of the blank rules; the rest as unsigned.
    void bloqueDeFirmas_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("firmas");
        QTest::addColumn<bool>("conRegistro");
        QTest::addColumn<QStringList>("bloque");
        const QString ana = QStringLiteral("Realizado por: Ana Pérez (ana), 2026-12-15 10:31:02 -06:00");
        const QString eva = QStringLiteral("Revisado por: Eva Ruiz (eva), 2026-12-15 11:05:40 -06:00");
        const QString jon = QStringLiteral("Aprobado por: Jon Díaz (jon), 2026-12-15 12:40:09 -06:00");
        const QString codigo = QStringLiteral("Código de verificación: c22138682a85");
        QTest::newRow("información general, realizado") << 0 << 1 << false << QStringList{ana, codigo};
        QTest::newRow("resultados, las tres y el registro")
            << 1 << 3 << true
            // The record's line is broken at a blank to keep within the margins.
            << QStringList{ana, eva, jon, codigo,
                           QStringLiteral("Registro 3f9a-12cd-88e0-b7a1 (registro local); última entrada: 42, huella"),
                           QStringLiteral("9c04d1e2aa7f0b35")};
        QTest::newRow("gráfica, revisado") << 2 << 2 << false << QStringList{ana, eva, codigo};
    }
    void bloqueDeFirmas()
    {
        QFETCH(int, pagina);
        QFETCH(int, firmas);
        QFETCH(bool, conRegistro);
        QFETCH(QStringList, bloque);
        const TEstudioCalculado c = ConResultados(EjemploResuelto(), ResultadosEjemplo());
        TFirmasEstudio firmado = FirmasDePrueba(firmas);
        if (conRegistro)
            firmado.registro = AnclaDePrueba;
        const auto pinta = [&](Lienzo &l, const TFirmasEstudio &f) {
            if (pagina == 0)
                ImprimeInfoGeneral(l, c.estudio, f);
            else if (pagina == 1)
                ImprimeResultados(l, c, f);
            else
                ImprimeGrafica(l, c, f);
        };
        LienzoRegistro sin;
        pinta(sin, {});
        LienzoRegistro con;
        pinta(con, firmado);
        // Half a line below line 50; 10 points at 600 dpi: 83 pixels high, a line every 91.
        QStringList esperadas{QStringLiteral("fuente ARIAL 10")};
        for (int i = 0; i < bloque.size(); ++i)
            esperadas << T(10, 540, 5050 + 91 * i, bloque[i]);
        esperadas << QStringLiteral("fuente ARIAL 10");
        QStringList sinRenglones = sin.operaciones;
        const qsizetype renglones = sinRenglones.indexOf(Pie600[0]);
        QVERIFY(renglones > 0 && sinRenglones.value(renglones + 1) == Pie600[1]);
        sinRenglones.remove(renglones, 2);
        COMPARA_LISTAS(con.operaciones, sinRenglones.mid(0, renglones) + esperadas + sinRenglones.mid(renglones));
    }

    // A block too long for its band at the body's size takes a smaller one, its lines
    // broken at blanks, and stays between the study's fields and the footer.
    void bloqueLargo()
    {
        TFirmasEstudio firmado = FirmasDePrueba(3);
        for (TFirma &f : firmado.firmas) {
            f.nombre = NombreLargo(QStringLiteral("Firmante"), int(f.entrada)).left(60);
            f.restablecidaPor = QStringLiteral("administracion.del.laboratorio");
        }
        firmado.registro = AnclaDePrueba;
        LienzoRegistro l;
        ImprimeResultados(l, ConResultados(EjemploResuelto(), ResultadosEjemplo()), firmado);
        QCOMPARE(l.textosEncimados(), QStringList());
        QString bloque;
        for (const QString &op : l.textos()) {
            const QStringList p = op.split(QLatin1Char(' '));
            if (p[3].toInt() < 5050)
                continue;
            if (p[3].toInt() >= 5800)
                break;
            QVERIFY2(p[1].toInt() < 10, qPrintable(op));
            bloque += op.section(QLatin1Char(' '), 4) + QLatin1Char(' ');
        }
        for (const TFirma &f : firmado.firmas)
            QVERIFY2(bloque.simplified().contains(TextoFirma(f)), qPrintable(bloque));
        QVERIFY2(bloque.simplified().contains(TextoAncla(AnclaDePrueba)), qPrintable(bloque));
    }

    // N = 10: rows 15..24, second table on 27..37, totals end on line 42; each row's
    // verdict is the one the results carry.
    void resultadosDiez()
    {
        const QStringList veredictos{"Estable", "Estable", "Inestable", "Inestable", "Estable",
                                     "Inestable", "Estable", "Estable", "Estable", "Estable"};
        TResultados r;
        for (int i = 1; i <= 10; ++i) {
            r.Media[i] = 100 - i;
            r.LIC[i] = -0.5;
            r.LSC[i] = 1.2;
        }
        r.LIC[3] = 0.3, r.LSC[3] = 2.1;
        r.LIC[4] = -2.1, r.LSC[4] = -0.3;
        r.LIC[5] = 0, r.LSC[5] = 0;
        r.LIC[6] = 1e-300, r.LSC[6] = 2; // prints as a tiny number, still above zero
        r.CoefVar[10] = 0.00004;
        r.Media[7] = 99.833333333;
        for (int i = 1; i <= 10; ++i)
            r.Veredicto[i] = veredictos[i - 1] == QLatin1String("Estable") ? TVeredicto::Estable : TVeredicto::Inestable;
        LienzoRegistro lienzo;
        ImprimeResultados(lienzo, ConResultados(Estudio(10, 3), r));
        const QStringList t = lienzo.textos();

        for (int i = 1; i <= 10; ++i) {
            QVERIFY(t.contains(C(45, 14 + i, QStringLiteral("CondTiemp%1").arg(i))));
            QVERIFY2(t.contains(C(295, 14 + i, "La Muestra es " + veredictos[i - 1])), qPrintable(QString::number(i)));
            QVERIFY(t.contains(C(45, 27 + i, QStringLiteral("CondTiemp%1").arg(i))));
        }
        QVERIFY(t.contains(C(135, 21, "99.8333")));
        QVERIFY(t.contains(C(250, 37, "4E-5")));
        QVERIFY(t.contains(C(135, 14, "100")));
        QVERIFY(t.contains(C(45, 27, "Condición de Almacenaje")));
        QVERIFY(t.contains(C(45, 40, "      Promedio Total               =  0")));
        QVERIFY(t.contains(C(45, 42, "Desviación Estándar Total         =  0")));
        QVERIFY(t.contains(C(45, 45, "Nombre del método: Valoración por HPLC")));
        QCOMPARE(t.size(), 2 + 1 + 8 + 5 * 10 + 4 + 4 * 10 + 3 + 5 + 3);
    }

    // No conditions (a value no study reaches through the check, built by hand): the tables
    // keep the places they have for N = 0.
    void resultadosSinCondiciones()
    {
        TEstudioCalculado sinCondiciones;
        sinCondiciones.estudio = EjemploResuelto();
        sinCondiciones.resultados = ResultadosEjemplo();
        LienzoRegistro lienzo;
        ImprimeResultados(lienzo, sinCondiciones);
        const QStringList t = lienzo.textos();
        QVERIFY(t.contains(C(135, 14, "100")));
        QVERIFY(t.contains(C(45, 17, "Condición de Almacenaje")));
        QVERIFY(t.contains(C(45, 20, "      Promedio Total               =  97.5")));
        QVERIFY(t.contains(C(45, 22, "Desviación Estándar Total         =  1.87083")));
        QCOMPARE(t.size(), 2 + 1 + 8 + 4 + 3 + 5 + 3);
    }

    // At 300 dpi the lines are 50 pixels apart and the columns stay 12 pixels a unit.
    void resultados300dpi()
    {
        LienzoRegistro lienzo(300, 2400);
        ImprimeResultados(lienzo, ConResultados(EjemploResuelto(), ResultadosEjemplo()));
        const QStringList t = lienzo.textos();
        QVERIFY(t.contains(T(10, 1620, 700, "100")));
        QVERIFY(t.contains(T(10, 3540, 800, "La Muestra es Inestable")));
        QVERIFY(t.contains(T(10, 540, 1300, "Desviación Estándar Total         =  1.87083")));
        QCOMPARE(lienzo.operaciones.mid(lienzo.operaciones.size() - 3),
                 QStringList({"mueve 0 2950", "linea 2400 2950", "termina"}));
    }

    void resultadosConComa()
    {
        // Set after init() has chosen the point, so it holds for this test alone. The checks cover
        // a mean, a negative limit and a total, as each is drawn in a different part of the page.
        FijaSeparadorDecimal(QLatin1Char(','));
        TResultados r = ResultadosEjemplo();
        r.Media[1] = 99.833333333;
        LienzoRegistro lienzo;
        ImprimeResultados(lienzo, ConResultados(EjemploResuelto(), r));
        const QStringList t = lienzo.textos();
        QVERIFY(t.contains(C(135, 15, "99,8333")));
        QVERIFY(t.contains(C(190, 16, "-6,47398")));
        QVERIFY(t.contains(C(45, 24, "      Promedio Total               =  97,5")));
    }

    // A long history: one job, numbered pages, every row printed once and whole, a
    // reason too long for its column wrapped rather than cut.
    void historialEnVariasPaginas()
    {
        QList<TFilaHistorial> filas;
        // The minutes repeat after 60 rows, so the time cannot identify a row; the old and new
        // values, "a1" to "a150" and "n1" to "n150", do.
        for (int i = 1; i <= 150; ++i) {
            TFilaHistorial f;
            f.entrada = i;
            f.fechaHora = QStringLiteral("15/12/2026 10:%1:00 -06:00").arg(i % 60, 2, 10, QLatin1Char('0'));
            f.usuario = QStringLiteral("ana");
            f.accion = QStringLiteral("guardado");
            f.lugar = QStringLiteral("Celda columna 2, fila 1");
            f.anterior = QStringLiteral("a%1").arg(i);
            f.nuevo = QStringLiteral("n%1").arg(i);
            filas << f;
        }
        const QString largo = QStringLiteral("Corrección de transcripción del cuaderno de laboratorio número 7, "
                                             "página 12, según la revisión del supervisor");
        // Index 70 is entry 71, in the middle of the list; it is the only row given a reason.
        filas[70].motivo = largo;
        LienzoRegistro lienzo;
        ImprimeHistorial(lienzo, QStringLiteral("/datos/estudio.w07"), filas);
        QCOMPARE(lienzo.trabajos, 1);
        QCOMPARE(lienzo.abiertos, 0);
        // A "pagina" operation is recorded between pages, so the page count is one more than the
        // number of breaks.
        const int paginas = int(lienzo.operaciones.count(QStringLiteral("pagina"))) + 1;
        QVERIFY(paginas > 1);
        QStringList textos;
        for (const QString &t : lienzo.textos())
            textos << t.section(QLatin1Char(' '), 4);
        // Every page number carries the final total, so the rows must have been divided into pages
        // before the first number is drawn.
        for (int p = 1; p <= paginas; ++p)
            QCOMPARE(textos.count(QStringLiteral("Página %1 de %2").arg(p).arg(paginas)), 1);
        // The column headings are drawn again on each page.
        QCOMPARE(textos.count(QStringLiteral("Fecha y hora")), paginas);
        for (int i = 1; i <= 150; ++i) {
            // Entire strings are compared, so "a1" is not found in "a10"; a count of one rules out
            // rows lost or repeated at a page break.
            QCOMPARE(textos.count(QStringLiteral("a%1").arg(i)), 1);
            QCOMPARE(textos.count(QStringLiteral("n%1").arg(i)), 1);
        }
        // Collects the pieces of the reason in drawing order. Texts of three characters or fewer
        // are left out because something as short as "12" could occur in the sentence by chance.
        QStringList partes;
        for (const QString &t : textos)
            if (largo.contains(t) && t.size() > 3)
                partes << t;
        QVERIFY(partes.size() > 1);
        // Joining with single spaces must rebuild the sentence, so lines may break only at a
        // space, and no word may be split, dropped or drawn out of order.
        QCOMPARE(partes.join(QLatin1Char(' ')), largo);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the code moc generates for it must be
// included after the class, as the next line does; without it the program would not link.
ESTABILIDAD_PRUEBA_NUCLEO(TestPaginasImpresas)
#include "tst_paginasimpresas.moc"
