#!/usr/bin/env python3
"""Reference values of the equivalence verdict, the dependent-samples model and "estable
hasta", for tests/fixtures/equivalencia-referencia.csv, and of Dunnett's one-sided
distribution, for tests/fixtures/dunnett-unilateral-referencia.csv.

Computed apart from src/core/calc on purpose, none of its code or order of operations:
25 significant digits (mpmath); the values as the doubles the program reads from their
texts, then exact; every linear model by general least squares on its design matrix (the
block model with dummies for replicates and conditions, the line with dummies for
replicates and the time), not by the balanced closed forms; Dunnett's distributions as
P(max T_i <= d) (one-sided) and P(max |T_i| <= d) (two-sided) by the double integral over
the pooled standard deviation s outside and the control's value z inside, Gauss-Legendre
panels of 24 nodes (s on the chi law's own support, z on [-11, 11]), every tail 1 - P;
quantiles by Illinois' method between Student-t bounds; Student's t and F from the
incomplete beta function; the replicates of the planning line by counting up from 2.

Needs Python 3 with mpmath (Debian: python3-mpmath). Not part of the build. From the
repository's root:

    python3 tools/equivalencia_referencia.py            writes both fixtures (a few
                                                        minutes on 15 cores, all used)
    python3 tools/equivalencia_referencia.py --verifica the same distribution values with
                                                        48 nodes and 35 digits: prints the
                                                        largest differences, writes nothing

tools/equivalencia_contraste.R compares the fixture with R (lm, multcomp's glht,
mvtnorm's pmvt, qt, pf).
"""
import multiprocessing
import os
import sys

import mpmath as M
from mpmath.calculus.quadrature import GaussLegendre

M.mp.dps = 25
GRADO_GAUSS = 4  # 3 * 2^(4 - 1) = 24 nodes

RAIZ_DOS = None
NODOS = None
PANELES_Z, PANELES_S = 11, 12


def prepara(dps, grado):
    global RAIZ_DOS, NODOS, GRADO_GAUSS
    M.mp.dps = dps
    GRADO_GAUSS = grado
    RAIZ_DOS = M.sqrt(2)
    NODOS = GaussLegendre(M.mp).calc_nodes(grado, M.mp.prec)


def paneles(desde, hasta, n, f, cortes=()):
    """n equal panels, each also cut at the points of `cortes` that fall inside it."""
    desde, hasta = M.mpf(desde), M.mpf(hasta)
    ancho = (hasta - desde) / n
    puntos = sorted({desde + i * ancho for i in range(n)} | {hasta} | {c for c in cortes if desde < c < hasta})
    total = M.mpf(0)
    for a, b in zip(puntos, puntos[1:]):
        centro, radio = (a + b) / 2, (b - a) / 2
        total += radio * M.fsum(w * f(centro + radio * x) for x, w in NODOS)
    return total


# ---------------------------------------------------------------- Dunnett's distributions

def densidad_s(s, nu):
    """S = sqrt(X / nu) with X chi-squared on nu degrees of freedom."""
    if s <= 0:
        return M.mpf(0) if nu > 1 else 2 * M.npdf(0)
    x = nu * s * s
    log_fx = (M.mpf(nu) / 2 - 1) * M.log(x) - x / 2 - (M.mpf(nu) / 2) * M.log(2) - M.loggamma(M.mpf(nu) / 2)
    return 2 * nu * s * M.exp(log_fx)


def probabilidad_conocida(c, k, lados):
    a = RAIZ_DOS * c
    fi = lambda x: M.erfc(-x / RAIZ_DOS) / 2
    if lados == 1:
        g = lambda z: M.exp(-z * z / 2) * fi(z + a) ** k
    else:
        g = lambda z: M.exp(-z * z / 2) * (fi(z + a) - fi(z - a)) ** k
    return paneles(-11, 11, PANELES_Z, g) / M.sqrt(2 * M.pi)


def soporte_s(nu):
    """Where the law of S is above 1e-30 of its mode."""
    ancho = 1 / M.sqrt(nu)
    return max(M.mpf(0), 1 - 10 * ancho), 1 + 10 * ancho + M.mpf(10) / nu


