#include "core/calc/DistribucionDunnett.h"
#include "core/calc/CuantilRecordado.h"
#include "core/calc/ColaConocidaDunnett.h"
#include "core/calc/TablaDunnett.h"
#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {
using ColaConocida::Politica;
using TablaCola = ColaConocida::Tabla;
static_assert(ColaConocida::KCalculados >= DunnettMaxComparaciones);

// k = 1..12 from the tables the build computed; any other k fitted on first use and kept.
TablaCola tablaCola(int k)
{
    if (k <= ColaConocida::KCalculados)
        return TablaCola(k, ColaConocida::Calculadas[k - 1]);
    static std::mutex candado;
    static std::map<int, std::unique_ptr<const ColaConocida::Coeficientes>> tablas;
    const std::lock_guard<std::mutex> guarda(candado);
    std::unique_ptr<const ColaConocida::Coeficientes> &tabla = tablas[k];
    if (!tabla)
        tabla = std::make_unique<const ColaConocida::Coeficientes>(ColaConocida::Ajusta(k));
    return TablaCola(k, *tabla);
}

// Q(d) = 1 - P(d) = int f(s) R(d s) ds over S = sqrt(chi2_df / df), as a logarithm, with the
// derivatives in d relative to Q: primera = d Q'/Q, segunda = d^2 Q''/Q.
struct Cola {
    double log = 0;
    double primera = 0;
    double segunda = 0;
};

// The integral is taken over t = log s, where the integrand
//   exp(psi(t)), psi(t) = log w(t) + log R(d e^t), w(t) = f(e^t) e^t = C exp(df (t - (e^2t - 1)/2)),
// is a single smooth bump: for d small near t = 0 (the mode of S), for d large near
// t = -log(1 + d^2/df)/2, where s is small enough for R(d s) to stop falling like
// exp(-d^2 s^2/2). Panels of 24 Gauss nodes start at the bump's mode, three times its
// standard width there, and double at each step until psi has fallen by 40
// (exp(-40) = 4e-18), so that a far tail keeps its relative precision (about 1e-14).
// Because R(d e^t) depends on d e^t only, dQ/dd = -(1/d) int w' R dt and
// d2Q/dd2 = (1/d^2) int (w' + w'') R dt, on the same nodes.
Cola colaDunnett(const TablaCola &tabla, int df, double d)
{
    const double nu = df;
    const double logConstante = std::log(nu * boost::math::gamma_p_derivative(nu / 2, nu / 2, Politica()));
    const auto logW = [&](double t, double em) { return logConstante + nu * (t - em / 2); }; // em = e^2t - 1
    const auto psi = [&](double t) { return logW(t, std::expm1(2 * t)) + tabla.logCola(d * std::exp(t)); };
    // -log(1 + d^2/df)/2 without overflowing d^2.
    const double r = d / std::sqrt(nu);
    const double tCola = r > 1 ? -std::log(r) - std::log1p(1 / (r * r)) / 2 : -std::log1p(r * r) / 2;
    // The mode lies between tCola - 4 and 0; Brent's search places it within a tenth of the
    // chi bump's width 1/sqrt(2 df), which takes more bits when the bump is narrow and far out.
    const double anchoChi = 1 / std::sqrt(2 * nu);
    const int bits = std::clamp(int(std::ceil(std::log2((std::fabs(tCola) + 5) / (0.05 * anchoChi)))), 12, 26);
    const auto [moda, menosPsiModa] =
        boost::math::tools::brent_find_minima([&](double t) { return -psi(t); }, tCola - 4, 0.5, bits);
    const double psiModa = -menosPsiModa;
    constexpr double infinito = std::numeric_limits<double>::infinity();
    if (!(psiModa > -infinito))
        return {-infinito, 0, 0}; // a tail beyond the range of doubles
    const double h = 0.01 * anchoChi;
    const double curvatura = (psi(moda + h) - 2 * psiModa + psi(moda - h)) / (h * h);
    const double ancho = curvatura < 0 ? 1 / std::sqrt(-curvatura) : anchoChi;

    constexpr int MaxPasos = 24;
    std::array<double, 2 * MaxPasos + 1> cortes{};
    int izquierda = MaxPasos, derecha = MaxPasos;
    cortes[MaxPasos] = moda;
    for (int sentido : {-1, 1}) {
        double punto = moda, paso = 3 * ancho;
        for (int i = 0; i < MaxPasos; ++i) {
            punto += sentido * paso;
            paso *= 2;
            (sentido < 0 ? cortes[--izquierda] : cortes[++derecha]) = punto;
            if (psi(punto) < psiModa - 40)
                break;
        }
    }

    const ColaConocida::ReglaDeIntegral &regla = ColaConocida::ReglaIntegralCalculada;
    double s0 = 0, s1 = 0, s2 = 0;
    for (int panel = izquierda; panel < derecha; ++panel) {
        const double centro = (cortes[panel] + cortes[panel + 1]) / 2;
        const double radio = (cortes[panel + 1] - cortes[panel]) / 2;
        for (std::size_t i = 0; i < regla.x.size(); ++i) {
            const double t = centro + radio * regla.x[i];
            const double em = std::expm1(2 * t);
            const TablaCola::Valor r = tabla.cola(d * std::exp(t));
            const double valor = regla.w[i] * radio * r.factor * std::exp(logW(t, em) + r.exponente - psiModa);
            const double a = -nu * em; // w'/w
            s0 += valor;
            s1 += valor * a;
            s2 += valor * (a * a - 2 * nu * (em + 1)); // w''/w
        }
    }
    if (!(s0 > 0))
        return {-infinito, 0, 0};
    return {psiModa + std::log(s0), -s1 / s0, (s1 + s2) / s0};
}

