// The exports: the worked example's JSON field by field after a trip through text,
// numbers that read back to the same double whatever the locale, null t and p without
// pooled variance; the CSV under a full-stop and a comma locale, with its quoting.
#include "core/calc/EstudioCalculado.h"
#include "core/report/Exportacion.h"
#include "core/rtl/Conversiones.h"

#include "FirmasDePrueba.h"
#include "Prueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>
#include <cmath>
#include <cstring>

namespace {
// The object as a reader gets it: written to text and parsed again.
QJsonObject PorTexto(const QJsonObject &o, QByteArray *texto = nullptr)
{
    // Goes through real JSON text, so a number that the writer rounds or a value it cannot express
    // shows up here, not just in the object in memory. Text that fails to parse gives an empty
    // object, which the callers' checks on keys then reject.
    const QByteArray t = QJsonDocument(o).toJson();
    // Hands back the raw bytes too, for checks that parsing would hide, such as 2 written as an
    // integer or a literal null.
    if (texto)
        *texto = t;
    return QJsonDocument::fromJson(t).object();
}

// Compares bit patterns because QCOMPARE on doubles is fuzzy and would accept a value that had
// lost its last digits. It also tells 0 from -0, which == does not.
bool MismoDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// The decimal separator and the default locale are state shared by the whole process. The tests
// run with a full stop in force; jsonDelEjemplo alone switches to a comma, and must put the full
// stop back before its checks. The CSV tests pass their separator as an argument instead.
class TstExportacion : public QObject {
    Q_OBJECT

private slots:
    // Values are typed here with a full stop, as in "99.87", so the separator is fixed before any
    // study is calculated and does not depend on the machine's locale.
    void initTestCase() { FijaSeparadorDecimal(QLatin1Char('.')); }
    void cleanupTestCase()
    {
        FijaSeparadorDecimal(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    void jsonDelEjemplo()
    {
        // A comma locale must not reach the JSON's numbers.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        FijaSeparadorDecimal(QLatin1Char(','));
        const TEstudio e = EjemploResuelto();
        const TEstudioCalculado c = CalculaEstudio(e);
        const TResultados &r = c.resultados;
        QByteArray texto;
        const QJsonObject o = PorTexto(ResultadosJson(QStringLiteral("dir/ejemplo.w07"), c), &texto);
        // Restored before the first check, since a failing QCOMPARE returns from the method at
        // once and would leave the comma in force for the tests that follow.
        FijaSeparadorDecimal(QLatin1Char('.'));
        QLocale::setDefault(QLocale::c());

        // The count catches a key added by mistake, which the checks by name below would not
        // notice. Each of the 15 keys is looked at somewhere in this test.
        QCOMPARE(o.size(), 15);
        QCOMPARE(o[QStringLiteral("archivo")].toString(), QStringLiteral("dir/ejemplo.w07"));
        QCOMPARE(o[QStringLiteral("metodo")].toString(), QStringLiteral("Valoración por HPLC"));
        QCOMPARE(o[QStringLiteral("analista")].toString(), QStringLiteral("Ana Pérez"));
        QCOMPARE(o[QStringLiteral("fecha")].toString(), QStringLiteral("15/12/2026"));
        // Integers are written as integers.
        for (const char *campo : {"\"condiciones\": 2,", "\"replicaciones\": 3,", "\"comparaciones\": 2,",
                                  "\"grados_libertad\": 4,", "\"valor_critico\": 3.03,", "\"varianza_comun\": 1"})
            QVERIFY2(texto.contains(campo), campo);
        // This critical value is the one behind the limits: for the first condition, -1 ± 3.03 ×
        // sqrt(2/3) gives -3.474 and 1.474. The exact value checked next, 3.3103519459, is
        // exported beside it and does not move lic or lsc.
        QCOMPARE(o[QStringLiteral("valor_critico")].toDouble(), 3.03);
        QVERIFY(qAbs(o[QStringLiteral("valor_critico_exacto")].toDouble() - 3.3103519459) < 1e-8);
        // The two conditions have deviations 1 and 1 over three replicates each, so the pooled
        // variance is (2 + 2) / 4 = 1, with 2 × (3 - 1) = 4 degrees of freedom. Time zero adds
        // nothing to either figure.
        QCOMPARE(o[QStringLiteral("varianza_comun")].toDouble(), 1.0);
        QVERIFY(MismoDouble(o[QStringLiteral("promedio_total")].toDouble(), r.PromedioTotal));
        QVERIFY(MismoDouble(o[QStringLiteral("desv_est_total")].toDouble(), r.DesvEstTotal));
        QVERIFY(MismoDouble(o[QStringLiteral("coef_var_total")].toDouble(), r.CoefVarTotal));

        const QJsonArray res = o[QStringLiteral("resultados")].toArray();
        QCOMPARE(res.size(), 2);
        // Reference values written as literals, so t and p are checked against something other
        // than the calculation under test. The first is (99 - 100) / sqrt(2/3) = -1.2247.
        const double t[] = {-1.224744871391589, -4.898979485566356};
        const double p[] = {0.440316031782943, 0.0137756010581771};
        for (int i = 0; i < 2; ++i) {
            // This c hides the calculated study of the same name for the rest of the loop; r still
            // refers to that study's results.
            const QJsonObject c = res[i].toObject();
            QCOMPARE(c.size(), 12);
            // Both critical values give the same verdict here. With 3.3103 the margin is about
            // 2.703, so the first interval, around -1, still holds zero, and the second ends at -4
            // + 2.703 = -1.297, still below it.
            QCOMPARE(c[QStringLiteral("estable_con_valor_exacto")].toBool(), c[QStringLiteral("estable")].toBool());
            // The example sets no headings, so the default names appear. The JSON array counts
            // from 0 while conditions and result arrays count from 1, hence i + 1 throughout the
            // loop.
            QCOMPARE(c[QStringLiteral("condicion")].toString(), QStringLiteral("CondTiemp%1").arg(i + 1));
            const std::pair<const char *, double> numeros[] = {
                {"media", r.Media[i + 1]}, {"dif_abs", r.DifAbs[i + 1]},   {"lic", r.LIC[i + 1]},
                {"lsc", r.LSC[i + 1]},     {"desv_est", r.DesvEst[i + 1]}, {"coef_var", r.CoefVar[i + 1]}};
            for (const auto &[campo, valor] : numeros)
                QVERIFY2(MismoDouble(c[QLatin1String(campo)].toDouble(), valor), campo);
            // The standard error is sqrt(2/3) exactly as the calculation has it.
            QVERIFY(MismoDouble(c[QStringLiteral("t")].toDouble(), (r.Media[i + 1] - 100) / std::sqrt(2.0 / 3)));
            QVERIFY(qAbs(c[QStringLiteral("t")].toDouble() - t[i]) < 1e-12);
            QVERIFY(qAbs(c[QStringLiteral("p_ajustado")].toDouble() - p[i]) < 1e-6);
            // Compared as a JSON value, not through toBool(), which would read a missing key or a
            // wrong type as false and let the second condition pass.
            QCOMPARE(c[QStringLiteral("estable")], QJsonValue(i == 0));
            // Every time-zero replicate is 100, so the percentages equal the values as typed.
            // jsonPorcentajes covers the case where they differ.
            QCOMPARE(c[QStringLiteral("porcentajes")].toArray(),
                     i == 0 ? (QJsonArray{98, 99, 100}) : (QJsonArray{95, 96, 97}));
        }
        QCOMPARE(res[0].toObject()[QStringLiteral("lic")].toDouble(), r.LIC[1]);
    }

    // Doubles that need all 17 digits, or none, come back as they went.
    // A signed study's object gains its signatures and code; an unsigned one's is as ever.
    void jsonFirmado()
    {
        const TEstudioCalculado c = CalculaEstudio(EjemploResuelto());
        // An empty set of signatures must leave no trace, not even an empty array or an empty
        // code.
        QCOMPARE(ResultadosJson("e.w07", c, FirmasDePrueba(0)), ResultadosJson("e.w07", c));
        // take() removes each key as it reads it, so what is left in o can be compared with the
        // unsigned object: signing may add these two keys and change nothing else.
        QJsonObject o = PorTexto(ResultadosJson("e.w07", c, FirmasDePrueba(2)));
        QCOMPARE(o.take(QStringLiteral("codigo_verificacion")).toString(), QStringLiteral("c22138682a85"));
        const QJsonArray firmas = o.take(QStringLiteral("firmas")).toArray();
        QCOMPARE(o, ResultadosJson("e.w07", c));
        QCOMPARE(firmas.size(), 2);
        // The whole object is compared, so an extra key in a signature fails too. The time must
        // keep its own offset, -06:00, and not be turned into UTC or local time.
        QCOMPARE(firmas[0].toObject(), (QJsonObject{{"significado", "realizado"},
                                                    {"nombre", "Ana Pérez"},
                                                    {"usuario", "ana"},
                                                    {"fecha_hora", "2026-12-15T10:31:02-06:00"}}));
        QCOMPARE(firmas[1].toObject().value("significado").toString(), QStringLiteral("revisado"));
    }

    // A study with suspect values gains sospechosos and nothing else; a clean one has no
    // such key (the worked example above has 15 keys, as before).
    void jsonSospechosos()
    {
        TEstudio e = EstudioDePrueba({{"100.12", "99.87", "100.05"}, {"9.964", "99.51", "99.80"},
                                      {"98.93", "99.12", "98.77"}, {"97.85", "98.10", "97.62"}});
        // Column 1 is time zero, so column 2 is the first condition, the one whose first replicate
        // is 9.964 among values near 100. Its heading must come back as the suspect's "condicion".
        e.stgdatos.fijaCelda(2, 0, QStringLiteral("25 C 3 meses"));
        // The plausibility band is passed explicitly here; the value must be caught both as an
        // outlier and as out of the band, and both reasons share one "motivo".
        TEstudioCalculado c = CalculaEstudio(e, TBandaPlausible{});
        QJsonObject o = PorTexto(ResultadosJson("e.w07", c));
        const QJsonArray sospechosos = o.take(QStringLiteral("sospechosos")).toArray();
        QCOMPARE(sospechosos, (QJsonArray{QJsonObject{{"condicion", "25 C 3 meses"},
                                                      {"replicacion", 1},
                                                      {"valor", 9.964},
                                                      {"motivo", "atípico y fuera de banda"}}}));
        // With the list emptied, the same study must export exactly what remains in o. This shows
        // that the key depends on the list alone and that suspects alter no other field.
        c.sospechosos.clear();
        QCOMPARE(o, ResultadosJson("e.w07", c));
    }

    void numerosDeIdaYVuelta()
    {
        // Fractions with no exact binary form, the smallest subnormal (5e-324), the largest finite
        // double, and two whole numbers that JSON may write without a decimal part.
        const double valores[] = {0.1, 1.0 / 3, -3.4739846402110097, 1e-300, 5e-324, 1.7976931348623157e308, 100, 0};
        TEstudioCalculado c = CalculaEstudio(EjemploResuelto());
        for (double v : valores) {
            // The overall mean serves only as a carrier: the field is overwritten after the
            // calculation, so the writer gets exactly v.
            c.resultados.PromedioTotal = v;
            const QJsonObject o = PorTexto(ResultadosJson({}, c));
            QVERIFY2(MismoDouble(o[QStringLiteral("promedio_total")].toDouble(), v), qPrintable(QString::number(v, 'g', 17)));
        }
    }

    // Each condition's replicates as percentages of their own time-zero replicate.
    void jsonPorcentajes()
    {
        // Time-zero replicates that differ widely show which divisor is used: 190 / 200 = 95 and
        // 51 / 50 = 102. Dividing by the time-zero mean, about 116.7, would give other figures.
        const TEstudio e = EstudioDePrueba({{"100", "200", "50"}, {"98", "190", "51"}, {"101", "210", "45"}});
        const QJsonArray res = PorTexto(ResultadosJson({}, CalculaEstudio(e)))[QStringLiteral("resultados")].toArray();
        QCOMPARE(res[0].toObject()[QStringLiteral("porcentajes")].toArray(), (QJsonArray{98, 95, 102}));
        QCOMPARE(res[1].toObject()[QStringLiteral("porcentajes")].toArray(), (QJsonArray{101, 105, 90}));
    }

    void jsonSinVarianza()
    {
        // The replicates 100 and 50 differ, but each is 100 % of its own time zero in every
        // condition. The variance is taken on percentages, so it is zero and t has no value.
        const TEstudio e = EstudioDePrueba({{"100", "50"}, {"100", "50"}, {"100", "50"}});
        QByteArray texto;
        const QJsonObject o = PorTexto(ResultadosJson({}, CalculaEstudio(e)), &texto);
        const QJsonObject c = o[QStringLiteral("resultados")].toArray()[0].toObject();
        // isNull() is false for a missing key, so this requires the key to be present and null.
        QVERIFY(c[QStringLiteral("t")].isNull());
        QVERIFY(c[QStringLiteral("p_ajustado")].isNull());
        QVERIFY(texto.contains("\"t\": null"));
    }

    void jsonDeError()
    {
        const QJsonObject o = PorTexto(ErrorJson(QStringLiteral("x.w07"), QStringLiteral("File not found.")));
        QCOMPARE(o, (QJsonObject{{"archivo", "x.w07"}, {"error", "File not found."}}));
    }

    // The array written a study at a time is the whole array as QJsonDocument writes it.
    void jsonPorPartes_data()
    {
        QTest::addColumn<int>("estudios");
        QTest::newRow("ninguno") << 0;
        QTest::newRow("uno") << 1;
        // The failed study is the second of the three, so an error object is written between two
        // good ones, with a separator on each side.
        QTest::newRow("tres, uno fallido") << 3;
    }
    void jsonPorPartes()
    {
        QFETCH(int, estudios);
        // Relies on JSON being the first format in the list; reordering the formats would make
        // this test take another one.
        const TFormatoExportacion &json = FormatosExportacion().front();
        QVERIFY(json.porPartes);
        QList<TEstudioExportado> lista;
        QJsonArray arreglo;
        for (int i = 0; i < estudios; ++i) {
            if (i == 1) {
                // A failed study carries no results, only its error text, and must come out as the
                // object that ErrorJson builds.
                lista << TEstudioExportado{QStringLiteral("malo.w07"), std::nullopt, QStringLiteral("File not found."), {}};
                arreglo.append(ErrorJson(QStringLiteral("malo.w07"), QStringLiteral("File not found.")));
            } else {
                const TEstudioCalculado c = CalculaEstudio(EjemploResuelto());
                lista << TEstudioExportado{QStringLiteral("e%1.w07").arg(i), c, {}, {}};
                arreglo.append(ResultadosJson(QStringLiteral("e%1.w07").arg(i), c));
            }
        }
        const QByteArray esperado = QJsonDocument(arreglo).toJson(QJsonDocument::Indented);
        // The pieces must be joined in this order: opening, studies, closing. Each study is told
        // whether it is the first, which decides the separator before it, and the closing is told
        // whether the list was empty, since Qt lays out an empty array differently.
        QByteArray partes = json.porPartes->inicio();
        for (qsizetype i = 0; i < lista.size(); ++i)
            partes += json.porPartes->estudio(lista[i], i == 0);
        partes += json.porPartes->fin(lista.isEmpty());
        QCOMPARE(partes, esperado);
        // The writer that takes the whole list at once must give the same bytes, so either way of
        // exporting can replace the other.
        QCOMPARE(json.escribe(lista), esperado);
    }

    void csv_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("filas"); // without the p-values, checked apart
        // Rows 1 and 2 end with the field separator because the test cuts off the p-value after
        // it. Numbers carry as many digits as they need: 99 stays 99, while the limits run to 17.
        QTest::newRow("punto")
            << "." << QStringList{"CONDICIÓN DE ALMACENAJE,MEDIA ARITMÉTICA,DIF. ABS,LIC,LSC,INTERPRETACIÓN,"
                                  "DESVIACIÓN ESTÁNDAR,COEFICIENTE DE VARIACIÓN,P AJUSTADO",
                                  "CondTiemp1,99,1,-3.4739846402110097,1.4739846402110097,LA MUESTRA ES ESTABLE,1,"
                                  "1.0101010101010102,",
                                  "CondTiemp2,96,4,-6.473984640211009,-1.5260153597889903,LA MUESTRA ES INESTABLE,1,"
                                  "1.0416666666666665,"};
        // The same figures with a decimal comma. The fields are then split by semicolons, or -3,47
        // would read as two fields.
        QTest::newRow("coma")
            << "," << QStringList{"CONDICIÓN DE ALMACENAJE;MEDIA ARITMÉTICA;DIF. ABS;LIC;LSC;INTERPRETACIÓN;"
                                  "DESVIACIÓN ESTÁNDAR;COEFICIENTE DE VARIACIÓN;P AJUSTADO",
                                  "CondTiemp1;99;1;-3,4739846402110097;1,4739846402110097;LA MUESTRA ES ESTABLE;1;"
                                  "1,0101010101010102;",
                                  "CondTiemp2;96;4;-6,473984640211009;-1,5260153597889903;LA MUESTRA ES INESTABLE;1;"
                                  "1,0416666666666665;"};
    }
    void csv()
    {
        QFETCH(QString, separador);
        QFETCH(QStringList, filas);
        const QByteArray bytes = ResultadosCsv(CalculaEstudio(EjemploResuelto()), separador.front());
        // The UTF-8 byte order mark, by which spreadsheets recognise the encoding of the accented
        // headings. It is skipped below so that it does not stick to the first one.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        QStringList lineas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // The text ends in a line end, so the split leaves an empty last piece. It is removed
        // before counting the heading and the two conditions.
        QCOMPARE(lineas.takeLast(), QString());
        QCOMPARE(lineas.size(), 3);
        const QChar campos = separador == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
        const double p[] = {0.440316031782943, 0.0137756010581771};
        for (int i = 1; i <= 2; ++i) {
            // The p-value is the last field, so it starts just after the last separator. That
            // separator stays in the line, as in the expected rows.
            const qsizetype corte = lineas[i].lastIndexOf(campos) + 1;
            QString pAjustado = lineas[i].mid(corte);
            QVERIFY(qAbs(pAjustado.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() - p[i - 1]) < 1e-6);
            lineas[i].truncate(corte);
        }
        COMPARA_LISTAS(lineas, filas);
    }

    // A recorded study's CSV: the table as ever, then a blank line and what names the study:
    // its file and fields, each signature, its code.
    void csvDeUnEstudioRegistrado()
    {
        const TEstudioCalculado c = CalculaEstudio(EjemploResuelto());
        const QByteArray tabla = ResultadosCsv(c, QLatin1Char('.'));
        TFirmasEstudio firmas = FirmasDePrueba(2);
        // Signatures and a path alone add nothing: until the study is marked as registered, the
        // output is the bare table.
        QCOMPARE(ResultadosCsv(c, QLatin1Char('.'), firmas, QStringLiteral("/datos/a.w07")), tabla);
        firmas.registrado = true;
        const QByteArray todo = ResultadosCsv(c, QLatin1Char('.'), firmas, QStringLiteral("/datos/a.w07"));
        QVERIFY(todo.startsWith(tabla));
        const QStringList resto = QString::fromUtf8(todo.mid(tabla.size())).split(QStringLiteral("\r\n"));
        // The empty first item is the blank line after the table, and the empty last one comes
        // from the final line end. The rows use the table's own field separator.
        COMPARA_LISTAS(resto, (QStringList{"", "ARCHIVO,/datos/a.w07", "NOMBRE DEL MÉTODO,Valoración por HPLC",
                                           "NOMBRE DEL ANALISTA,Ana Pérez", "FECHA,15/12/2026",
                                           "FIRMA,Realizado por,Ana Pérez,ana,2026-12-15 10:31:02 -06:00",
                                           "FIRMA,Revisado por,Eva Ruiz,eva,2026-12-15 11:05:40 -06:00",
                                           "CÓDIGO DE VERIFICACIÓN,c22138682a85", ""}));

        // Judged by a criterion in force: its columns in the table, the same rows after it.
        TEstudioCalculado juzgado = c;
        JuzgaConCriterio(juzgado, TCriterioVigente{{5.0}, QStringLiteral("Valoración por HPLC"), 3});
        const QByteArray tablaJuzgada = ResultadosCsv(juzgado, QLatin1Char('.'));
        // Makes sure the criterion really changed the table; otherwise the comparison of the tails
        // below would prove nothing new.
        QVERIFY(tablaJuzgada != tabla);
        const QByteArray juzgadoFirmado = ResultadosCsv(juzgado, QLatin1Char('.'), firmas, QStringLiteral("/datos/a.w07"));
        QVERIFY(juzgadoFirmado.startsWith(tablaJuzgada));
        // Each table is cut off at its own length, so only the identifying rows are compared: they
        // must not depend on the extra columns.
        QCOMPARE(juzgadoFirmado.mid(tablaJuzgada.size()), todo.mid(tabla.size()));
    }

    // RFC 4180: a name with the field separator, a quote or a line end is quoted, its
    // quotes doubled; the other separator needs nothing.
    void comillas_data()
    {
        // This is the decimal separator. The field separator follows from it: a comma with a
        // decimal point, a semicolon with a decimal comma. So the same name may need quotes in one
        // case and not in the other.
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("campo");
        QTest::newRow("coma con punto decimal") << "." << "25 °C, 60 % HR" << "\"25 °C, 60 % HR\"";
        QTest::newRow("coma con coma decimal") << "," << "25 °C, 60 % HR" << "25 °C, 60 % HR";
        QTest::newRow("punto y coma con coma decimal") << "," << "40 °C; 75 % HR" << "\"40 °C; 75 % HR\"";
        QTest::newRow("comillas") << "." << "lote \"A\"" << "\"lote \"\"A\"\"\"";
        QTest::newRow("salto de línea") << "," << "3\nmeses" << "\"3\nmeses\"";
        // A text a spreadsheet would take for a formula stays text.
        QTest::newRow("igual") << "." << "=HYPERLINK(\"http://x\")" << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        // An apostrophe goes in front when the name starts with =, +, -, @, a tab or a carriage
        // return. No quotes are added unless the name also needs them.
        QTest::newRow("mas") << "." << "+40 °C" << "'+40 °C";
        QTest::newRow("menos") << "," << "-20 °C" << "'-20 °C";
        QTest::newRow("arroba") << "." << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tabulador") << "." << "\t25 °C" << "'\t25 °C";
        // Needs both treatments: the apostrophe goes in first, and the quotes then enclose it
        // along with the carriage return.
        QTest::newRow("retorno") << "," << "\r25 °C" << "\"'\r25 °C\"";
        // Only the first character counts; an equals sign further in leaves the name untouched.
        QTest::newRow("signo dentro") << "." << "25 °C = 3 meses" << "25 °C = 3 meses";
    }
    void comillas()
    {
        QFETCH(QString, separador);
        QFETCH(QString, nombre);
        QFETCH(QString, campo);
        TEstudio e = EjemploResuelto();
        // Replaces the heading of the first condition, whose mean of 99 helps to find its row
        // below.
        e.stgdatos.fijaCelda(TRejilla::ColumnaCondicion(1), TRejilla::FilaEncabezados, nombre);
        const QString texto = QString::fromUtf8(ResultadosCsv(CalculaEstudio(e), separador.front()));
        const QString sep = separador == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
        // The line end before the field and the mean after it pin down both edges, so a stray
        // quote or a missing apostrophe fails. Searching for the name alone would miss an unwanted
        // pair of quotes around it.
        QVERIFY2(texto.contains(QStringLiteral("\r\n") + campo + sep + QStringLiteral("99") + sep), qPrintable(texto));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstExportacion)
#include "tst_exportacion.moc"
