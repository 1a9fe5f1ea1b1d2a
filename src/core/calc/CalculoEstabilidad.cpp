#include "core/calc/CalculoEstabilidad.h"
#include "core/calc/DistribucionDunnett.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"

#include <cmath>
#include <limits>

namespace {
// Working storage of the calculation; index 0 unused, as in TResultados.
using Limites::MaxCondiciones;
using Limites::MaxReplicaciones;
double Porcentaje[MaxCondiciones + 1][MaxReplicaciones + 1];
double Suma[MaxCondiciones + 1];
double SumaCuadrados[MaxCondiciones + 1];
double SumaDesviaciones[MaxCondiciones + 1];
int GradosCondicion[MaxCondiciones + 1];
double SumaDesviacionesComun;
int GradosComun;
double VarianzaComun;
double SumaTotal;
double SumaCuadradosTotal;
int Condiciones;
int Replicas;
int Valores;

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

// P(i, j): the quotient first, then times 100.
double porcentaje(const TEstudio &estudio, int i, int j)
{
    const double v = StrToFloat(estudio.stgdatos.valor(i, j));
    const double v0 = StrToFloat(estudio.stgdatos.valorInicial(j));
    return producto(cociente(v, v0), 100);
}
} // namespace

void LimpiaResultados()
{
    for (auto &fila : Porcentaje)
        for (double &p : fila)
            p = 0;
    for (int i = 0; i <= MaxCondiciones; ++i) {
        Suma[i] = 0;
        SumaCuadrados[i] = 0;
        SumaDesviaciones[i] = 0;
        GradosCondicion[i] = 0;
    }
    SumaDesviacionesComun = 0;
    GradosComun = 0;
    VarianzaComun = 0;
    SumaTotal = 0;
    SumaCuadradosTotal = 0;
    Condiciones = 0;
    Replicas = 0;
    Valores = 0;
}

void CalculaEstabilidad(const TEstudio &estudio, TResultados &resultados)
{
    LimpiaResultados();

    Replicas = StrToInt(estudio.ereplica);
    Condiciones = StrToInt(estudio.econdicion);
    // The callers check the counts first; this keeps the working storage safe regardless.
    if (Condiciones < Limites::MinCondiciones || Condiciones > MaxCondiciones || Replicas < Limites::MinReplicaciones
        || Replicas > MaxReplicaciones)
        throw ErrorAplicacion(Mensajes::CalculoFueraDeRango);
    Valores = Condiciones * Replicas;
    const int N = Condiciones, R = Replicas;
    resultados.Comparaciones = N;
    resultados.Replicaciones = R;
    resultados.Grados = N * (R - 1);

    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= R; ++j)
            Porcentaje[i][j] = porcentaje(estudio, i, j);

    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= R; ++j) {
            Suma[i] = suma(Suma[i], Porcentaje[i][j]);
            SumaCuadrados[i] = suma(SumaCuadrados[i], producto(Porcentaje[i][j], Porcentaje[i][j]));
        }
        const double cuadradoSuma = producto(Suma[i], Suma[i]);
        SumaDesviaciones[i] = resta(SumaCuadrados[i], cociente(cuadradoSuma, R));
        SumaDesviacionesComun = suma(SumaDesviacionesComun, SumaDesviaciones[i]);
        GradosCondicion[i] = R - 1;
        GradosComun += R - 1;
        const double rq = producto(R, SumaCuadrados[i]);
        const double divisor = R * (R - 1);
        resultados.DesvEst[i] = raiz(cociente(resta(rq, cuadradoSuma), divisor), rq / divisor, R);
        resultados.CoefVar[i] = producto(cociente(resultados.DesvEst[i], cociente(Suma[i], R)), 100);
    }

    VarianzaComun = cociente(SumaDesviacionesComun, N * (R - 1));
    resultados.VarianzaComun = VarianzaComun;

    LlenaTablaDunnett();
    const double d = ValorCriticoDunnett(N, N * (R - 1));
    resultados.ValorCritico = d;

    for (int i = 1; i <= N; ++i)
        resultados.Media[i] = cociente(Suma[i], R);
    for (int i = 1; i <= N; ++i)
        resultados.DifAbs[i] = std::fabs(resultados.Media[i] - 100);
    double escalaComun = 0; // the sums of squares that cancelled in s2, in its units
    for (int i = 1; i <= N; ++i)
        escalaComun += SumaCuadrados[i];
    escalaComun = 2 * escalaComun / (N * (R - 1)) / R;
    const double errorEstandar = raiz(cociente(producto(2, VarianzaComun), R), escalaComun, Valores);
    resultados.ErrorEstandar = errorEstandar;
    const double semiancho = producto(d, errorEstandar);
    for (int i = 1; i <= N; ++i) {
        const double diferencia = resta(resultados.Media[i], 100);
        resultados.LSC[i] = suma(diferencia, semiancho);
        resultados.LIC[i] = resta(diferencia, semiancho);
    }

    // The totals read every percentage from the grid again, exactly as above.
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= R; ++j) {
            const double p = porcentaje(estudio, i, j);
            SumaTotal = suma(SumaTotal, p);
            SumaCuadradosTotal = suma(SumaCuadradosTotal, producto(p, p));
        }
    const double n = Valores;
    resultados.PromedioTotal = cociente(SumaTotal, n);
    const double nt2 = producto(n, SumaCuadradosTotal);
    const double divisorTotal = (n - 1) * n;
    resultados.DesvEstTotal = raiz(cociente(resta(nt2, producto(SumaTotal, SumaTotal)), divisorTotal),
                                   nt2 / divisorTotal, Valores);
    resultados.CoefVarTotal = producto(cociente(resultados.DesvEstTotal, resultados.PromedioTotal), 100);
}

int CondicionesDelRegistro(const TEstudio &estudio)
{
    const int n = StrToInt(estudio.econdicion);
    if (n > MaxCondiciones)
        throw ErrorAplicacion(Mensajes::CondicionesFueraDeRango);
    return n;
}

bool EsEstable(double lic, double lsc)
{
    return lic <= 0 && 0 <= lsc;
}

QString Interpretacion(double lic, double lsc)
{
    return EsEstable(lic, lsc) ? QStringLiteral("LA MUESTRA ES ESTABLE")
                               : QStringLiteral("LA MUESTRA ES INESTABLE");
}
