// Windows on a small screen at a large scale (1024 x 768 at 200 %, set by the test's
// environment): every window and dialog within the available area, title bar included;
// a window whose designed size does not fit takes the area and scrolls its contents.
#include "PrincipalDePrueba.h"
#include "app/VentanaPrincipal.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/comun/AjustePantalla.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/shell/VentanaAyuda.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QDebug>
#include <memory>

namespace {
// The small screen at a large scale also when the program is run alone, before the
// application object reads the environment.
[[maybe_unused]] const bool PantallaPequena = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PANTALLA_PEQUENA);
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

QRect Area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window with its frame inside the area.
bool Dentro(const QWidget *w)
{
    if (Area().contains(w->frameGeometry()))
        return true;
    qWarning() << w->metaObject()->className() << w->frameGeometry() << "fuera de" << Area();
    return false;
}
} // namespace

class TstPantalla : public PruebaConPrincipal {
    Q_OBJECT

    QTemporaryDir directorio;

private slots:
    void initTestCase()
    {
        // Guards the environment: the checks mean nothing on a large screen.
        QVERIFY2(Area().width() <= 512 && Area().height() <= 384, qPrintable(QStringLiteral("%1x%2").arg(
                                                                      Area().width()).arg(Area().height())));
    }

    // The frame and every child window within the screen; the windows larger than the
    // frame's area take the area and scroll.
    void ventanasHijas()
    {
        QTRY_VERIFY(Dentro(m.ventana));
        m->abreArchivo(QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07"));
        QVERIFY(m->estudioActual());
        for (const char *comando : {"mnudunet", "mnuinforme", "mnugrafica", "mnudetalle"})
            Hijo<QAction>(m.ventana, comando)->trigger();
        QVERIFY(d->todo().isEmpty());
        const QRect area = m->areaMdi()->viewport()->rect();
        const auto ventanas = m->areaMdi()->subWindowList();
        QCOMPARE(ventanas.size(), 5);
        for (QMdiSubWindow *sub : ventanas)
            QVERIFY2(area.contains(sub->geometry()), sub->widget()->metaObject()->className());
        m->WindowCascade();
        for (QMdiSubWindow *sub : ventanas)
            QVERIFY2(area.contains(sub->geometry()), sub->widget()->metaObject()->className());

        // The results' totals and the study's "Aceptar replicaciones" are reached by scrolling.
        for (QMdiSubWindow *sub : ventanas)
            if (qobject_cast<VentanaResultados *>(sub->widget())) {
                auto *desplazable = sub->widget()->findChild<QScrollArea *>();
                QVERIFY(desplazable->verticalScrollBar()->maximum() > 0);
            }
        auto *estudio = m->estudioActual()->findChild<QScrollArea *>();
        QVERIFY(estudio);
        auto *boton = Hijo<QPushButton>(m->estudioActual(), "botonok");
        estudio->ensureWidgetVisible(boton);
        const QRect visible(estudio->viewport()->mapToGlobal(QPoint(0, 0)), estudio->viewport()->size());
        QVERIFY(visible.contains(QRect(boton->mapToGlobal(QPoint(0, 0)), boton->size())));
    }

    // The record's windows and dialogs, each child restored and maximised: every button
    // within the screen, where a click reaches it (a window's own scroll area may have to
    // scroll to it first). The frame stays within the screen with a long signatures panel,
    // and its "Modificado" stays in view.
    void ventanasDelRegistroYLineaDeEstado()
    {
        // The frame as the program shows it, maximised from the start: no fitting touches it.
        DestruyePrincipal(m);
        auto *principal = new VentanaPrincipal;
        auto grabados = std::make_unique<DialogosGrabados>();
        d = grabados.get();
        principal->fijaDialogos(std::move(grabados));
        principal->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(principal));
        m = principal;
        const QString ruta = QDir(directorio.path()).filePath(QStringLiteral("estudio.w07"));
        QFile::remove(ruta);
        QVERIFY(QFile::copy(QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        m->abreArchivo(ruta);
        QVERIFY(m->FileSave());
        d->todo();
        auto *firmas = Hijo<QLabel>(m.ventana, "panelFirmas");
        firmas->setText(QStringLiteral("Firmado: ") + QString(12, QLatin1Char('x')).repeated(20));
        firmas->show();
        QTest::keyClicks(m->estudioActual()->findChild<QLineEdit *>(QStringLiteral("efecha")), QStringLiteral("1"));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QTRY_VERIFY(Dentro(m.ventana));
        auto *estado = Hijo<QLabel>(m.ventana, "estado");
        QTRY_VERIFY2(Area().contains(QRect(estado->mapToGlobal(QPoint(0, 0)), estado->size())),
                     qPrintable(QStringLiteral("%1").arg(estado->mapToGlobal(QPoint(0, 0)).x())));

        for (const char *comando : {"mnuhistorial", "mnuverificar", "mnuconfregistro", "HelpValidacionItem"})
            Hijo<QAction>(m.ventana, comando)->trigger();
        d->todo();
        const QRect area(m->areaMdi()->viewport()->mapToGlobal(QPoint(0, 0)), m->areaMdi()->viewport()->size());
        int hijas = 0;
        for (QMdiSubWindow *sub : m->areaMdi()->subWindowList()) {
            const QString clase = QString::fromLatin1(sub->widget()->metaObject()->className());
            if (clase == QLatin1String("VentanaEstudio"))
                continue;
            ++hijas;
            for (const bool maximizada : {false, true}) {
                maximizada ? sub->showMaximized() : sub->showNormal();
                m->areaMdi()->setActiveSubWindow(sub);
                QCoreApplication::processEvents();
                for (QPushButton *b : sub->widget()->findChildren<QPushButton *>()) {
                    if (!b->isVisibleTo(sub->widget()))
                        continue;
                    if (auto *desplazable = qobject_cast<QScrollArea *>(sub->widget()->findChild<QScrollArea *>()))
                        if (desplazable->isAncestorOf(b))
                            desplazable->ensureWidgetVisible(b);
                    const QRect boton(b->mapToGlobal(QPoint(0, 0)), b->size());
                    QVERIFY2(area.contains(boton), qPrintable(clase + QLatin1Char(' ') + b->text()
                                                             + (maximizada ? QStringLiteral(" maximizada") : QString())));
                }
            }
        }
        QCOMPARE(hijas, 4);

        for (const char *comando : {"mnuusuarios", "mnucriterios"}) {
            Hijo<QAction>(m.ventana, comando)->trigger();
            QDialog *dialogo = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dl = qobject_cast<QDialog *>(w); dl && dl->isVisible())
                    dialogo = dl;
            QVERIFY2(dialogo, comando);
            QTRY_VERIFY(Dentro(dialogo));
            for (QPushButton *b : dialogo->findChildren<QPushButton *>())
                if (b->isVisible())
                    QVERIFY2(Area().contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())), qPrintable(b->text()));
            dialogo->close();
        }
    }

    // The print choice, the help and any window shown beyond the screen or larger than it.
    void dialogosYAyuda()
    {
        m->abreArchivo(QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07"));
        m.PrintLasser->trigger();
        DialogoImpresion *o = m->dialogoImpresion();
        QVERIFY(QTest::qWaitForWindowExposed(o));
        QTRY_VERIFY(Dentro(o));
        o->hide();

        QTest::keyClick(m.ventana, Qt::Key_F1);
        VentanaAyuda *ayuda = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<VentanaAyuda *>(w); v && v->isVisible())
                ayuda = v;
        QVERIFY(ayuda);
        QTRY_VERIFY(Dentro(ayuda));

        QDialog grande(m.ventana);
        grande.resize(900, 700);
        grande.move(-200, -100);
        grande.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grande));
        QTRY_VERIFY(Dentro(&grande));
        grande.move(Area().right() - 10, Area().bottom() - 10);
        AjustePantalla::ajusta(&grande);
        QVERIFY(Dentro(&grande));
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstPantalla)
#include "tst_pantalla.moc"
