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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QDebug>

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
