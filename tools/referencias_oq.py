#!/usr/bin/env python3
"""Reference studies for the operational qualification and their expected results.

Writes validacion/referencias/estudios/*.w07 and validacion/referencias/esperados.json.
The results are computed here, apart from the program: the number forms, the file format,
the calculation, the report's lines and the number format are written again here, sharing
no code with the program, in Python (IEEE doubles, correctly rounded + - * / and sqrt, in
the calculation's own order of operations, so the doubles are the ones the program must
produce). Dunnett's exact 95 % points and the adjusted p-values (upper tail at |t|) come
from the independent reference generator tools/dunnett_referencia.cpp, in long double.

Not part of the build, and no test runs it: the data it writes are checked in. From the
repository's root:
  g++ -O2 -DNDEBUG -std=gnu++20 tools/dunnett_referencia.cpp -o /tmp/dunnett_referencia -lquadmath
  python3 tools/referencias_oq.py /tmp/dunnett_referencia          (about 30 minutes)
      --memoria /tmp/dunnett-respuestas keeps the generator's answers for the next run
  python3 tools/referencias_oq.py --sin-dunnett                     the studies and the
      report's lines only (critical values of empty cells, t and p-values left out), to
      look at a change in seconds; never checked in

tools/comprueba_referencias.py runs the program over the set and compares.
"""
import argparse
import concurrent.futures
import json
import math
import random
import re
import subprocess
import sys
from dataclasses import dataclass
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

RAIZ = Path(__file__).resolve().parent.parent
DESTINO = RAIZ / "validacion" / "referencias"

# ---------------------------------------------------------------------------------------
# Number forms and the number format


def lee_entero(texto):
    """A count: leading spaces, optional sign, decimal digits or hexadecimal after $ or 0x."""
    m = re.fullmatch(r" *([+-]?)(?:(\$|0[xX])([0-9a-fA-F]+)|([0-9]+))", texto)
    if not m:
        raise ValueError(f"'{texto}' is not a valid integer value")
    valor = int(m.group(3), 16) if m.group(2) else int(m.group(4))
    return -valor if m.group(1) == "-" else valor


# 1 to 3 digits, one separator, exactly 3 digits: a thousands grouping to a user of the
# other separator. The program refuses such a text in one of the two locales, so no
# reference study holds one: the set reads alike with either separator.
AGRUPACION = re.compile(r" *[+-]?[0-9]{1,3}[.,][0-9]{3} *")


def lee_valor(texto):
    """An assay value as typed, with "." or "," as its decimal separator."""
    if AGRUPACION.fullmatch(texto):
        raise ValueError(f"{texto!r} reads differently with each separator")
    if texto.count(".") + texto.count(",") > 1:
        raise ValueError(f"{texto!r}: more than one separator")
    m = re.fullmatch(r" *([+-]?)([0-9]*)(?:[.,]([0-9]*))?(?:[eE]([+-]?[0-9]+))? *", texto)
    if not m or not (m.group(2) or "," in texto or "." in texto):
        raise ValueError(f"'{texto}' is not a valid floating point value")
    decimal = f"{m.group(1)}{m.group(2) or '0'}.{m.group(3) or '0'}e{m.group(4) or '0'}"
    return float(decimal)  # correctly rounded, as the program's reading


def formato_general(valor, separador="."):
    """6 significant digits, a seventh digit of 5 or more rounding the magnitude up (on
    the double's exact binary value), trailing zeros dropped; plain for exponents -3..6."""
    if valor == 0:
        return "0"
    exacto = abs(Decimal(valor))  # Decimal(float) is the exact binary value
    e10 = exacto.adjusted()
    redondeado = exacto.quantize(Decimal(1).scaleb(e10 - 5), rounding=ROUND_HALF_UP)
    if redondeado.adjusted() > e10:
        e10 += 1
        redondeado = redondeado.quantize(Decimal(1).scaleb(e10 - 5), rounding=ROUND_HALF_UP)
    cifras = "".join(map(str, redondeado.as_tuple().digits)).rstrip("0")
    assert len(cifras) <= 6
    e = e10 + 1  # value = 0.d1d2... x 10^e
    signo = "-" if valor < 0 else ""
    if -3 <= e <= 6:
        if e <= 0:
            texto = "0" + separador + "0" * (-e) + cifras
        else:
            texto = cifras[:e].ljust(e, "0")
            if len(cifras) > e:
                texto += separador + cifras[e:]
    else:
        texto = cifras[0]
        if len(cifras) > 1:
            texto += separador + cifras[1:]
        texto += "E" + ("-" if e - 1 < 0 else "") + str(abs(e - 1))
    return signo + texto


