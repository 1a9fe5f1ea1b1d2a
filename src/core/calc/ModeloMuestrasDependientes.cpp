#include "core/calc/ModeloMuestrasDependientes.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/ErrorAplicacion.h"

#include <cmath>

namespace {
// The value of grid column `columna` (time zero, or condition columna - 1), replicate j.
double valorDeColumna(const TNumerosEstudio &numeros, int columna, int j)
{
    return columna == TRejilla::ColumnaInicial ? numeros.valorInicial(j)
                                               : numeros.valor(columna - TRejilla::ColumnaInicial, j);
}

// Calls visita(columna, j, value) down time zero's column, then each condition's.
template <class Visita>
void recorreValores(const TNumerosEstudio &numeros, Visita visita)
{
    const int ultima = TRejilla::ColumnaCondicion(numeros.condiciones());
    for (int columna = TRejilla::ColumnaInicial; columna <= ultima; ++columna)
        for (int j = 1; j <= numeros.replicaciones(); ++j)
            if (!visita(columna, j, valorDeColumna(numeros, columna, j)))
                return;
}
// The mean of valor(desde .. desde + n - 1) as the first plus the mean deviation from it:
// equal values give exactly their value.
template <class Valor>
double media(int desde, int n, Valor valor)
{
    const double primero = valor(desde);
    double desvios = 0;
    for (int i = desde + 1; i < desde + n; ++i)
        desvios += valor(i) - primero;
    return primero + desvios / n;
}
} // namespace

TLogaritmosEstudio LogaritmosEstudio(const TNumerosEstudio &numeros, const TRejilla &rejilla)
{
    recorreValores(numeros, [&](int columna, int j, double v) {
        if (!(v > 0))
            throw ErrorAplicacion(MensajesEquivalencia::ValorNoPositivo.arg(rejilla.celda(columna, j)))
                .enCelda(columna, j);
        return true;
    });
    TLogaritmosEstudio l;
    l.condiciones = numeros.condiciones();
    l.replicaciones = numeros.replicaciones();
    for (int j = 1; j <= l.replicaciones; ++j) {
        const double inicial = std::log(numeros.valorInicial(j));
        for (int c = 1; c <= l.condiciones; ++c)
            l.z[c][j] = std::log(numeros.valor(c, j)) - inicial;
    }
    return l;
}

bool TieneLogaritmos(const TNumerosEstudio &numeros)
{
    bool todos = true;
    recorreValores(numeros, [&](int, int, double v) { return todos = v > 0; });
    return todos;
}

TAjusteBloques AjustaBloques(const TLogaritmosEstudio &l)
{
    const int N = l.condiciones, R = l.replicaciones;
    TAjusteBloques a;
    // Means by condition (time zero's is 0) and by block, and the grand mean from the blocks'.
    std::array<double, Limites::MaxCondiciones + 1> mediaCondicion{};
    for (int c = 1; c <= N; ++c)
        a.diferencia[c] = mediaCondicion[c] = media(1, R, [&](int j) { return l.z[c][j]; });
    std::array<double, Limites::MaxReplicaciones + 1> mediaBloque{};
    for (int j = 1; j <= R; ++j)
        mediaBloque[j] = media(0, N + 1, [&](int c) { return l.z[c][j]; });
    const double mediaTotal = media(1, R, [&](int j) { return mediaBloque[j]; });
    // Residuals as (z - condition mean) - (block mean - grand mean): exactly 0 when every
    // block repeats the same values.
    for (int c = 0; c <= N; ++c)
        for (int j = 1; j <= R; ++j) {
            const double r = (l.z[c][j] - mediaCondicion[c]) - (mediaBloque[j] - mediaTotal);
            a.sumaCuadrados += r * r;
        }
    a.grados = N * (R - 1);
    a.varianza = a.sumaCuadrados / a.grados;
    a.errorEstandar = std::sqrt(2 * a.varianza / R);
    return a;
}

TAjusteTiempo AjustaTiempo(const TLogaritmosEstudio &l, const TAjusteBloques &bloques, const QList<double> &tiempos)
{
    const int N = l.condiciones, R = l.replicaciones;
    // Balanced blocks: the slope is the one through the condition means (time zero's is 0).
    const auto tiempo = [&](int c) { return c == 0 ? 0.0 : tiempos.at(c - 1); };
    double sumaT = 0, sumaM = 0;
    for (int c = 0; c <= N; ++c) {
        sumaT += tiempo(c);
        sumaM += c == 0 ? 0.0 : bloques.diferencia[c];
    }
    const double mediaT = sumaT / (N + 1), mediaM = sumaM / (N + 1);
    double stt = 0, stm = 0;
    for (int c = 0; c <= N; ++c) {
        const double dt = tiempo(c) - mediaT;
        stt += dt * dt;
        stm += dt * ((c == 0 ? 0.0 : bloques.diferencia[c]) - mediaM);
    }
    TAjusteTiempo a;
    a.pendiente = stm / stt;
    // The lack of fit from the means themselves, never negative, and the line's residuals as
    // the block model's plus that.
    for (int c = 0; c <= N; ++c) {
        const double desvio = (c == 0 ? 0.0 : bloques.diferencia[c]) - mediaM - a.pendiente * (tiempo(c) - mediaT);
        a.sumaFaltaAjuste += R * desvio * desvio;
    }
    a.gradosFaltaAjuste = N - 1;
    a.sumaCuadrados = bloques.sumaCuadrados + a.sumaFaltaAjuste;
    a.grados = N * R - 1;
    a.errorPendiente = std::sqrt(a.sumaCuadrados / a.grados / (R * stt));
    return a;
}
