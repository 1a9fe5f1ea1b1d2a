// Suspect values against cases computed apart (tools/sospechosos_referencia.py: each
// residual refitted with a term for that value alone, the bound by its own t quantile):
// a clean study flags nothing, a typo flags exactly its cell, a mistyped time zero is
// seen by the band only, two replicates point at a pair; and the laboratory's band.
#include "core/calc/ValoresSospechosos.h"
#include "core/rtl/Conversiones.h"

#include "Prueba.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(QJsonObject)

namespace {
TValoresCaptura ValoresDe(const QJsonArray &columnas)
{
    const int r = int(columnas.first().toArray().size());
    TValoresCaptura v(int(columnas.size()) - 1, r);
    for (int c = 0; c < columnas.size(); ++c)
        for (int j = 0; j < r; ++j) {
            // The values as typed: their digits say how finely each was read.
            const QString texto = columnas[c].toArray()[j].toString();
            v.fija(c, j + 1, texto.toDouble(), ResolucionDeTexto(texto, QLatin1Char('.')));
        }
    return v;
}

double Numero(const QJsonValue &v)
{
    if (v.isString())
        return v.toString().startsWith(QLatin1Char('-')) ? -INFINITY : INFINITY;
    return v.toDouble();
}

bool Cerca(double a, double b)
{
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::abs(a - b) <= 1e-8 * std::max(1.0, std::abs(b));
}
} // namespace

class TstSospechosos : public QObject {
    Q_OBJECT

    QTemporaryDir sistema, usuario;

