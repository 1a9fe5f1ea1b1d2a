// The statistical detail: the worked example's values, its adjusted p-values against
// references computed apart (double integration at 18 to 30 digits; Student's t for
// one comparison), a study with no pooled variance, and the lines the window shows.
#include "core/calc/DetalleEstadistico.h"
#include "core/calc/DistribucionDunnett.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/TablaDunnett.h"
#include "core/report/Exportacion.h"
#include "core/rtl/Conversiones.h"

#include "Prueba.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {
TResultados Calcula(const TEstudio &e)
{
    return CalculaEstudio(e).resultados;
}

// Any tail function within this of the true value passes; today's is within 1e-10.
constexpr double ToleranciaP = 1e-6;
} // namespace

class TstDetalle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FijaSeparadorDecimal(QLatin1Char('.')); }
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    void ejemploResuelto()
    {
        const TEstudio e = EjemploResuelto();
        const TResultados r = Calcula(e);
        // What the calculation now keeps of its working values.
        QCOMPARE(r.Comparaciones, 2);
        QCOMPARE(r.Replicaciones, 3);
        QCOMPARE(r.Grados, 4);
        QCOMPARE(r.VarianzaComun, 1.0);
        QCOMPARE(r.ErrorEstandar, std::sqrt(2.0 / 3));

        const TDetalleEstadistico d = DetalleEstadistico(e, r);
        QCOMPARE(d.comparaciones, 2);
        QCOMPARE(d.replicaciones, 3);
        QCOMPARE(d.grados, 4);
        QCOMPARE(d.valorCritico, 3.03); // the table's df 5 value, held at df 4
        QVERIFY(d.valorDeTabla);
        QVERIFY2(qAbs(d.valorCriticoExacto - 3.3103519459) < 1e-8, qPrintable(QString::number(d.valorCriticoExacto, 'g', 17)));
        QCOMPARE(d.varianzaComun, 1.0);
        QCOMPARE(d.errorEstandar, std::sqrt(2.0 / 3));
        // The half-width is the one in the limits.
        QCOMPARE(d.semiancho, r.LSC[1] - (r.Media[1] - 100));
        QCOMPARE(d.semiancho, (r.Media[2] - 100) - r.LIC[2]);

        QCOMPARE(d.filas.size(), 2);
        QCOMPARE(d.filas[0].condicion, QStringLiteral("CondTiemp1"));
        QCOMPARE(d.filas[0].diferencia, -1.0);
        QCOMPARE(d.filas[1].diferencia, -4.0);
        QVERIFY(r.Veredicto[1] == TVeredicto::Estable && r.Veredicto[2] == TVeredicto::Inestable);
        QVERIFY(qAbs(*d.filas[0].t - -1.224744871391589) < 1e-12);
        QVERIFY(qAbs(*d.filas[1].t - -4.898979485566356) < 1e-12);
        QVERIFY(qAbs(*d.filas[0].pAjustado - 0.440316031782943) < ToleranciaP);
        QVERIFY(qAbs(*d.filas[1].pAjustado - 0.0137756010581771) < ToleranciaP);

        QCOMPARE(d.muestras, (QStringList{"Muestra 1", "Muestra 2", "Muestra 3"}));
        QCOMPARE(d.porcentajes, (QList<QList<double>>{{98, 99, 100}, {95, 96, 97}}));
    }

    // The tail against Student's t where k = 1 (far out too, where 1 - P would be all
    // cancellation), the worked example's references, and the exact critical value's own
    // tail of 5 %: each to 1e-9 of itself.
    void pAjustado_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("gl");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("p");
        QTest::newRow("k 1, t 0,975 de 10 gl") << 1 << 10 << 2.2281388519649385 << 0.05;
        QTest::newRow("k 1, t 0,975 de 4 gl, negativo") << 1 << 4 << -2.7764451051977987 << 0.05;
        // Far out, closed forms: 2 atan(1/t)/pi at one degree of freedom, 2 / (r (r + t)) with
        // r = sqrt(2 + t^2) at two.
        QTest::newRow("k 1, 1 gl, t 1e6") << 1 << 1 << 1e6 << 6.366197723673691e-07;
        QTest::newRow("k 1, 2 gl, t 1e5") << 1 << 2 << 1e5 << 9.999999998499998e-11;
        // The worked example, integrated apart at 30 digits.
        QTest::newRow("ejemplo, condición 1") << 2 << 4 << 1.224744871391589 << 0.4403160317829427;
        QTest::newRow("ejemplo, condición 2") << 2 << 4 << -4.898979485566356 << 0.01377560105817707;
        QTest::newRow("t 0") << 5 << 20 << 0.0 << 1.0;
        QTest::newRow("valor exacto de k 10, 90 gl") << 10 << 90 << CuantilDunnett(10, 90) << 0.05;
        QTest::newRow("valor exacto de k 2, 4 gl") << 2 << 4 << CuantilDunnett(2, 4) << 0.05;
    }
    void pAjustado()
    {
        QFETCH(int, k);
        QFETCH(int, gl);
        QFETCH(double, t);
        QFETCH(double, p);
        const double obtenido = PAjustadoDunnett(k, gl, t);
        QVERIFY2(qAbs(obtenido - p) < 1e-9 * p, qPrintable(QString::number(obtenido, 'g', 17)));
        QVERIFY(obtenido >= 0 && obtenido <= 1);
    }

    // Every condition equal to time zero: no pooled variance, so no t and no p; the
    // lines say so.
    void sinVarianza()
    {
        const TEstudio e = EstudioDePrueba({{"100", "50"}, {"100", "50"}, {"100", "50"}});
        const TResultados r = Calcula(e);
        const TDetalleEstadistico d = DetalleEstadistico(e, r);
        QCOMPARE(d.varianzaComun, 0.0);
        QCOMPARE(d.errorEstandar, 0.0);
        for (const TFilaDetalle &f : d.filas)
            QVERIFY(!f.t && !f.pAjustado);
        const QStringList l = LineasDetalle(CalculaEstudio(e));
        QVERIFY(l.contains(QStringLiteral("La varianza común es 0: t y p ajustado no están definidos.")));
        QVERIFY(l.filter(QStringLiteral("CondTiemp1")).front().contains(QStringLiteral("   —   ")));
    }

    // Time zero uneven: each replicate is a percentage of its own time-zero replicate, as
    // the calculation formed it, in the detail and in its lines.
    void porcentajesDeSuPropioTiempoCero()
    {
        const TEstudio e = EstudioDePrueba({{"100", "200", "50"}, {"98", "190", "51"}, {"101", "210", "45"}});
        const TEstudioCalculado c = CalculaEstudio(e);
        QCOMPARE(c.detalle.porcentajes, (QList<QList<double>>{{98, 95, 102}, {101, 105, 90}}));
        QCOMPARE(c.resultados.Media[1], 295.0 / 3);
        const QStringList l = LineasDetalle(c);
        const qsizetype porcentajes = l.indexOf(QStringLiteral("PORCENTAJES DEL TIEMPO CERO"));
        QCOMPARE(l[porcentajes + 2].simplified(), QStringLiteral("CondTiemp1 98 95 102"));
        QCOMPARE(l[porcentajes + 3].simplified(), QStringLiteral("CondTiemp2 101 105 90"));
    }

    // Two replicates of two conditions reach an empty cell of the table: the value
    // used is the computed one, and the lines say where it came from.
    void valorCalculado()
    {
        const TEstudio e = EstudioDePrueba({{"100", "100"}, {"98", "99"}, {"101", "103"}});
        const TResultados r = Calcula(e);
        const TDetalleEstadistico d = DetalleEstadistico(e, r);
        QCOMPARE(d.grados, 2);
        QVERIFY(!d.valorDeTabla);
        QCOMPARE(d.valorCritico, RedondeaDosDecimales(d.valorCriticoExacto));
        QVERIFY(LineasDetalle(CalculaEstudio(e)).contains(
            QStringLiteral("Valor crítico usado = %1 (calculado: la tabla de Dunnett no tiene valor para k y estos grados de libertad)")
                .arg(d.valorCritico)));
    }

    // At 4 degrees of freedom the table holds the value for 5 (3.03) where the exact one is
    // 3.31035: a difference of 2.6 points, 3.18 standard errors, is unstable by the table
    // and would be stable by the exact value. The verdict keeps the table's; the detail and
    // the JSON say where the exact value would part from it, and why it does not rule.
    void valorExactoDistinto()
    {
        const TEstudioCalculado c =
            CalculaEstudio(EstudioDePrueba({{"100", "100", "100"}, {"98", "99", "100"}, {"96.4", "97.4", "98.4"}}));
        const TDetalleEstadistico &d = c.detalle;
        QCOMPARE(d.grados, 4);
        QVERIFY(d.valorDeTabla);
        QCOMPARE(c.resultados.Veredicto[1], TVeredicto::Estable);
        QCOMPARE(d.filas[0].veredictoConExacto, TVeredicto::Estable);
        QCOMPARE(c.resultados.Veredicto[2], TVeredicto::Inestable);
        QCOMPARE(d.filas[1].veredictoConExacto, TVeredicto::Estable);
        const QStringList l = LineasDetalle(c);
        const qsizetype aviso = l.indexOf(QStringLiteral("Con el valor crítico exacto cambiaría la interpretación de:"));
        QVERIFY(aviso > 0);
        QCOMPARE(l.mid(aviso + 1, 2),
                 (QStringList{QStringLiteral("  CondTiemp2: con el valor exacto, LA MUESTRA ES ESTABLE"),
                              QStringLiteral("La interpretación usa el valor de la tabla de Dunnett, que es el que define el "
                                             "sistema (bajo 5 grados de libertad da el de 5 y entre filas publicadas el de la "
                                             "fila inferior).")}));
        const QJsonArray resultados = ResultadosJson({}, c)[QStringLiteral("resultados")].toArray();
        QCOMPARE(resultados[0][QStringLiteral("estable_con_valor_exacto")].toBool(), true);
        QCOMPARE(resultados[1][QStringLiteral("estable")].toBool(), false);
        QCOMPARE(resultados[1][QStringLiteral("estable_con_valor_exacto")].toBool(), true);
        // Where both values agree, nothing is said.
        QVERIFY(!LineasDetalle(CalculaEstudio(EjemploResuelto()))
                     .contains(QStringLiteral("Con el valor crítico exacto cambiaría la interpretación de:")));
    }

    // A name longer than its column is cut there and listed whole after the tables.
    void nombreLargo()
    {
        TEstudio e = EjemploResuelto();
        const QString largo = QStringLiteral("40 °C / 75 % HR, 6 meses, frasco ámbar cerrado, lote piloto 2026-14 B");
        e.stgdatos.fijaCelda(3, 0, largo);
        const QStringList l = LineasDetalle(CalculaEstudio(e));
        QCOMPARE(l.last(), largo);
        QCOMPARE(l[l.size() - 2], QStringLiteral("NOMBRES COMPLETOS"));
        QVERIFY(l.filter(largo.left(39) + QStringLiteral("…")).size() == 2);
    }

    void lineas()
    {
        const TEstudio e = EjemploResuelto();
        const QStringList l = LineasDetalle(CalculaEstudio(e));
        for (const char *linea : {"DETALLE ESTADÍSTICO", "Nombre del método: Valoración por HPLC",
                                  "Comparaciones con el tiempo cero (k) = 2", "Valoraciones por condición (R) = 3",
                                  "Grados de libertad, k·(R - 1) = 4", "Valor crítico usado = 3.03 (tabla de Dunnett)",
                                  "Valor crítico exacto, bilateral al 5 % = 3.31035", "Varianza común (s²) = 1",
                                  "Error estándar de una diferencia, raíz(2·s²/R) = 0.816497",
                                  "Semiamplitud del intervalo, valor crítico × error estándar = 2.47398",
                                  "PORCENTAJES DEL TIEMPO CERO"})
            QVERIFY2(l.contains(QString::fromUtf8(linea)), linea);
        // Columns line up: every row of a table starts its cells where the heading does.
        const qsizetype cabecera = l.indexOf(QRegularExpression(QStringLiteral("CONDICIÓN +MEDIA - 100.*")));
        QVERIFY(cabecera > 0);
        const QStringList filas = l.mid(cabecera, 3);
        const qsizetype columnaT = filas[0].indexOf(QStringLiteral(" t ")) + 1;
        QCOMPARE(filas[1].mid(columnaT, 8), QStringLiteral("-1.22474"));
        QCOMPARE(filas[2].mid(columnaT, 8), QStringLiteral("-4.89898"));
        QVERIFY(filas[2].endsWith(QStringLiteral("LA MUESTRA ES INESTABLE")));
        const qsizetype columnaP = filas[0].indexOf(QStringLiteral("P AJUSTADO"));
        QCOMPARE(filas[1].mid(columnaP, 7), QStringLiteral("0.44031"));
        QCOMPARE(filas[2].mid(columnaP, 7), QStringLiteral("0.01377"));
        const qsizetype porcentajes = l.indexOf(QStringLiteral("PORCENTAJES DEL TIEMPO CERO"));
        QCOMPARE(l[porcentajes + 1].simplified(), QStringLiteral("CONDICIÓN Muestra 1 Muestra 2 Muestra 3"));
        QCOMPARE(l[porcentajes + 3].simplified(), QStringLiteral("CondTiemp2 95 96 97"));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstDetalle)
#include "tst_detalle.moc"
