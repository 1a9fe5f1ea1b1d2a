// The checks of a study as it is typed: the completeness check that the computing and
// saving commands run first, and the checks the study window runs as the cursor leaves
// a count field, enters the grid or leaves it. Each returns the first fault with its
// exact message (core/comun/Textos.h) and where the cursor goes, or nothing.
#pragma once

#include "core/rtl/ErrorAplicacion.h"
#include "core/study/TEstudio.h"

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

// The completeness check. Throws ErrorAplicacion when a count is not an integer.
std::optional<FalloCaptura> PrimerFalloCaptura(const TEstudio &estudio);

// Whether the fault is an empty data cell: the counts are in range and the grid is laid
// out for them, only not every value is typed yet. Such a study may be saved as a draft.
inline bool FaltanDatos(const FalloCaptura &fallo)
{
    return fallo.control == ControlEstudio::stgdatos;
}

// A draft: a study the check refuses only for empty data cells. Never throws (a count
// that is not an integer is no draft).
bool EsBorrador(const TEstudio &estudio);

// The completeness check's fault as an error: its message is the check's, and the fault
// says where the cursor goes, so a caller that shows windows can show it as the check
// does (a plain message box, the page and the field) and one that has none just prints it.
class CapturaIncompleta : public ErrorAplicacion {
public:
    explicit CapturaIncompleta(FalloCaptura fallo) : ErrorAplicacion(fallo.mensaje), fallo_(std::move(fallo)) {}
    const FalloCaptura &fallo() const { return fallo_; }

private:
    FalloCaptura fallo_;
};

// The counts of a study that passed the completeness check: 2..10 conditions, 2..10
// replicates, the grid laid out for them.
struct TCuentasEstudio {
    int condiciones = 0;
    int replicaciones = 0;
};

// The completeness check, each count read once: the counts when it passes; CapturaIncompleta
// with its first fault, or ErrorAplicacion when a count is not an integer, otherwise.
TCuentasEstudio CuentasComprobadas(const TEstudio &estudio);

// Leaving econdicion or ereplica with this text (another control: nothing to check).
// The replicates field asks for 3 to 10, not 2 to 10.
std::optional<QString> FalloSalidaCampo(ControlEstudio campo, const QString &texto);

// Entering the grid: the grid's layout against the typed counts. Throws ErrorAplicacion
// when a count is not an integer.
std::optional<FalloCaptura> FalloEntradaRejilla(const QString &condiciones, const QString &replicaciones,
                                               const TRejilla &rejilla);

// Leaving the grid: the first data cell, column by column over the grid as laid out,
// that holds a text that is not a number. Empty cells pass: a study is typed over weeks.
std::optional<QString> FalloSalidaRejilla(const TRejilla &rejilla);

// A name typed into a heading cell: a condition's (row 0, columns 2 and on) or a
// replicate's label (column 0). Refused when blank or when it repeats another name of
// the same kind ("Inicial" counts among the conditions'). The cell itself is not compared.
std::optional<QString> FalloNombre(const TRejilla &rejilla, int columna, int fila, const QString &texto);
