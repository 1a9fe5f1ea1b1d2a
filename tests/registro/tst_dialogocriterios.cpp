// The laboratory's acceptance criteria through the window program: set in "Registro ›
// Criterios de aceptación..." by an approver, refused to an analyst and without a reason, a
// change versioned; then a study of that method shows the criterion's columns in its results,
// its section in the report, its band in the plot and its page in the print choice, which
// and the signing dialog the verdicts a signature records, all of which a study of another
// method shows as ever.
#include "ClavesDePrueba.h"
#include "PrincipalDePrueba.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Criterios.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/print/VentanaGrafica.h"
#include "ui/registro/DialogoCriterios.h"
#include "ui/registro/DialogoFirma.h"
#include "ui/report/VentanaInforme.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");
const QString Metodo = QStringLiteral("Valoración HPLC-12");
} // namespace

class TstDialogoCriterios : public PruebaConPrincipal {
    Q_OBJECT

    QTemporaryDir dir_;
    CostoMinimoDePrueba costo_;

    // The worked example under another method, in a file.
    QString estudio(const QString &nombre, const QString &metodo)
    {
        TEstudio e = AbreW07(Trabajado);
        e.emetodo = metodo;
        const QString ruta = dir_.filePath(nombre);
        GuardaW07(e, ruta);
        return ruta;
    }

    template <typename T>
    T *hijaActiva()
    {
        return qobject_cast<T *>(m->areaMdi()->activeSubWindow()->widget());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const auto almacen = AbreRegistroEnUso(QString(), Apertura::CreaSiFalta);
        Cuentas cuentas(*almacen);
        const TCredencial admin{QStringLiteral("admin"), ClavesDePrueba::Administrador};
        cuentas.crea({admin.usuario, QStringLiteral("Administración"), {Rol::Administrador}, admin.contrasena},
                     std::nullopt);
        for (const auto &[id, rol] : QList<std::pair<QString, Rol>>{{"ana", Rol::Analista}, {"jon", Rol::Aprobador}}) {
            cuentas.crea({id, QStringLiteral("Nombre de ") + id, {rol}, ClavesDePrueba::Inicial}, admin);
            cuentas.cambiaContrasena({id, ClavesDePrueba::Inicial}, ClavesDePrueba::De(id));
        }
    }

