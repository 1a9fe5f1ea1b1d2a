// The interval plot drawn on the recording canvas: where the zero line and each
// interval's ends fall, read against the axis's own ticks; how stable and unstable
// conditions are told apart; the axis's steps and labels; the printed plot page.
#include "core/print/Grafica.h"
#include "core/print/PaginasImpresas.h"
#include "core/rtl/Conversiones.h"

#include "LienzoRegistro.h"
#include "Prueba.h"

#include <QTest>
#include <cmath>

namespace {
// Colours are kept as the "r g b" text that follows the word "color" in a recorded operation, so
// they compare directly with what Dibujo stores.
const QString Azul = QStringLiteral("0 114 178");
const QString Naranja = QStringLiteral("213 94 0");
const QString Negro = QStringLiteral("0 0 0");
const QString Blanco = QStringLiteral("255 255 255");

struct Segmento {
    int x1, y1, x2, y2, grosor;
    QString color;
};
struct Texto {
    int x, y;
    QString texto, color;
};
struct Rectangulo {
    int x, y, ancho, alto;
    bool relleno;
    QString color;
};

// The recorded operations as what they draw, each with the colour and width current then.
struct Dibujo {
    QList<Segmento> segmentos;
    QList<Texto> textos;
    QList<Rectangulo> rectangulos;

    // Replays the log with a pen state: colour, width and position carry over from one operation
    // to the next until changed. The state starts at black, width 1, position 0,0, also when a
    // slice of a longer log is passed.
    explicit Dibujo(const QStringList &operaciones)
    {
        QString color = Negro;
        int grosor = 1, x = 0, y = 0;
        for (const QString &op : operaciones) {
            const QStringList p = op.split(QLatin1Char(' '));
            if (p[0] == QLatin1String("color")) {
                color = p.mid(1).join(QLatin1Char(' '));
            } else if (p[0] == QLatin1String("grosor")) {
                grosor = p[1].toInt();
            } else if (p[0] == QLatin1String("mueve")) {
                x = p[1].toInt();
                y = p[2].toInt();
            } else if (p[0] == QLatin1String("linea")) {
                // A recorded line holds just its end point. Its start is the current position,
                // which then moves to that end, so lines in a row join up without a "mueve"
                // between them.
                segmentos << Segmento{x, y, p[1].toInt(), p[2].toInt(), grosor, color};
                x = p[1].toInt();
                y = p[2].toInt();
            } else if (p[0] == QLatin1String("texto")) {
                // "texto 10 540 4500 Fecha: 15/12/2026" gives x 540 and y 4500. The size in p[1]
                // is skipped, and the text is taken from field 4 to the end of the operation so
                // that its own spaces survive the split.
                textos << Texto{p[2].toInt(), p[3].toInt(), op.section(QLatin1Char(' '), 4), color};
            } else if (p[0] == QLatin1String("rectangulo")) {
                rectangulos << Rectangulo{p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt(),
                                          p[5] == QLatin1String("relleno"), color};
            }
        }
    }
    // Returns the first text that matches exactly. Texts drawn twice are not told apart.
    Texto texto(const QString &t) const
    {
        for (const Texto &x : textos)
            if (x.texto == t)
                return x;
        // A text that was not drawn comes back empty at 0,0 with no colour, so callers test
        // isEmpty() or compare a position or colour that this result cannot meet.
        return {0, 0, {}, {}};
    }
};

TEstudioCalculado Calcula(const TEstudio &e)
{
    return CalculaEstudio(e);
}

// 10 pt at 600 dpi, as LienzoRegistro measures it.
constexpr int H = 83;
// This width singles out the interval lines and the zero line from the thinner segments.
constexpr int Grueso = 12; // two thin lines of 6 pixels
} // namespace

