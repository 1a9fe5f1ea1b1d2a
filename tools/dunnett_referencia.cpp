// Reference values of Dunnett's distribution (k comparisons with a control, equal groups,
// every correlation 1/2, gl degrees of freedom) for tests/fixtures/dunnett-referencia.csv.
//
// Computed apart from src/core/calc/DistribucionDunnett.cpp on purpose: extended precision (long double,
// 64-bit mantissa) for the fixture and quadruple precision (113 bits) to check it; the double
// integral taken in the other order (the control's value z outside, the ratio s of the
// standard deviations inside); adaptive double-exponential quadrature (tanh-sinh, exp-sinh)
// to a relative tolerance of 1e-16 (1e-20 in quadruple precision); the density of s written
// out; and the upper tail 1 - P integrated from its own integrand, not subtracted.
//
// Not part of the build. From the repository's root:
//   g++ -O2 -DNDEBUG -std=gnu++20 tools/dunnett_referencia.cpp -o /tmp/dunnett_referencia -lquadmath
//   /tmp/dunnett_referencia > tests/fixtures/dunnett-referencia.csv        (about 35 minutes)
//   /tmp/dunnett_referencia --k 7 12 > parte    the rows of k = 7..12 only, to run in parallel
//   /tmp/dunnett_referencia k gl                one cell's rows
//   /tmp/dunnett_referencia --cuadruple k gl    one cell in both precisions, with their differences
//   /tmp/dunnett_referencia --lote < pedidos    the requests of standard input, one a line:
//       "cuantil k gl" answers "cuantil,k,gl,d" (the 95 % point); "cola k gl t" answers
//       "cola,k,gl,t,q" with q = 1 - P(max |T_i| <= |t|), t as the request wrote it (a
//       hexadecimal float passes a double exactly); tools/referencias_oq.py asks this way
// NDEBUG matters: Boost 1.74's tanh-sinh asserts on nodes that round onto an end point.
//
// Rows of the fixture:
//   cuantil,k,gl,d,p,q        d with P(max_i |T_i| <= d) = p, and q = 1 - p
//   distribucion,k,gl,d,p,q   p = P(max_i |T_i| <= d), q = 1 - p to its own relative precision
#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/exp_sinh.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>
#include <boost/math/tools/roots.hpp>
#include <boost/multiprecision/float128.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
using Cuadruple = boost::multiprecision::float128;

enum class Integrando { Probabilidad, Cola };

// Relative to the integral of |integrand|; the inner integrals are held tighter than the
// outer one so that their error does not show through.
template <class Real>
struct Tolerancias {
    static Real interior() { return Real(1e-17L); }
    static Real exterior() { return Real(1e-16L); }
};
template <>
struct Tolerancias<Cuadruple> {
    static Cuadruple interior() { return Cuadruple("1e-22"); }
    static Cuadruple exterior() { return Cuadruple("1e-20"); }
};

template <class Real>
boost::math::quadrature::tanh_sinh<Real> &tanhSinh()
{
    static boost::math::quadrature::tanh_sinh<Real> integrador(12);
    return integrador;
}

template <class Real>
boost::math::quadrature::exp_sinh<Real> &expSinh()
{
    static boost::math::quadrature::exp_sinh<Real> integrador(12);
    return integrador;
}

// The integral of f from cortes.front() to cortes.back() (which may be infinite) to an
// absolute error near tolerancia times the integral of |f|. A rough first pass weighs the
// pieces; each piece is then taken again to the relative tolerance its weight calls for, so
// that pieces of no weight cost little. f remembers its values: the second pass meets the
// first one's nodes again.
template <class Real, class F>
Real integraPorTramos(const F &f, const std::vector<Real> &cortes, const Real &tolerancia)
{
    std::map<Real, Real> hechos;
    const auto recuerda = [&](const Real &x) {
        auto [donde, nuevo] = hechos.try_emplace(x);
        if (nuevo)
            donde->second = f(x);
        return donde->second;
    };
    const auto tramo = [&](std::size_t i, const Real &tol, Real *l1) {
        using std::isinf;
        if (isinf(cortes[i + 1]))
            return expSinh<Real>().integrate(recuerda, cortes[i], cortes[i + 1], tol, nullptr, l1);
        return tanhSinh<Real>().integrate(recuerda, cortes[i], cortes[i + 1], tol, nullptr, l1);
    };
    const std::size_t n = cortes.size() - 1;
    const Real aproximada = Real(1e-4L);
    std::vector<Real> valor(n), peso(n);
    Real total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        valor[i] = tramo(i, aproximada, &peso[i]);
        total += peso[i];
    }
    Real suma = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (peso[i] > 0) {
            const Real tol = total * tolerancia / (n * peso[i]);
            if (tol < aproximada)
                valor[i] = tramo(i, tol, nullptr);
        }
        suma += valor[i];
    }
    return suma;
}

