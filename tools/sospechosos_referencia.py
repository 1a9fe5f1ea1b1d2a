#!/usr/bin/env python3
"""Reference cases for the check of suspect values, computed apart from the program.

Writes tests/fixtures/valores-sospechosos.json: a set of small studies (time zero and
each condition by replicate), and for each the externally studentized residual of every
value, the Bonferroni bound, the degrees of freedom and the suspects with their marks.

Computed here without the program's formulas: every value's residual is the t statistic
of a mean-shift term for that one value added to the two-way additive model (condition and
replicate) of the percentages, fitted by least squares from the normal equations, its
variance never below the one that rounding the values to their typed digits gives (each
value uniform over one step of its last digit, carried into its percentage to first order,
averaged over the conditions' values); the bound is the Student t quantile at
1 - 0.01 / (2 N R), found by bisection on the upper tail, a regularized incomplete beta
function by its continued fraction. The values are kept as typed texts. Standard library
only.

Not part of the build and run by no test: the fixture it writes is checked in. From the
repository's root:
    python3 tools/sospechosos_referencia.py
"""
import json
import math
import random
from pathlib import Path

RAIZ = Path(__file__).resolve().parent.parent
DESTINO = RAIZ / "tests" / "fixtures" / "valores-sospechosos.json"
NIVEL = 0.01

# ---------------------------------------------------------------------------------------
# Student's t distribution


def beta_incompleta(a, b, x):
    """I_x(a, b), regularized, by Lentz's continued fraction."""
    if x <= 0:
        return 0.0
    if x >= 1:
        return 1.0
    if x > (a + 1) / (a + b + 2):
        return 1.0 - beta_incompleta(b, a, 1 - x)
    ln = math.lgamma(a + b) - math.lgamma(a) - math.lgamma(b) + a * math.log(x) + b * math.log1p(-x)
    pequeno = 1e-300
    c, d = 1.0, 1.0 - (a + b) * x / (a + 1)
    d = 1.0 / (d if abs(d) > pequeno else pequeno)
    f = d
    for m in range(1, 10000):
        for par in (0, 1):
            if par == 0:
                num = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
            else:
                num = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))
            d = 1.0 + num * d
            d = 1.0 / (d if abs(d) > pequeno else pequeno)
            c = 1.0 + num / c
            c = c if abs(c) > pequeno else pequeno
            f *= c * d
        if abs(c * d - 1.0) < 1e-16:
            break
    return math.exp(ln) * f / a


def cola_t(t, grados):
    """P(T > t) for t >= 0."""
    return 0.5 * beta_incompleta(grados / 2.0, 0.5, grados / (grados + t * t))


def cuantil_t(cola, grados):
    """The t with P(T > t) = cola, by bisection."""
    bajo, alto = 0.0, 1.0
    while cola_t(alto, grados) > cola:
        alto *= 2
    for _ in range(200):
        medio = (bajo + alto) / 2
        if cola_t(medio, grados) > cola:
            bajo = medio
        else:
            alto = medio
    return (bajo + alto) / 2


# ---------------------------------------------------------------------------------------
# Least squares


def resuelve(a, b):
    """Solves a x = b (Gauss-Jordan with partial pivoting); also returns a's inverse."""
    n = len(a)
    m = [list(map(float, fila)) + [float(b[i])] + [1.0 if k == i else 0.0 for k in range(n)]
         for i, fila in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda f: abs(m[f][c]))
        m[c], m[p] = m[p], m[c]
        pivote = m[c][c]
        m[c] = [v / pivote for v in m[c]]
        for f in range(n):
            if f != c and m[f][c] != 0:
                factor = m[f][c]
                m[f] = [v - factor * w for v, w in zip(m[f], m[c])]
    return [fila[n] for fila in m], [fila[n + 1:] for fila in m]


def t_de_desplazamiento(p, celda, piso):
    """The t of a mean-shift term for one value in the additive model, its variance at
    least piso; inf when the model fits the other values exactly and piso is 0."""
    n, r = len(p), len(p[0])
    filas, y = [], []
    for i in range(n):
        for j in range(r):
            x = [1.0]
            x += [1.0 if i == k else 0.0 for k in range(1, n)]
            x += [1.0 if j == k else 0.0 for k in range(1, r)]
            x.append(1.0 if (i, j) == celda else 0.0)
            filas.append(x)
            y.append(p[i][j])
    k = len(filas[0])
    xtx = [[sum(f[a] * f[b] for f in filas) for b in range(k)] for a in range(k)]
    xty = [sum(f[a] * v for f, v in zip(filas, y)) for a in range(k)]
    beta, inversa = resuelve(xtx, xty)
    rss = sum((v - sum(b * x for b, x in zip(beta, f))) ** 2 for f, v in zip(filas, y))
    grados = n * r - k
    escala = max(abs(v) for v in y)
    varianza = 0.0 if rss <= (1e-9 * escala) ** 2 else rss / grados
    varianza = max(varianza, piso)
    if varianza == 0:
        return math.copysign(math.inf, beta[-1]) if abs(beta[-1]) > 1e-9 * escala else 0.0
    return beta[-1] / math.sqrt(varianza * inversa[-1][-1])


