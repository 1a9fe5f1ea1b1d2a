// What the print choice dialog needs from the frame: the dialog service, the error box
// around its actions, the current study, and that study on the one road with the
// completeness check's message shown as the frame shows it.
#pragma once

#include "core/calc/EstudioCalculado.h"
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
    // The current study checked and computed; none when the completeness check failed (its
    // message shown, the cursor on the field). Throws the calculation's error.
    virtual std::optional<TEstudioCalculado> calculaEstudio() = 0;
};