// The break points between desde and hasta, sorted; a piece much shorter than the interval
// only costs time and rounding, so close points merge.
template <class Real>
std::vector<Real> ordenaCortes(std::vector<Real> cortes, const Real &desde, const Real &hasta)
{
    std::sort(cortes.begin(), cortes.end());
    const Real minimo = (hasta - desde) / 1000;
    std::vector<Real> tramos{desde};
    for (const Real &c : cortes)
        if (c - tramos.back() > minimo && hasta - c > minimo)
            tramos.push_back(c);
    tramos.push_back(hasta);
    return tramos;
}

template <class Real>
class Dunnett {
public:
    Dunnett(int k, int gl, const Real &d)
        : k(k), gl(gl), d(d),
          logConstante(log(Real(2)) + Real(gl) / 2 * log(Real(gl) / 2) - boost::math::lgamma(Real(gl) / 2))
    {
    }

    // 2 int_0^zMaximo phi(z) interior(z) dz (the integrand is even in z). Beyond zMaximo the
    // normal mass is below 1e-30 times a lower bound of the integral (1 - P is at least
    // Student's two-sided tail; P is wanted to 1e-30 absolute).
    Real integral(Integrando que) const
    {
        using std::exp, std::log, std::sqrt;
        Real cota = 1;
        if (que == Integrando::Cola)
            cota = 2 * boost::math::cdf(boost::math::complement(boost::math::students_t_distribution<Real>(gl), d));
        const Real zMaximo = sqrt(2 * (30 * log(Real(10)) - log(cota)));
        const Real raiz2pi = boost::math::constants::root_two_pi<Real>();
        const Real raiz2 = boost::math::constants::root_two<Real>();
        const auto f = [&](const Real &z) { return 2 * exp(-z * z / 2) / raiz2pi * interior(z, que); };
        // The tail's mass sits near z = a / 2 with a = sqrt2 d s, s below 1.
        const std::vector<Real> cortes = ordenaCortes<Real>(
            {Real(1), Real(2), Real(4), Real(8), Real(16), raiz2 * d / 4, raiz2 * d / 2, raiz2 * d}, 0, zMaximo);
        return integraPorTramos(f, cortes, Tolerancias<Real>::exterior());
    }

private:
    int k;
    int gl;
    Real d;
    Real logConstante;

    // Density of S = sqrt(chi2_gl / gl).
    Real densidad(const Real &s) const
    {
        using std::exp, std::log;
        if (s <= 0)
            return gl == 1 ? exp(logConstante) : Real(0);
        return exp(logConstante + (gl - 1) * log(s) - gl * s * s / 2);
    }

    // h^k or 1 - h^k, h = Phi(z + a) - Phi(z - a): all k differences from the control
    // within +-a when the control stands at z.
    Real potencia(const Real &z, const Real &a, Integrando que) const
    {
        const Real raiz2 = boost::math::constants::root_two<Real>();
        const Real fuera = (boost::math::erfc((z + a) / raiz2) + boost::math::erfc((a - z) / raiz2)) / 2;
        if (fuera >= 1)
            return que == Integrando::Probabilidad ? 0 : 1;
        if (que == Integrando::Cola)
            return -boost::math::expm1(k * boost::math::log1p(-fuera));
        const Real h = 1 - fuera;
        Real hk = h;
        for (int i = 1; i < k; ++i)
            hk *= h;
        return hk;
    }

