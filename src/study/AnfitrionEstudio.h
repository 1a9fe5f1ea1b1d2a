// What the study window needs from the frame that holds it.
#pragma once

#include "app/EstadoComandos.h"

#include <QString>
#include <functional>

class Dialogos;
class TFinforma;

class AnfitrionEstudio {
public:
    virtual ~AnfitrionEstudio() = default;
    virtual Dialogos &dialogos() = 0;
    // Runs a command inside the application's error box.
    virtual void ejecuta(const std::function<void()> &comando) = 0;
    virtual void aplicaEvento(Evento evento) = 0;
    // The modified mark of the status line.
    virtual QString estado() const = 0;
    virtual void fijaEstado(const QString &texto) = 0;
    // "Intervalo de Confianza", as the pop-up menu runs it.
    virtual void mnudunetClick() = 0;
    // "Guardar"; true when the study was written.
    virtual bool FileSave() = 0;
    // The window has closed (its own close rules run here); not while the application ends.
    virtual void estudioCerrado(TFinforma *ventana) = 0;
};
