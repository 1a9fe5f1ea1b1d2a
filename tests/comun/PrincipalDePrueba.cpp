#include "PrincipalDePrueba.h"

#include <QLineEdit>

void VigilaAvisos()
{
    // The grid handed the view an editor it no longer owns.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
}

bool Activa(QWidget &ventana)
{
    ventana.show();
    ventana.activateWindow();
    return QTest::qWaitForWindowActive(&ventana);
}

VentanaPrincipal *CreaPrincipal(DialogosGrabados *&dialogos)
{
    QSettings().clear(); // each test starts with no recent studies and no folder
    auto *m = new VentanaPrincipal;
    auto grabados = std::make_unique<DialogosGrabados>();
    dialogos = grabados.get();
    m->fijaDialogos(std::move(grabados));
    if (!Activa(*m)) {
        delete m;
        return nullptr;
    }
    return m;
}

void DestruyePrincipal(VentanaPrincipal *m)
{
    if (m && m->estudioActual())
        m->estudioActual()->fijaCerrandoAplicacion();
    delete m;
}

void TecleaCelda(const Estudio &f, int columna, int fila, const QString &texto)
{
    f.stgdatos->setFocus();
    f.stgdatos->setCurrentIndex(f.stgdatos->model()->index(fila, columna));
    // A cell already current (or a name) opens as the analyst would open it: F2.
    if (!f.stgdatos->editorAbierto())
        QTest::keyClick(f.stgdatos, Qt::Key_F2);
    QLineEdit *editor = f.stgdatos->editorAbierto();
    QVERIFY(editor);
    editor->selectAll();
    // Nothing typed over the selection clears the cell.
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, texto);
}

void PruebaConPrincipal::init()
{
    VigilaAvisos();
    m = CreaPrincipal(d);
    QVERIFY(m);
}

void PruebaConPrincipal::cleanup()
{
    DestruyePrincipal(m);
    m = nullptr;
}
