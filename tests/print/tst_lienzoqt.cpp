// The Qt canvas on a real QPrinter: the worked example's results page printed to a
// PDF at 600 dpi, its texts found at their places with pdftotext -bbox.
#include "ui/print/LienzoQt.h"
#include "core/print/Grafica.h"
#include "core/print/PaginasImpresas.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "LecturaPdf.h"
#include "Prueba.h"

namespace {

// One word of pdftotext's bounding-box output, in points from the page's top-left.
struct Palabra {
    QString texto;
    double xMin, yMin, xMax, yMax;
};

constexpr double PuntosPorPixel = 72.0 / LienzoQt::Resolucion;

} // namespace

class TestLienzoQt : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString html_; // pdftotext's words of the results page with their boxes
    double anchoHoja_ = 0, altoHoja_ = 0;
    QList<Palabra> palabras_;

    // The n-th word (from 0) with this text.
    Palabra palabra(const QString &texto, int n = 0) const
    {
        for (const Palabra &p : palabras_)
            if (p.texto == texto && n-- == 0)
                return p;
        qWarning() << "word not found:" << texto;
        return {};
    }

private slots:
    // The worked example's results page is printed once, here, so that every test
    // function finds it whichever runs, alone or with the others.
    void initTestCase()
    {
        FijaSeparadorDecimal(QLatin1Char('.'));
        QVERIFY(dir_.isValid());
        const QString pdf = dir_.filePath(QStringLiteral("resultados.pdf"));
        ImprimePdf(pdf, [](Lienzo &l) { ImprimeResultados(l, ConResultados(EjemploResuelto(), ResultadosEjemplo())); });
        QVERIFY(QFile::exists(pdf));

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return; // the tests that read the page's text skip
        html_ = TextoPdf(pdf, {QStringLiteral("-bbox")});
        QVERIFY(!html_.isEmpty());
        const QRegularExpression palabra(QStringLiteral(
            R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
        for (auto it = palabra.globalMatch(html_); it.hasNext();) {
            const auto m = it.next();
            palabras_ << Palabra{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                 m.captured(3).toDouble(), m.captured(4).toDouble()};
        }
        const auto hoja = QRegularExpression(QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)")x")).match(html_);
        QVERIFY(hoja.hasMatch());
        anchoHoja_ = hoja.captured(1).toDouble();
        altoHoja_ = hoja.captured(2).toDouble();
    }
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    // The canvas's own measures at 600 dpi, with "ARIAL" resolved by the system.
    void medidas()
    {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(dir_.filePath(QStringLiteral("medidas.pdf")));
        impresora.setPageSize(QPageSize(QPageSize::A4));
        LienzoQt lienzo(impresora);
        QCOMPARE(impresora.resolution(), 600);
        lienzo.fijaFuente(QStringLiteral("ARIAL"), 12);
        QCOMPARE(lienzo.altoFuente(), -100);
        QCOMPARE(lienzo.tamanoFuente(), 12);
        // A sans-serif face with Arial's metrics: about half an em per lower-case letter.
        const int ancho = lienzo.anchoTexto(QStringLiteral("Control de Calidad"));
        QVERIFY2(ancho > 700 && ancho < 1000, qPrintable(QString::number(ancho)));
        QFont arial(QStringLiteral("ARIAL"));
        qInfo() << "ARIAL resolves to" << QFontInfo(arial).family();
        // The printable width of A4 at 600 dpi, inside its margins.
        QVERIFY(lienzo.anchoPagina() > 4000 && lienzo.anchoPagina() <= 4961);
        QCOMPARE(lienzo.anchoPagina(), impresora.width());
    }

    void papelDelLocale()
    {
        // The tests run under the C locale, whose paper is A4.
        QCOMPARE(TamanoPapelLocal().id(), QPageSize::A4);
    }

    void paginaDeResultadosEnPdf()
    {
        if (html_.isEmpty())
            QSKIP("pdftotext is not installed");
        QCOMPARE(html_.count(QStringLiteral("<page ")), 1);
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        QVERIFY(qAbs(anchoHoja_ - a4.width()) < 1 && qAbs(altoHoja_ - a4.height()) < 1);
        QVERIFY(palabras_.size() > 50);
    }

    // Columns at k x 12 pixels and lines at n x 100 pixels from the printable
    // area's corner, which "Condición" on line 12 at position 45 gives.
    void textosEnSuLugar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("renglon");
        QTest::newRow("Media") << "Media" << 0 << 135 << 12;
        QTest::newRow("LIC") << "LIC" << 0 << 190 << 12;
        QTest::newRow("LSC") << "LSC" << 0 << 245 << 12;
        QTest::newRow("Interpretación") << "Interpretación" << 0 << 295 << 12;
        QTest::newRow("Aritmética") << "Aritmética" << 0 << 135 << 13;
        QTest::newRow("Tiempo Cero") << "Tiempo" << 0 << 46 << 14;
        QTest::newRow("100") << "100" << 0 << 135 << 14;
        QTest::newRow("CondTiemp1") << "CondTiemp1" << 0 << 45 << 15;
        QTest::newRow("Media 1") << "99" << 0 << 135 << 15;
        QTest::newRow("LIC 1") << "-3.47398" << 0 << 190 << 15;
        QTest::newRow("LSC 1") << "1.47398" << 0 << 245 << 15;
        QTest::newRow("verdict 1") << "La" << 0 << 295 << 15;
        QTest::newRow("verdict 2") << "La" << 1 << 295 << 16;
        QTest::newRow("LSC 2") << "-1.52602" << 0 << 245 << 16;
        QTest::newRow("second table") << "Condición" << 1 << 45 << 19;
        QTest::newRow("Desv. Est.") << "Desv." << 0 << 195 << 19;
        QTest::newRow("Coef. de Var.") << "Coef." << 0 << 250 << 19;
        QTest::newRow("CoefVar 2") << "1.04167" << 0 << 250 << 21;
        QTest::newRow("totals") << "Coeficiente" << 0 << 45 << 25;
        QTest::newRow("method") << "Nombre" << 0 << 45 << 45;
        QTest::newRow("date") << "Fecha:" << 0 << 45 << 49;
        QTest::newRow("Realizó") << "Realizó:_________________________" << 0 << 45 << 56;
        QTest::newRow("Revisó") << "Revisó:_________________________" << 0 << 225 << 56;
    }
    void textosEnSuLugar()
    {
        if (palabras_.isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(QString, texto);
        QFETCH(int, n);
        QFETCH(int, k);
        QFETCH(int, renglon);
        const Palabra ref = palabra(QStringLiteral("Condición"));
        const double x0 = ref.xMin - 45 * 12 * PuntosPorPixel;
        const double y0 = ref.yMin - 12 * 100 * PuntosPorPixel;
        const Palabra p = palabra(texto, n);
        QVERIFY(!p.texto.isEmpty());
        QVERIFY2(qAbs(p.xMin - (x0 + k * 12 * PuntosPorPixel)) < 1.0, qPrintable(QString::number(p.xMin)));
        QVERIFY2(qAbs(p.yMin - (y0 + renglon * 100 * PuntosPorPixel)) < 1.0, qPrintable(QString::number(p.yMin)));
    }

    // Centred header and title, footer against the right margin, the header text
    // by its top on line 6.
    void centradosYPie()
    {
        if (palabras_.isEmpty())
            QSKIP("pdftotext is not installed");
        const Palabra ref = palabra(QStringLiteral("Condición"));
        const double x0 = ref.xMin - 45 * 12 * PuntosPorPixel;
        const double y0 = ref.yMin - 12 * 100 * PuntosPorPixel;
        QVERIFY(x0 > 0 && x0 < 72 && y0 > 0 && y0 < 72);

        const double centro = anchoHoja_ / 2;
        const auto centrado = [&](const QString &primera, const QString &ultima) {
            return (palabra(primera).xMin + palabra(ultima).xMax) / 2 - centro;
        };
        QVERIFY(qAbs(centrado(QStringLiteral("Control"), QStringLiteral("Calidad"))) < 2);
        QVERIFY(qAbs(centrado(QStringLiteral("Estabilidad"), QStringLiteral("Dependientes"))) < 2);
        QVERIFY(qAbs(centrado(QStringLiteral("Lista"), QStringLiteral("Confianza"))) < 2);
        QVERIFY(qAbs(palabra(QStringLiteral("Control")).yMin - (y0 + 600 * PuntosPorPixel)) < 2);
        QVERIFY(qAbs(palabra(QStringLiteral("Estabilidad")).yMin - (y0 + 700 * PuntosPorPixel)) < 2);

        const Palabra version = palabra(QStringLiteral("3.1"));
        QVERIFY2(qAbs(version.xMax - (anchoHoja_ - x0)) < 2, qPrintable(QString::number(version.xMax)));
        QVERIFY(qAbs(palabra(QStringLiteral("KORVEN")).yMin - (y0 + 5800 * PuntosPorPixel)) < 2);
        QCOMPARE(palabra(QStringLiteral("Estable")).yMin, palabra(QStringLiteral("La"), 0).yMin);
        QCOMPARE(palabra(QStringLiteral("Inestable")).yMin, palabra(QStringLiteral("La"), 1).yMin);
    }

    // The two rules, 20 pixels below line 8 and on line 59, across the printable
    // width, found in the page rendered at 150 dpi without smoothing.
    void reglas()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() || palabras_.isEmpty())
            QSKIP("pdftoppm or pdftotext is not installed");
        const TPaginaGris imagen = PaginaEnGris(dir_.filePath(QStringLiteral("resultados.pdf")), 150,
                                                {QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                                 QStringLiteral("no")});
        QVERIFY(!imagen.isNull());

        constexpr double PixelesPorPunto = 150.0 / 72;
        const Palabra ref = palabra(QStringLiteral("Condición"));
        const double x0 = (ref.xMin - 45 * 12 * PuntosPorPixel) * PixelesPorPunto;
        const double y0 = (ref.yMin - 12 * 100 * PuntosPorPixel) * PixelesPorPunto;
        QList<int> filas;
        QList<int> negros;
        for (int y = 0; y < imagen.alto; ++y) {
            int n = 0;
            for (int x = 0; x < imagen.ancho; ++x)
                n += imagen.gris(x, y) < 128;
            if (n > imagen.ancho / 2) {
                filas << y;
                negros << n;
            }
        }
        QCOMPARE(filas.size(), 2);
        QVERIFY2(qAbs(filas[0] - (y0 + 820 / 4.0)) <= 2, qPrintable(QString::number(filas[0])));
        QVERIFY2(qAbs(filas[1] - (y0 + 5900 / 4.0)) <= 2, qPrintable(QString::number(filas[1])));
        for (int n : negros)
            QVERIFY2(qAbs(n - (imagen.ancho - 2 * x0)) <= 3, qPrintable(QString::number(n)));
    }

    void fuenteIncrustada()
    {
        const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        const QString pdf = dir_.filePath(QStringLiteral("resultados.pdf"));
        if (pdffonts.isEmpty())
            QSKIP("pdffonts is not installed");
        QProcess proceso;
        proceso.start(pdffonts, {pdf});
        QVERIFY(proceso.waitForFinished(30000));
        const QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
        QVERIFY2(salida.contains(QStringLiteral("LiberationSans")) || salida.contains(QStringLiteral("Arial")),
                 qPrintable(salida));
    }

    // A PDF file is drawn on a QPdfWriter, not a printer; its page must stay the one
    // the printer's PDF output gave: the same pixels, rendered.
    void pdfComoLaImpresora()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        const QString conImpresora = dir_.filePath(QStringLiteral("impresora.pdf"));
        {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(conImpresora);
            impresora.setPageSize(TamanoPapelLocal());
            LienzoQt lienzo(impresora);
            ImprimeResultados(lienzo, ConResultados(EjemploResuelto(), ResultadosEjemplo()));
        }
        const TPaginaGris esperada = PaginaEnGris(conImpresora, 100);
        QVERIFY(esperada.pixeles.size() > 100000);
        QVERIFY(PaginaEnGris(dir_.filePath(QStringLiteral("resultados.pdf")), 100) == esperada);
    }

    // The plot as SVG: its texts and colours on white, the method and date as the
    // file's title; a file that cannot be created is reported and nothing is left.
    void graficaEnSvg()
    {
        const TEstudio e = EjemploResuelto();
        const TDatosGrafica datos = DatosGrafica(CalculaEstudio(e));
        const auto dibuja = [&](Lienzo &l) { DibujaGrafica(l, datos, TAreaGrafica{10, 10, 880, 380}, 10); };
        const QString svg = dir_.filePath(QStringLiteral("grafica.svg"));
        ImprimeSvg(svg, QSize(900, 400), datos.titulo, dibuja);
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY(texto.startsWith(QStringLiteral("<?xml")));
        for (const char *parte : {"<title>Valoración por HPLC — 15/12/2026</title>", "viewBox=\"0 0 900 400\"",
                                  ">CondTiemp1<", ">Inestable<", "#ffffff", "#0072b2", "#d55e00"})
            QVERIFY2(texto.contains(QString::fromUtf8(parte)), parte);

        const QString imposible = dir_.filePath(QStringLiteral("no/existe/x.svg"));
        QCOMPARE(MensajeDeError([&] { ImprimeSvg(imposible, QSize(900, 400), datos.titulo, dibuja); }),
                 QStringLiteral("File not found"));
        QVERIFY(!QFile::exists(imposible));
    }

    // Names as a hostile file may carry them: the SVG stays well-formed XML, its texts
    // read back as given (what XML cannot hold replaced), and no element is added.
    void svgConNombresHostiles_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("script en el título") << "</title><script>alert(1)</script><title>" << "CondTiemp1";
        QTest::newRow("ampersand y comillas") << "A & B \"<x>\" 'y'" << "<![CDATA[ ]]> &amp;";
        QTest::newRow("caracteres de control") << QStringLiteral("m\x01\x1b[0m") << QStringLiteral("c\x0b\x0c\x1f") ;
        QTest::newRow("no caracteres") << QStringLiteral("m\uFFFE\uFFFF") << QString(QChar(0xD800)) + "x";
    }
    void svgConNombresHostiles()
    {
        QFETCH(QString, metodo);
        QFETCH(QString, condicion);
        // The SVG's elements, each name once, and its title, read back by an XML parser.
        const auto lee = [](const TEstudio &e, QString &titulo) {
            const TDatosGrafica datos = DatosGrafica(CalculaEstudio(e));
            QXmlStreamReader xml(SvgDeDibujo(QSize(900, 400), datos.titulo, [&](Lienzo &l) {
                DibujaGrafica(l, datos, TAreaGrafica{10, 10, 880, 380}, 10);
            }));
            QStringList elementos;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                elementos << xml.name().toString();
                if (xml.name() == QLatin1String("title"))
                    titulo = xml.readElementText();
            }
            if (xml.hasError())
                elementos = QStringList{xml.errorString()};
            elementos.removeDuplicates();
            elementos.sort();
            return elementos;
        };
        TEstudio e = EjemploResuelto();
        QString titulo;
        const QStringList comunes = lee(e, titulo);
        e.emetodo = metodo;
        e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(1), TRejilla::FilaEncabezados, condicion);
        QCOMPARE(lee(e, titulo), comunes);
        const auto admitido = [](QString t) {
            for (QChar &c : t)
                if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() >= 0xFFFE
                    || c.isSurrogate())
                    c = QChar::ReplacementCharacter;
            return t;
        };
        QVERIFY2(titulo.startsWith(admitido(metodo)), qPrintable(titulo));
    }

    // A bad count stops before the job: no file is written and one already there
    // is left alone; a file that cannot be created is reported.
    void errores()
    {
        const QString pdf = dir_.filePath(QStringLiteral("previo.pdf"));
        {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("previo");
        }
        TEstudio e = EjemploResuelto();
        e.econdicion = QStringLiteral("2.5");
        QCOMPARE(MensajeDeError([&] { ImprimePdf(pdf, [&](Lienzo &l) { ImprimeInfoGeneral(l, e); }); }),
                 QStringLiteral("'2.5' is not a valid integer value"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("previo"));

        const QString nueva = dir_.filePath(QStringLiteral("nueva.pdf"));
        QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, ImprimePdf(nueva, [&](Lienzo &l) { ImprimeResultados(l, ConResultados(e, {})); }));
        QVERIFY(!QFile::exists(nueva));

        const QString imposible = dir_.filePath(QStringLiteral("no/existe/x.pdf"));
        QCOMPARE(MensajeDeError([&] { ImprimePdf(imposible, [](Lienzo &l) { ImprimeInfoGeneral(l, EjemploResuelto()); }); }),
                 QStringLiteral("File not found"));

        // An error after the job has started leaves no half-written file.
        const QString cortada = dir_.filePath(QStringLiteral("cortada.pdf"));
        QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, ImprimePdf(cortada, [](Lienzo &l) {
                                     ImprimeEncabezado(l);
                                     throw ErrorAplicacion(QStringLiteral("Floating point overflow"));
                                 }));
        QVERIFY(!QFile::exists(cortada));
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TestLienzoQt)
#include "tst_lienzoqt.moc"