# ---------------------------------------------------------------------------------------
# The study and its file


@dataclass
class Estudio:
    nombre: str  # file name without .w07
    descripcion: str  # what the case shows, for the kit's report
    metodo: str
    analista: str
    fecha: str
    econdicion: str
    ereplica: str
    inicial: list  # R texts
    valores: list  # N lists of R texts
    encabezados: list = None  # N + 1 headings; generated when None
    etiquetas: list = None  # R row labels; generated when None

    def __post_init__(self):
        n, r = self.n, self.r
        assert len(self.valores) == n and len(self.inicial) == r
        assert all(len(c) == r for c in self.valores)
        if self.encabezados is None:
            self.encabezados = ["Inicial"] + [f"CondTiemp{i}" for i in range(1, n + 1)]
        if self.etiquetas is None:
            self.etiquetas = [f"Muestra {j}" for j in range(1, r + 1)]
        assert len(self.encabezados) == n + 1 and len(self.etiquetas) == r

    @property
    def n(self):
        return lee_entero(self.econdicion)

    @property
    def r(self):
        return lee_entero(self.ereplica)

    def w07(self):
        lineas = [self.metodo, self.analista, self.fecha, self.econdicion, self.ereplica]
        lineas += self.encabezados + self.etiquetas + self.inicial
        for columna in self.valores:
            lineas += columna
        assert len(lineas) == 6 + self.n + 2 * self.r + self.n * self.r
        assert not any("\r" in l or "\n" in l or "\x1a" in l for l in lineas)
        return "".join(l + "\r\n" for l in lineas).encode("cp1252")


# ---------------------------------------------------------------------------------------
# Dunnett's table and the calculation

TABLA = {
    1: {2: 2.57, 3: 2.57, 4: 2.57, 5: 2.57, 6: 2.45, 7: 2.36, 8: 2.31, 9: 2.26, 10: 2.23, 11: 2.20, 12: 2.18,
        13: 2.16, 16: 2.12, 17: 2.11, 18: 2.10, 19: 2.09, 20: 2.09},
    2: {4: 3.03, 5: 3.03, 6: 2.86, 7: 2.75, 8: 2.67, 9: 2.61, 10: 2.57, 11: 2.53},
    3: {4: 3.29, 5: 3.29, 6: 3.10, 7: 2.97, 8: 2.88, 9: 2.81, 10: 2.76, 11: 2.72, 12: 2.68, 13: 2.65, 14: 2.63,
        15: 2.61, 16: 2.59, 17: 2.58, 18: 2.56, 19: 2.55, 20: 2.54, 21: 2.54, 24: 2.51},
    4: {4: 3.48, 5: 3.48, 6: 3.26, 7: 3.12, 8: 3.02, 9: 2.95, 10: 2.89, 11: 2.84, 12: 2.81, 13: 2.78, 14: 2.75,
        15: 2.73, 16: 2.71, 17: 2.69, 18: 2.68, 19: 2.66, 20: 2.65, 24: 2.61, 28: 2.61, 32: 2.58},
    5: {4: 3.62, 5: 3.62, 6: 3.39, 7: 3.24, 8: 3.13, 9: 3.05, 10: 2.99, 11: 2.94, 12: 2.90, 13: 2.87, 14: 2.84,
        15: 2.82, 16: 2.80, 17: 2.78, 18: 2.76, 19: 2.75, 20: 2.73, 25: 2.70, 30: 2.66, 35: 2.66, 40: 2.62},
    6: {12: 2.98, 18: 2.83, 24: 2.76, 30: 2.72, 36: 2.72, 42: 2.68, 48: 2.68},
    7: {14: 2.97, 21: 2.86, 28: 2.81, 35: 2.77, 42: 2.73, 49: 2.73, 56: 2.73},
    8: {16: 2.97, 24: 2.86, 32: 2.82, 40: 2.77, 48: 2.77, 56: 2.77, 64: 2.73},
    9: {18: 2.98, 27: 2.90, 36: 2.86, 45: 2.81, 54: 2.81, 63: 2.77, 72: 2.77},
    10: {20: 2.98, 30: 2.89, 40: 2.85, 50: 2.85, 60: 2.80, 70: 2.80, 80: 2.80},
    11: {22: 3.02, 33: 2.92, 44: 2.87, 55: 2.87, 66: 2.83, 77: 2.83, 88: 2.83},
    12: {24: 3.00, 36: 2.95, 48: 2.90, 60: 2.86, 72: 2.86, 84: 2.86, 96: 2.86},
}
assert sum(len(c) for c in TABLA.values()) == 134