class TstGrafica : public QObject {
    Q_OBJECT

private slots:
    // The decimal separator is state shared by the whole process. It is fixed to a point so that
    // the expected numbers do not depend on the locale, and a test that changes it must put the
    // point back.
    void initTestCase() { FijaSeparadorDecimal(QLatin1Char('.')); }
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    // The zero line and every interval's ends and mark stand where the axis's ticks
    // put their values; colour, marker and text tell the verdicts apart.
    void ejemploResuelto()
    {
        const TEstudioCalculado c = Calcula(EjemploResuelto());
        const TResultados &r = c.resultados;
        LienzoRegistro l;
        const TAreaGrafica area{100, 200, 4000, 2400};
        DibujaGrafica(l, DatosGrafica(c), area, 10);
        const Dibujo d(l.operaciones);

        // The frame gives the axis's height; ticks hang below it, each with its label.
        Rectangulo marco{};
        // The frame is the black outlined rectangle; filled ones and the blue stable mark are
        // passed over. If none is found marco stays all zeros and the width check below fails.
        for (const Rectangulo &x : d.rectangulos)
            if (!x.relleno && x.color == Negro)
                marco = x;
        QVERIFY(marco.ancho > 0);
        const int eje = marco.y + marco.alto;
        QList<int> marcas;
        // A tick starts on the frame's bottom edge and goes down H / 3 = 27 pixels. The zero line
        // is also black and upright but ends on that edge, so it is not counted.
        for (const Segmento &s : d.segmentos)
            if (s.color == Negro && s.x1 == s.x2 && s.y1 == eje && s.y2 == eje + H / 3)
                marcas << s.x1;
        QStringList etiquetas;
        for (const Texto &t : d.textos)
            if (t.y == eje + H / 2)
                etiquetas << t.texto;
        // The limits run from -6.474 to 1.474; with a step of 2 the axis widens outward to -8 and
        // 2, which gives six labels.
        QCOMPARE(etiquetas, (QStringList{"-8", "-6", "-4", "-2", "0", "2"}));
        QCOMPARE(marcas.size(), etiquetas.size());
        // The axis begins and ends on a tick, so the outer ticks coincide with the frame's sides.
        // The value-to-pixel conversion below relies on this.
        QCOMPARE(marcas.front(), marco.x);
        QCOMPARE(marcas.back(), marco.x + marco.ancho);
        // Labels centred under their ticks.
        for (int i = 0; i < marcas.size(); ++i)
            QVERIFY(qAbs(d.texto(etiquetas[i]).x + int(etiquetas[i].size()) * H / 4 - marcas[i]) <= 1);

        // Where a value falls, from the first and last ticks (-8 and 2).
        const auto en = [&](double v) { return marcas.front() + (v + 8) / 10 * (marcas.back() - marcas.front()); };
        Segmento cero{};
        for (const Segmento &s : d.segmentos)
            if (s.color == Negro && s.grosor == Grueso)
                cero = s;
        // The fifth tick is zero: -8 + 4 x 2 = 0.
        QCOMPARE(cero.x1, marcas[4]);
        QCOMPARE(cero.x2, marcas[4]);
        QCOMPARE(cero.y1, marco.y);
        QCOMPARE(cero.y2, eje);

        QList<Segmento> intervalos;
        // What remains after leaving out black and the grey 200 200 200 is drawn in a verdict
        // colour, and equal y values drop the upright end caps.
        for (const Segmento &s : d.segmentos)
            if (s.color != Negro && s.color != QLatin1String("200 200 200") && s.y1 == s.y2)
                intervalos << s;
        QCOMPARE(intervalos.size(), 2);
        const QStringList colores{Azul, Naranja};
        for (int i = 0; i < 2; ++i) {
            const Segmento &s = intervalos[i];
            QCOMPARE(s.color, colores[i]);
            QCOMPARE(s.grosor, Grueso);
            // LIC and LSC are read from index 1, hence i + 1. For -3.474 the expected place is
            // (-3.474 + 8) / 10 = 0.4526 of the frame's width; one pixel is allowed for rounding.
            QVERIFY2(qAbs(s.x1 - en(r.LIC[i + 1])) <= 1, qPrintable(QString::number(s.x1)));
            QVERIFY2(qAbs(s.x2 - en(r.LSC[i + 1])) <= 1, qPrintable(QString::number(s.x2)));
            QVERIFY(s.y1 > marco.y && s.y1 < eje);
            // Both ends closed by a short upright line.
            int topes = 0;
            for (const Segmento &t : d.segmentos)
                if (t.color == s.color && t.x1 == t.x2 && (t.x1 == s.x1 || t.x1 == s.x2) && t.y1 < s.y1 && t.y2 > s.y1)
                    ++topes;
            QCOMPARE(topes, 2);
            // The condition's name ends left of the frame, on its row.
            const Texto nombre = d.texto(QStringLiteral("CondTiemp%1").arg(i + 1));
            QCOMPARE(nombre.color, Negro);
            // The recording canvas counts half the font height per character, so "CondTiemp1"
            // takes 10 x 83 / 2 = 415 pixels.
            QVERIFY(nombre.x + int(nombre.texto.size()) * H / 2 < marco.x);
            // Texts are placed by their top edge, so half a font height above the row centres them
            // on the interval.
            QCOMPARE(nombre.y, s.y1 - H / 2);
        }
        QVERIFY(intervalos[0].y1 < intervalos[1].y1);

        // Stable: an outlined blue square on a white ground; unstable: a filled orange one.
        QCOMPARE(d.rectangulos.size(), 4);
        // These indices depend on the drawing order: the frame first, then the white ground and
        // the outline of the stable mark, then the unstable mark.
        const Rectangulo fondo = d.rectangulos[1], estable = d.rectangulos[2], inestable = d.rectangulos[3];
        QVERIFY(fondo.relleno && fondo.color == Blanco);
        QVERIFY(!estable.relleno && estable.color == Azul);
        QCOMPARE(fondo.x, estable.x);
        QVERIFY(inestable.relleno && inestable.color == Naranja);
        // The mark stands at the mean minus 100: a mean of 99 gives -1, at 0.7 of the axis, and
        // the second condition's -4 falls at 0.4.
        QVERIFY(qAbs(estable.x + estable.ancho / 2 - en(-1)) <= 1);
        QVERIFY(qAbs(inestable.x + inestable.ancho / 2 - en(-4)) <= 1);
        QCOMPARE(estable.y + estable.alto / 2, intervalos[0].y1);
        QCOMPARE(d.texto(QStringLiteral("Estable")).color, Azul);
        QCOMPARE(d.texto(QStringLiteral("Estable")).y, intervalos[0].y1 - H / 2);
        QCOMPARE(d.texto(QStringLiteral("Inestable")).color, Naranja);
        QCOMPARE(d.texto(QStringLiteral("Inestable")).y, intervalos[1].y1 - H / 2);
        QVERIFY(d.texto(QStringLiteral("Estable")).x > marco.x + marco.ancho);

        // The method and date as title, centred on top; the caption under the axis.
        const Texto titulo = d.texto(QStringLiteral("Valoración por HPLC — 15/12/2026"));
        QCOMPARE(titulo.y, area.y);
        // The title is 12 pt, 100 pixels high, so a character is 50 wide. Its 32 characters take
        // 1600 pixels, and half of that, 800, added to x must give the centre, 2100.
        QVERIFY(qAbs(titulo.x + int(titulo.texto.size()) * 100 / 4 - (area.x + area.ancho / 2)) <= 1);
        QVERIFY(d.texto(QStringLiteral("Diferencia con el tiempo cero, media - 100 (puntos porcentuales)")).y > eje);
        // The pen is left as the pages expect it.
        QCOMPARE(l.operaciones.mid(l.operaciones.size() - 2), (QStringList{"color 0 0 0", "grosor 1"}));
    }

