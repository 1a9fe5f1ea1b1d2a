#include "core/calc/Equivalencia.h"
#include "core/calc/CalculoEstabilidad.h"
#include "core/calc/ColaConocidaDunnett.h"
#include "core/calc/DetalleEstadistico.h"
#include "core/calc/DistribucionDunnett.h"
#include "core/calc/DistribucionDunnettUnilateral.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/ModeloMuestrasDependientes.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using Student = boost::math::students_t_distribution<double, ColaConocida::Politica>;
constexpr double Infinito = std::numeric_limits<double>::infinity();

// The scale a model's differences live in, with the margin in it: logarithms for dependent
// samples (the margin ln(1 - D/100) .. ln(1 + D/100)), points of % for the original method.
struct Escala {
    bool logaritmica = true;
    double inferior = 0, superior = 0;

    Escala(double margen, bool logaritmica)
        : logaritmica(logaritmica),
          inferior(logaritmica ? std::log1p(-margen / 100) : -margen),
          superior(logaritmica ? std::log1p(margen / 100) : margen)
    {
    }
    explicit Escala(const TCriterioEquivalencia &c)
        : Escala(c.margen, c.modelo == ModeloEquivalencia::MuestrasDependientes)
    {
    }
    double porcentaje(double x) const { return logaritmica ? 100 * std::expm1(x) : x; }
};

bool bilateral(const TCriterioEquivalencia &c)
{
    return c.lados == LadosEquivalencia::Bilateral;
}

// A figure that left the range of doubles is the system's overflow, never an infinity shown.
double finito(double x)
{
    if (!std::isfinite(x))
        throw ErrorAplicacion::desbordamiento();
    return x;
}

double cuantilDeLaRegla(const TCriterioEquivalencia &c, int k, int gl)
{
    if (c.regla == ReglaEquivalencia::PorCondicion)
        return boost::math::quantile(Student(gl), c.confianza);
    return bilateral(c) ? CuantilDunnett(k, gl, c.confianza) : CuantilDunnettUnilateral(k, gl, c.confianza);
}

// The smallest 1 - confidence at which the rule demonstrates equivalence, from the distances
// of the difference to the margin's ends in standard errors (each positive inside).
double pDeLaRegla(const TCriterioEquivalencia &c, int k, int gl, double hastaInferior, double hastaSuperior)
{
    if (c.regla == ReglaEquivalencia::PorCondicion) {
        const Student t(gl);
        const double pInferior = boost::math::cdf(boost::math::complement(t, hastaInferior));
        return bilateral(c) ? std::max(pInferior, boost::math::cdf(boost::math::complement(t, hastaSuperior)))
                            : pInferior;
    }
    return bilateral(c) ? ColaDunnett(k, gl, std::min(hastaInferior, hastaSuperior))
                        : ColaDunnettUnilateral(k, gl, hastaInferior);
}

TEquivalenciaCondicion equivalencia(const TCriterioEquivalencia &c, const Escala &e, int k, int gl, double q,
                                    double d, double errorEstandar)
{
    TEquivalenciaCondicion r;
    r.diferencia = finito(e.porcentaje(d));
    r.lic = finito(e.porcentaje(d - q * errorEstandar));
    if (bilateral(c))
        r.lsc = finito(e.porcentaje(d + q * errorEstandar));
    r.demostrada = r.lic > -c.margen && (!r.lsc || *r.lsc < c.margen);
    r.p = errorEstandar > 0
              ? pDeLaRegla(c, k, gl, (d - e.inferior) / errorEstandar, (e.superior - d) / errorEstandar)
              : (r.demostrada ? 0 : 1);
    r.veredicto = VeredictoEquivalencia(c, r.demostrada);
    return r;
}

TModeloBloques modeloBloques(const TCriterioEquivalencia &c, const TAjusteBloques &a, int N)
{
    TModeloBloques m;
    m.grados = a.grados;
    m.varianza = a.varianza;
    m.errorEstandar = a.errorEstandar;
    m.cuantil = CuantilDunnett(N, a.grados, c.confianza);
    for (int i = 1; i <= N; ++i) {
        TComparacionBloques f;
        const double d = a.diferencia[i];
        f.diferencia = finito(100 * std::expm1(d));
        f.lic = finito(100 * std::expm1(d - m.cuantil * a.errorEstandar));
        f.lsc = finito(100 * std::expm1(d + m.cuantil * a.errorEstandar));
        if (a.errorEstandar > 0)
            f.pAjustado = PAjustadoDunnett(N, a.grados, d / a.errorEstandar);
        f.veredicto = VeredictoDeLimites(f.lic, f.lsc);
        m.filas << f;
    }
    return m;
}

