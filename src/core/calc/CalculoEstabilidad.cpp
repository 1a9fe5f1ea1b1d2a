#include "core/calc/CalculoEstabilidad.h"
#include "core/calc/TablaDunnett.h"
#include "core/rtl/ErrorAplicacion.h"

#include <cmath>
#include <limits>

namespace {
// IEEE arithmetic does not trap: each operation checks its result and raises the
// division-by-zero, invalid-operation or overflow error itself, so no infinity or NaN
// ever enters a result.
double resultado(double valor)
{
    if (std::isinf(valor))
        throw ErrorAplicacion::desbordamiento();
    return valor;
}

double suma(double a, double b) { return resultado(a + b); }
double resta(double a, double b) { return resultado(a - b); }
double producto(double a, double b) { return resultado(a * b); }

double cociente(double a, double b)
{
    if (b == 0) {
        if (a == 0)
            throw ErrorAplicacion::operacionInvalida();
        throw ErrorAplicacion::divisionPorCero();
    }
    return resultado(a / b);
}

// The quantity under a root is a difference of two non-negative terms that is never
// negative in exact arithmetic; rounding can leave it a few units in the last place of
// `escala` (the larger term, in the radicand's units) below 0, and then it counts as 0.
// `terminos` is how many rounded additions went into the terms.
double raiz(double radicando, double escala, int terminos)
{
    if (radicando < 0) {
        const double tolerancia = 4.0 * (terminos + 2) * std::numeric_limits<double>::epsilon() * escala;
        if (-radicando > tolerancia)
            throw ErrorAplicacion::operacionInvalida();
        return 0;
    }
    return std::sqrt(radicando);
}

// Runs a step of the calculation that belongs to one cell of the grid: an error it
// raises names that cell, unless it names one already (a value that is not a number).
template <typename Paso>
auto EnCelda(int columna, int fila, Paso &&paso)
{
    try {
        return paso();
    } catch (const ErrorAplicacion &error) {
        throw error.enCelda(columna, fila);
    }
}

// P(i, j): the quotient first, then times 100. A zero at time zero is that cell's fault;
// a percentage beyond a double's range, the condition's value's.
double porcentaje(const TNumerosEstudio &numeros, int i, int j)
{
    const double v = numeros.valor(i, j);
    const double v0 = numeros.valorInicial(j);
    const int columna = v0 == 0 ? TRejilla::ColumnaInicial : TRejilla::ColumnaCondicion(i);
    return EnCelda(columna, j, [&] { return producto(cociente(v, v0), 100); });
}
} // namespace

void CalculaEstabilidad(const TNumerosEstudio &numeros, TResultados &resultados)
{
    using Limites::MaxCondiciones;
    const int N = numeros.condiciones(), R = numeros.replicaciones();
    const int valores = N * R;
    resultados.Comparaciones = N;
    resultados.Replicaciones = R;
    resultados.Grados = N * (R - 1);

    auto &porcentajes = resultados.Porcentaje;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= R; ++j)
            porcentajes[i][j] = porcentaje(numeros, i, j);

    std::array<double, MaxCondiciones + 1> sumas{}, sumasCuadrados{};
    double sumaDesviacionesComun = 0;
    for (int i = 1; i <= N; ++i) {
        const int columna = TRejilla::ColumnaCondicion(i);
        for (int j = 1; j <= R; ++j)
            EnCelda(columna, j, [&] {
                sumas[i] = suma(sumas[i], porcentajes[i][j]);
                sumasCuadrados[i] = suma(sumasCuadrados[i], producto(porcentajes[i][j], porcentajes[i][j]));
            });
        // A condition's own statistics point at its first value.
        EnCelda(columna, 1, [&] {
            const double cuadradoSuma = producto(sumas[i], sumas[i]);
            const double sumaDesviaciones = resta(sumasCuadrados[i], cociente(cuadradoSuma, R));
            sumaDesviacionesComun = suma(sumaDesviacionesComun, sumaDesviaciones);
            const double rq = producto(R, sumasCuadrados[i]);
            const double divisor = R * (R - 1);
            resultados.DesvEst[i] = raiz(cociente(resta(rq, cuadradoSuma), divisor), rq / divisor, R);
            resultados.CoefVar[i] = producto(cociente(resultados.DesvEst[i], cociente(sumas[i], R)), 100);
        });
    }

    const double varianzaComun = cociente(sumaDesviacionesComun, N * (R - 1));
    resultados.VarianzaComun = varianzaComun;

    const double d = ValorCriticoDunnett(N, N * (R - 1));
    resultados.ValorCritico = d;

    for (int i = 1; i <= N; ++i)
        resultados.Media[i] = cociente(sumas[i], R);
    for (int i = 1; i <= N; ++i)
        resultados.DifAbs[i] = std::fabs(resultados.Media[i] - 100);
    double escalaComun = 0; // the sums of squares that cancelled in s2, in its units
    for (int i = 1; i <= N; ++i)
        escalaComun += sumasCuadrados[i];
    escalaComun = 2 * escalaComun / (N * (R - 1)) / R;
    const double errorEstandar = raiz(cociente(producto(2, varianzaComun), R), escalaComun, valores);
    resultados.ErrorEstandar = errorEstandar;
    const double semiancho = producto(d, errorEstandar);
    for (int i = 1; i <= N; ++i) {
        const double diferencia = resta(resultados.Media[i], 100);
        resultados.LSC[i] = suma(diferencia, semiancho);
        resultados.LIC[i] = resta(diferencia, semiancho);
        resultados.Veredicto[i] = VeredictoDeLimites(resultados.LIC[i], resultados.LSC[i]);
    }

    // The totals take every percentage again, in the same order.
    double sumaTotal = 0, sumaCuadradosTotal = 0;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= R; ++j)
            EnCelda(TRejilla::ColumnaCondicion(i), j, [&] {
                const double p = porcentajes[i][j];
                sumaTotal = suma(sumaTotal, p);
                sumaCuadradosTotal = suma(sumaCuadradosTotal, producto(p, p));
            });
    const double n = valores;
    resultados.PromedioTotal = cociente(sumaTotal, n);
    const double nt2 = producto(n, sumaCuadradosTotal);
    const double divisorTotal = (n - 1) * n;
    resultados.DesvEstTotal = raiz(cociente(resta(nt2, producto(sumaTotal, sumaTotal)), divisorTotal),
                                   nt2 / divisorTotal, valores);
    resultados.CoefVarTotal = producto(cociente(resultados.DesvEstTotal, resultados.PromedioTotal), 100);
}

TVeredicto VeredictoDeLimites(double lic, double lsc)
{
    return lic <= 0 && 0 <= lsc ? TVeredicto::Estable : TVeredicto::Inestable;
}
