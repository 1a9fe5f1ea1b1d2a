// The acceptance criterion on the command line, the program run whole: --margen and its
// choices judging the studies of the reading modes (the report's section, the JSON's and
// CSV's fields, the pages and the plot, as the core composes them from CalculaEquivalencia),
// the criteria of the record (--criterio-alta, --criterios, --criterio-historial) and the
// record's criterion judging a study of its method; and the refusals.
#include "ClavesDePrueba.h"
#include "Ejecucion.h"
#include "LecturaPdf.h"
#include "Prueba.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Criterios.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TCriterioEquivalencia)

namespace {
const QString Programa = QStringLiteral(PROGRAMA);
const QString ClaveAdmin = ClavesDePrueba::Administrador;
QString clave(const QString &id) { return ClavesDePrueba::De(id); }

// The worked example with storage times in its names, so that "estable hasta" is computed.
TEstudio conTiempos()
{
    TEstudio e = EjemploResuelto();
    e.emetodo = QStringLiteral("Valoración HPLC-12");
    e.stgdatos.fijaCelda(2, 0, QStringLiteral("3 meses"));
    e.stgdatos.fijaCelda(3, 0, QStringLiteral("6 meses"));
    return e;
}

// The study as the core judges it under the criterion given on the command line.
TEstudioCalculado juzgado(const TEstudio &estudio, const TCriterioEquivalencia &criterio)
{
    TEstudioCalculado c = CalculaEstudio(estudio);
    JuzgaConCriterio(c, TCriterioVigente{criterio, {}, 0});
    return c;
}
} // namespace