// The storage times of the conditions in one unit, or why there are none.
std::optional<TTiemposComunes> tiemposDe(const QStringList &nombres, QString &motivo)
{
    QList<TTiempoCondicion> tiempos;
    for (const QString &nombre : nombres) {
        const std::optional<TTiempoCondicion> t = LeeTiempoCondicion(nombre);
        if (!t) {
            motivo = MensajesEquivalencia::SinTiempo.arg(nombre);
            return std::nullopt;
        }
        if (t->valor == 0) {
            motivo = MensajesEquivalencia::TiempoCero.arg(nombre);
            return std::nullopt;
        }
        tiempos << *t;
    }
    std::optional<TTiemposComunes> comunes = TiemposEnUnaUnidad(tiempos);
    if (!comunes) {
        motivo = MensajesEquivalencia::UnidadesMezcladas;
        return std::nullopt;
    }
    for (qsizetype i = 0; i < comunes->valores.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (comunes->valores[i] == comunes->valores[j]) {
                motivo = MensajesEquivalencia::TiempoRepetido.arg(nombres[j], nombres[i]);
                return std::nullopt;
            }
    return comunes;
}

TEstableHasta estableHasta(const TCriterioEquivalencia &c, const TLogaritmosEstudio &l, const TAjusteBloques &bloques,
                           const TTiemposComunes &tiempos)
{
    const TAjusteTiempo a = AjustaTiempo(l, bloques, tiempos.valores);
    const Escala e(c.margen, true); // the regression is on logarithms whatever the model
    TEstableHasta h;
    h.unidad = tiempos.unidad;
    h.tiempos = tiempos.valores;
    h.pendiente = a.pendiente;
    h.errorPendiente = a.errorPendiente;
    h.grados = a.grados;
    h.cuantil = boost::math::quantile(Student(a.grados), c.confianza);
    // The bound of the change since time zero at time t is t times the slope's bound: it
    // leaves the margin, if ever, where the two lines cross.
    double cruce = Infinito;
    const double pendienteInferior = a.pendiente - h.cuantil * a.errorPendiente;
    const double pendienteSuperior = a.pendiente + h.cuantil * a.errorPendiente;
    if (pendienteInferior < 0)
        cruce = e.inferior / pendienteInferior;
    if (bilateral(c) && pendienteSuperior > 0)
        cruce = std::min(cruce, e.superior / pendienteSuperior);
    const double ultimo = *std::max_element(h.tiempos.begin(), h.tiempos.end());
    h.ultimoEstudiado = !(cruce < ultimo);
    h.tiempo = std::min(cruce, ultimo);
    const QString &texto = bilateral(c) ? TextosEquivalencia::EstableHastaBilateral : TextosEquivalencia::EstableHastaPerdida;
    h.texto = texto.arg(FormatoGeneral(h.tiempo), NombreUnidad(h.unidad, h.tiempo), FormatoGeneral(c.margen));

    h.faltaAjusteGl1 = a.gradosFaltaAjuste;
    h.faltaAjusteGl2 = bloques.grados;
    if (bloques.sumaCuadrados > 0) {
        h.faltaAjusteF = (a.sumaFaltaAjuste / a.gradosFaltaAjuste) / (bloques.sumaCuadrados / bloques.grados);
        h.faltaAjusteP = boost::math::cdf(boost::math::complement(
            boost::math::fisher_f_distribution<double, ColaConocida::Politica>(h.faltaAjusteGl1, h.faltaAjusteGl2),
            *h.faltaAjusteF));
    }
    return h;
}

// Power of the per-condition TOST with N conditions of R replicates when a condition equals
// time zero, by the usual shifted-t approximation: the estimate over its standard error
// SE = sqrt(2 s2 / R) taken as Student's t with N (R - 1) degrees of freedom, so that with
// q = t(confidence) the power is F(U/SE - q) - F(L/SE + q), or 1 - F(L/SE + q) for a loss
// only, L and U the margin's ends in the model's scale.
double potenciaTost(const TCriterioEquivalencia &c, const Escala &e, int N, int R, double varianza)
{
    const Student t(N * (R - 1));
    const double q = boost::math::quantile(t, c.confianza);
    const double se = std::sqrt(2 * varianza / R);
    if (!(se > 0))
        return 1;
    const double fallaInferior = boost::math::cdf(t, e.inferior / se + q);
    if (!bilateral(c))
        return 1 - fallaInferior;
    return std::max(0.0, boost::math::cdf(t, e.superior / se - q) - fallaInferior);
}

// The power grows with R: the smallest R reaching 80 % by bisection.
TPlanificacion planificacion(const TCriterioEquivalencia &c, const Escala &e, int N, int R, double varianza)
{
    constexpr double Objetivo = 0.8;
    TPlanificacion p;
    p.cv = e.logaritmica ? 100 * std::sqrt(std::expm1(varianza)) : std::sqrt(varianza);
    p.potencia = potenciaTost(c, e, N, R, varianza);
    const auto basta = [&](int r) { return potenciaTost(c, e, N, r, varianza) >= Objetivo; };
    int desde = Limites::MinReplicaciones, hasta = MaxReplicacionesPlan;
    if (!basta(hasta))
        return p;
    if (basta(desde)) {
        p.replicaciones = desde;
        return p;
    }
    while (hasta - desde > 1) { // basta(hasta) and not basta(desde)
        const int medio = desde + (hasta - desde) / 2;
        (basta(medio) ? hasta : desde) = medio;
    }
    p.replicaciones = hasta;
    return p;
}
} // namespace

