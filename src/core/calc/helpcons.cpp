#include "core/calc/helpcons.h"
#include "core/rtl/ErrorAplicacion.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/constants/constants.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <tuple>
#include <vector>

std::array<std::array<double, DunnettMaxGrados + 1>, DunnettMaxComparaciones + 1> TablaDunnett{};

namespace {
// Double arithmetic throughout: no promotion to long double, same result on every machine
// with IEEE doubles.
using Politica = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

struct Celda {
    int k;
    int df;
    double valor;
};

// The printed table: two-sided 5 %, a df between two printed rows holding the lower
// row's value and df below 5 holding the value for 5.
constexpr Celda CeldasDunnett[] = {
    {1, 2, 2.57}, {1, 3, 2.57}, {1, 4, 2.57}, {1, 5, 2.57}, {1, 6, 2.45}, {1, 7, 2.36},
    {1, 8, 2.31}, {1, 9, 2.26}, {1, 10, 2.23}, {1, 11, 2.20}, {1, 12, 2.18}, {1, 13, 2.16},
    {1, 16, 2.12}, {1, 17, 2.11}, {1, 18, 2.10}, {1, 19, 2.09}, {1, 20, 2.09},

    {2, 4, 3.03}, {2, 5, 3.03}, {2, 6, 2.86}, {2, 7, 2.75}, {2, 8, 2.67}, {2, 9, 2.61},
    {2, 10, 2.57}, {2, 11, 2.53},

    {3, 4, 3.29}, {3, 5, 3.29}, {3, 6, 3.10}, {3, 7, 2.97}, {3, 8, 2.88}, {3, 9, 2.81},
    {3, 10, 2.76}, {3, 11, 2.72}, {3, 12, 2.68}, {3, 13, 2.65}, {3, 14, 2.63}, {3, 15, 2.61},
    {3, 16, 2.59}, {3, 17, 2.58}, {3, 18, 2.56}, {3, 19, 2.55}, {3, 20, 2.54}, {3, 21, 2.54},
    {3, 24, 2.51},

    {4, 4, 3.48}, {4, 5, 3.48}, {4, 6, 3.26}, {4, 7, 3.12}, {4, 8, 3.02}, {4, 9, 2.95},
    {4, 10, 2.89}, {4, 11, 2.84}, {4, 12, 2.81}, {4, 13, 2.78}, {4, 14, 2.75}, {4, 15, 2.73},
    {4, 16, 2.71}, {4, 17, 2.69}, {4, 18, 2.68}, {4, 19, 2.66}, {4, 20, 2.65}, {4, 24, 2.61},
    {4, 28, 2.61}, {4, 32, 2.58},

    {5, 4, 3.62}, {5, 5, 3.62}, {5, 6, 3.39}, {5, 7, 3.24}, {5, 8, 3.13}, {5, 9, 3.05},
    {5, 10, 2.99}, {5, 11, 2.94}, {5, 12, 2.90}, {5, 13, 2.87}, {5, 14, 2.84}, {5, 15, 2.82},
    {5, 16, 2.80}, {5, 17, 2.78}, {5, 18, 2.76}, {5, 19, 2.75}, {5, 20, 2.73}, {5, 25, 2.70},
    {5, 30, 2.66}, {5, 35, 2.66}, {5, 40, 2.62},

    {6, 12, 2.98}, {6, 18, 2.83}, {6, 24, 2.76}, {6, 30, 2.72}, {6, 36, 2.72}, {6, 42, 2.68},
    {6, 48, 2.68},
    {7, 14, 2.97}, {7, 21, 2.86}, {7, 28, 2.81}, {7, 35, 2.77}, {7, 42, 2.73}, {7, 49, 2.73},
    {7, 56, 2.73},
    {8, 16, 2.97}, {8, 24, 2.86}, {8, 32, 2.82}, {8, 40, 2.77}, {8, 48, 2.77}, {8, 56, 2.77},
    {8, 64, 2.73},
    {9, 18, 2.98}, {9, 27, 2.90}, {9, 36, 2.86}, {9, 45, 2.81}, {9, 54, 2.81}, {9, 63, 2.77},
    {9, 72, 2.77},
    {10, 20, 2.98}, {10, 30, 2.89}, {10, 40, 2.85}, {10, 50, 2.85}, {10, 60, 2.80},
    {10, 70, 2.80}, {10, 80, 2.80},
    {11, 22, 3.02}, {11, 33, 2.92}, {11, 44, 2.87}, {11, 55, 2.87}, {11, 66, 2.83},
    {11, 77, 2.83}, {11, 88, 2.83},
    {12, 24, 3.00}, {12, 36, 2.95}, {12, 48, 2.90}, {12, 60, 2.86}, {12, 72, 2.86},
    {12, 84, 2.86}, {12, 96, 2.86},
};
static_assert(std::size(CeldasDunnett) == 134);

// Gauss-Legendre nodes of order N mapped onto [a, b], in a fixed order.
template <unsigned N>
void agregaNodos(double a, double b, std::vector<double> &x, std::vector<double> &w)
{
    using Gauss = boost::math::quadrature::gauss<double, N>;
    const double centro = (a + b) / 2, radio = (b - a) / 2;
    const auto &abscisas = Gauss::abscissa();
    const auto &pesos = Gauss::weights();
    for (std::size_t i = 0; i < abscisas.size(); ++i) {
        if (abscisas[i] == 0) {
            x.push_back(centro);
            w.push_back(radio * pesos[i]);
            continue;
        }
        x.push_back(centro - radio * abscisas[i]);
        w.push_back(radio * pesos[i]);
        x.push_back(centro + radio * abscisas[i]);
        w.push_back(radio * pesos[i]);
    }
}

// Drops the nodes whose weight cannot move a probability by more than 1e-17 each.
void descartaDespreciables(std::vector<double> &x, std::vector<double> &peso)
{
    std::size_t quedan = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (peso[i] < 1e-17)
            continue;
        x[quedan] = x[i];
        peso[quedan] = peso[i];
        ++quedan;
    }
    x.resize(quedan);
    peso.resize(quedan);
}

