#include "core/calc/ColaConocidaDunnett.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/erf.hpp>

#include <cmath>

namespace ColaConocida {
namespace {
// R(c) by quadrature. With the control at z and a = sqrt2 c, one difference falls outside
// with probability u = 1 - Phi(z + a) + 1 - Phi(a - z), and R(c) = 2 int_0^inf phi(z) (1 - (1 - u)^k) dz.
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
    static const ReglaGauss<16> regla = calculaReglaGauss<16>();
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
} // namespace

// Each piece interpolated at the Chebyshev nodes of its own interval.
Coeficientes Ajusta(int k)
{
    constexpr int m = Terminos;
    const double pi = boost::math::constants::pi<double>();
    Coeficientes coeficientes{};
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
    return coeficientes;
}

ReglaDeIntegral ReglaIntegral()
{
    return calculaReglaGauss<24>();
}

// The asymptotic series of Mills' ratio, whose next term is below 2e-17 for c >= 37.
double logColaNormalLejana(double c)
{
    const double u = 1 / (c * c);
    const double serie = u * (-1 + u * (3 + u * (-15 + u * (105 + u * (-945 + u * 10395)))));
    return -c * c / 2 - std::log(c * boost::math::constants::root_two_pi<double>()) + std::log1p(serie);
}
} // namespace ColaConocida
