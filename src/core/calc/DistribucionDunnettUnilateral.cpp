#include "core/calc/DistribucionDunnettUnilateral.h"
#include "core/calc/CuantilRecordado.h"
#include "core/calc/ColaConocidaDunnett.h"
#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <tuple>

namespace {
using ColaConocida::Politica;
constexpr double Infinito = std::numeric_limits<double>::infinity();

const ColaConocida::ReglaGauss<16> &reglaInterior()
{
    static const ColaConocida::ReglaGauss<16> regla = ColaConocida::calculaReglaGauss<16>();
    return regla;
}

// sigma known, the control's standardised mean at z and a = sqrt2 c: every difference stays
// below c with probability G(c) = int phi(z) Phi(z + a)^k dz. Gauss panels of width 1 or
// less over [desde, hasta] of integrando(z) phi(z).
template <class Integrando>
double integralNormal(double desde, double hasta, Integrando integrando)
{
    const int paneles = std::max(1, int(std::ceil(hasta - desde)));
    const double radio = (hasta - desde) / paneles / 2;
    const auto &regla = reglaInterior();
    double suma = 0;
    for (int panel = 0; panel < paneles; ++panel) {
        const double centro = desde + (2 * panel + 1) * radio;
        for (std::size_t i = 0; i < regla.x.size(); ++i) {
            const double z = centro + radio * regla.x[i];
            suma += regla.w[i] * radio * std::exp(-z * z / 2) * integrando(z);
        }
    }
    return suma / boost::math::constants::root_two_pi<double>();
}

// log(1 - G(c)) for c >= 0, to its own relative precision. 1 - Phi(z + a)^k through log1p
// and expm1 keeps its digits when Phi is near 1, through log Phi when it is near 0. The
// integrand is a bump around -a/2 of width 1/sqrt2 for large a and lives on [-9.5, 6.5] for
// small a: [min(-a/2 - 6.5, -9.5), -a/2 + 6.5] leaves out less than 1e-17 of it. From 16 on,
// two differences beyond c together are less likely than 1e-18 of one: k (1 - Phi(c)).
double logColaConocida(int k, double c)
{
    const double raiz2 = boost::math::constants::root_two<double>();
    if (c >= 16) {
        if (c < 37)
            return std::log(k * 0.5 * boost::math::erfc(c / raiz2, Politica()));
        return std::log(double(k)) + ColaConocida::logColaNormalLejana(c);
    }
    const double a = raiz2 * c;
    const double cola = integralNormal(std::min(-a / 2 - 6.5, -9.5), -a / 2 + 6.5, [&](double z) {
        const double x = (z + a) / raiz2;
        const double fuera = 0.5 * boost::math::erfc(x, Politica()); // 1 - Phi(z + a)
        if (fuera < 0.5)
            return -std::expm1(k * std::log1p(-fuera));
        return -std::expm1(k * std::log(0.5 * boost::math::erfc(-x, Politica())));
    });
    return std::log(cola);
}

// G(c) for c <= 0, at most 1/(k + 1), to about 1e-16 absolute: what lies beyond |z| = 9.5
// is below 1e-20.
double probabilidadConocida(int k, double c)
{
    const double raiz2 = boost::math::constants::root_two<double>();
    const double a = raiz2 * c;
    return integralNormal(-9.5, 9.5, [&](double z) {
        return std::pow(0.5 * boost::math::erfc(-(z + a) / raiz2, Politica()), k);
    });
}

// The law of the pooled standard deviation S = sqrt(chi2_df / df) over t = log S:
// w(t) = C exp(df (t - (e^2t - 1)/2)), whose mode is t = 0 with width 1/sqrt(2 df).
class LeyDesviacion {
public:
    explicit LeyDesviacion(int df)
        : nu(df),
          logConstante(std::log(nu * boost::math::gamma_p_derivative(nu / 2, nu / 2, Politica())))
    {
    }
    double log(double t, double em) const { return logConstante + nu * (t - em / 2); } // em = e^2t - 1
    double log(double t) const { return log(t, std::expm1(2 * t)); }

    const double nu;

private:
    const double logConstante;
};

// int w(t) F(d e^t) dt as a logarithm, with its derivatives in d relative to it:
// primera = d I'/I, segunda = d^2 I''/I. F depends on d e^t only, so
// dI/dd = -(1/d) int w' F dt and d2I/dd2 = (1/d^2) int (w' + w'') F dt, on the same nodes.
struct Integral {
    double log = -Infinito;
    double primera = 0;
    double segunda = 0;
};

// Panels of 24 Gauss nodes start at the integrand's mode, three times its width there, and
// double at each step until `psi`, the log of the integrand (or of what bounds it), has
// fallen by 40 (exp(-40) = 4e-18).
template <class Psi, class LogF>
Integral integra(const LeyDesviacion &ley, double d, double moda, double ancho, Psi psi, LogF logF)
{
    const double psiModa = psi(moda);
    if (!(psiModa > -Infinito))
        return {};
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
            const double valor = regla.w[i] * radio * std::exp(ley.log(t, em) + logF(d * std::exp(t)) - psiModa);
            const double a = -ley.nu * em; // w'/w
            s0 += valor;
            s1 += valor * a;
            s2 += valor * (a * a - 2 * ley.nu * (em + 1)); // w''/w
        }
    }
    if (!(s0 > 0))
        return {};
    return {psiModa + std::log(s0), -s1 / s0, (s1 + s2) / s0};
}

