#include "core/calc/DistribucionDunnett.h"
#include "core/comun/Textos.h"
#include "core/rtl/ErrorAplicacion.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/chebyshev.hpp>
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
// Double arithmetic throughout: no promotion to long double, whose width varies between
// machines.
using Politica = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// Gauss-Legendre rule of order N on [-1, 1], every node with its weight, in a fixed order.
template <unsigned N>
struct ReglaGauss {
    std::array<double, N> x{}, w{};
    ReglaGauss()
    {
        static_assert(N % 2 == 0);
        using Gauss = boost::math::quadrature::gauss<double, N>;
        std::size_t n = 0;
        for (std::size_t i = 0; i < Gauss::abscissa().size(); ++i) {
            x[n] = -Gauss::abscissa()[i];
            w[n++] = Gauss::weights()[i];
            x[n] = Gauss::abscissa()[i];
            w[n++] = Gauss::weights()[i];
        }
    }
};

template <unsigned N>
const ReglaGauss<N> &reglaGauss()
{
    static const ReglaGauss<N> regla;
    return regla;
}

// log(1 - Phi(c)) for c >= 37, where erfc leaves the normal range of doubles: the asymptotic
// series of Mills' ratio, whose next term is below 2e-17 there.
double logColaNormalLejana(double c)
{
    const double u = 1 / (c * c);
    const double serie = u * (-1 + u * (3 + u * (-15 + u * (105 + u * (-945 + u * 10395)))));
    return -c * c / 2 - std::log(c * boost::math::constants::root_two_pi<double>()) + std::log1p(serie);
}

// R(c) = 1 - G(c): the probability that some of the k differences falls beyond +-c standard
// errors when sigma is known (k standard normals with correlation 1/2). With the control at
// z and a = sqrt2 c, one difference falls outside with probability
// u = 1 - Phi(z + a) + 1 - Phi(a - z), and R(c) = 2 int_0^inf phi(z) (1 - (1 - u)^k) dz.
// 1 - (1 - u)^k through log1p and expm1 keeps its relative precision when u is tiny. The
// integrand lives on [0, 9.5] for small a and on a bump around a / 2 of width 1/sqrt2 for
// large a: panels of width 1 or less over [max(0, a/2 - 6.5), max(a/2 + 6.5, 9.5)] leave
// out less than 1e-17 of R, and R comes out to a few units in 1e-14.
double colaConocidaSigma(int k, double c)
{
    const double raiz2 = boost::math::constants::root_two<double>();
    const double a = raiz2 * c;
    const double desde = std::max(0.0, a / 2 - 6.5), hasta = std::max(a / 2 + 6.5, 9.5);
    const int paneles = int(std::ceil(hasta - desde));
    const double radio = (hasta - desde) / paneles / 2;
    const ReglaGauss<16> &regla = reglaGauss<16>();
    double suma = 0;
    for (int panel = 0; panel < paneles; ++panel) {
        const double centro = desde + (2 * panel + 1) * radio;
        for (std::size_t i = 0; i < regla.x.size(); ++i) {
            const double z = centro + radio * regla.x[i];
            const double u = 0.5 * boost::math::erfc((z + a) / raiz2, Politica())
                             + 0.5 * boost::math::erfc((a - z) / raiz2, Politica());
            const double fuera = u < 0.5 ? -std::expm1(k * std::log1p(-u)) : 1 - std::pow(1 - u, k);
            suma += regla.w[i] * radio * std::exp(-z * z / 2) * fuera;
        }
    }
    return 2 * suma / boost::math::constants::root_two_pi<double>();
}

// R(c) for one k, from Chebyshev series of degree 16 fitted once on pieces of [0, 16]: R
// itself below c = 3 (for large k, R has complex zeros near the real axis there, which
// log R would not survive), log R + c^2/2 above (smooth and slowly varying); within 5e-14 of
// R. Past 16 two differences beyond c together are less likely than 1e-16 R, and
// R = 2k (1 - Phi(c)) (Bonferroni).
class TablaCola {
public:
    explicit TablaCola(int k)
        : k(k)
    {
        constexpr int m = Terminos;
        const double pi = boost::math::constants::pi<double>();
        for (std::size_t pieza = 0; pieza + 1 < Cortes.size(); ++pieza) {
            const double a = Cortes[pieza], b = Cortes[pieza + 1];
            std::array<double, m> valores{};
            for (int j = 0; j < m; ++j) {
                const double c = (a + b) / 2 + (b - a) / 2 * std::cos(pi * (j + 0.5) / m);
                const double r = colaConocidaSigma(k, c);
                valores[j] = pieza < PiezasDirectas ? r : std::log(r) + c * c / 2;
            }
            for (int n = 0; n < m; ++n) {
                double suma = 0;
                for (int j = 0; j < m; ++j)
                    suma += valores[j] * std::cos(n * pi * (j + 0.5) / m);
                coeficientes[pieza][n] = 2 * suma / m;
            }
        }
    }

    // R(c) = factor * exp(exponente), so that the nodes need neither a log nor an extra exp.
    struct Valor {
        double factor;
        double exponente;
    };

    // c >= 0, +inf included.
    Valor cola(double c) const
    {
        if (!(c < Cortes.back())) {
            if (c < 37)
                return {k * boost::math::erfc(c / boost::math::constants::root_two<double>(), Politica()), 0};
            return {double(k), std::log(2.0) + logColaNormalLejana(c)};
        }
        const std::size_t pieza = std::upper_bound(Cortes.begin(), Cortes.end(), c) - Cortes.begin() - 1;
        const double a = Cortes[pieza], b = Cortes[pieza + 1];
        const double v = boost::math::chebyshev_clenshaw_recurrence(coeficientes[pieza].data(), Terminos,
                                                                    (2 * c - a - b) / (b - a));
        if (pieza < PiezasDirectas)
            return {v, 0};
        return {1, v - c * c / 2};
    }

    double logCola(double c) const
    {
        const Valor r = cola(c);
        return std::log(r.factor) + r.exponente;
    }

private:
    static constexpr std::array<double, 17> Cortes{0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9.5, 11, 12.5, 14, 16};
    static constexpr std::size_t PiezasDirectas = 6;
    static constexpr int Terminos = 17;
    int k;
    std::array<std::array<double, Terminos>, Cortes.size() - 1> coeficientes{};
};

// One table per k, fitted on first use (about 10 ms) and kept.
const TablaCola &tablaCola(int k)
{
    static std::mutex candado;
    static std::map<int, std::unique_ptr<const TablaCola>> tablas;
    const std::lock_guard<std::mutex> guarda(candado);
    std::unique_ptr<const TablaCola> &tabla = tablas[k];
    if (!tabla)
        tabla = std::make_unique<const TablaCola>(k);
    return *tabla;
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

    const ReglaGauss<24> &regla = reglaGauss<24>();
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

double CuantilDunnett(int k, int df, double p)
{
    exigeArgumentos(k, df);
    if (!(p >= ProbabilidadMinima && p < 1))
        throw ErrorAplicacion(Mensajes::DunnettProbabilidad.arg(p));
    const TablaCola &tabla = tablaCola(k);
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