class Dunnett:
    """The reference generator's answers: exact 95 % points and upper tails."""

    def __init__(self, programa, memoria=None):
        self.programa = programa
        self.memoria = memoria  # a file of earlier answers, so that a rerun asks only for new ones
        self.cuantiles = {}  # (k, gl) -> text of 20 digits
        self.colas = {}  # (k, gl, t) -> q
        if memoria and memoria.exists():
            self._anota(memoria.read_text().splitlines())

    def _anota(self, respuestas):
        for linea in respuestas:
            campos = linea.split(",")
            if campos[0] == "cuantil":
                self.cuantiles[int(campos[1]), int(campos[2])] = campos[3]
            else:
                self.colas[int(campos[1]), int(campos[2]), float.fromhex(campos[3])] = float(campos[4])

    def _pide(self, pedidos):
        if not pedidos:
            return []
        entrada = "".join(p + "\n" for p in pedidos)
        r = subprocess.run([self.programa, "--lote"], input=entrada, capture_output=True, text=True, check=True)
        return r.stdout.splitlines()

    def calcula(self, cuantiles, colas):
        """Asks for every point and tail not yet known, in two processes side by side."""
        pedidos = [f"cuantil {k} {gl}" for k, gl in sorted(cuantiles) if (k, gl) not in self.cuantiles]
        pedidos += [f"cola {k} {gl} {t.hex()}" for k, gl, t in sorted(colas) if (k, gl, t) not in self.colas]
        mitades = [pedidos[0::2], pedidos[1::2]]
        with concurrent.futures.ThreadPoolExecutor(2) as grupo:
            respuestas = [l for parte in grupo.map(self._pide, mitades) for l in parte]
        self._anota(respuestas)
        if self.memoria:
            with self.memoria.open("a") as f:
                f.writelines(l + "\n" for l in respuestas)


def distancia_al_limite(texto):
    """How far the exact point lies from the nearest boundary of rounding to two decimals."""
    centesimas = Decimal(texto) * 100
    return abs(centesimas - centesimas.to_integral_value(rounding="ROUND_FLOOR") - Decimal("0.5")) / 100


def redondea_dos_decimales(texto):
    """Half up to two decimals, from the exact point's 20 digits; the margin to the nearest
    rounding boundary must leave no doubt for a value within 1e-9 of the point."""
    assert distancia_al_limite(texto) > Decimal("1e-7"), f"{texto} lies too near a rounding boundary"
    return float(Decimal(texto).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))


def raiz(x):
    """Under a root, a quantity that rounding left below 0 counts as 0."""
    return math.sqrt(max(x, 0.0))


def interpretacion(lic, lsc):
    # Strictly on both sides as the rule reads; a limit exactly 0 counts as containing 0.
    return "LA MUESTRA ES ESTABLE" if lic <= 0 <= lsc else "LA MUESTRA ES INESTABLE"


def calcula(estudio, dunnett):
    n_cond, r = estudio.n, estudio.r
    assert 2 <= n_cond <= 10 and 2 <= r <= 10
    v0 = [lee_valor(t) for t in estudio.inicial]
    v = [[lee_valor(t) for t in columna] for columna in estudio.valores]
    n = n_cond * r
    p = [[v[i][j] / v0[j] * 100 for j in range(r)] for i in range(n_cond)]
    s, q, desv, coef = [], [], [], []
    suma_sc = 0.0
    for i in range(n_cond):
        si = qi = 0.0
        for j in range(r):
            si += p[i][j]
            qi += p[i][j] * p[i][j]
        sc = qi - si * si / r
        suma_sc += sc
        d = raiz((r * qi - si * si) / (r * (r - 1)))
        s.append(si)
        q.append(qi)
        desv.append(d)
        coef.append(d / (si / r) * 100)
    gl = n_cond * (r - 1)
    s2 = suma_sc / gl
    de_tabla = gl in TABLA[n_cond]
    exacto = dunnett.cuantiles.get((n_cond, gl)) if dunnett else None
    if de_tabla:
        critico = TABLA[n_cond][gl]
    else:
        critico = redondea_dos_decimales(exacto) if exacto else None
    media = [s[i] / r for i in range(n_cond)]
    dif_abs = [abs(m - 100) for m in media]
    error = raiz(2 * s2 / r)
    h = critico * error if critico is not None else None
    lsc = [(m - 100) + h if h is not None else None for m in media]
    lic = [(m - 100) - h if h is not None else None for m in media]
    total = total2 = 0.0
    for i in range(n_cond):
        for j in range(r):
            pij = v[i][j] / v0[j] * 100
            total += pij
            total2 += pij * pij
    promedio = total / n
    desv_total = raiz((n * total2 - total * total) / ((n - 1) * n))
    filas = []
    for i in range(n_cond):
        t = (media[i] - 100) / error if error > 0 else None
        filas.append({
            "condicion": estudio.encabezados[i + 1],
            "media": media[i], "dif_abs": dif_abs[i], "lic": lic[i], "lsc": lsc[i],
            "desv_est": desv[i], "coef_var": coef[i], "t": t,
        })
    return {
        "condiciones": n_cond, "replicaciones": r, "grados_libertad": gl,
        "valor_critico": critico, "valor_critico_de_tabla": de_tabla,
        "valor_critico_exacto": float(exacto) if exacto else None,
        "varianza_comun": s2, "error_estandar": error,
        "resultados": filas,
        "promedio_total": promedio, "desv_est_total": desv_total,
        "coef_var_total": desv_total / promedio * 100,
    }