    // int_0^inf f(s) [h^k or 1 - h^k](z, sqrt2 d s) ds
    Real interior(const Real &z, Integrando que) const
    {
        const Real raiz2 = boost::math::constants::root_two<Real>();
        const Real escala = 1 / (raiz2 * d); // the s at which a = 1
        const auto f = [&](const Real &s) { return densidad(s) * potencia(z, raiz2 * d * s, que); };
        // Where h moves: a near 0 and, for a control far out, a near z; where f moves: s near 1.
        std::vector<Real> cortes{Real(0.25), Real(0.5), Real(1), Real(1.5)};
        std::vector<Real> finos{escala, 4 * escala};
        if (z > 2)
            finos.insert(finos.end(), {(z - 1) * escala, z * escala, (z + 1) * escala});
        const Real techo = (z + 2) * escala;
        if (techo < Real(2) / 1000) {
            // A d in the thousands: the points that scale with 1/d would all merge away
            // below the smallest piece of [0, 2], leaving the whole tail to the end of one
            // wide piece (5e-7 relative at d = 6e5). They keep a scale of their own.
            std::vector<Real> propios = ordenaCortes<Real>(finos, 0, techo);
            cortes = ordenaCortes<Real>(cortes, 0, 2);
            cortes.insert(cortes.begin() + 1, propios.begin() + 1, propios.end());
        } else {
            cortes.insert(cortes.end(), finos.begin(), finos.end());
            cortes = ordenaCortes<Real>(cortes, 0, 2);
        }
        cortes.push_back(std::numeric_limits<Real>::infinity());
        return integraPorTramos(f, cortes, Tolerancias<Real>::interior());
    }
};

template <class Real>
Real probabilidad(int k, int gl, const Real &d)
{
    return Dunnett<Real>(k, gl, d).integral(Integrando::Probabilidad);
}

template <class Real>
Real cola(int k, int gl, const Real &d)
{
    return Dunnett<Real>(k, gl, d).integral(Integrando::Cola);
}

// Student's t (one comparison) and Bonferroni bound the quantile from both sides; an
// approximate value, when given, narrows the bracket if it holds the root.
template <class Real>
Real cuantil(int k, int gl, const Real &p, std::optional<Real> aproximado = {})
{
    const auto g = [&](const Real &d) { return probabilidad(k, gl, d) - p; };
    const boost::math::students_t_distribution<Real> t(gl);
    Real inferior = boost::math::quantile(t, (1 + p) / 2) * Real(0.999L);
    Real superior = boost::math::quantile(t, 1 - (1 - p) / (2 * k)) * Real(1.001L);
    if (aproximado) {
        const Real margen = *aproximado * Real(1e-12L);
        if (g(*aproximado - margen) < 0 && g(*aproximado + margen) > 0) {
            inferior = *aproximado - margen;
            superior = *aproximado + margen;
        }
    }
    std::uintmax_t iteraciones = 80;
    const auto raiz = boost::math::tools::toms748_solve(
        g, inferior, superior, boost::math::tools::eps_tolerance<Real>(std::numeric_limits<Real>::digits - 6),
        iteraciones);
    if (iteraciones >= 80) {
        std::cerr << "sin convergencia: k " << k << " gl " << gl << '\n';
        std::exit(1);
    }
    return (raiz.first + raiz.second) / 2;
}

template <class Real>
std::string texto(const Real &x, bool cientifico)
{
    std::ostringstream s;
    if (cientifico)
        s << std::scientific << std::setprecision(19) << x;
    else
        s << std::setprecision(20) << x;
    return s.str();
}

// The distribution's points: from the bulk to t statistics of 50, at a few degrees of freedom
// from each end and the middle (each such cell takes about half a minute).
const double PuntosD[] = {0.3, 1, 2, 3, 5, 10, 25, 50};
const int GradosCuantil[] = {1, 2, 3, 5, 10, 20, 60, 120};
const int GradosDistribucion[] = {1, 3, 10, 120};
// The cells a study can reach where the printed table is empty.
const std::pair<int, int> CeldasVacias[] = {{2, 2},  {2, 12}, {2, 14}, {2, 16}, {2, 18}, {3, 3},  {3, 27},
                                            {4, 36}, {5, 45}, {6, 6},  {6, 54}, {7, 7},  {7, 63}, {8, 8},
                                            {8, 72}, {9, 9},  {9, 81}, {10, 10}, {10, 90}};

void escribeCelda(int k, int gl, bool conCuantil, bool conDistribucion, long double &peorSuma)
{
    using Real = long double;
    if (conCuantil)
        std::cout << "cuantil," << k << ',' << gl << ',' << texto(cuantil<Real>(k, gl, 0.95L), false)
                  << ",0.95,0.05" << std::endl;
    if (conDistribucion)
        for (double punto : PuntosD) {
            const Real pr = probabilidad<Real>(k, gl, punto), q = cola<Real>(k, gl, punto);
            peorSuma = std::max(peorSuma, std::abs(pr + q - 1));
            std::cout << "distribucion," << k << ',' << gl << ',' << punto << ',' << texto(pr, false) << ','
                      << texto(q, true) << std::endl;
        }
    std::cerr << "k " << k << " gl " << gl << '\n';
}

