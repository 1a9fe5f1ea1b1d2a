// The verdict is decided once, by the calculation: every view, page, export and the record's
// verdict lines show the one the result carries. The worked example's verdicts are turned
// round after the calculation, against its limits, so a view that decided again would show.
#include "LienzoRegistro.h"
#include "Prueba.h"

#include "core/calc/TablasResultados.h"
#include "core/print/Grafica.h"
#include "core/print/PaginasImpresas.h"
#include "core/registro/Registro.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/Conversiones.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
const QString Estable = QStringLiteral("LA MUESTRA ES ESTABLE");
const QString Inestable = QStringLiteral("LA MUESTRA ES INESTABLE");

// The worked example (1 stable, 2 unstable by its limits) with the verdicts the other way
// round; the exact value's verdict stable in both, so it parts from condition 1's only.
TEstudioCalculado AlReves()
{
    TEstudioCalculado c = CalculaEstudio(EjemploResuelto());
    c.resultados.Veredicto[1] = TVeredicto::Inestable;
    c.resultados.Veredicto[2] = TVeredicto::Estable;
    c.detalle.filas[0].veredictoConExacto = TVeredicto::Estable;
    c.detalle.filas[1].veredictoConExacto = TVeredicto::Estable;
    return c;
}

// The lines that end with one of the texts, by the text they end with.
QStringList Finales(const QStringList &lineas, const QStringList &textos)
{
    QStringList finales;
    for (const QString &l : lineas)
        for (const QString &t : textos)
            if (l.endsWith(t)) {
                finales << t;
                break;
            }
    return finales;
}
} // namespace

class TstVeredictos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FijaSeparadorDecimal(QLatin1Char('.')); }
    void cleanupTestCase() { FijaSeparadorDecimal(std::nullopt); }

    void elCalculoDecide()
    {
        const TEstudioCalculado c = CalculaEstudio(EjemploResuelto());
        QCOMPARE(c.resultados.Veredicto[1], TVeredicto::Estable);
        QCOMPARE(c.resultados.Veredicto[2], TVeredicto::Inestable);
        QCOMPARE(c.detalle.filas[0].veredictoConExacto, TVeredicto::Estable);
        QCOMPARE(c.detalle.filas[1].veredictoConExacto, TVeredicto::Inestable);
    }

    void cadaVistaLeeElDelResultado()
    {
        const TEstudioCalculado c = AlReves();
        const QStringList alReves{Inestable, Estable};
        const QStringList textos{Inestable, Estable}; // INESTABLE first: it ends no ESTABLE line

        COMPARA_LISTAS(Finales(LineasResultados(c), textos), alReves);

        const TTablasResultados t = TablasResultados(c);
        QCOMPARE(t.medias[2].last(), Inestable);
        QCOMPARE(t.medias[3].last(), Estable);

        const QStringList csv = QString::fromUtf8(ResultadosCsv(c, QLatin1Char('.'))).split(QStringLiteral("\r\n"));
        QVERIFY(csv[1].contains(QLatin1Char(',') + Inestable + QLatin1Char(',')));
        QVERIFY(csv[2].contains(QLatin1Char(',') + Estable + QLatin1Char(',')));

        const QJsonArray filas = ResultadosJson(QStringLiteral("x.w07"), c, {})[QLatin1String("resultados")].toArray();
        QCOMPARE(filas[0][QLatin1String("estable")].toBool(), false);
        QCOMPARE(filas[1][QLatin1String("estable")].toBool(), true);
        QCOMPARE(filas[0][QLatin1String("estable_con_valor_exacto")].toBool(), true);
        QCOMPARE(filas[1][QLatin1String("estable_con_valor_exacto")].toBool(), true);

        // The detail's table, and the one condition whose exact-value verdict parts from it.
        const QStringList detalle = LineasDetalle(c);
        COMPARA_LISTAS(Finales(detalle, textos), (QStringList{Inestable, Estable, Estable}));
        QVERIFY(detalle.contains(QStringLiteral("  CondTiemp1: con el valor exacto, ") + Estable));

        LienzoRegistro lienzo;
        ImprimeResultados(lienzo, c);
        COMPARA_LISTAS(Finales(lienzo.textos(), {QStringLiteral("La Muestra es Inestable"), QStringLiteral("La Muestra es Estable")}),
                       (QStringList{QStringLiteral("La Muestra es Inestable"), QStringLiteral("La Muestra es Estable")}));

        const TDatosGrafica g = DatosGrafica(c);
        QCOMPARE(g.intervalos[0].veredicto, TVeredicto::Inestable);
        QCOMPARE(g.intervalos[1].veredicto, TVeredicto::Estable);

        // The lines a signature hashes.
        QCOMPARE(VeredictoDe(c), (QStringList{"CondTiemp1: " + Inestable, "CondTiemp2: " + Estable}));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstVeredictos)
#include "tst_veredictos.moc"
