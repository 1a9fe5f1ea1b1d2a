#!/usr/bin/env python3
"""Runs the program over the reference studies and compares with their expected results.

From the repository's root, after a build:
  python3 tools/comprueba_referencias.py [build/estabilidad] [--carpeta validacion/referencias]

One --json call over every study (decimal point) and, per study, --informe with the decimal
point (LC_ALL=C) and with the decimal comma (LC_ALL=es_ES.UTF-8). Texts must be equal; the
critical value used equal; every other number within the tolerance the data state. Prints
every difference, naming the case, and how many numbers came out bit for bit; status 1 when
anything differs.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
from pathlib import Path

RAIZ = Path(__file__).resolve().parent.parent

NUMEROS = ["varianza_comun", "valor_critico_exacto", "promedio_total", "desv_est_total", "coef_var_total"]
NUMEROS_FILA = ["media", "dif_abs", "lic", "lsc", "desv_est", "coef_var", "t", "p_ajustado"]


def ejecuta(programa, argumentos, carpeta, locale):
    entorno = dict(os.environ, LC_ALL=locale, LANG=locale, QT_QPA_PLATFORM="offscreen")
    r = subprocess.run([programa] + argumentos, cwd=carpeta, env=entorno, capture_output=True)
    return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8", "replace")


class Comparacion:
    def __init__(self, relativa):
        self.relativa = relativa
        self.diferencias = []
        self.numeros = self.exactos = 0
        self.peor = {}  # field -> worst |difference| / max(1, |expected|)

    def falla(self, caso, texto):
        self.diferencias.append(f"{caso}: {texto}")

    def numero(self, caso, campo, programa, esperado):
        if esperado is None or programa is None:
            if esperado is not programa and not (esperado is None and programa is None):
                self.falla(caso, f"{campo}: programa {programa!r}, esperado {esperado!r}")
            return
        self.numeros += 1
        self.exactos += programa == esperado
        escala = max(1.0, abs(esperado))
        error = abs(programa - esperado) / escala
        clave = campo.split(".")[-1]
        self.peor[clave] = max(self.peor.get(clave, 0.0), error)
        if error > self.relativa:
            self.falla(caso, f"{campo}: programa {programa!r}, esperado {esperado!r}")

    def igual(self, caso, campo, programa, esperado):
        if programa != esperado:
            self.falla(caso, f"{campo}: programa {programa!r}, esperado {esperado!r}")

    def lineas(self, caso, campo, programa, esperado):
        if programa == esperado:
            return
        if len(programa) != len(esperado):
            self.falla(caso, f"{campo}: {len(programa)} líneas, esperadas {len(esperado)}")
        for i, (p, e) in enumerate(zip(programa, esperado)):
            if p != e:
                self.falla(caso, f"{campo} línea {i + 1}:\n    programa {p!r}\n    esperado {e!r}")


def compara_json(c, caso, p):
    nombre = caso["caso"]
    if "error" in p:
        c.falla(nombre, f"--json: {p['error']}")
        return
    for campo in ["condiciones", "replicaciones", "grados_libertad", "valor_critico"]:
        c.igual(nombre, campo, p[campo], caso[campo])
    for campo in NUMEROS:
        c.numero(nombre, campo, p[campo], caso[campo])
    c.igual(nombre, "condiciones de resultados", len(p["resultados"]), len(caso["resultados"]))
    for i, (fp, fe) in enumerate(zip(p["resultados"], caso["resultados"]), 1):
        c.igual(nombre, f"resultados[{i}].condicion", fp["condicion"], fe["condicion"])
        c.igual(nombre, f"resultados[{i}].estable", fp["estable"], fe["estable"])
        for campo in NUMEROS_FILA:
            c.numero(nombre, f"resultados[{i}].{campo}", fp[campo], fe[campo])


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programa", nargs="?", default=str(RAIZ / "build" / "estabilidad"))
    a.add_argument("--carpeta", type=Path, default=RAIZ / "validacion" / "referencias")
    args = a.parse_args()
    programa = str(Path(args.programa).resolve())
    datos = json.loads((args.carpeta / "esperados.json").read_text(encoding="utf-8"))
    estudios = datos["estudios"]
    c = Comparacion(datos["tolerancias"]["relativa"])

    estado, salida, errores = ejecuta(programa, ["--json"] + [e["archivo"] for e in estudios], args.carpeta, "C")
    if estado != 0:
        c.falla("--json", f"estado {estado}: {errores.strip()}")
    del estado
    for caso, p in zip(estudios, json.loads(salida)):
        c.igual(caso["caso"], "archivo", p["archivo"], caso["archivo"])
        compara_json(c, caso, p)

    pedidos = [(caso, clave, locale) for caso in estudios
               for clave, locale in [("informe", "C"), ("informe_coma", "es_ES.UTF-8")]]

    def informe(pedido):
        caso, clave, locale = pedido
        return pedido, ejecuta(programa, ["--informe", caso["archivo"]], args.carpeta, locale)

    with concurrent.futures.ThreadPoolExecutor(2) as grupo:
        for (caso, clave, _), (estado, salida, errores) in grupo.map(informe, pedidos):
            if estado != 0:
                c.falla(caso["caso"], f"--informe ({clave}): estado {estado}: {errores.strip()}")
                continue
            lineas = salida.split("\n")
            if lineas and lineas[-1] == "":
                lineas.pop()
            c.lineas(caso["caso"], clave, lineas, caso[clave])

    for d in c.diferencias:
        print(d)
    print(f"{len(estudios)} estudios, {2 * len(estudios)} informes, {c.numeros} números"
          f" ({c.exactos} idénticos bit a bit); {len(c.diferencias)} diferencias")
    print("mayor diferencia relativa por campo: "
          + ", ".join(f"{k} {v:.3g}" for k, v in sorted(c.peor.items())))
    return 1 if c.diferencias else 0


if __name__ == "__main__":
    sys.exit(main())
