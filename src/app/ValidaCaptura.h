// The completeness check: the first fault that keeps a study from being computed or
// saved, with the page and control to send the cursor to.
#pragma once

#include "study/TEstudio.h"

#include <QString>
#include <optional>

// The study window's controls; Thojas is the notebook's tab row.
enum class ControlEstudio { emetodo, eanalista, efecha, econdicion, ereplica, botonok, stgdatos, Thojas };

struct FalloCaptura {
    QString mensaje;
    int pagina = 0;          // 0 "Información General", 1 "Captura Datos"
    ControlEstudio control = ControlEstudio::econdicion;
    bool operator==(const FalloCaptura &) const = default;
};

// Throws ErrorAplicacion when a count is not an integer.
std::optional<FalloCaptura> PrimerFalloCaptura(const TEstudio &estudio);
