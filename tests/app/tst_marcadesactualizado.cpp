// The results, report, plot and detail windows marked while the study differs from what
// they were computed from: after each kind of change, gone when the content is back,
// never on a window computed afresh, for good once the study is closed.
#include "PrincipalDePrueba.h"
#include "core/comun/Textos.h"
#include "ui/calc/VentanaDetalle.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/comun/MarcaDesactualizado.h"
#include "ui/comun/VentanaHija.h"
#include "ui/print/VentanaGrafica.h"
#include "ui/report/VentanaInforme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

namespace {
// The changes a study window takes, each with a way back to the content as it was.
enum class Edicion { CeldaEnCurso, CeldaDeVuelta, CeldaEscrita, Rehecha, Campo, Replicaciones, Pegado };

// A view of the results with what it showed when it opened.
struct Vista {
    QPointer<VentanaHija> ventana;
    QString titulo;
    QSize tamano; // designed
};

// What a view says of itself: empty when it is not marked, else its line; a title that
// does not agree with the line says so.
QString Marca(const Vista &v)
{
    if (!v.ventana)
        return QStringLiteral("(cerrada)");
    const auto *linea = v.ventana->findChild<QLabel *>(QStringLiteral("ldesactualizado"));
    const QString texto = linea ? linea->text() : QString();
    const QString titulo = texto.isEmpty() ? v.titulo : v.titulo + Desactualizado::SufijoTitulo;
    if (v.ventana->windowTitle() != titulo)
        return QStringLiteral("título «%1» con la línea «%2»").arg(v.ventana->windowTitle(), texto);
    const auto *marca = v.ventana->findChild<MarcaDesactualizado *>();
    if (!marca || marca->marcada() == texto.isEmpty())
        return QStringLiteral("la marca no dice lo que muestra: ") + texto;
    return texto;
}

QStringList Marcas(const QList<Vista> &vistas)
{
    QStringList marcas;
    for (const Vista &v : vistas)
        marcas << Marca(v);
    return marcas;
}
} // namespace

class TstMarcaDesactualizado : public PruebaConPrincipal {
    Q_OBJECT

    Estudio abre(const char *archivo = "ejemplo-trabajado.w07")
    {
        m->abreArchivo(QStringLiteral(EXAMPLES_DIR "/") + QLatin1String(archivo));
        Estudio f = m->estudioActual();
        f.Thojas->setCurrentIndex(1);
        return f;
    }

    // The four views of the study as it is now, in the order of their commands.
    QList<Vista> calcula()
    {
        QList<Vista> vistas;
        for (const char *comando : {"mnudunet", "mnuinforme", "mnugrafica", "mnudetalle"}) {
            Hijo<QAction>(m.ventana, comando)->trigger();
            auto *v = qobject_cast<VentanaHija *>(m->areaMdi()->activeSubWindow()->widget());
            if (!v || v == m->estudioActual())
                qFatal("%s opened no view", comando);
            vistas << Vista{v, v->windowTitle(), v->tamanoDisenado()};
        }
        return vistas;
    }

    // The study window in front, as after a click on it.
    void alFrente(const Estudio &f)
    {
        m->areaMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(f->parentWidget()));
    }

    void escribeCampo(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }

    void aplica(Edicion cambio, const Estudio &f)
    {
        alFrente(f);
        switch (cambio) {
        case Edicion::CeldaEnCurso:
        case Edicion::CeldaDeVuelta:
            TecleaCelda(f, 2, 1, QStringLiteral("97")); // left open: typing not yet written
            break;
        case Edicion::CeldaEscrita:
            TecleaCelda(f, 2, 1, QStringLiteral("97"));
            QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Return);
            break;
        case Edicion::Rehecha:
            TecleaCelda(f, 2, 1, QStringLiteral("97"));
            QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Return);
            m->EditUndo();
            m->EditRedo();
            break;
        case Edicion::Campo:
            f.Thojas->setCurrentIndex(0);
            f.emetodo->setFocus();
            f.emetodo->end(false);
            QTest::keyClicks(f.emetodo, QStringLiteral(" (2)"));
            break;
        case Edicion::Replicaciones:
            f.Thojas->setCurrentIndex(0);
            escribeCampo(f.ereplica, QStringLiteral("4"));
            f.botonok->setFocus();
            QTest::keyClick(f.botonok, Qt::Key_Space);
            QVERIFY(f->estudio().stgdatos.coincideCon(2, 4));
            break;
        case Edicion::Pegado:
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4"));
            f.stgdatos->setFocus();
            f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(1, 2));
            m->EditPaste();
            break;
        }
    }

    void revierte(Edicion cambio, const Estudio &f, const QString &original)
    {
        alFrente(f);
        switch (cambio) {
        case Edicion::CeldaEnCurso:
            QTest::keyClick(f.stgdatos->editorAbierto(), Qt::Key_Escape);
            break;
        case Edicion::CeldaDeVuelta: // typed back as it was: no step of the history
            f.stgdatos->editorAbierto()->selectAll();
            QTest::keyClicks(f.stgdatos->editorAbierto(), original);
            break;
        case Edicion::Replicaciones: // the layout, then the count
            m->EditUndo();
            QVERIFY(!Marca(calculadas_.first()).isEmpty());
            m->EditUndo();
            break;
        default:
            m->EditUndo();
            break;
        }
    }

    QList<Vista> calculadas_;