def probabilidad(k, nu, d, lados):
    d = M.mpf(d)
    if lados == 2 and d <= 0:
        return M.mpf(0)
    desde, hasta = soporte_s(nu)
    # Where the known-sigma probability changes fastest, d s between 0.25 and 8, which at few
    # degrees of freedom and a large d falls inside one panel of the chi law's support.
    cortes = [M.mpf(c) / abs(d) for c in (0.25, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8)] if d != 0 else []
    return paneles(desde, hasta, PANELES_S, lambda s: densidad_s(s, nu) * probabilidad_conocida(d * s, k, lados),
                   cortes)


def illinois(f, a, b, tolerancia):
    fa, fb = f(a), f(b)
    assert fa * fb < 0, (a, b, fa, fb)
    lado = 0
    for _ in range(200):
        c = (a * fb - b * fa) / (fb - fa)
        fc = f(c)
        if fc * fb < 0:
            a, fa = b, fb
            lado = 0
        else:
            fa = fa / 2 if lado == 1 else fa
            lado = 1
        b, fb = c, fc
        if abs(b - a) <= tolerancia * abs(b) or fc == 0:
            return b
    raise RuntimeError("sin convergencia")


def cdf_t(x, nu):
    x = M.mpf(x)
    if M.isinf(x):
        return M.mpf(1) if x > 0 else M.mpf(0)
    cola = M.betainc(M.mpf(nu) / 2, M.mpf(1) / 2, 0, nu / (nu + x * x), regularized=True) / 2
    return 1 - cola if x >= 0 else cola


def cuantil_t(p, nu):
    p = M.mpf(p)
    return illinois(lambda x: cdf_t(x, nu) - p, M.mpf(-1e3), M.mpf(1e3), M.mpf(10) ** (2 - M.mp.dps))


def cola_f(f, d1, d2):
    return M.betainc(M.mpf(d2) / 2, M.mpf(d1) / 2, 0, d2 / (d2 + d1 * f), regularized=True)


def cuantil_dunnett(k, nu, p, lados):
    p = M.mpf(p)
    if lados == 1:
        inferior, superior = cuantil_t(p, nu), cuantil_t(p ** (M.mpf(1) / k), nu)
    else:
        inferior, superior = cuantil_t((1 + p) / 2, nu), cuantil_t((1 + p ** (M.mpf(1) / k)) / 2, nu)
    if k == 1:
        return inferior
    return illinois(lambda d: probabilidad(k, nu, d, lados) - p, inferior * M.mpf('0.999'), superior * M.mpf('1.001'),
                    M.mpf(10) ** (4 - M.mp.dps))


def tarea(t):
    """('P', k, nu, d, lados) -> P(d); ('Q', k, nu, p, lados) -> the quantile of p."""
    if RAIZ_DOS is None or M.mp.dps != DPS_TAREAS:
        prepara(DPS_TAREAS, GRADO_TAREAS)
    clase, k, nu, x, lados = t
    x = M.mpf(x)
    return probabilidad(k, nu, x, lados) if clase == 'P' else cuantil_dunnett(k, nu, x, lados)


DPS_TAREAS, GRADO_TAREAS = 25, 4


# ---------------------------------------------------------------- least squares

def minimos_cuadrados(filas, y):
    """Coefficients, residual sum of squares, residual df and (X'X)^-1."""
    n, p = len(filas), len(filas[0])
    X = M.matrix(filas)
    Y = M.matrix(y)
    XtX = X.T * X
    inversa = XtX ** -1
    beta = inversa * (X.T * Y)
    residuos = Y - X * beta
    sse = M.fsum(r * r for r in residuos)
    return beta, sse, n - p, inversa


def exacto(texto):
    return M.mpf(float(texto))


# ---------------------------------------------------------------- the cases

def lcg(semilla):
    estado = semilla
    while True:
        estado = (estado * 6364136223846793005 + 1442695040888963407) % 2 ** 64
        yield (estado >> 11) / 2 ** 53