class TstLineaCriterios : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString estudio_;  // conTiempos() as a file
    QString registro_; // a record with admin, ana analista and jon aprobador
    std::optional<CostoMinimoDePrueba> costo_{std::in_place};

    TEjecucion ejecuta(const QStringList &argumentos, const QString &registro = {}, const QStringList &contrasenas = {})
    {
        QProcessEnvironment e = EntornoAislado(registro, dir_.filePath(QStringLiteral("datos")));
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QByteArray entrada;
        for (const QString &c : contrasenas)
            entrada += c.toUtf8() + '\n';
        return Ejecuta(Programa, argumentos, e, entrada);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        estudio_ = dir_.filePath(QStringLiteral("tiempos.w07"));
        GuardaBytes(EscribeW07(conTiempos()), estudio_, ObjetoGuardado::Estudio);
        registro_ = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("registro.sqlite"));
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(registro_), Apertura::CreaSiFalta);
        Cuentas cuentas(*almacen);
        cuentas.crea({QStringLiteral("admin"), QStringLiteral("Administración"), {Rol::Administrador}, ClaveAdmin},
                     std::nullopt);
        for (const auto &[id, rol] : QList<std::pair<QString, Rol>>{{"ana", Rol::Analista}, {"jon", Rol::Aprobador}}) {
            cuentas.crea({id, QStringLiteral("Nombre de ") + id, {rol}, ClavesDePrueba::Inicial},
                         TCredencial{QStringLiteral("admin"), ClaveAdmin});
            cuentas.cambiaContrasena({id, ClavesDePrueba::Inicial}, clave(id));
        }
    }

    // Each reading mode with the criterion given: exactly what the core composes from the
    // study judged by it (the report whole, the JSON's fields, the CSV's bytes).
    void margenEnLosModos_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<TCriterioEquivalencia>("criterio");
        QTest::newRow("margen solo") << QStringList{"--margen", "2"} << TCriterioEquivalencia{2.0};
        QTest::newRow("todas las elecciones")
            << QStringList{"--margen", "5,5", "--confianza", "90", "--regla", "por-condicion", "--lados", "perdida",
                           "--modelo", "original"}
            << TCriterioEquivalencia{5.5, 0.9, ReglaEquivalencia::PorCondicion, LadosEquivalencia::SoloPerdida,
                                     ModeloEquivalencia::MetodoOriginal};
    }
    void margenEnLosModos()
    {
        QFETCH(QStringList, opciones);
        QFETCH(TCriterioEquivalencia, criterio);
        const TEstudioCalculado c = juzgado(conTiempos(), criterio);
        QVERIFY(c.equivalencia && c.equivalencia->resultado && c.equivalencia->resultado->estableHasta);

        TEjecucion r = ejecuta(QStringList{"--informe", estudio_} + opciones);
        QCOMPARE(r.estado, 0);
        QStringList esperadas = LineasInforme(c);
        QCOMPARE(r.lineas(Qt::KeepEmptyParts), esperadas << QString());
        QVERIFY(esperadas.contains(TextosEquivalencia::Titulo));

        r = ejecuta(QStringList{"--json", estudio_} + opciones);
        QCOMPARE(r.estado, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.salida).array().at(0).toObject();
        QCOMPARE(o.value("criterio").toObject().value("origen").toString(), QStringLiteral("linea"));
        QCOMPARE(o.value("criterio").toObject().value("margen").toDouble(), criterio.margen);
        const TEquivalencia &e = *c.equivalencia->resultado;
        for (qsizetype i = 0; i < e.condiciones.size(); ++i) {
            const QJsonObject f = o.value("resultados").toArray().at(i).toObject().value("equivalencia").toObject();
            QCOMPARE(f.value("diferencia").toDouble(), e.condiciones[i].diferencia);
            QCOMPARE(f.value("lim_inf").toDouble(), e.condiciones[i].lic);
            QCOMPARE(f.value("lim_sup").isNull(), !e.condiciones[i].lsc.has_value());
            QCOMPARE(f.value("p_tost").toDouble(), e.condiciones[i].p);
            QCOMPARE(f.value("demostrada").toBool(), e.condiciones[i].demostrada);
            const QJsonObject b = o.value("resultados").toArray().at(i).toObject().value("bloques").toObject();
            QCOMPARE(b.value("lsc").toDouble(), e.bloques->filas[i].lsc);
            QCOMPARE(b.value("estable").toBool(), e.bloques->filas[i].veredicto == TVeredicto::Estable);
        }
        QCOMPARE(o.value("estable_hasta").toObject().value("tiempo").toDouble(), e.estableHasta->tiempo);
        QCOMPARE(o.value("estable_hasta").toObject().value("texto").toString(), e.estableHasta->texto);

        r = ejecuta(QStringList{"--csv", estudio_} + opciones);
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.salida, ResultadosCsv(c, QLatin1Char('.')));
    }

    // The equivalence page alone and fourth among all of them, and the plot's band.
    void paginasYGrafica()
    {
        const QString todas = dir_.filePath(QStringLiteral("todas.pdf"));
        QCOMPARE(ejecuta({"--pdf-todas", todas, estudio_, "--margen", "2"}).estado, 0);
        const QString texto = TextoPdf(todas);
        QVERIFY2(texto.contains(QStringLiteral("Equivalencia con el Criterio de Aceptación")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Página 4 de 4")));
        QVERIFY(texto.contains(QStringLiteral("ESTABLE HASTA")));
        const QString sola = dir_.filePath(QStringLiteral("equivalencia.pdf"));
        QCOMPARE(ejecuta({"--pdf-equivalencia", sola, estudio_, "--margen", "2"}).estado, 0);
        QVERIFY(TextoPdf(sola).contains(QStringLiteral("No demostrada")));
        QVERIFY(!TextoPdf(sola).contains(QStringLiteral("Página")));

        const QString svg = dir_.filePath(QStringLiteral("g.svg"));
        QCOMPARE(ejecuta({"--svg-grafica", svg, estudio_, "--margen", "2"}).estado, 0);
        QVERIFY(QString::fromUtf8(LeeBytes(svg)).contains(QStringLiteral("el criterio de aceptación (±2 %)")));
        QCOMPARE(ejecuta({"--svg-grafica", svg, estudio_}).estado, 0);
        QVERIFY(!QString::fromUtf8(LeeBytes(svg)).contains(QStringLiteral("criterio")));
    }

    // What is not understood is said in one line with status 2; a page that needs a
    // criterion and has none, with status 1.
    void mensajes_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        using namespace MensajesEquivalencia;
        QTest::newRow("margen que no es número") << QStringList{"--informe", "@", "--margen", "dos"} << 2
                                                << MargenNoNumero.arg("dos");
        QTest::newRow("margen 0") << QStringList{"--json", "@", "--margen", "0"} << 2 << MargenFueraDeRango;
        QTest::newRow("confianza 100 %") << QStringList{"--csv", "@", "--margen", "2", "--confianza", "100"} << 2
                                        << ConfianzaFueraDeRango;
        QTest::newRow("regla desconocida") << QStringList{"--informe", "@", "--margen", "2", "--regla", "una"} << 2
                                          << ReglaNoValida.arg("una");
        QTest::newRow("elecciones sin margen") << QStringList{"--informe", "@", "--modelo", "original"} << 2 << FaltaMargen;
        QTest::newRow("margen con otro modo") << QStringList{"--registrar", "@", "--margen", "2"} << 2 << CriterioSinModo;
        QTest::newRow("margen con la ventana") << QStringList{"@", "--margen", "2"} << 2 << CriterioSinModo;
        QTest::newRow("motivo sin --criterio-alta") << QStringList{"--informe", "@", "--motivo", "x"} << 2 << CriterioSinModo;
        QTest::newRow("página sin criterio") << QStringList{"--pdf-equivalencia", "-", "@"} << 1 << SinCriterio;
        QTest::newRow("alta sin motivo") << QStringList{"--criterio-alta", "M", "--margen", "2", "--como", "jon"} << 2
                                        << MensajesCuentas::FaltaOpcion.arg("motivo");
        QTest::newRow("alta con un estudio")
            << QStringList{"--criterio-alta", "M", "--margen", "2", "--motivo", "x", "--como", "jon", "@"} << 2
            << MensajesRegistro::SinArchivos;
        QTest::newRow("dos órdenes de criterios") << QStringList{"--criterios", "--criterio-historial", "M"} << 2
                                                 << QStringLiteral("Indique un solo modo.");
    }
    void mensajes()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, error);
        argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), estudio_);
        const TEjecucion r = ejecuta(argumentos);
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.lineasDeError().value(0), MensajeConPunto(error));
    }

    // The record's criteria: set by an approver, refused to an analyst, versioned, listed;
    // a study of that method judged by the one in force, another method's as without one,
    // and the command line's criterion before the record's.
    void criteriosDelRegistro()
    {
        const QString metodo = conTiempos().emetodo;
        TEjecucion r = ejecuta({"--criterios"}, registro_);
        QCOMPARE(r.lineas(), QStringList{MensajesCriterios::SinCriterios});
        r = ejecuta({"--criterio-alta", metodo, "--margen", "2", "--motivo", "Del laboratorio", "--como", "ana"}, registro_,
                    {clave("ana")});
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.lineasDeError().value(0), MensajeConPunto(MensajesCriterios::SinPermiso.arg("ana")));
        for (const QString &margen : {QStringLiteral("2"), QStringLiteral("3")}) {
            r = ejecuta({"--criterio-alta", metodo, "--margen", margen, "--motivo", "Del laboratorio", "--como", "jon"},
                        registro_, {clave("jon")});
            QVERIFY2(r.estado == 0, r.errores.constData());
        }
        QVERIFY(r.lineas().value(0).startsWith(QStringLiteral("Criterio de aceptación de «%1», versión 2: ±3 %").arg(metodo)));
        r = ejecuta({"--criterios"}, registro_);
        QCOMPARE(r.lineas().size(), 2);
        QVERIFY(r.lineas()[1].startsWith(metodo + QStringLiteral("\t2\t3\t0.95\tsimultanea\tdos\tbloques\t")));
        QVERIFY(r.lineas()[1].endsWith(QStringLiteral("\tjon\tDel laboratorio")));
        r = ejecuta({"--criterio-historial", metodo}, registro_);
        QCOMPARE(r.lineas().size(), 3);
        QVERIFY(r.lineas()[1].startsWith(metodo + QStringLiteral("\t2\t")));
        QVERIFY(r.lineas()[2].startsWith(metodo + QStringLiteral("\t1\t")));
        QCOMPARE(ejecuta({"--criterio-historial", "Otro"}, registro_).estado, 1);

        TCriterioVigente vigente{{3.0}, metodo, 2};
        TEstudioCalculado c = CalculaEstudio(conTiempos());
        JuzgaConCriterio(c, vigente);
        r = ejecuta({"--informe", estudio_}, registro_);
        QCOMPARE(r.lineas(Qt::KeepEmptyParts), LineasInforme(c) << QString());
        QVERIFY(r.lineas().contains(TextosEquivalencia::Criterio.arg(OrigenCriterio(vigente),
                                                                     DescripcionCriterio(vigente.criterio))));
        r = ejecuta({"--json", estudio_, "--margen", "4"}, registro_);
        QCOMPARE(QJsonDocument::fromJson(r.salida).array().at(0)["criterio"]["origen"].toString(), QStringLiteral("linea"));

        // The dossier: the equivalence page among the study's pages.
        QCOMPARE(ejecuta({"--registrar", estudio_}, registro_).estado, 0);
        const QString expediente = dir_.filePath(QStringLiteral("expediente.pdf"));
        r = ejecuta({"--expediente", expediente, estudio_}, registro_);
        QVERIFY2(r.estado == 0, r.errores.constData());
        QVERIFY(TextoPdf(expediente).contains(QStringLiteral("Equivalencia con el Criterio de Aceptación")));

        const QString otro = dir_.filePath(QStringLiteral("otro.w07"));
        GuardaBytes(EscribeW07(EjemploResuelto()), otro, ObjetoGuardado::Estudio);
        QCOMPARE(ejecuta({"--informe", otro}, registro_).salida, ejecuta({"--informe", otro}).salida);
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstLineaCriterios)
#include "tst_lineacriterios.moc"
