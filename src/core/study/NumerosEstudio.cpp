/*
 * Converts the grid's texts in one pass and stores each outcome, a number or an error, in a
 * variant that lee later returns or throws.
 */
#include "core/study/NumerosEstudio.h"
#include "core/rtl/Conversiones.h"

double TNumerosEstudio::lee(int columna, int fila) const
{
    const auto &valor = valores_.at(columna).at(fila);
    if (const auto *error = std::get_if<ErrorAplicacion>(&valor))
        throw *error;
    return std::get<double>(valor);
}

TNumerosEstudio LeeNumeros(const TEstudio &estudio, int condiciones, int replicaciones)
{
    using namespace Limites;
    // These limits also keep c and f inside the fixed-size valores_, which the loop indexes
    // unchecked.
    if (condiciones < MinCondiciones || condiciones > MaxCondiciones || replicaciones < MinReplicaciones
        || replicaciones > MaxReplicaciones)
        throw ErrorAplicacion(Mensajes::CalculoFueraDeRango);
    TNumerosEstudio n;
    n.condiciones_ = condiciones;
    n.replicaciones_ = replicaciones;
    for (int c = TRejilla::ColumnaInicial; c <= TRejilla::ColumnaCondicion(condiciones); ++c)
        for (int f = 1; f <= replicaciones; ++f) {
            // Caught per cell, so one bad text does not stop the rest.
            try {
                n.valores_[c][f] = StrToFloat(estudio.stgdatos.celda(c, f));
            } catch (const ErrorAplicacion &error) {
                n.valores_[c][f] = error.enCelda(c, f);
            }
        }
    return n;
}