# ---------------------------------------------------------------------------------------
# The check


def texto(v):
    """A value as an analyst would have typed it: its shortest form, no ".0"."""
    if isinstance(v, str):
        return v
    t = repr(float(v))
    return t[:-2] if t.endswith(".0") else t


def paso(t):
    """The step of the text's last digit."""
    return 10.0 ** -(len(t.split(".")[1]) if "." in t else 0)


def porcentajes(valores):
    inicial = valores[0]
    return [[v / inicial[j] * 100 for j, v in enumerate(cond)] for cond in valores[1:]]


def piso_de_redondeo(textos):
    """The percentages' variance from rounding alone, averaged over the conditions' values."""
    inicial = textos[0]
    suma, cuantos = 0.0, 0
    for cond in textos[1:]:
        for j, t in enumerate(cond):
            x, x0 = float(t), float(inicial[j])
            q, q0 = paso(t), paso(inicial[j]) * x / x0
            suma += (100.0 / x0) ** 2 * (q * q + q0 * q0) / 12.0
            cuantos += 1
    return suma / cuantos


def caso(nombre, valores, banda=(50.0, 150.0)):
    textos = [[texto(v) for v in cond] for cond in valores]
    valores = [[float(t) for t in cond] for cond in textos]
    n, r = len(valores) - 1, len(valores[0])
    p = porcentajes(valores)
    piso = piso_de_redondeo(textos)
    grados = (n - 1) * (r - 1)
    marcas = {}
    for j in range(r):
        fuera = [(i, p[i][j]) for i in range(n) if p[i][j] < banda[0] or p[i][j] > banda[1]]
        lados = {x < banda[0] for _, x in fuera}
        if len(fuera) == n and len(lados) == 1:
            marcas[(0, j + 1)] = {"fuera_de_banda": True, "atipico": False}
            continue
        for i, _ in fuera:
            marcas[(i + 1, j + 1)] = {"fuera_de_banda": True, "atipico": False}
    residuos, limite = None, None
    if n >= 2 and r >= 2 and grados >= 2:
        limite = cuantil_t(NIVEL / (2 * n * r), grados - 1)
        residuos = [[t_de_desplazamiento(p, (i, j), piso) for j in range(r)] for i in range(n)]
        for i in range(n):
            for j in range(r):
                if abs(residuos[i][j]) > limite:
                    marcas.setdefault((i + 1, j + 1), {"fuera_de_banda": False})["atipico"] = True
    return {
        "nombre": nombre,
        "banda": list(banda),
        "valores": textos,
        "grados": grados - 1 if residuos else None,
        "limite": limite,
        "residuos": [[r if math.isfinite(r) else ("inf" if r > 0 else "-inf") for r in fila] for fila in residuos]
        if residuos else None,
        "sospechosos": [dict(condicion=c, replicacion=j, **m) for (c, j), m in sorted(marcas.items())],
    }


def casos():
    limpio = [[100.12, 99.87, 100.05], [99.64, 99.51, 99.80], [98.93, 99.12, 98.77], [97.85, 98.10, 97.62]]
    errata = [list(c) for c in limpio]
    errata[1][0] = 9.964
    centuplo = [list(c) for c in limpio]
    centuplo[2][1] = 9912.0
    inicial = [list(c) for c in limpio]
    inicial[0][1] = 9.987
    degradada = [list(c) for c in limpio]
    degradada[3] = [45.1, 44.8, 45.3]
    dos = [[100.2, 99.8], [99.1, 99.4], [9.87, 98.6], [97.2, 97.5]]
    dos_condiciones = [[100.1, 99.9, 100.3, 99.7], [99.2, 99.5, 9.91, 99.0], [97.8, 98.1, 97.6, 98.0]]
    pequeno = [[100.0, 100.0], [99.0, 40.0], [98.0, 97.5]]
    # Whole numbers that fit the model within their rounding: nothing to flag.
    enteros = [["99.99", "100", "100"], ["98", "99", "100"], ["95", "96", "97"]]
    azar = random.Random(20260315)
    grande = [[round(100 + azar.gauss(0, 0.4), 2) for _ in range(10)]]
    for i in range(1, 11):
        grande.append([round(grande[0][j] * (1 - 0.004 * i) + azar.gauss(0, 0.3), 2) for j in range(10)])
    grande[7][4] = round(grande[7][4] - 4.0, 2)
    return [
        caso("limpio 3 x 3", limpio),
        caso("errata 3 x 3", errata),
        caso("valor cien veces mayor", centuplo),
        caso("inicial errado", inicial),
        caso("condición degradada, fuera de banda", degradada),
        caso("banda del laboratorio", limpio, (99.0, 101.0)),
        caso("dos replicaciones", dos),
        caso("dos condiciones", dos_condiciones),
        caso("2 x 2, sin prueba de atípicos", pequeno),
        caso("enteros dentro de su redondeo", enteros),
        caso("10 x 10 con un atípico moderado", grande),
    ]


def main():
    DESTINO.write_text(json.dumps(casos(), indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    print(DESTINO)


if __name__ == "__main__":
    main()