// P is known to about 1e-15 absolute: below this no quantile can be placed by it.
constexpr double ProbabilidadMinima = 1e-10;

void exigeArgumentos(int k, int df)
{
    if (k < 1 || df < 1)
        throw ErrorAplicacion(Mensajes::DunnettArgumentos.arg(k)
                                  .arg(df));
}

void exigeValor(double d)
{
    if (std::isnan(d))
        throw ErrorAplicacion(Mensajes::DunnettValor.arg(d));
}
} // namespace

double ColaDunnett(int k, int df, double d)
{
    exigeArgumentos(k, df);
    exigeValor(d);
    if (d <= 0)
        return 1;
    if (std::isinf(d))
        return 0;
    return std::min(1.0, std::exp(colaDunnett(tablaCola(k), df, d).log));
}

double ProbabilidadDunnett(int k, int df, double d)
{
    exigeArgumentos(k, df);
    exigeValor(d);
    if (d <= 0)
        return 0;
    if (std::isinf(d))
        return 1;
    return std::max(0.0, -std::expm1(colaDunnett(tablaCola(k), df, d).log));
}

namespace {
double cuantilCalculado(int k, int df, double p)
{
    exigeArgumentos(k, df);
    if (!(p >= ProbabilidadMinima && p < 1))
        throw ErrorAplicacion(Mensajes::DunnettProbabilidad.arg(p));
    const TablaCola tabla = tablaCola(k);
    // The normal quantile (one comparison, sigma known) bounds the value from below, Sidak's
    // from above: P >= P1^k, so the d with P1(d) = p^(1/k) is at least as large (P1 for
    // Student's t: d^2 / (df + d^2) follows a beta(1/2, df/2) law).
    const double nu = df;
    const double base = 0.999 * boost::math::constants::root_two<double>() * boost::math::erf_inv(p, Politica());
    const double raiz = std::pow(p, 1.0 / k), complemento = -std::expm1(std::log(p) / k);
    double y = 0, ym = 1;
    if (raiz <= 0.5)
        y = boost::math::ibeta_inv(0.5, nu / 2, raiz, &ym, Politica());
    else
        y = boost::math::ibetac_inv(0.5, nu / 2, complemento, &ym, Politica());
    const double sidak = std::sqrt(nu * y / ym);
    const double inicio = sidak > base ? 1 + std::log(sidak / base) : 1 + std::log(1000.0);
    const double superior = inicio + 0.001;
    // Halley's method, from Sidak's value, on x = 1 + log(d / base) (x >= 1 keeps the relative
    // stopping rule meaningful) and on log Q, or log P for p below 1/2: nearly straight in x
    // even at one degree of freedom. P = 1 - Q is known to about 1e-15, which bounds what can
    // be asked of x for small p.
    const bool porCola = p >= 0.5;
    const double objetivo = porCola ? std::log1p(-p) : std::log(p);
    const int digitos = porCola ? 44 : std::clamp(int(std::floor(1 - std::log2(1e-14 / p))), 8, 44);
    constexpr std::uintmax_t limite = 50;
    std::uintmax_t iteraciones = limite;
    double x = 0;
    try {
        x = boost::math::tools::halley_iterate(
            [&](double punto) {
                const Cola q = colaDunnett(tabla, df, base * std::exp(punto - 1));
                if (porCola)
                    return std::make_tuple(q.log - objetivo, q.primera, q.primera + q.segunda - q.primera * q.primera);
                // log P = log(1 - Q), with A = d Q' and B = d^2 Q''.
                const double cola = std::exp(q.log), prob = -std::expm1(q.log);
                const double A = cola * q.primera, B = cola * q.segunda;
                return std::make_tuple(std::log(prob) - objetivo, -A / prob, -(A + B) / prob - A * A / (prob * prob));
            },
            inicio, 1.0, superior, digitos, iteraciones);
    } catch (const std::exception &) {
        iteraciones = limite; // reported below as a value that could not be found
    }
    if (iteraciones >= limite)
        throw ErrorAplicacion(Mensajes::DunnettSinSolucion.arg(k)
                                  .arg(df));
    return base * std::exp(x - 1);
}
} // namespace

double CuantilDunnett(int k, int df, double p)
{
    static CuantilRecordado recordados;
    return recordados.valor(k, df, p, [&] { return cuantilCalculado(k, df, p); });
}

double CuantilDunnettSinRecordar(int k, int df, double p) { return cuantilCalculado(k, df, p); }