# ---------------------------------------------------------------------------------------
# The report's lines

ENCABEZADO_MEDIAS = ("CONDICIÓN DE ALMACENAJE    MEDIA ARITMÉTICA              DIFERENCIA ABSOLUTA"
                     "               LIC                     LSC                    INTERPRETACIÓN")
ENCABEZADO_DISPERSION = "CONDICIÓN DE ALMACENAJE      DESVIACIÓN ESTÁNDAR        COEFICIENTE DE VARIACIÓN"
assert len(ENCABEZADO_MEDIAS) == 152 and len(ENCABEZADO_DISPERSION) == 80


def lineas_informe(estudio, res, sep):
    f = lambda x: formato_general(x, sep)
    n, r = estudio.n, estudio.r
    lineas = [
        "ESTABILIDAD ANALÍTICA PARA MUESTRAS DEPENDIENTES ",
        " ",
        "Nombre del método: " + estudio.metodo,
        "Nombre del Analista: " + estudio.analista,
        "Fecha: " + estudio.fecha,
        "Número de condiciones de almacenaje tiempo (sin el inicial):",
        estudio.econdicion,
        "Número de valoraciones (Replicaciones):",
        estudio.ereplica,
    ]
    for c, columna in enumerate([estudio.inicial] + estudio.valores):
        lineas.append(estudio.encabezados[c])
        lineas += [f"Muestra {k} = {columna[k - 1]}" for k in range(1, r + 1)]
    lineas += [" ", ENCABEZADO_MEDIAS, "TIEMPO CERO" + " " * 36 + "100"]
    for fila in res["resultados"]:
        lineas.append(fila["condicion"] + " " * 34 + f(fila["media"]) + " " * 41 + f(fila["dif_abs"]) + " " * 23
                      + f(fila["lic"]) + " " * 11 + f(fila["lsc"]) + " " * 13 + fila["veredicto"])
    lineas += [" ", ENCABEZADO_DISPERSION]
    for fila in res["resultados"]:
        lineas += [" ", fila["condicion"] + " " * 40 + f(fila["desv_est"]) + " " * 38 + f(fila["coef_var"])]
    lineas += [
        "",
        "PROMEDIO TOTAL = " + f(res["promedio_total"]),
        "DESVIACIÓN ESTÁNDAR = " + f(res["desv_est_total"]),
        "COEFICIENTE DE VARIACIÓN TOTAL = " + f(res["coef_var_total"]),
    ]
    assert len(lineas) == 18 + (n + 1) * (r + 1) + 3 * n
    return lineas


# ---------------------------------------------------------------------------------------
# Building the studies

ANALISTAS = ["Q.F.B. Laura Méndez Ortiz", "I.Q. Tomás Garza Villaseñor", "Q.F.B. Rocío Ibarra Núñez",
             "Q. Andrés Solís Peña"]
METODOS = ["Valoración por HPLC", "Valoración por titulación potenciométrica", "Valoración espectrofotométrica UV",
           "Contenido por cromatografía de gases"]


def texto_valor(x):
    """The shortest text that reads back to the double x, never a thousands grouping."""
    t = repr(x)
    if t.endswith(".0"):
        t = t[:-2]
    if AGRUPACION.fullmatch(t):
        t += "0"
    assert lee_valor(t) == x
    return t


def decimal_fijo(x, decimales, sep="."):
    t = f"{x:.{decimales}f}"
    assert not AGRUPACION.fullmatch(t)
    return t.replace(".", sep)