// Inner integral over the control's standardised value z >= 0 (the integrand is even):
// nodes z and weights 2 w phi(z). Beyond z = 7.5 the normal mass left is below 1e-13.
struct NodosNormales {
    std::vector<double> z, peso;
    NodosNormales()
    {
        std::vector<double> w;
        agregaNodos<20>(0.0, 7.5, z, w);
        const double raiz2pi = std::sqrt(2 * boost::math::constants::pi<double>());
        peso.resize(z.size());
        for (std::size_t m = 0; m < z.size(); ++m)
            peso[m] = 2 * w[m] * std::exp(-z[m] * z[m] / 2) / raiz2pi;
        descartaDespreciables(z, peso);
    }
};

const NodosNormales &nodosNormales()
{
    static const NodosNormales nodos;
    return nodos;
}

// g(c) = 2 int_0^inf phi(z) [Phi(z + sqrt2 c) - Phi(z - sqrt2 c)]^k dz: the probability
// that all k differences lie within +-c standard errors when sigma is known, with its
// first and second derivatives in c.
struct Derivadas {
    double valor = 0, primera = 0, segunda = 0;
};

Derivadas probabilidadNormal(int k, double c)
{
    const NodosNormales &n = nodosNormales();
    const double raiz2 = boost::math::constants::root_two<double>();
    const double raiz2pi = boost::math::constants::root_two_pi<double>();
    const double a = raiz2 * c;
    Derivadas g;
    for (std::size_t m = 0; m < n.z.size(); ++m) {
        const double z = n.z[m];
        // h = Phi(z + a) - Phi(z - a) as 1 minus its two tails keeps the precision when h
        // is close to 1; a tail beyond 6.5 (erfc < 4e-20) is left out without computing it.
        const double arriba = (z + a) / raiz2, abajo = (a - z) / raiz2;
        double complemento = 0, ha = 0, haa = 0; // dh/da, d2h/da2
        if (arriba < 6.5) {
            complemento += 0.5 * boost::math::erfc(arriba, Politica());
            const double densidad = std::exp(-arriba * arriba) / raiz2pi;
            ha += densidad;
            haa -= (z + a) * densidad;
        }
        if (abajo < 6.5) {
            complemento += 0.5 * boost::math::erfc(abajo, Politica());
            const double densidad = std::exp(-abajo * abajo) / raiz2pi;
            ha += densidad;
            haa += (z - a) * densidad;
        }
        const double h = 1 - complemento;
        if (h <= 0)
            continue;
        double potencia = 1; // h^(k-2), when k >= 2
        for (int i = 2; i < k; ++i)
            potencia *= h;
        const double hc = raiz2 * ha, hcc = 2 * haa;
        if (k == 1) {
            g.valor += n.peso[m] * h;
            g.primera += n.peso[m] * hc;
            g.segunda += n.peso[m] * hcc;
        } else {
            g.valor += n.peso[m] * potencia * h * h;
            g.primera += n.peso[m] * k * potencia * h * hc;
            g.segunda += n.peso[m] * k * potencia * ((k - 1) * hc * hc + h * hcc);
        }
    }
    return g;
}