    // The laboratory's settings file, as the system-wide folder holds it.
    void ajustesDelLaboratorio(const QString &contenido)
    {
        QDir(sistema.path()).mkpath(QStringLiteral("estabilidad-pruebas"));
        QFile f(sistema.filePath(QStringLiteral("estabilidad-pruebas/estabilidad.conf")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido.toUtf8());
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("estabilidad-pruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("estabilidad"));
        for (const auto formato : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(formato, QSettings::SystemScope, sistema.path());
            QSettings::setPath(formato, QSettings::UserScope, usuario.path());
        }
    }

    void referencia_data()
    {
        QTest::addColumn<QJsonObject>("caso");
        QFile f(QStringLiteral(FIXTURES_DIR "/valores-sospechosos.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray casos = QJsonDocument::fromJson(f.readAll()).array();
        QVERIFY(casos.size() >= 8);
        for (const QJsonValue &c : casos)
            QTest::newRow(qPrintable(c[QStringLiteral("nombre")].toString())) << c.toObject();
    }
    void referencia()
    {
        QFETCH(QJsonObject, caso);
        const TValoresCaptura valores = ValoresDe(caso[QStringLiteral("valores")].toArray());
        const auto t = ResiduosEstudentizados(valores);
        QCOMPARE(bool(t), caso[QStringLiteral("residuos")].isArray());
        if (t) {
            QCOMPARE(t->grados, caso[QStringLiteral("grados")].toInt());
            QVERIFY2(Cerca(t->limite, caso[QStringLiteral("limite")].toDouble()), qPrintable(QString::number(t->limite)));
            const QJsonArray residuos = caso[QStringLiteral("residuos")].toArray();
            for (int i = 0; i < residuos.size(); ++i)
                for (int j = 0; j < residuos[i].toArray().size(); ++j) {
                    const double esperado = Numero(residuos[i].toArray()[j]);
                    QVERIFY2(Cerca(t->residuos[i][j], esperado),
                             qPrintable(QStringLiteral("condición %1, replicación %2: %3, no %4")
                                            .arg(i + 1).arg(j + 1).arg(t->residuos[i][j], 0, 'g', 17).arg(esperado, 0, 'g', 17)));
                }
        }
        const QJsonArray banda = caso[QStringLiteral("banda")].toArray();
        QStringList obtenidos, esperados;
        for (const TValorSospechoso &s : ValoresSospechosos(valores, {banda[0].toDouble(), banda[1].toDouble()}))
            obtenidos << QStringLiteral("%1,%2 banda %3 atípico %4")
                             .arg(s.condicion).arg(s.replicacion).arg(s.fueraDeBanda).arg(s.atipico);
        for (const QJsonValue &s : caso[QStringLiteral("sospechosos")].toArray())
            esperados << QStringLiteral("%1,%2 banda %3 atípico %4")
                             .arg(s[QStringLiteral("condicion")].toInt())
                             .arg(s[QStringLiteral("replicacion")].toInt())
                             .arg(s[QStringLiteral("fuera_de_banda")].toBool())
                             .arg(s[QStringLiteral("atipico")].toBool());
        COMPARA_LISTAS(obtenidos, esperados);
    }

    // What each mark carries: the percentage outside the band, the residual and its
    // bound, the value, and the other half of a pair the test cannot split.
    void marcas()
    {
        TValoresCaptura v(3, 2);
        const QList<QList<double>> columnas{{100.2, 99.8}, {99.1, 99.4}, {9.87, 98.6}, {97.2, 97.5}};
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j < 2; ++j)
                v.fija(c, j + 1, columnas[c][j]);
        const auto s = ValoresSospechosos(v, {});
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0].valor, 9.87);
        QVERIFY(s[0].fueraDeBanda && std::abs(s[0].porcentaje - 9.87 / 100.2 * 100) < 1e-12);
        QVERIFY(s[0].atipico && std::abs(s[0].residuo) > s[0].limite);
        QCOMPARE(s[0].pareja, (std::optional<std::pair<int, int>>{{2, 2}}));
        QCOMPARE(s[1].pareja, (std::optional<std::pair<int, int>>{{2, 1}}));
    }

    // A grid being typed: empty cells and texts that are not numbers are skipped; the
    // band still sees what is there, and the outlier test waits for every value.
    void rejillaIncompleta()
    {
        TEstudio e = EstudioDePrueba({{"100", "100", "100"}, {"99", "", "98"}, {"abc", "45", "97"}, {"96", "95", "95.5"}});
        const TValoresCaptura v = ValoresDeRejilla(e.stgdatos, 3, 3);
        QCOMPARE(v.valor(1, 2), std::nullopt);
        QCOMPARE(v.valor(2, 1), std::nullopt);
        QVERIFY(!ResiduosEstudentizados(v));
        const auto s = ValoresSospechosos(v, {});
        QCOMPARE(s.size(), 1);
        QCOMPARE(std::pair(s[0].condicion, s[0].replicacion), std::pair(2, 2));
        QVERIFY(s[0].fueraDeBanda && !s[0].atipico);
    }

    // The line above the views and a cell's tooltip: the cells by the grid's headings as
    // typed, the values as typed, the reasons with their numbers.
    void textos()
    {
        FijaSeparadorDecimal(QLatin1Char('.'));
        TEstudio e = EstudioDePrueba({{"100", "9.987", "100"}, {"99.64", "99.51", "99.80"}, {"9.964 ", "99", "98.77"}});
        e.stgdatos.fijaCelda(0, 2, QStringLiteral("Lote B"));
        const TValoresCaptura v = ValoresDeRejilla(e.stgdatos, 2, 3);
        const auto s = ValoresSospechosos(v, {});
        QCOMPARE(s.size(), 2);
        QCOMPARE(LineaSospechosos(s, e.stgdatos),
                 QStringLiteral("Valores sospechosos, revíselos antes de usar estos resultados: Inicial, Lote B (9.987); "
                                "CondTiemp2, Muestra 1 (9.964)."));
        QCOMPARE(DetalleSospecha(s[0], e.stgdatos, {}),
                 QStringLiteral("Valor sospechoso: todas las condiciones de Lote B están fuera de la banda de 50 a 150 % de "
                                "este valor inicial."));
        QCOMPARE(DetalleSospecha(s[1], e.stgdatos, {}),
                 QStringLiteral("Valor sospechoso: es el 9.964 % de su valor inicial, fuera de la banda de 50 a 150 %."));
        TValorSospechoso atipico = s[1];
        atipico.atipico = true;
        atipico.residuo = -25.125;
        atipico.limite = 12.4715;
        atipico.pareja = std::pair{1, 1};
        QCOMPARE(DetalleSospecha(atipico, e.stgdatos, {90, 110}),
                 QStringLiteral("Valor sospechoso: es el 9.964 % de su valor inicial, fuera de la banda de 90 a 110 %; se "
                                "aparta de lo que predicen su condición y su muestra (residuo estudentizado -25.125; límite "
                                "12.4715, Bonferroni al 1 %); la prueba no distingue entre este valor y CondTiemp1, "
                                "Muestra 1."));
        QCOMPARE(MotivoSospecha(atipico), QStringLiteral("atípico y fuera de banda"));
        QCOMPARE(MotivoSospecha(s[0]), QStringLiteral("fuera de banda en todas sus condiciones"));
        FijaSeparadorDecimal(std::nullopt);
    }

    // Every value equal to its time zero: nothing to flag, whatever rounding leaves.
    void valoresIguales()
    {
        const TEstudio e = EstudioDePrueba(4, 5, [](int, int) { return QStringLiteral("99.7"); });
        QVERIFY(ValoresSospechosos(ValoresDeRejilla(e.stgdatos, 4, 5), {}).isEmpty());
    }

    void bandaDelLaboratorio_data()
    {
        QTest::addColumn<QString>("archivo"); // null: no file
        QTest::addColumn<double>("minima");
        QTest::addColumn<double>("maxima");
        QTest::newRow("sin archivo") << QString() << 50.0 << 150.0;
        QTest::newRow("la del laboratorio") << "[Captura]\nbanda_minima=90\nbanda_maxima=110.5\n" << 90.0 << 110.5;
        QTest::newRow("sólo el máximo") << "[Captura]\nbanda_maxima=120\n" << 50.0 << 120.0;
        QTest::newRow("no es un número") << "[Captura]\nbanda_minima=noventa\nbanda_maxima=110\n" << 50.0 << 110.0;
        QTest::newRow("al revés") << "[Captura]\nbanda_minima=120\nbanda_maxima=80\n" << 50.0 << 150.0;
        QTest::newRow("negativa") << "[Captura]\nbanda_minima=-10\n" << 50.0 << 150.0;
    }
    void bandaDelLaboratorio()
    {
        QFETCH(QString, archivo);
        QFETCH(double, minima);
        QFETCH(double, maxima);
        QFile::remove(sistema.filePath(QStringLiteral("estabilidad-pruebas/estabilidad.conf")));
        if (!archivo.isNull())
            ajustesDelLaboratorio(archivo);
        // A user's own setting never moves the laboratory's band.
        QSettings().setValue(QStringLiteral("Captura/banda_minima"), 1);
        QCOMPARE(BandaDelLaboratorio(), (TBandaPlausible{minima, maxima}));
        QSettings().remove(QStringLiteral("Captura"));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstSospechosos)
#include "tst_sospechosos.moc"