    void criterioEnLasVentanas()
    {
        // A study of the method open: the dialog proposes its method.
        m->abreArchivo(estudio(QStringLiteral("hplc.w07"), Metodo));
        QVERIFY(m->estudioActual());
        Hijo<QAction>(m, "mnucriterios")->trigger();
        QPointer<DialogoCriterios> dialogo = m->findChild<DialogoCriterios *>();
        QVERIFY(dialogo && dialogo->isVisible());
        QCOMPARE(Hijo<QLineEdit>(dialogo, "emetodocriterio")->text(), Metodo);
        QCOMPARE(dialogo->filas(), QStringList());
        const auto anota = [&](const QString &quien, double margen, const QString &motivo) {
            Hijo<QDoubleSpinBox>(dialogo, "smargen")->setValue(margen);
            Hijo<QLineEdit>(dialogo, "emotivo")->setText(motivo);
            Hijo<QLineEdit>(dialogo, "ecomo")->setText(quien);
            Hijo<QLineEdit>(dialogo, "eclave")->setText(ClavesDePrueba::De(quien));
            dialogo->fijaClick();
            QCOMPARE(Hijo<QLineEdit>(dialogo, "eclave")->text(), QString());
        };
        anota(QStringLiteral("ana"), 5, QStringLiteral("Del laboratorio"));
        QCOMPARE(dialogo->mensaje(), MensajeConPunto(MensajesCriterios::SinPermiso.arg("ana")));
        anota(QStringLiteral("jon"), 5, QString());
        QCOMPARE(dialogo->mensaje(), MensajesCriterios::SinMotivo);
        anota(QStringLiteral("jon"), 5, QStringLiteral("Del laboratorio"));
        QVERIFY2(dialogo->mensaje().startsWith(QStringLiteral("Criterio de aceptación de «%1», versión 1").arg(Metodo)),
                 qPrintable(dialogo->mensaje()));
        QCOMPARE(dialogo->filas().size(), 1);
        QVERIFY(dialogo->filas()[0].startsWith(Metodo + QStringLiteral("\t1\t5\t")));

        // A change asks its reason again and is a new version; both stay in its history.
        anota(QStringLiteral("jon"), 4, QString());
        QCOMPARE(dialogo->mensaje(), MensajesCriterios::SinMotivo);
        anota(QStringLiteral("jon"), 4, QStringLiteral("Guía revisada"));
        QVERIFY(dialogo->filas()[0].startsWith(Metodo + QStringLiteral("\t2\t4\t")));
        QCOMPARE(dialogo->historial().size(), 2);
        QVERIFY(dialogo->historial()[0].endsWith(QStringLiteral("\tjon\tGuía revisada")));
        QVERIFY(dialogo->historial()[1].startsWith(Metodo + QStringLiteral("\t1\t5\t")));
        QVERIFY(m->findChild<QLabel *>(QStringLiteral("StatusLine"))->text().contains(QStringLiteral("versión 2")));
        dialogo->reject();

        // The results: the criterion's columns and its line.
        m->mnudunetClick();
        auto *resultados = hijaActiva<VentanaResultados>();
        QVERIFY(resultados);
        auto *medias = Hijo<QTableWidget>(resultados, "stgdunet");
        QCOMPARE(medias->columnCount(), 13);
        QCOMPARE(medias->item(0, 9)->text(), TextosEquivalencia::ColumnaEquivalencia);
        TEstudioCalculado calculado = CalculaEstudio(m->estudioActual()->estudio());
        const TCriterioVigente vigente{{4.0}, Metodo, 2};
        JuzgaConCriterio(calculado, vigente);
        QCOMPARE(medias->item(2, 9)->text(), calculado.equivalencia->resultado->condiciones[0].veredicto);
        QVERIFY(Hijo<QLabel>(resultados, "lcriterio")->text().startsWith(OrigenCriterio(vigente)));

        // The report's section, the plot's band, the print choice's page.
        m->mnuinformeClick();
        auto *informe = hijaActiva<VentanaInforme>();
        QVERIFY(informe && informe->lineas().contains(TextosEquivalencia::Titulo));
        m->mnugraficaClick();
        auto *grafica = hijaActiva<VentanaGrafica>();
        QVERIFY(grafica && grafica->datos().banda && grafica->datos().banda->margen == 4.0);
        m->PrintLasserClick();
        DialogoImpresion *impresion = m->dialogoImpresion();
        auto *equivalencia = Hijo<QRadioButton>(impresion, "opcionEquivalencia");
        QVERIFY(equivalencia->isVisible());
        impresion->fijaOpcion(4);
        QCOMPARE(impresion->opcion(), 4);
        impresion->hide();
        // The signing dialog shows what the signature will record with the criterion.
        m->mnufirmarClick();
        QPointer<DialogoFirma> firma = m->findChild<DialogoFirma *>();
        QVERIFY(firma);
        const QString criterio = Hijo<QLabel>(firma, "Lcriterio")->text();
        QVERIFY(criterio.startsWith(OrigenCriterio(vigente)));
        QVERIFY(criterio.contains(calculado.equivalencia->resultado->condiciones[1].veredicto));
        firma->reject();
        QTRY_VERIFY(!firma);

        // Another method's study: as without a criterion, the page no longer offered.
        m->areaMdi()->closeAllSubWindows();
        QVERIFY(!m->estudioActual());
        m->abreArchivo(estudio(QStringLiteral("otro.w07"), QStringLiteral("Otro método")));
        m->mnudunetClick();
        QCOMPARE(Hijo<QTableWidget>(hijaActiva<VentanaResultados>(), "stgdunet")->columnCount(), 6);
        QVERIFY(!hijaActiva<VentanaResultados>()->findChild<QLabel *>(QStringLiteral("lcriterio")));
        m->PrintLasserClick();
        QVERIFY(!equivalencia->isVisible());
        m->mnufirmarClick();
        QVERIFY(!m->findChild<DialogoFirma *>()->findChild<QLabel *>(QStringLiteral("Lcriterio")));
        QCOMPARE(impresion->opcion(), 0);
        QCOMPARE(d->todo(), QStringList());
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstDialogoCriterios)
#include "tst_dialogocriterios.moc"
