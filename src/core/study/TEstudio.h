// One stability study as typed: five text fields, the assay grid and the file it
// belongs to. Every field is text exactly as typed or read; readers convert at the
// moment of use.
#pragma once

#include "core/comun/Textos.h"
#include "core/study/TRejilla.h"

#include <QString>
#include <optional>

struct TEstudio {
    QString emetodo;
    QString eanalista;
    QString efecha;
    QString econdicion = QStringLiteral("3");
    QString ereplica = QStringLiteral("3");
    TRejilla stgdatos; // laid out for N = 3, R = 3
    // The file the study was opened from or last saved to; none until then.
    std::optional<QString> archivo;

    TEstudio() { stgdatos.escribeEncabezados(); }

    // The study window's caption: the file's full path, or "Nuevo".
    QString titulo() const { return archivo.value_or(Textos::TituloNuevo); }

    bool operator==(const TEstudio &) const = default;
    // The same fields and grid, whatever the file: what a calculation reads of a study.
    bool mismoContenido(const TEstudio &otro) const
    {
        return emetodo == otro.emetodo && eanalista == otro.eanalista && efecha == otro.efecha
            && econdicion == otro.econdicion && ereplica == otro.ereplica && stgdatos == otro.stgdatos;
    }
};
