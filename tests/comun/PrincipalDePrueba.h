// The main window as the window tests use it: shown, active, its boxes recorded.
#pragma once

#include "DialogosGrabados.h"
#include "Partes.h"
#include "Prueba.h"
#include "app/VentanaPrincipal.h"
#include "ui/study/VentanaEstudio.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <memory>

// Called from init(): a warning that means a fault fails the test function that gave it.
inline void VigilaAvisos()
{
    // The grid handed the view an editor it no longer owns.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
}

// Null when the window could not be made active.
inline VentanaPrincipal *CreaPrincipal(DialogosGrabados *&dialogos)
{
    QSettings().clear(); // each test starts with no recent studies and no folder
    auto *m = new VentanaPrincipal;
    auto grabados = std::make_unique<DialogosGrabados>();
    dialogos = grabados.get();
    m->fijaDialogos(std::move(grabados));
    m->show();
    m->activateWindow();
    if (!QTest::qWaitForWindowActive(m)) {
        delete m;
        return nullptr;
    }
    return m;
}

// Closes without the study window's close question.
inline void DestruyePrincipal(VentanaPrincipal *m)
{
    if (m && m->estudioActual())
        m->estudioActual()->fijaCerrandoAplicacion();
    delete m;
}