private slots:
    // Each change marks every view; the content back as it was, by undo or otherwise,
    // takes the mark away and gives each window its title and size again.
    void cambios_data()
    {
        QTest::addColumn<int>("edicion");
        QTest::newRow("celda en curso, Esc") << int(Edicion::CeldaEnCurso);
        QTest::newRow("celda en curso, tecleada de vuelta") << int(Edicion::CeldaDeVuelta);
        QTest::newRow("celda escrita") << int(Edicion::CeldaEscrita);
        QTest::newRow("deshecha y rehecha") << int(Edicion::Rehecha);
        QTest::newRow("campo") << int(Edicion::Campo);
        QTest::newRow("Aceptar replicaciones") << int(Edicion::Replicaciones);
        QTest::newRow("bloque pegado") << int(Edicion::Pegado);
    }
    void cambios()
    {
        QFETCH(int, edicion);
        Estudio f = abre();
        const QString original = f->estudio().stgdatos.celda(2, 1);
        calculadas_ = calcula();
        QCOMPARE(Marcas(calculadas_), QStringList(4, QString()));
        aplica(Edicion(edicion), f);
        QCOMPARE(Marcas(calculadas_), QStringList(4, Desactualizado::Linea));
        for (const Vista &v : std::as_const(calculadas_))
            QVERIFY2(v.ventana->tamanoDisenado().height() > v.tamano.height(), qPrintable(v.titulo));
        revierte(Edicion(edicion), f, original);
        QCOMPARE(Marcas(calculadas_), QStringList(4, QString()));
        for (const Vista &v : std::as_const(calculadas_))
            QCOMPARE(v.ventana->tamanoDisenado(), v.tamano);
        QVERIFY(d->todo().isEmpty());
    }

    // A name the grid refuses leaves the study as it was: typed, it marks the views;
    // refused as it is written, the mark goes.
    void nombreRechazado()
    {
        Estudio f = abre();
        const QList<Vista> vistas = calcula();
        alFrente(f);
        TecleaCelda(f, 2, 0, QString());
        QCOMPARE(Marcas(vistas), QStringList(4, Desactualizado::Linea));
        f->estudio();
        QCOMPARE(Marcas(vistas), QStringList(4, QString()));
        QCOMPARE(d->todo(), QStringList{Mensajes::CondicionSinNombre});
    }

    // Each window answers for the content it was computed from: one computed after the
    // change is not marked, and is the one marked once the change is undone.
    void cadaVistaConSuContenido()
    {
        Estudio f = abre();
        const QList<Vista> antes = calcula();
        aplica(Edicion::CeldaEscrita, f);
        const QList<Vista> despues = calcula();
        QCOMPARE(Marcas(antes), QStringList(4, Desactualizado::Linea));
        QCOMPARE(Marcas(despues), QStringList(4, QString()));
        m->EditUndo();
        QCOMPARE(Marcas(antes), QStringList(4, QString()));
        QCOMPARE(Marcas(despues), QStringList(4, Desactualizado::Linea));
    }

    // The file is not the content: the study saved under another name, changed and
    // undone, is what the views were computed from.
    void guardarComoNoMarca()
    {
        QTemporaryDir carpeta;
        Estudio f = abre();
        const QList<Vista> vistas = calcula();
        d->archivos.enqueue(carpeta.filePath(QStringLiteral("otro.w07")));
        QVERIFY(m->FileSaveAs());
        QCOMPARE(f->estudio().archivo, carpeta.filePath(QStringLiteral("otro.w07")));
        aplica(Edicion::CeldaEscrita, f);
        QCOMPARE(Marcas(vistas), QStringList(4, Desactualizado::Linea));
        m->EditUndo();
        QCOMPARE(Marcas(vistas), QStringList(4, QString()));
    }

    // Closed, the study is no longer there to compare with: the views stay marked, whatever
    // study is opened next, changed or not; its own views are not.
    void estudioCerrado()
    {
        Estudio f = abre();
        const QList<Vista> sinCambios = calcula();
        aplica(Edicion::CeldaEscrita, f);
        const QList<Vista> cambiadas = calcula();
        aplica(Edicion::Campo, f);
        QCOMPARE(Marcas(cambiadas), QStringList(4, Desactualizado::Linea));
        alFrente(f);
        d->respuestas.enqueue(Dialogos::Respuesta::No); // the changes are not saved
        m->mnucloseClick();
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(Marcas(sinCambios), QStringList(4, Desactualizado::EstudioCerrado));
        QCOMPARE(Marcas(cambiadas), QStringList(4, Desactualizado::EstudioCerrado));
        for (const Vista &v : cambiadas) // the line's new text measured again
            QCOMPARE(v.ventana->tamanoDisenado().height() - v.tamano.height(),
                     v.ventana->findChild<QLabel *>(QStringLiteral("ldesactualizado"))->heightForWidth(v.tamano.width())
                         + v.ventana->layout()->spacing());

        Estudio otro = abre();
        const QList<Vista> nuevas = calcula();
        aplica(Edicion::CeldaEscrita, otro);
        m->EditUndo();
        QCOMPARE(Marcas(sinCambios), QStringList(4, Desactualizado::EstudioCerrado));
        QCOMPARE(Marcas(nuevas), QStringList(4, QString()));
    }

    // The line takes no room from the content: the window grows by it, by a longer one
    // as much more, and shrinks back when it goes.
    void contenidoConSuTamano()
    {
        const TEstudioCalculado calculado = CalculaEstudio(CompruebaEstudio(EjemploResuelto()));
        TEstudio cambiado = calculado.estudio;
        cambiado.emetodo += QStringLiteral(" (2)");
        std::unique_ptr<VentanaHija> ventanas[] = {
            std::make_unique<VentanaResultados>(calculado), std::make_unique<VentanaInforme>(),
            std::make_unique<VentanaGrafica>(calculado), std::make_unique<VentanaDetalle>(calculado)};
        for (const auto &v : ventanas) {
            auto *marca = new MarcaDesactualizado(*v, calculado.estudio);
            v->show();
            QVERIFY(QTest::qWaitForWindowExposed(v.get()));
            const auto contenido = [&] {
                v->layout()->activate();
                return v->layout()->itemAt(v->layout()->count() - 1)->widget()->size();
            };
            const QSize antes = contenido(), ventana = v->size();
            marca->revisa(cambiado);
            QCOMPARE(contenido(), antes);
            marca->revisa(calculado.estudio);
            QCOMPARE(contenido(), antes);
            QCOMPARE(v->size(), ventana);
            marca->cierraEstudio();
            QCOMPARE(contenido(), antes);
        }
    }

    // With suspect values both lines show, the out-of-date one first; it goes alone.
    void conValoresSospechosos()
    {
        Estudio f = abre("tres-condiciones.w07");
        TecleaCelda(f, 2, 1, QStringLiteral("9.964"));
        f->estudio();
        const QList<Vista> vistas = calcula();
        // The first two items of each view's layout.
        const auto lineas = [&] {
            QStringList porVista;
            for (const Vista &v : vistas) {
                QStringList nombres;
                for (int i = 0; i < 2; ++i) {
                    QWidget *w = v.ventana->layout()->itemAt(i)->widget();
                    nombres << (qobject_cast<QLabel *>(w) ? w->objectName() : QStringLiteral("contenido"));
                }
                porVista << nombres.join(QLatin1Char(' '));
            }
            return porVista;
        };
        QCOMPARE(lineas(), QStringList(4, QStringLiteral("lsospechosos contenido")));
        m->EditUndo();
        QCOMPARE(Marcas(vistas), QStringList(4, Desactualizado::Linea));
        QCOMPARE(lineas(), QStringList(4, QStringLiteral("ldesactualizado lsospechosos")));
        m->EditRedo();
        QCOMPARE(Marcas(vistas), QStringList(4, QString()));
        QCOMPARE(lineas(), QStringList(4, QStringLiteral("lsospechosos contenido")));
        for (const Vista &v : vistas)
            QCOMPARE(v.ventana->tamanoDisenado(), v.tamano);
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstMarcaDesactualizado)
#include "tst_marcadesactualizado.moc"