// Answers the requests of standard input (see the header), each as soon as it is read.
int lote()
{
    using Real = long double;
    std::string linea;
    while (std::getline(std::cin, linea)) {
        std::istringstream campos(linea);
        std::string clase, textoT;
        int k = 0, gl = 0;
        campos >> clase >> k >> gl;
        if (clase == "cuantil" && campos && k >= 1 && gl >= 1) {
            std::cout << "cuantil," << k << ',' << gl << ',' << texto(cuantil<Real>(k, gl, 0.95L), false) << std::endl;
            continue;
        }
        campos >> textoT;
        char *fin = nullptr;
        const Real t = std::strtold(textoT.c_str(), &fin);
        if (clase != "cola" || !campos || k < 1 || gl < 1 || fin == textoT.c_str() || *fin != '\0' || !std::isfinite(t)) {
            std::cerr << "pedido no entendido: " << linea << '\n';
            return 1;
        }
        // Every |T_i| exceeds 0 almost surely.
        const Real q = t == 0 ? Real(1) : cola<Real>(k, gl, std::abs(t));
        std::cout << "cola," << k << ',' << gl << ',' << textoT << ',' << texto(q, true) << std::endl;
    }
    return 0;
}

// One cell in both precisions: the fixture's precision is judged by the differences.
void compara(int k, int gl)
{
    const long double d = cuantil<long double>(k, gl, 0.95L);
    const Cuadruple d4 = cuantil<Cuadruple>(k, gl, Cuadruple("0.95"), Cuadruple(d));
    std::cout << "cuantil " << texto(d, false) << "  cuadruple " << texto(d4, false) << "  diferencia "
              << texto(Cuadruple(d) - d4, true) << '\n';
    for (double punto : PuntosD) {
        const long double p = probabilidad<long double>(k, gl, punto), q = cola<long double>(k, gl, punto);
        const Cuadruple p4 = probabilidad<Cuadruple>(k, gl, punto), q4 = cola<Cuadruple>(k, gl, punto);
        std::cout << "d " << punto << "  p " << texto(p, false) << " diferencia " << texto(Cuadruple(p) - p4, true)
                  << "  q " << texto(q, true) << " relativa " << texto((Cuadruple(q) - q4) / q4, true)
                  << "  p + q - 1 " << texto(p4 + q4 - 1, true) << '\n';
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--cuadruple") {
        compara(std::atoi(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--lote")
        return lote();
    long double peorSuma = 0;
    if (argc == 3) {
        escribeCelda(std::atoi(argv[1]), std::atoi(argv[2]), true, true, peorSuma);
        std::cerr << "max |p + q - 1| = " << texto(peorSuma, true) << '\n';
        return 0;
    }
    // "--k desde hasta" writes those k only, without the heading, for runs side by side.
    const bool parte = argc == 4 && std::string(argv[1]) == "--k";
    const int desde = parte ? std::atoi(argv[2]) : 1, hasta = parte ? std::atoi(argv[3]) : 12;
    std::set<std::pair<int, int>> cuantiles, distribuciones;
    for (int k = desde; k <= hasta; ++k) {
        for (int gl : GradosCuantil)
            cuantiles.insert({k, gl});
        for (int gl : GradosDistribucion)
            distribuciones.insert({k, gl});
    }
    for (auto celda : CeldasVacias)
        if (celda.first >= desde && celda.first <= hasta)
            cuantiles.insert(celda);
    std::set<std::pair<int, int>> todas = cuantiles;
    todas.insert(distribuciones.begin(), distribuciones.end());

    if (!parte)
        std::cout << "# Dunnett's distribution, two-sided, equal groups (correlation 1/2), written by\n"
                 "# tools/dunnett_referencia.cpp. p = P(max |T_i| <= d), q = 1 - p.\n"
                 "clase,k,gl,d,p,q\n";
    for (auto [k, gl] : todas)
        escribeCelda(k, gl, cuantiles.count({k, gl}) != 0, distribuciones.count({k, gl}) != 0, peorSuma);
    std::cerr << "max |p + q - 1| = " << texto(peorSuma, true) << '\n';
}