TEquivalencia CalculaEquivalencia(const TEstudioCalculado &calculado, const TCriterioEquivalencia &criterio)
{
    if (const std::optional<QString> defecto = DefectoCriterio(criterio))
        throw ErrorAplicacion(*defecto);
    const TNumerosEstudio &numeros = calculado.numeros;
    const TResultados &res = calculado.resultados;
    const int N = numeros.condiciones(), R = numeros.replicaciones();
    const bool dependientes = criterio.modelo == ModeloEquivalencia::MuestrasDependientes;
    QStringList nombres;
    for (int i = 1; i <= N; ++i)
        nombres << calculado.estudio.stgdatos.nombreCondicion(i);

    std::optional<TLogaritmosEstudio> logaritmos;
    if (dependientes || TieneLogaritmos(numeros))
        logaritmos = LogaritmosEstudio(numeros, calculado.estudio.stgdatos);
    std::optional<TAjusteBloques> bloques;
    if (logaritmos)
        bloques = AjustaBloques(*logaritmos);

    TEquivalencia r;
    r.criterio = criterio;
    r.comparaciones = N;
    r.replicaciones = R;
    r.grados = N * (R - 1);
    r.errorEstandar = dependientes ? bloques->errorEstandar : res.ErrorEstandar;
    r.cuantil = cuantilDeLaRegla(criterio, N, r.grados);
    const Escala escala(criterio);
    for (int i = 1; i <= N; ++i) {
        const double d = dependientes ? bloques->diferencia[i] : res.Media[i] - 100;
        TEquivalenciaCondicion f = equivalencia(criterio, escala, N, r.grados, r.cuantil, d, r.errorEstandar);
        f.condicion = nombres[i - 1];
        r.condiciones << f;
    }

    if (bloques) {
        r.bloques = modeloBloques(criterio, *bloques, N);
        for (int i = 0; i < N; ++i)
            r.bloques->filas[i].condicion = nombres[i];
        if (const std::optional<TTiemposComunes> tiempos = tiemposDe(nombres, r.sinEstableHasta))
            r.estableHasta = estableHasta(criterio, *logaritmos, *bloques, *tiempos);
    } else {
        r.sinEstableHasta = MensajesEquivalencia::SinLogaritmos;
    }
    r.planificacion = planificacion(criterio, escala, N, R, dependientes ? bloques->varianza : res.VarianzaComun);
    return r;
}
