// What the print choice dialog needs from the frame: the dialog service, the error box
// around its actions, the current study and the completeness check with its message.
#pragma once

#include "core/study/TEstudio.h"

#include <functional>
#include <optional>

class Dialogos;

class AnfitrionImpresion {
public:
    virtual ~AnfitrionImpresion() = default;
    virtual Dialogos &dialogos() = 0;
    // Runs an action inside the application's error box.
    virtual void ejecuta(const std::function<void()> &accion) = 0;
    // The study of the current study window as it stands; none when no study window exists.
    virtual std::optional<TEstudio> estudioParaImprimir() const = 0;
    // The completeness check on the current study, with its message and focus change;
    // true when it passed.
    virtual bool compruebaCaptura() = 0;
};