def normales(semilla):
    import math
    u = lcg(semilla)
    while True:
        a, b = next(u), next(u)
        yield math.sqrt(-2 * math.log(1 - a)) * math.cos(2 * math.pi * b)


def estudio(nombres, columnas):
    return {'nombres': nombres, 'columnas': columnas}


def simulado(semilla, R, cambios, cv, escalas):
    """Time zero and conditions: replicate j at escalas[j] * (1 + cambio) * (1 + cv e)."""
    z = normales(semilla)
    columnas = []
    for cambio in [0.0] + cambios:
        columnas.append(['%.2f' % (escalas[j] * (1 + cambio) * (1 + cv * next(z))) for j in range(R)])
    return columnas


EJEMPLO = estudio(['CondTiemp1', 'CondTiemp2'], [['100', '100', '100'], ['98', '99', '100'], ['95', '96', '97']])
PRECISO = estudio(['1 mes', '3 meses', '6 meses'],
                  simulado(11, 4, [-0.002, -0.008, -0.017], 0.003, [50, 100, 200, 150]))
HORAS = estudio(['24 h', '48 horas', '72 h'], simulado(23, 3, [0.001, -0.001, 0.0005], 0.002, [100, 101, 99]))
DIAS = estudio(['12 h', '1 día', '3 días', '1 semana'],
               simulado(37, 3, [0.002, 0.004, 0.012, 0.03], 0.004, [250, 250, 251]))
SIN_VARIANZA = estudio(['1 mes', '2 meses', '3 meses'], [['100', '100'], ['99', '99'], ['101', '101'], ['98.5', '98.5']])
TIEMPOS_GRANDE = [1, 2, 3, 6, 9, 12, 18, 24, 30, 36]
GRANDE = estudio(['%d %s' % (t, 'mes' if t == 1 else 'meses') for t in TIEMPOS_GRANDE],
                 simulado(5, 10, [-0.0008 * t for t in TIEMPOS_GRANDE], 0.008, [99 + j * 0.4 for j in range(10)]))

# caso, study, criterion (margen, confianza, regla, lados, modelo), times of the names or None
CASOS = [
    ('ejemplo', EJEMPLO, (2, 0.95, 'simultanea', 'bilateral', 'dependiente'), None),
    ('ejemplo-original-perdida', EJEMPLO, (5, 0.95, 'simultanea', 'perdida', 'original'), None),
    ('ejemplo-por-condicion', EJEMPLO, (5, 0.95, 'por-condicion', 'bilateral', 'dependiente'), None),
    ('preciso-por-condicion', PRECISO, (2, 0.95, 'por-condicion', 'bilateral', 'dependiente'), [1, 3, 6]),
    ('preciso-simultanea-perdida', PRECISO, (2, 0.9, 'simultanea', 'perdida', 'dependiente'), [1, 3, 6]),
    ('preciso-original-por-condicion-perdida', PRECISO, (2, 0.95, 'por-condicion', 'perdida', 'original'), [1, 3, 6]),
    ('preciso-original-simultanea', PRECISO, (1.5, 0.95, 'simultanea', 'bilateral', 'original'), [1, 3, 6]),
    ('horas-perdida', HORAS, (2, 0.95, 'simultanea', 'perdida', 'dependiente'), [24, 48, 72]),
    ('dias-mezclados', DIAS, (5, 0.95, 'por-condicion', 'bilateral', 'dependiente'), [0.5, 1, 3, 7]),
    ('sin-varianza', SIN_VARIANZA, (2, 0.95, 'simultanea', 'bilateral', 'dependiente'), [1, 2, 3]),
    ('sin-varianza-original', SIN_VARIANZA, (2, 0.95, 'por-condicion', 'bilateral', 'original'), [1, 2, 3]),
    ('grande', GRANDE, (2, 0.95, 'simultanea', 'bilateral', 'dependiente'), TIEMPOS_GRANDE),
    ('grande-perdida', GRANDE, (2, 0.95, 'simultanea', 'perdida', 'dependiente'), TIEMPOS_GRANDE),
    ('grande-original-por-condicion', GRANDE, (3, 0.99, 'por-condicion', 'bilateral', 'original'), TIEMPOS_GRANDE),
]
UNIDADES = {'dias-mezclados': ('días', 'día'), 'horas-perdida': ('horas', 'hora')}
UNIDAD_POR_OMISION = ('meses', 'mes')