// Outer integral over S = sqrt(chi2_df / df): nodes between the 1e-14 quantiles of S,
// weights w f(s). The mass left outside changes P by less than 2e-14.
struct NodosChi {
    std::vector<double> s, peso;
    explicit NodosChi(int df)
    {
        const double nu = df;
        const double cola = 1e-14;
        const double inferior = std::sqrt(2 * boost::math::gamma_p_inv(nu / 2, cola, Politica()) / nu);
        const double superior = std::sqrt(2 * boost::math::gamma_q_inv(nu / 2, cola, Politica()) / nu);
        // Two panels split at 1; with one or two degrees of freedom S has mass near 0 and
        // d is large, so the rise of g(d s) close to 0 gets short panels of its own.
        std::vector<double> w;
        double desde = inferior;
        for (double corte : {0.125, 0.25, 0.5, 1.0, 2.0, 4.0}) {
            if (corte <= desde || corte >= superior || (df > 2 && corte < 1))
                continue;
            agregaNodos<15>(desde, corte, s, w);
            desde = corte;
        }
        agregaNodos<15>(desde, superior, s, w);
        const boost::math::chi_squared_distribution<double, Politica> chi(nu);
        peso.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            peso[i] = w[i] * boost::math::pdf(chi, nu * s[i] * s[i]) * 2 * nu * s[i];
        descartaDespreciables(s, peso);
    }

    // P(d) with dP/dd and d2P/dd2.
    Derivadas probabilidad(int k, double d) const
    {
        Derivadas p;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const Derivadas g = probabilidadNormal(k, d * s[i]);
            p.valor += peso[i] * g.valor;
            p.primera += peso[i] * s[i] * g.primera;
            p.segunda += peso[i] * s[i] * s[i] * g.segunda;
        }
        return p;
    }
};

void exigeArgumentos(int k, int df)
{
    if (k < 1 || df < 1)
        throw ErrorAplicacion(QStringLiteral("Valor crítico de Dunnett imposible: %1 comparaciones, %2 grados de libertad.")
                                  .arg(k)
                                  .arg(df));
}
} // namespace

void LlenaTablaDunnett()
{
    for (const Celda &c : CeldasDunnett)
        TablaDunnett[c.k][c.df] = c.valor;
}

double ProbabilidadDunnett(int k, int df, double d)
{
    exigeArgumentos(k, df);
    return NodosChi(df).probabilidad(k, d).valor;
}

double CuantilDunnett(int k, int df, double p)
{
    exigeArgumentos(k, df);
    if (!(p > 0 && p < 1))
        throw ErrorAplicacion(QStringLiteral("Valor crítico de Dunnett imposible: probabilidad %1.").arg(p));
    const NodosChi nodos(df);
    // Student's t (one comparison) and Bonferroni bound the value from both sides;
    // Halley's method starts from Sidak's bound, a little above the root.
    const boost::math::students_t_distribution<double, Politica> t(df);
    const double inferior = boost::math::quantile(t, (1 + p) / 2) * 0.999;
    const double superior = boost::math::quantile(t, 1 - (1 - p) / (2 * k)) * 1.001;
    const double sidak = boost::math::quantile(t, (1 + std::pow(p, 1.0 / k)) / 2);
    constexpr std::uintmax_t limite = 50;
    std::uintmax_t iteraciones = limite;
    double d = 0;
    try {
        d = boost::math::tools::halley_iterate(
            [&](double x) {
                const Derivadas q = nodos.probabilidad(k, x);
                return std::make_tuple(q.valor - p, q.primera, q.segunda);
            },
            std::clamp(sidak, inferior, superior), inferior, superior, 32, iteraciones);
    } catch (const std::exception &) {
        iteraciones = limite; // reported below as a value that could not be found
    }
    if (iteraciones >= limite)
        throw ErrorAplicacion(QStringLiteral("No se pudo calcular el valor crítico de Dunnett: %1 comparaciones, "
                                             "%2 grados de libertad.")
                                  .arg(k)
                                  .arg(df));
    return d;
}

double RedondeaDosDecimales(double valor)
{
    return std::floor(valor * 100 + 0.5) / 100;
}

double ValorCriticoDunnett(int k, int df)
{
    if (k >= 1 && k <= DunnettMaxComparaciones && df >= 1 && df <= DunnettMaxGrados
        && TablaDunnett[k][df] != 0)
        return TablaDunnett[k][df];
    return RedondeaDosDecimales(CuantilDunnett(k, df));
}