def valor_para(porcentaje, v0_texto):
    """A value text whose percentage of v0 is exactly the double `porcentaje`."""
    v0 = lee_valor(v0_texto)
    arriba = abajo = porcentaje * v0 / 100
    pruebas = [arriba]
    for _ in range(64):
        arriba, abajo = math.nextafter(arriba, math.inf), math.nextafter(abajo, -math.inf)
        pruebas += [arriba, abajo]
    for x in pruebas:
        if x / v0 * 100 == porcentaje:
            return texto_valor(x)
    raise ValueError(f"no value gives {porcentaje!r} % of {v0_texto}")


def estudio_de_rejilla(n, r):
    """Every admitted (N, R): realistic assays with drifts that make some conditions
    stable and some not; a third of them typed with the decimal comma."""
    azar = random.Random(f"rejilla-{n}-{r}")
    coma = (n + r) % 3 == 0
    sep = "," if coma else "."
    nominal = azar.choice([100.0, 250.0, 50.0, 500.0])
    inicial_x = [nominal * (1 + azar.gauss(0, 0.006)) for _ in range(r)]
    inicial = [decimal_fijo(x, 2, sep) for x in inicial_x]
    derivas = [0.0, -0.4, -1.2, -2.5, 0.8, -5.0, 1.5, -0.1, -3.5, 0.3]
    azar.shuffle(derivas)
    valores = []
    for i in range(n):
        columna = []
        for j in range(r):
            x = lee_valor(inicial[j]) * (1 + (derivas[i] + azar.gauss(0, 0.7)) / 100)
            columna.append(decimal_fijo(x, 2, sep))
        valores.append(columna)
    return Estudio(
        nombre=f"rejilla-n{n:02d}-r{r:02d}",
        descripcion=f"{n} condiciones, {r} replicaciones" + (", valores con coma decimal" if coma else ""),
        metodo=azar.choice(METODOS), analista=azar.choice(ANALISTAS),
        fecha=f"{azar.randint(1, 28):02d}/{azar.randint(1, 12):02d}/2025",
        econdicion=str(n), ereplica=str(r), inicial=inicial, valores=valores)


def ejemplo_trabajado():
    return Estudio(
        nombre="ejemplo-trabajado",
        descripcion="El ejemplo trabajado: una condición estable y una inestable, valor de tabla 3.03 en 4 grados",
        metodo="Valoración por titulación potenciométrica", analista="Analista de ejemplo", fecha="10/01/2025",
        econdicion="2", ereplica="3", inicial=["100", "100", "100"],
        valores=[["98", "99", "100"], ["95", "96", "97"]])


def tiempo_cero_para(porcentajes):
    """A time-zero text from which every one of the percentages can be reached exactly."""
    for v0 in ["100", "50", "200", "25", "400", "80", "125", "64", "128", "10", "1", "1000"]:
        try:
            return v0, [valor_para(p, v0) for p in porcentajes]
        except ValueError:
            continue
    raise ValueError(f"no time zero reaches all of {porcentajes!r}")