def formato_general(x):
    """Six significant digits, half up, trailing zeros dropped; plain notation only."""
    x = M.mpf(x)
    if x == 0:
        return '0'
    signo = '-' if x < 0 else ''
    x = abs(x)
    e = int(M.floor(M.log10(x))) + 1
    cifras = int(M.floor(x * M.mpf(10) ** (6 - e) + M.mpf('0.5')))
    if cifras >= 10 ** 6:
        cifras //= 10
        e += 1
    assert -3 <= e <= 6, x
    texto = str(cifras)
    if e <= 0:
        numero = '0.' + '0' * (-e) + texto
    else:
        numero = texto[:e] + ('.' + texto[e:] if len(texto) > e else '')
    if '.' in numero:
        numero = numero.rstrip('0').rstrip('.')
    return signo + numero


# ---------------------------------------------------------------- one case

class Caso:
    def __init__(self, nombre, est, criterio, tiempos):
        self.nombre, self.est, self.tiempos = nombre, est, tiempos
        self.margen, self.confianza, self.regla, self.lados, self.modelo = criterio
        self.columnas = est['columnas']
        self.N, self.R = len(self.columnas) - 1, len(self.columnas[0])
        self.gl = self.N * (self.R - 1)
        self.valores = [[exacto(t) for t in col] for col in self.columnas]
        self.bilateral = self.lados == 'bilateral'
        self.simultanea = self.regla == 'simultanea'
        self.ajusta_bloques()
        self.ajusta_original()
        if self.modelo == 'dependiente':
            self.d, self.se = self.d_bloques, self.se_bloques
            self.L, self.U = M.log(1 - M.mpf(self.margen) / 100), M.log(1 + M.mpf(self.margen) / 100)
            self.varianza = self.mse
        else:
            self.d, self.se = self.d_original, self.se_original
            self.L, self.U = -M.mpf(self.margen), M.mpf(self.margen)
            self.varianza = self.s2
        self.porcentaje = (lambda x: 100 * M.expm1(x)) if self.modelo == 'dependiente' else (lambda x: x)

    def ajusta_bloques(self):
        """ln V on an intercept, R - 1 replicate dummies and N condition dummies."""
        N, R = self.N, self.R
        filas, y = [], []
        for c in range(N + 1):
            for j in range(R):
                filas.append([1] + [1 if j == b else 0 for b in range(1, R)] + [1 if c == t else 0 for t in range(1, N + 1)])
                y.append(M.log(self.valores[c][j]))
        beta, sse, gl, inversa = minimos_cuadrados(filas, y)
        assert gl == self.gl
        # Exactly repeated blocks leave only the solver's rounding.
        self.sin_varianza = sse < M.mpf(10) ** (-M.mp.dps + 5)
        self.sse = M.mpf(0) if self.sin_varianza else sse
        self.mse = self.sse / gl
        self.d_bloques = [beta[R + i] for i in range(N)]
        varianzas = [self.mse * inversa[R + i, R + i] for i in range(N)]
        self.se_bloques = M.sqrt(varianzas[0])
        for v in varianzas:
            assert abs(M.sqrt(v) - self.se_bloques) <= M.mpf(10) ** (5 - M.mp.dps) * (1 + self.se_bloques)

    def ajusta_original(self):
        """The program's own figures, in exact arithmetic on the doubles read."""
        N, R = self.N, self.R
        porcentajes = [[self.valores[i][j] / self.valores[0][j] * 100 for j in range(R)] for i in range(1, N + 1)]
        medias = [M.fsum(p) / R for p in porcentajes]
        self.s2 = M.fsum(M.fsum((x - m) ** 2 for x in p) for p, m in zip(porcentajes, medias)) / self.gl
        self.d_original = [m - 100 for m in medias]
        self.se_original = M.sqrt(2 * self.s2 / R)

    def tareas(self):
        t = []
        lados = 2 if self.bilateral else 1
        if self.simultanea:
            t.append(('Q', self.N, self.gl, M.mpf(self.confianza), lados))
            if self.se > 0:
                for d in self.d:
                    t.append(('P', self.N, self.gl, self.distancia(d), lados))
        t.append(('Q', self.N, self.gl, M.mpf(self.confianza), 2))
        if not self.sin_varianza:
            for d in self.d_bloques:
                t.append(('P', self.N, self.gl, abs(d) / self.se_bloques, 2))
        return t

    def distancia(self, d):
        """Standard errors from the difference to the margin's nearer end (lower end only
        for a loss only): positive inside."""
        inferior, superior = (d - self.L) / self.se, (self.U - d) / self.se
        return min(inferior, superior) if self.bilateral else inferior

    def cola(self, resultados, k, nu, x, lados):
        return 1 - resultados[('P', k, nu, x, lados)]

    def filas(self, res):
        N = self.N
        out = []
        add = lambda clave, i, j, valor: out.append((self.nombre, clave, i, j, valor))
        add('N', '', '', N)
        add('R', '', '', self.R)
        add('margen', '', '', formato_general(self.margen))
        add('confianza', '', '', repr(self.confianza))
        add('regla', '', '', self.regla)
        add('lados', '', '', self.lados)
        add('modelo', '', '', self.modelo)
        for i, n in enumerate(self.est['nombres']):
            add('nombre', i + 1, '', n)
        for c, col in enumerate(self.columnas):
            for j, v in enumerate(col):
                add('valor', c, j + 1, v)

        lados = 2 if self.bilateral else 1
        conf = M.mpf(self.confianza)
        q = res[('Q', N, self.gl, conf, lados)] if self.simultanea else cuantil_t(conf, self.gl)
        add('grados', '', '', self.gl)
        add('error_estandar', '', '', M.nstr(self.se, 20))
        add('cuantil', '', '', M.nstr(q, 20))
        for i, d in enumerate(self.d):
            lic = self.porcentaje(d - q * self.se)
            lsc = self.porcentaje(d + q * self.se)
            demostrada = lic > -self.margen and (not self.bilateral or lsc < self.margen)
            if self.se == 0:
                p = M.mpf(0) if demostrada else M.mpf(1)
            elif self.simultanea:
                p = self.cola(res, N, self.gl, self.distancia(d), lados)
            else:
                pi = 1 - cdf_t((d - self.L) / self.se, self.gl)
                ps = 1 - cdf_t((self.U - d) / self.se, self.gl)
                p = max(pi, ps) if self.bilateral else pi
            add('diferencia', i + 1, '', M.nstr(self.porcentaje(d), 20))
            add('lic', i + 1, '', M.nstr(lic, 20))
            if self.bilateral:
                add('lsc', i + 1, '', M.nstr(lsc, 20))
            add('p', i + 1, '', M.nstr(p, 20))
            signo = '±' if self.bilateral else '-'
            add('veredicto', i + 1, '',
                'EQUIVALENCIA DEMOSTRADA (%s%s %%)' % (signo, formato_general(self.margen)) if demostrada
                else 'EQUIVALENCIA NO DEMOSTRADA')

        q2 = res[('Q', N, self.gl, conf, 2)]
        add('bloques_varianza', '', '', M.nstr(self.mse, 20))
        add('bloques_error_estandar', '', '', M.nstr(self.se_bloques, 20))
        add('bloques_cuantil', '', '', M.nstr(q2, 20))
        for i, d in enumerate(self.d_bloques):
            lic, lsc = 100 * M.expm1(d - q2 * self.se_bloques), 100 * M.expm1(d + q2 * self.se_bloques)
            add('bloques_diferencia', i + 1, '', M.nstr(100 * M.expm1(d), 20))
            add('bloques_lic', i + 1, '', M.nstr(lic, 20))
            add('bloques_lsc', i + 1, '', M.nstr(lsc, 20))
            p = 'NA' if self.sin_varianza else M.nstr(self.cola(res, N, self.gl, abs(d) / self.se_bloques, 2), 20)
            add('bloques_p', i + 1, '', p)
            add('bloques_estable', i + 1, '', int(lic <= 0 <= lsc))

        self.filas_tiempo(add)
        self.filas_plan(add)
        return out

    def filas_tiempo(self, add):
        if self.tiempos is None:
            add('hasta', '', '', 'NA')
            return
        N, R = self.N, self.R
        tiempos = [M.mpf(0)] + [M.mpf(t) for t in self.tiempos]
        filas, y = [], []
        for c in range(N + 1):
            for j in range(R):
                filas.append([1 if j == b else 0 for b in range(R)] + [tiempos[c]])
                y.append(M.log(self.valores[c][j]))
        beta, sse, gl, inversa = minimos_cuadrados(filas, y)
        pendiente = beta[R]
        error = M.sqrt(sse / gl * inversa[R, R])
        q = cuantil_t(M.mpf(self.confianza), gl)
        L, U = M.log(1 - M.mpf(self.margen) / 100), M.log(1 + M.mpf(self.margen) / 100)
        ultimo = max(tiempos)
        cruces = []
        if pendiente - q * error < 0:
            cruces.append(L / (pendiente - q * error))
        if self.bilateral and pendiente + q * error > 0:
            cruces.append(U / (pendiente + q * error))
        cruce = min(cruces) if cruces else M.inf
        tiempo = min(cruce, ultimo)
        plural, singular = UNIDADES.get(self.nombre, UNIDAD_POR_OMISION)
        signo = '±' if self.bilateral else '-'
        add('hasta_pendiente', '', '', M.nstr(pendiente, 20))
        add('hasta_error_pendiente', '', '', M.nstr(error, 20))
        add('hasta_grados', '', '', gl)
        add('hasta_cuantil', '', '', M.nstr(q, 20))
        add('hasta_tiempo', '', '', M.nstr(tiempo, 20))
        add('hasta_ultimo', '', '', int(not (cruce < ultimo)))
        add('hasta_texto', '', '', 'ESTABLE HASTA %s %s (%s%s %%)' % (
            formato_general(tiempo), singular if tiempo == 1 else plural, signo, formato_general(self.margen)))
        # Lack of fit: the line against the block model with condition means.
        gl1, gl2 = gl - self.gl, self.gl
        add('falta_ajuste_gl1', '', '', gl1)
        add('falta_ajuste_gl2', '', '', gl2)
        if self.sin_varianza:
            add('falta_ajuste_f', '', '', 'NA')
            add('falta_ajuste_p', '', '', 'NA')
        else:
            f = ((sse - self.sse) / gl1) / (self.sse / gl2)
            add('falta_ajuste_f', '', '', M.nstr(f, 20))
            add('falta_ajuste_p', '', '', M.nstr(cola_f(f, gl1, gl2), 20))

    def filas_plan(self, add):
        conf = M.mpf(self.confianza)

        def potencia(r):
            nu = self.N * (r - 1)
            q = cuantil_t(conf, nu)
            se = M.sqrt(2 * self.varianza / r)
            if se == 0:
                return M.mpf(1)
            falla = cdf_t(self.L / se + q, nu)
            if not self.bilateral:
                return 1 - falla
            return max(M.mpf(0), cdf_t(self.U / se - q, nu) - falla)

        cv = 100 * M.sqrt(M.expm1(self.varianza)) if self.modelo == 'dependiente' else M.sqrt(self.varianza)
        add('plan_cv', '', '', M.nstr(cv, 20))
        add('plan_potencia', '', '', M.nstr(potencia(self.R), 20))
        r = 2
        while potencia(r) < M.mpf('0.8'):
            r += 1
            assert r <= 10000
        add('plan_replicaciones', '', '', r)


