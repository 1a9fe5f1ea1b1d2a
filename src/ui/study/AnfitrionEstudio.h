// What the study window asks of the frame that holds it: the dialog service, the error
// box around its actions, and a save when its close question is answered Yes. Everything
// else the window tells the frame through its signals.
#pragma once

#include <functional>

class Dialogos;

class AnfitrionEstudio {
public:
    virtual ~AnfitrionEstudio() = default;
    virtual Dialogos &dialogos() = 0;
    // Runs an action inside the application's error box.
    virtual void ejecuta(const std::function<void()> &accion) = 0;
    // Saves the window's study as "&Guardar" does; true when it was written.
    virtual bool guardaEstudio() = 0;
};