def par_alrededor(media, delta=None, v0="100"):
    """Two replicates whose percentages are media - d and media + d exactly, so that their
    mean is exactly media; d is delta (a power of two near a thousandth of media by
    default) or the nearest spread a few units in the last place away that both values
    can reach."""
    if delta is None:
        delta = 2.0 ** math.floor(math.log2(abs(media) / 1000))
    for k in range(200):
        d = delta + (k // 2 if k % 2 else -(k // 2)) * math.ulp(media)
        bajo, alto = media - d, media + d
        if not (alto - media == d and media - bajo == d and (bajo + alto) / 2 == media):
            continue
        try:
            return [valor_para(bajo, v0), valor_para(alto, v0)]
        except ValueError:
            continue
    raise ValueError(f"no pair around {media!r}")


def estudios_de_empates():
    """Computed values on or next to a six-digit tie of the number format, both sides."""
    abajo = lambda x: math.nextafter(x, -math.inf)
    arriba = lambda x: math.nextafter(x, math.inf)
    estudios = []
    # Means: exact binary ties (half up, not half even: 100.063, 99.9063), their
    # neighbouring doubles, and decimal ties whose nearest double lies below (99.83335,
    # 101.2345: 99.8333, 101.234) or above (100.0035, 98.76545: 100.004, 98.7655).
    medias = [100.0625, abajo(100.0625), arriba(100.0625), 99.90625, abajo(99.90625), arriba(99.90625),
              99.83335, 100.0035, 101.2345, 98.76545]
    estudios.append(Estudio(
        nombre="empates-medias",
        descripcion="Medias exactamente en un empate a 6 cifras (100.0625, 99.90625...) y a un paso de él",
        metodo="Redondeo de medias", analista=ANALISTAS[0], fecha="03/02/2025",
        econdicion="10", ereplica="2", inicial=["100", "100"],
        valores=[par_alrededor(m, 0.0625) for m in medias]))
    # Magnitudes: a carry that changes the notation (999999.5 -> 1E6, 9.999995E-5 ->
    # 0.0001, the double below it 9.99999E-5), an integer tie in scientific notation, the
    # smallest plain numbers.
    grandes = [999999.5, abajo(999999.5), 1000005.0, 999999.4375, 0.0009765625, 0.001953125]
    pequenos = [9.999995e-5, arriba(9.999995e-5), abajo(9.999995e-5), 0.000123456]
    filas = [par_alrededor(m) for m in grandes + pequenos]
    estudios.append(Estudio(
        nombre="empates-magnitudes",
        descripcion="Medias en los bordes de la notación: 999999.5 da 1E6, 9.999995E-5 da 0.0001, empates enteros",
        metodo="Redondeo y notación", analista=ANALISTAS[1], fecha="04/02/2025",
        econdicion="10", ereplica="2", inicial=["100", "100"], valores=filas))
    # Negative means on a tie: the magnitude rounds up (-100.063); |Media - 100| = 200.0625.
    estudios.append(Estudio(
        nombre="empates-negativos",
        descripcion="Porcentajes negativos con la media en un empate: -100.063 y 200.063",
        metodo="Redondeo de negativos", analista=ANALISTAS[2], fecha="05/02/2025",
        econdicion="3", ereplica="2", inicial=["100", "100"],
        valores=[par_alrededor(-100.0625, 0.0625), par_alrededor(-0.0009765625),
                 par_alrededor(abajo(-100.0625), 0.0625)]))
    # Limits with no spread at all (h = 0): LIC = LSC = Media - 100 on a tie.
    # (101.015625 itself is no percentage of any time zero: x / v0 * 100 never rounds to it.)
    v0, valores = tiempo_cero_para([100.0009765625, 100 - 0.0009765625, 101.078125, arriba(101.078125),
                                    100 - 1.078125])
    estudios.append(Estudio(
        nombre="empates-limites",
        descripcion="Sin dispersión: LIC = LSC = media - 100, en un empate (0.0009765625, 1.078125) y a un paso",
        metodo="Redondeo de límites", analista=ANALISTAS[3], fecha="05/02/2025",
        econdicion="5", ereplica="2", inicial=[v0, v0], valores=[[v, v] for v in valores]))
    # Standard deviations: a - e, a, a + e gives exactly e (R = 3).
    def trio(a, e, v0="100"):
        return [valor_para(a - e, v0), valor_para(a, v0), valor_para(a + e, v0)]
    estudios.append(Estudio(
        nombre="empates-desviaciones",
        descripcion="Desviaciones estándar exactamente en un empate (1.078125, 0.0009765625, 2.078125)",
        metodo="Redondeo de desviaciones", analista=ANALISTAS[3], fecha="06/02/2025",
        econdicion="3", ereplica="3", inicial=["100", "100", "100"],
        valores=[trio(100.0, 1.078125), trio(100.0, 0.0009765625), trio(100.0, 2.078125)]))
    # Totals: nine percentages a - 2e, a (seven times), a + 2e: total mean a, total
    # standard deviation e.
    for a, e in [(100.0625, 1.078125), (100.0625, 1.203125), (99.90625, 1.078125), (99.90625, 1.203125)]:
        try:
            v0, (bajo, medio, alto) = tiempo_cero_para([a - 2 * e, a, a + 2 * e])
            break
        except ValueError:
            continue
    else:
        raise ValueError("no time zero reaches the totals' values")
    estudios.append(Estudio(
        nombre="empates-totales",
        descripcion=f"Promedio total {a} y desviación estándar total {e}, empates exactos",
        metodo="Redondeo de totales", analista=ANALISTAS[0], fecha="07/02/2025",
        econdicion="3", ereplica="3", inicial=[v0] * 3,
        valores=[[bajo, medio, medio], [medio, medio, medio], [medio, medio, alto]]))
    return estudios


def estudio_limites_cero():
    """LIC exactly 0 in one condition and LSC exactly 0 in another, with a half-width
    above 0 (N = 4, R = 2: 4 degrees of freedom, the table's 3.48 below its rows)."""
    otros = [["100.5", "99.25"], ["97.75", "98.5"]]
    grano = 2.0 ** -44
    for paso in range(1, 20000):
        separacion = 0.25 + paso * 2.0 ** -12
        h = 2.0
        for _ in range(4):  # h hardly depends on the means: it settles at once or never
            h = round(h / grano) * grano
            try:
                filas = [par_alrededor(100 + h, separacion), par_alrededor(100 - h, separacion)] + otros
            except ValueError:
                break
            estudio = Estudio(
                nombre="limites-cero",
                descripcion="LIC exactamente 0 en una condición y LSC exactamente 0 en otra, con semiancho mayor que 0",
                metodo="Límite en cero", analista=ANALISTAS[1], fecha="10/02/2025",
                econdicion="4", ereplica="2", inicial=["100", "100"], valores=filas)
            res = calcula(estudio, None)
            if res["resultados"][0]["lic"] == 0.0 and res["resultados"][1]["lsc"] == 0.0:
                return estudio
            h = res["valor_critico"] * res["error_estandar"]
    raise RuntimeError("no study with limits exactly 0 found")


# Studies typed by hand: name, what the case shows, method, N and R as typed, time zero,
# the conditions' values, and any other field of the study.
ESPECIALES = [
    ("iguales-al-inicial", "Cada valor igual a su tiempo cero: medias 100, varianza 0, LIC = LSC = 0",
     "Sin cambio", "3", "3", ["99.5", "100.2", "101"], [["99.5", "100.2", "101"]] * 3, {}),
    ("porcentajes-iguales-por-condicion",
     "Réplicas de una condición con el mismo porcentaje; varianza nula o de redondeo",
     "Porcentajes iguales", "3", "3", ["50", "100", "200"],
     [["49.5", "99", "198"], ["50.35", "100.7", "201.4"], ["47.05", "94.1", "188.2"]], {}),
    ("estable-e-inestables", "Una condición estable, una inestable por encima y una por debajo de 100",
     METODOS[0], "3", "4", ["100.12", "99.87", "100.05", "99.96"],
     [["99.84", "100.21", "99.73", "100.02"], ["103.55", "104.12", "103.88", "103.41"],
      ["95.12", "94.87", "95.60", "95.03"]], {}),
    ("negativos-ambos", "Tiempo cero y condiciones negativos: porcentajes positivos",
     "Valores negativos", "2", "3", ["-12.5", "-12.25", "-12.75"],
     [["-12.45", "-12.3", "-12.6"], ["-11.8", "-11.95", "-12.05"]], {}),
    ("negativos-condiciones", "Condiciones negativas sobre tiempo cero positivo: medias y coeficientes negativos",
     "Valores negativos", "3", "3", ["2.5", "2.4", "2.6"],
     [["-0.1", "-0.15", "-0.05"], ["0.05", "-0.02", "0.01"], ["2.45", "2.41", "2.58"]], {}),
    ("tiempo-cero-desigual", "Tiempos cero de magnitudes distintas: solo cuenta el cociente de cada réplica",
     "Réplicas de distinta magnitud", "2", "3", ["50", "100", "200"],
     [["49.1", "98.6", "197.8"], ["50.4", "99.2", "201.2"]], {}),
    ("formas-de-escribir",
     "Valores escritos de muchas formas: coma o punto, signo, exponente, blancos, separador al final",
     "Formas de los números", "3", "4", ["100", "+100", "1E2", " 100"],
     [["99,5", "99.50", "9.95e1", "99,5 "], ["100.", "100,", "10000e-2", "+99,80"],
      ["9,87E+1", " 98.7 ", "98.70", "98,7"]], {}),
    ("nombres-propios", "Encabezados y etiquetas propios (acentos, símbolos de la página 1252), textos largos",
     "Valoración por HPLC – método “interno” nº 12 (Œ, €, ‰) con un nombre de más de sesenta caracteres",
     "3", "3", ["100.4", "99.8", "100.1"],
     [["99.9", "99.5", "99.7"], ["98.2", "97.9", "98.6"], ["100.3", "100.0", "99.6"]],
     {"analista": "Q.F.B. María José Ñúñez-Ibáñez", "fecha": "17 de febrero de 2025, turno matutino",
      "encabezados": ["Inicial (t0)", "25 °C / 60 % HR · 3 meses", "40 °C / 75 % HR — 6 meses",
                      "Refrigeración 5 °C ± 3 °C "],
      "etiquetas": ["Lote A-1", "Lote A-2", "Lote A-3"]}),
    ("cuentas-escritas", "Cuentas escritas como hexadecimal y con un blanco delante; el informe las muestra tal cual",
     "Cuentas", "$4", " 3", ["100.2", "99.9", "100.0"],
     [["99.8", "100.1", "99.5"], ["98.9", "99.2", "98.7"], ["100.6", "100.2", "100.9"], ["97.4", "97.9", "97.1"]],
     {}),
    ("textos-vacios", "Método, analista y fecha vacíos", "", "2", "2", ["100", "100"], [["99", "101"], ["97", "98"]],
     {"analista": "", "fecha": ""}),
]


def estudios_especiales():
    estudios = []
    for numero, (nombre, descripcion, metodo, n, r, inicial, valores, otros) in enumerate(ESPECIALES):
        campos = {"analista": ANALISTAS[numero % len(ANALISTAS)], "fecha": f"{11 + numero:02d}/02/2025"}
        campos.update(otros)
        estudios.append(Estudio(nombre=nombre, descripcion=descripcion, metodo=metodo, econdicion=n, ereplica=r,
                                inicial=inicial, valores=valores, **campos))
    return estudios


def todos_los_estudios():
    estudios = [ejemplo_trabajado()]
    estudios += [estudio_de_rejilla(n, r) for n in range(2, 11) for r in range(2, 11)]
    estudios += estudios_de_empates()
    estudios.append(estudio_limites_cero())
    estudios += estudios_especiales()
    return estudios


# ---------------------------------------------------------------------------------------


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument("dunnett", nargs="?", help="the compiled tools/dunnett_referencia.cpp")
    argumentos.add_argument("--sin-dunnett", action="store_true")
    argumentos.add_argument("--destino", type=Path, default=DESTINO)
    argumentos.add_argument("--memoria", type=Path, help="a file that keeps the generator's answers between runs")
    a = argumentos.parse_args()
    if not a.dunnett and not a.sin_dunnett:
        argumentos.error("name the reference generator, or --sin-dunnett")

    estudios = todos_los_estudios()
    assert len({e.nombre for e in estudios}) == len(estudios)
    dunnett = Dunnett(a.dunnett, a.memoria) if a.dunnett else None
    if dunnett:
        # First the points (critical values decide the limits), then the tails at each t.
        previos = [calcula(e, None) for e in estudios]
        dunnett.calcula({(p["condiciones"], p["grados_libertad"]) for p in previos}, set())
        colas = set()
        for p in [calcula(e, dunnett) for e in estudios]:
            for f in p["resultados"]:
                if f["t"] is not None:
                    colas.add((p["condiciones"], p["grados_libertad"], abs(f["t"])))
        vacias = [texto for (k, gl), texto in dunnett.cuantiles.items() if gl not in TABLA[k]]
        print(f"{len(colas)} colas; las celdas vacías distan al menos {min(map(distancia_al_limite, vacias)):.3g}"
              " de un límite de redondeo", file=sys.stderr)
        dunnett.calcula(set(), colas)

    carpeta = a.destino / "estudios"
    carpeta.mkdir(parents=True, exist_ok=True)
    for viejo in carpeta.glob("*.w07"):
        viejo.unlink()
    salida = []
    for numero, estudio in enumerate(estudios, 1):
        archivo = f"{numero:03d}-{estudio.nombre}.w07"
        (carpeta / archivo).write_bytes(estudio.w07())
        res = calcula(estudio, dunnett)
        for f in res["resultados"]:
            t = f["t"]
            f["p_ajustado"] = None if t is None or not dunnett else dunnett.colas[
                res["condiciones"], res["grados_libertad"], abs(t)]
            f["veredicto"] = interpretacion(f["lic"], f["lsc"]) if f["lic"] is not None else None
            f["estable"] = f["veredicto"] == "LA MUESTRA ES ESTABLE" if f["veredicto"] else None
        caso = {"archivo": "estudios/" + archivo, "caso": estudio.nombre, "descripcion": estudio.descripcion}
        caso.update(res)
        caso["valor_critico_texto"] = f"{res['valor_critico']:.2f}" if res["valor_critico"] is not None else None
        if res["valor_critico"] is not None:
            caso["informe"] = lineas_informe(estudio, res, ".")
            caso["informe_coma"] = lineas_informe(estudio, res, ",")
        salida.append(caso)

    documento = {
        "formato": 1,
        "descripcion": "Estudios de referencia de la calificación operacional y sus resultados esperados,"
                       " calculados aparte del programa por tools/referencias_oq.py",
        "separador_decimal": {"informe": ".", "informe_coma": ","},
        "tolerancias": {
            "textos": "exacta",
            "valor_critico": "exacta",
            "numeros": "|programa - esperado| <= 1e-9 * max(1, |esperado|)",
            "relativa": 1e-9,
        },
        "estudios": salida,
    }
    texto = json.dumps(documento, ensure_ascii=False, indent=1, allow_nan=False)
    (a.destino / "esperados.json").write_text(texto + "\n", encoding="utf-8")
    print(f"{len(estudios)} estudios en {a.destino}", file=sys.stderr)


if __name__ == "__main__":
    main()