# ---------------------------------------------------------------- the distribution's fixture

UNILATERAL_CUANTILES = [(1, 4, 0.95), (2, 2, 0.95), (2, 4, 0.95), (3, 6, 0.95), (3, 6, 0.99), (4, 1, 0.95),
                        (5, 20, 0.9), (6, 12, 0.95), (10, 9, 0.95), (10, 90, 0.95), (10, 90, 0.999), (12, 104, 0.95)]
UNILATERAL_VALORES = [(2, 4, 0), (3, 6, -1.5), (3, 6, 0.5), (2, 3, 2), (5, 10, 3), (10, 90, 2.2), (4, 8, 6),
                      (2, 30, 7.5), (10, 5, 4), (1, 7, 2.5)]


def escribe(nombre, lineas):
    with open(nombre, 'w', encoding='utf-8', newline='\n') as f:
        for l in lineas:
            f.write(l + '\n')


def principal():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    prepara(DPS_TAREAS, GRADO_TAREAS)
    casos = [Caso(*c) for c in CASOS]
    tareas = sorted({t for c in casos for t in c.tareas()}, key=repr)
    tareas_dist = [('Q', k, nu, M.mpf(p), 1) for k, nu, p in UNILATERAL_CUANTILES]
    tareas_dist += [('P', k, nu, M.mpf(d), 1) for k, nu, d in UNILATERAL_VALORES]
    todas = sorted(set(tareas) | set(tareas_dist), key=repr)
    with multiprocessing.Pool() as pool:
        valores = pool.map(tarea, todas, chunksize=1)
    res = dict(zip(todas, valores))

    lineas = ['# Equivalence of a study under a criterion, written by tools/equivalencia_referencia.py.',
              '# Inputs (N, R, criterion, names, values as typed: column 0 time zero, row j) and',
              '# expected figures; NA where a figure is not defined.',
              'caso,clave,i,j,valor']
    for c in casos:
        for fila in c.filas(res):
            lineas.append(','.join(str(x) for x in fila))
    escribe(os.path.join(raiz, 'tests/fixtures/equivalencia-referencia.csv'), lineas)

    lineas = ['# Dunnett\'s distribution one-sided, equal groups (correlation 1/2), written by',
              '# tools/equivalencia_referencia.py. p = P(max T_i <= d), q = 1 - p.',
              'clase,k,gl,d,p,q']
    for k, nu, p in UNILATERAL_CUANTILES:
        d = res[('Q', k, nu, M.mpf(p), 1)]
        lineas.append('cuantil,%d,%d,%s,%s,%s' % (k, nu, M.nstr(d, 20), repr(p), M.nstr(1 - M.mpf(p), 20)))
    for k, nu, d in UNILATERAL_VALORES:
        p = res[('P', k, nu, M.mpf(d), 1)]
        lineas.append('distribucion,%d,%d,%s,%s,%s' % (k, nu, repr(float(d)), M.nstr(p, 20), M.nstr(1 - p, 20)))
    escribe(os.path.join(raiz, 'tests/fixtures/dunnett-unilateral-referencia.csv'), lineas)