// Q(d) = 1 - P(d) for d > 0. The integrand is a single smooth bump over t: near t = 0 for d
// small, near -log(1 + d^2/df)/2 for d large, where s is small enough for the tail to stop
// falling like exp(-d^2 s^2/2). Brent's search places its mode, the curvature there its width.
Integral colaUnilateral(int k, int df, double d)
{
    const LeyDesviacion ley(df);
    const auto logF = [k](double c) { return logColaConocida(k, c); };
    const auto psi = [&](double t) { return ley.log(t) + logF(d * std::exp(t)); };
    const double r = d / std::sqrt(ley.nu); // -log(1 + r^2)/2 without overflowing r^2
    const double tCola = r > 1 ? -std::log(r) - std::log1p(1 / (r * r)) / 2 : -std::log1p(r * r) / 2;
    const double anchoChi = 1 / std::sqrt(2 * ley.nu);
    const int bits = std::clamp(int(std::ceil(std::log2((std::fabs(tCola) + 5) / (0.05 * anchoChi)))), 12, 26);
    const double moda =
        boost::math::tools::brent_find_minima([&](double t) { return -psi(t); }, tCola - 4, 0.5, bits).first;
    const double h = 0.01 * anchoChi;
    const double curvatura = (psi(moda + h) - 2 * psi(moda) + psi(moda - h)) / (h * h);
    const double ancho = curvatura < 0 ? 1 / std::sqrt(-curvatura) : anchoChi;
    return integra(ley, d, moda, ancho, psi, logF);
}

// P(d) for d <= 0: F = G is at most 1/(k + 1), so panels placed by w alone leave out less
// than 1e-17 absolute.
double probabilidadNoPositiva(int k, int df, double d)
{
    const LeyDesviacion ley(df);
    const auto logF = [k](double c) { return std::log(probabilidadConocida(k, c)); };
    const auto psi = [&](double t) { return ley.log(t); };
    return std::exp(integra(ley, d, 0, 1 / std::sqrt(2 * ley.nu), psi, logF).log);
}

void exigeArgumentos(int k, int df)
{
    if (k < 1 || df < 1)
        throw ErrorAplicacion(Mensajes::DunnettArgumentos.arg(k).arg(df));
}

void exigeValor(double d)
{
    if (std::isnan(d))
        throw ErrorAplicacion(Mensajes::DunnettValor.arg(d));
}
} // namespace

double ColaDunnettUnilateral(int k, int df, double d)
{
    exigeArgumentos(k, df);
    exigeValor(d);
    if (d == Infinito)
        return 0;
    if (d <= 0)
        return d == -Infinito ? 1 : std::min(1.0, 1 - probabilidadNoPositiva(k, df, d));
    return std::min(1.0, std::exp(colaUnilateral(k, df, d).log));
}

double ProbabilidadDunnettUnilateral(int k, int df, double d)
{
    exigeArgumentos(k, df);
    exigeValor(d);
    if (d == Infinito)
        return 1;
    if (d <= 0)
        return d == -Infinito ? 0 : std::clamp(probabilidadNoPositiva(k, df, d), 0.0, 1.0);
    return std::max(0.0, -std::expm1(colaUnilateral(k, df, d).log));
}

namespace {
double cuantilCalculado(int k, int df, double p)
{
    exigeArgumentos(k, df);
    if (!(p > 0.5 && p < 1))
        throw ErrorAplicacion(Mensajes::DunnettProbabilidad.arg(p));
    // Student's t bounds the value from below (P <= P(T_1 <= d)) and at p^(1/k) from above:
    // the T_i are associated (one S, one control), so P >= P(T_1 <= d)^k.
    const boost::math::students_t_distribution<double, Politica> student(df);
    const double inferior = boost::math::quantile(boost::math::complement(student, 1 - p));
    if (k == 1)
        return inferior;
    const double superior = boost::math::quantile(boost::math::complement(student, -std::expm1(std::log(p) / k)));
    // Halley's method on log Q over x = 1 + log(d / base): x >= 1 keeps the relative stopping
    // rule meaningful, and log Q is nearly straight in it.
    const double base = 0.999 * inferior;
    const double objetivo = std::log1p(-p);
    constexpr std::uintmax_t limite = 50;
    std::uintmax_t iteraciones = limite;
    double x = 0;
    try {
        x = boost::math::tools::halley_iterate(
            [&](double punto) {
                const Integral q = colaUnilateral(k, df, base * std::exp(punto - 1));
                return std::make_tuple(q.log - objetivo, q.primera, q.primera + q.segunda - q.primera * q.primera);
            },
            1 + std::log(superior / base), 1.0, 1 + std::log(1.001 * superior / base), 44, iteraciones);
    } catch (const std::exception &) {
        iteraciones = limite; // reported below as a value that could not be found
    }
    if (iteraciones >= limite)
        throw ErrorAplicacion(Mensajes::DunnettSinSolucion.arg(k).arg(df));
    return base * std::exp(x - 1);
}
} // namespace

double CuantilDunnettUnilateral(int k, int df, double p)
{
    static CuantilRecordado recordados;
    return recordados.valor(k, df, p, [&] { return cuantilCalculado(k, df, p); });
}

double CuantilDunnettUnilateralSinRecordar(int k, int df, double p) { return cuantilCalculado(k, df, p); }
