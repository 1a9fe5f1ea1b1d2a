// The main window as the window tests use it: shown, active, its boxes recorded; and
// typing into its study's grid as an analyst would.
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
void VigilaAvisos();

// The window shown and made active; false when it could not be.
bool Activa(QWidget &ventana);

// Null when the window could not be made active.
VentanaPrincipal *CreaPrincipal(DialogosGrabados *&dialogos);

// Closes without the study window's close question.
void DestruyePrincipal(VentanaPrincipal *m);

// Types a value into a data cell through the grid's editor, opened as the analyst would
// open it (F2 when moving there opened none); nothing typed clears the cell. The edit is
// left open.
void TecleaCelda(const Estudio &f, int columna, int fila, const QString &texto);

// The test object of a program over the main window: each test function finds a new
// main window (m) shown and active, its boxes recorded (d), warnings that mean a fault
// watched; the window is closed after it.
class PruebaConPrincipal : public QObject {
    Q_OBJECT

protected:
    Principal m;
    DialogosGrabados *d = nullptr;

protected slots:
    void init();
    void cleanup();
};
