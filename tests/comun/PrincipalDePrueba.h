// The main window as the window tests use it: shown, active, its boxes recorded.
#pragma once

#include "DialogosGrabados.h"
#include "app/Main.h"
#include "study/Fdatos.h"

#include <QTest>
#include <memory>

// Null when the window could not be made active.
inline TMainForm *CreaPrincipal(DialogosGrabados *&dialogos)
{
    auto *m = new TMainForm;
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
inline void DestruyePrincipal(TMainForm *m)
{
    if (m && m->estudioActual())
        m->estudioActual()->fijaCerrandoAplicacion();
    delete m;
}
