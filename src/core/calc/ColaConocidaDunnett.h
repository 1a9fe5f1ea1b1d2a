// R(c) = 1 - G(c): the probability that some of Dunnett's k differences falls beyond +-c
// standard errors when sigma is known, which the distribution integrates over the law of the
// pooled standard deviation. For each k it is a set of Chebyshev series on pieces of [0, 16]
// fitted by Ajusta (about 5 ms). The build runs that same fit for k = 1..KCalculados
// (genera_colas_dunnett) and compiles its exact bits in, so those k cost no fit at run time.
// Also the Gauss-Legendre rules of this integral and of the distribution's.
#pragma once

#include <boost/math/constants/constants.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/chebyshev.hpp>
#include <boost/math/special_functions/erf.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace ColaConocida {
// Double arithmetic throughout: no promotion to long double, whose width varies between
// machines.
using Politica = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// Gauss-Legendre rule of order N on [-1, 1], every node with its weight, in a fixed order.
template <unsigned N>
struct ReglaGauss {
    std::array<double, N> x{}, w{};
};

template <unsigned N>
ReglaGauss<N> calculaReglaGauss()
{
    static_assert(N % 2 == 0);
    using Gauss = boost::math::quadrature::gauss<double, N>;
    ReglaGauss<N> regla;
    std::size_t n = 0;
    for (std::size_t i = 0; i < Gauss::abscissa().size(); ++i) {
        regla.x[n] = -Gauss::abscissa()[i];
        regla.w[n++] = Gauss::weights()[i];
        regla.x[n] = Gauss::abscissa()[i];
        regla.w[n++] = Gauss::weights()[i];
    }
    return regla;
}

// R itself on the first PiezasDirectas pieces, below c = 3 (for large k, R has complex zeros
// near the real axis there, which log R would not survive), log R + c^2/2 above (smooth and
// slowly varying); within 5e-14 of R. Past 16 two differences beyond c together are less
// likely than 1e-16 R, and R = 2k (1 - Phi(c)) (Bonferroni).
inline constexpr std::array<double, 17> Cortes{0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9.5, 11, 12.5, 14, 16};
inline constexpr std::size_t PiezasDirectas = 6;
inline constexpr int Terminos = 17;

// Each piece's series, degree Terminos - 1.
using Coeficientes = std::array<std::array<double, Terminos>, Cortes.size() - 1>;

// The fit for one k >= 1: the same bits on every call.
Coeficientes Ajusta(int k);

// Ajusta(k) for k = 1..KCalculados, computed by the build; written by genera_colas_dunnett,
// never by hand.
inline constexpr int KCalculados = 12;
extern const std::array<Coeficientes, KCalculados> Calculadas;

// The rule of the integral over the pooled standard deviation's law, ReglaIntegral(), also
// computed by the build (computing it takes about as long as a quantile).
using ReglaDeIntegral = ReglaGauss<24>;
ReglaDeIntegral ReglaIntegral();
extern const ReglaDeIntegral ReglaIntegralCalculada;

// log(1 - Phi(c)) for c >= 37, where erfc leaves the normal range of doubles.
double logColaNormalLejana(double c);

// R(c) for one k, from that k's coefficients, which must outlive it.
class Tabla {
public:
    Tabla(int k, const Coeficientes &coeficientes)
        : k(k),
          coeficientes(coeficientes)
    {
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
    int k;
    const Coeficientes &coeficientes;
};
} // namespace ColaConocida