def verifica():
    """The distribution's values again with twice the nodes and ten more digits."""
    global DPS_TAREAS, GRADO_TAREAS
    todas = [('P', k, nu, M.mpf(d), 1) for k, nu, d in UNILATERAL_VALORES]
    todas += [('P', 3, 6, M.mpf('2.7'), 2), ('P', 10, 90, M.mpf('2.6'), 2), ('P', 2, 4, M.mpf('4.1'), 2)]
    todas += [('Q', k, nu, M.mpf(p), 1) for k, nu, p in UNILATERAL_CUANTILES[:4]]
    with multiprocessing.Pool() as pool:
        normales_ = pool.map(tarea, todas, chunksize=1)
    DPS_TAREAS, GRADO_TAREAS = 35, 5
    with multiprocessing.Pool() as pool:
        finos = pool.map(tarea, todas, chunksize=1)
    peor = 0
    for t, a, b in zip(todas, normales_, finos):
        dif = abs(a - b) / max(1, abs(b))
        cola = abs((1 - a) - (1 - b)) / abs(1 - b) if t[0] == 'P' and b != 1 else 0
        peor = max(peor, dif)
        print(t[:4], M.nstr(b, 25), 'diferencia', M.nstr(dif, 3), 'relativa de la cola', M.nstr(cola, 3))
    print('mayor diferencia', M.nstr(peor, 3))


if __name__ == '__main__':
    if '--verifica' in sys.argv[1:]:
        verifica()
    else:
        principal()