    void eje_data()
    {
        QTest::addColumn<QList<double>>("valores"); // lic, lsc, difference of each interval
        QTest::addColumn<int>("marcas");
        QTest::addColumn<double>("desde");
        QTest::addColumn<double>("hasta");
        QTest::addColumn<double>("paso");
        QTest::addColumn<int>("decimales");
        // Expected steps are the span, widened to include zero, divided by marcas and rounded up
        // to 1, 2, 2.5 or 5 times a power of ten. Here 7.948 / 7 = 1.14 goes up to 2, and the ends
        // move out to multiples of 2.
        QTest::newRow("ejemplo") << QList<double>{-3.474, 1.474, -1, -6.474, -1.526, -4} << 7 << -8.0 << 2.0 << 2.0 << 0;
        // With no span at all the axis falls back to -1 to 1, and 2 / 4 gives the step 0.5.
        QTest::newRow("todo en cero") << QList<double>{0, 0, 0} << 4 << -1.0 << 1.0 << 0.5 << 1;
        // Zero belongs to the axis even when no interval reaches it: the lowest limit is 0.02 but
        // the axis starts at 0.
        QTest::newRow("positivo y pequeño") << QList<double>{0.02, 0.48, 0.25} << 5 << 0.0 << 0.5 << 0.1 << 1;
        QTest::newRow("paso 2,5") << QList<double>{1, 10, 5} << 4 << 0.0 << 10.0 << 2.5 << 1;
        QTest::newRow("paso 0,25") << QList<double>{-1, 0.5, -0.2} << 6 << -1.0 << 0.5 << 0.25 << 2;
        // Limits that are already multiples of the step stay as the ends; no extra step is added
        // beyond them.
        QTest::newRow("límite sobre una marca") << QList<double>{-4, 2, -1} << 6 << -4.0 << 2.0 << 1.0 << 0;
        // 6912 / 5 = 1382.4 goes up to 2000, so -1234 widens to -2000 and 5678 to 6000.
        QTest::newRow("grande") << QList<double>{-1234, 5678, 2000} << 5 << -2000.0 << 6000.0 << 2000.0 << 0;
    }
    void eje()
    {
        QFETCH(QList<double>, valores);
        QFETCH(int, marcas);
        TDatosGrafica d;
        // Takes the values three at a time. The rows give lower limit, upper limit, difference,
        // while the interval takes the difference first, hence the changed order.
        for (qsizetype i = 0; i + 2 < valores.size(); i += 3)
            d.intervalos << TIntervaloGrafica{QStringLiteral("c"), valores[i + 2], valores[i], valores[i + 1], TVeredicto::Inestable};
        const TEjeGrafica eje = EjeGrafica(d, marcas);
        QTEST(eje.desde, "desde");
        QTEST(eje.hasta, "hasta");
        QTEST(eje.paso, "paso");
        QTEST(eje.decimales, "decimales");
        // Ties the tick count to both ends. In "ejemplo" it must be (2 + 8) / 2 + 1 = 6, although
        // 7 was passed, so marcas is a guide and not the resulting count.
        QCOMPARE(eje.marca(0), eje.desde);
        QCOMPARE(eje.marca(eje.marcas() - 1), eje.hasta);
    }

