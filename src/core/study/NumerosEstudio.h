// The numbers of a study, read from its texts once: the counts as integers and every
// assay value of time zero and conditions 1..N as a double, as StrToFloat reads them.
// A value whose text is not a number keeps its conversion error, which comes out when
// that value is asked for: a calculation that reads the values in its own order reports
// the first fault it meets, exactly as if it had converted each text there and then.
// The error names its cell (ErrorAplicacion::celda).
#pragma once

#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/study/TEstudio.h"

#include <array>
#include <variant>

class TNumerosEstudio {
public:
    TNumerosEstudio() = default;

    int condiciones() const { return condiciones_; }     // N
    int replicaciones() const { return replicaciones_; } // R
    // V0(j), time zero's replicate j (1..R); throws its text's conversion error.
    double valorInicial(int replicacion) const { return lee(TRejilla::ColumnaInicial, replicacion); }
    // V(i, j), condition i (1..N), replicate j (1..R); throws its text's conversion error.
    double valor(int condicion, int replicacion) const
    {
        return lee(TRejilla::ColumnaCondicion(condicion), replicacion);
    }

private:
    friend TNumerosEstudio LeeNumeros(const TEstudio &estudio, int condiciones, int replicaciones);
    double lee(int columna, int fila) const;

    int condiciones_ = 0;
    int replicaciones_ = 0;
    // By grid column and row, as TRejilla lays them out; index 0 of either is unused.
    std::array<std::array<std::variant<double, ErrorAplicacion>, Limites::MaxReplicaciones + 1>,
               TRejilla::ColumnasPara(Limites::MaxCondiciones)>
        valores_{};
};

// The values of the grid for N conditions and R replicates, counts the caller has read
// (the completeness check's). Counts outside 2..10 would not fit a results record: they
// are refused with Mensajes::CalculoFueraDeRango before anything is read.
TNumerosEstudio LeeNumeros(const TEstudio &estudio, int condiciones, int replicaciones);