    void textoMarca_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 3.0 << 0 << "." << "3";
        QTest::newRow("negativo con coma") << -2.5 << 1 << "," << "-2,5";
        QTest::newRow("dos decimales") << 0.25 << 2 << "." << "0.25";
        // Rounded to one decimal this value is zero, and the label must not keep the minus sign.
        // The next row asks the same of a negative zero.
        QTest::newRow("casi cero negativo") << -1e-12 << 1 << "." << "0.0";
        QTest::newRow("cero negativo") << -0.0 << 0 << "," << "0";
        QTest::newRow("error de suma") << 0.30000000000000004 << 1 << "," << "0,3";
    }
    void textoMarca()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(QString, separador);
        FijaSeparadorDecimal(separador.front());
        const QString t = TextoMarca(valor, decimales);
        // Restored before the comparison, because a failing QTEST returns at once and would leave
        // the comma set for the tests that follow.
        FijaSeparadorDecimal(QLatin1Char('.'));
        QTEST(t, "texto");
    }

    // Ten rows evenly spaced inside the frame; an area too small for the rows gets the
    // title alone.
    void diezCondicionesYAreaPequena()
    {
        // Values fall by 0.7 as c grows by one and rise by 0.3 with f: c = 1, f = 1 gives 100.3,
        // and c = 10, f = 1 gives 94.
        const TEstudio e = EstudioDePrueba(10, 3, [](int c, int f) { return QString::number(100 - (c - 1) * 0.7 + f * 0.3); });
        const TDatosGrafica datos = DatosGrafica(Calcula(e));
        QCOMPARE(datos.intervalos.size(), 10);
        LienzoRegistro l;
        DibujaGrafica(l, datos, TAreaGrafica{0, 0, 4000, 3000}, 10);
        const Dibujo d(l.operaciones);
        QList<int> filas;
        for (const Segmento &s : d.segmentos)
            if (s.grosor == Grueso && s.y1 == s.y2 && s.color != Negro)
                filas << s.y1;
        QCOMPARE(filas.size(), 10);
        // The first gap is the reference, so the comparison starts at the third row; a difference
        // of one pixel is rounding.
        for (int i = 2; i < filas.size(); ++i)
            QVERIFY(qAbs((filas[i] - filas[i - 1]) - (filas[1] - filas[0])) <= 1);
        // Ten rows drawn at the same height would also be evenly spaced; this rules that out and
        // fixes the order downwards.
        QVERIFY(filas[1] > filas[0]);
        for (int i = 1; i <= 10; ++i)
            QVERIFY(!d.texto(QStringLiteral("CondTiemp%1").arg(i)).texto.isEmpty());

        LienzoRegistro chico;
        // "CondTiemp10" needs 456 pixels and "Estable" 290, together more than the 600 available,
        // so no width is left for a frame despite the ample height.
        DibujaGrafica(chico, datos, TAreaGrafica{0, 0, 600, 3000}, 10);
        QCOMPARE(chico.textos().size(), 1);
        QVERIFY(chico.operaciones.filter(QStringLiteral("linea")).isEmpty());
    }

    // The printed page: one job, its title, everything of the plot inside its area
    // between lines 12 and 43, the study's fields and the footer as on the results page.
    void paginaImpresa()
    {
        const TEstudio e = EjemploResuelto();
        LienzoRegistro l;
        ImprimeGrafica(l, Calcula(e));
        // One job was started and none is still open, so the start was matched by an end.
        QCOMPARE(l.trabajos, 1);
        QCOMPARE(l.abiertos, 0);
        QCOMPARE(l.operaciones.front(), QStringLiteral("inicia"));
        QCOMPARE(l.operaciones.back(), QStringLiteral("termina"));
        const QString titulo = QStringLiteral("Gráfica de Intervalos de Confianza");
        QVERIFY(l.operaciones.contains(QStringLiteral("texto 10 %1 1000 %2").arg((4800 - titulo.size() * 83 / 2) / 2).arg(titulo)));
        QVERIFY(l.operaciones.contains(QStringLiteral("texto 10 540 4500 Nombre del método: Valoración por HPLC")));
        QVERIFY(l.operaciones.contains(QStringLiteral("texto 10 540 4900 Fecha: 15/12/2026")));
        QVERIFY(l.operaciones.contains(QStringLiteral("texto 10 2700 5600 Revisó:_________________________ ")));

        // The plot's operations lie between the page title and the first study field.
        const qsizetype desde = l.operaciones.indexOf(QStringLiteral("texto 10 %1 1000 %2").arg((4800 - titulo.size() * 83 / 2) / 2).arg(titulo)) + 1;
        const qsizetype hasta = l.operaciones.indexOf(QStringLiteral("texto 10 540 4500 Nombre del método: Valoración por HPLC"));
        // The slice is replayed with a fresh pen, so a line drawn before any move would start at
        // 0,0 and fall outside the area checked below.
        const Dibujo d(l.operaciones.mid(desde, hasta - desde));
        QVERIFY(d.segmentos.size() > 10);
        const QRect area(540, 1200, 4800 - 2 * 540, 3100);
        for (const Segmento &s : d.segmentos)
            QVERIFY2(area.contains(s.x1, s.y1) && area.contains(s.x2, s.y2), qPrintable(QString::number(s.x1)));
        for (const Texto &t : d.textos) {
            const int alto = t.y == 1200 ? 100 : H; // the title is 2 points larger
            QVERIFY2(area.contains(QRect(t.x, t.y, int(t.texto.size()) * alto / 2, alto)), qPrintable(t.texto));
        }
        // An area judged too small would hold the title alone; finding a verdict shows that the
        // rows were drawn too.
        QVERIFY(!d.texto(QStringLiteral("Inestable")).texto.isEmpty());
    }

    void paginaImpresaConCuentaMala()
    {
        TEstudio e = EjemploResuelto();
        e.econdicion = QStringLiteral("x");
        LienzoRegistro l;
        // Calcula runs inside the lambda, so the error is caught whether it comes from the
        // calculation or from the printing. Either way no job may have been started.
        QCOMPARE(MensajeDeError([&] { ImprimeGrafica(l, Calcula(e)); }), QStringLiteral("'x' is not a valid integer value"));
        QCOMPARE(l.trabajos, 0);
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstGrafica)
#include "tst_grafica.moc"
