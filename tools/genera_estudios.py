#!/usr/bin/env python3
"""Writes seeded random .w07 studies for comparing two builds of the program.

  python3 tools/genera_estudios.py CARPETA [--cantidad 300] [--semilla 7]

The same seed always writes the same bytes. The studies are what a laboratory types and
what a file may hold: N 1..10 conditions (1 only now and then: the check refuses it),
R 2..10 replicates, assays around 100 (sometimes 50 or 250) with a CV of 0.2 to 3 %,
conditions that keep their level, lose some, gain some or scatter; the default headings or
the laboratory's own (accents and signs of code page 1252, names too long for a column);
values with the decimal point or the comma (per study, or mixed per value, as the reader
takes either where it cannot be a thousands grouping), signs, exponents and blanks. A few
studies carry one odd value: a zero at time zero, a huge value, an empty cell, a text that
is not a number, a thousands-like "99,123", a negative or a zero assay. A few files end
their lines with LF or CR alone, end with Ctrl-Z or without a line end, or write a count
as "$A" or " 3".
"""
import argparse
import random
from pathlib import Path

METODOS = ["Valoración por HPLC", "Valoración por cromatografía de líquidos", "Titulación potenciométrica",
           "Espectrofotometría UV a 254 nm", "", "Método «interno» n.º 7 — revisión 3 ‰"]
ANALISTAS = ["Ana Pérez", "Eva Ruiz", "Luz Gómez", "J. Müller-Œhlenschläger", "", "Analista de guardia"]
FECHAS = ["15/03/2024", "2025-06-20", "1 de enero de 2026", "", "20/06/2025 – 21/06/2025"]
CONDICIONES = ["25 °C 3 meses", "25 °C/60 % HR 6 meses", "30 °C/65 % HR 12 meses", "40 °C/75 % HR 3 meses",
               "40 °C/75 % HR 6 meses", "Luz 1,2 millones lux·h", "5 °C ± 3 °C 24 meses", "Congelación –20 °C",
               "Ciclos de temperatura “A” y “B”", "Condición con un nombre demasiado largo para su columna (€)",
               "Fotoestabilidad", "50 °C 1 mes", "Envase abierto 7 días ", "Z"]
ETIQUETAS = ["Lote A", "Lote B", "Frasco 1", "Frasco 2", "Réplica", "Vial nº 3", "Muestra con un rótulo muy largo en la fila"]


def numero(rng, valor, separador, decimales):
    texto = f"{valor:.{decimales}f}"
    forma = rng.random()
    if forma < 0.03:
        texto = f"{valor:.4E}"  # exponent
    elif forma < 0.05:
        texto = "+" + texto
    elif forma < 0.07:
        texto = " " + texto + " "
    elif forma < 0.08 and decimales > 0:
        texto = texto.rstrip("0")  # may end in the separator
    return texto.replace(".", separador)


def estudio(rng):
    n = 1 if rng.random() < 0.02 else rng.randint(2, 10)
    r = rng.randint(2, 10)
    nivel = rng.choice([100, 100, 100, 100, 50, 250])
    cv = rng.uniform(0.2, 3.0) / 100
    separador_estudio = rng.choice([".", ".", ","])
    mezcla = rng.random() < 0.15
    decimales = rng.choice([1, 2, 2, 4, 4, 5, 0, 3])

    propios = rng.random() < 0.35
    encabezados = ["Inicial"] + [f"CondTiemp{i}" for i in range(1, n + 1)]
    etiquetas = [f"Muestra {j}" for j in range(1, r + 1)]
    if propios:
        encabezados = ["Tiempo cero"] + [rng.choice(CONDICIONES) for _ in range(n)]
        etiquetas = [rng.choice(ETIQUETAS) + f" {j}" for j in range(1, r + 1)]

    iniciales = [nivel * (1 + rng.gauss(0, cv)) for _ in range(r)]
    columnas = [iniciales]
    for _ in range(n):
        tipo = rng.random()
        if tipo < 0.45:
            deriva = rng.gauss(0, cv / 2)
        elif tipo < 0.8:
            deriva = -rng.uniform(0.01, 0.12)  # degraded
        elif tipo < 0.92:
            deriva = rng.uniform(0.005, 0.05)
        else:
            deriva = 0
        escala = 4 if rng.random() < 0.1 else 1  # a condition that scatters
        columnas.append([v0 * (1 + deriva + rng.gauss(0, cv * escala)) for v0 in iniciales])

    def texto(valor):
        sep = rng.choice([".", ","]) if mezcla else separador_estudio
        return numero(rng, valor, sep, decimales)

    celdas = [[texto(v) for v in col] for col in columnas]
    if rng.random() < 0.03:  # every value equal to its time zero
        celdas = [list(celdas[0]) for _ in columnas]

    rara = rng.random()
    c, j = rng.randint(1, n), rng.randrange(r)
    if rara < 0.03:
        celdas[0][j] = "0"  # a zero at time zero
    elif rara < 0.05:
        celdas[c][j] = "1E308"  # overflows
    elif rara < 0.07:
        celdas[c][j] = rng.choice(["1e200", "-3.5e150", "7E-300"])
    elif rara < 0.09:
        celdas[c][j] = ""  # the check's empty cell
    elif rara < 0.11:
        celdas[c][j] = rng.choice(["abc", "99..5", "1,2,3", "--99", "99 5"])
    elif rara < 0.13:
        celdas[c][j] = rng.choice(["99,123", "100.250", "1,234"])  # a thousands grouping to one locale
    elif rara < 0.15:
        celdas[c][j] = rng.choice(["-98.7", "0", "0.0"])
    elif rara < 0.16:
        celdas[0] = ["0"] * r

    cuentas = [str(n), str(r)]
    if rng.random() < 0.03:
        cuentas = [rng.choice([f"${n:X}", f" {n}", f"0x{n:x}"]), rng.choice([f" {r}", str(r)])]
    valores = [rng.choice(METODOS), rng.choice(ANALISTAS), rng.choice(FECHAS)] + cuentas
    valores += encabezados + etiquetas
    for col in celdas:
        valores += col

    fin = b"\r\n"
    forma = rng.random()
    if forma < 0.04:
        fin = b"\n"
    elif forma < 0.06:
        fin = b"\r"
    datos = b"".join(v.encode("cp1252") + fin for v in valores)
    cola = rng.random()
    if cola < 0.02:
        datos += b"\x1a"
    elif cola < 0.04:
        datos = datos[: -len(fin)]  # the last value without its line end
    elif cola < 0.05:
        datos += b"99\r\nlinea de mas\r\n"
    return datos


def genera(carpeta, cantidad, semilla):
    """Writes gen-NNNN.w07 into the folder; returns their paths."""
    carpeta = Path(carpeta)
    carpeta.mkdir(parents=True, exist_ok=True)
    rng = random.Random(semilla)
    rutas = []
    for i in range(1, cantidad + 1):
        ruta = carpeta / f"gen-{i:04d}.w07"
        ruta.write_bytes(estudio(rng))
        rutas.append(ruta)
    return rutas


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("carpeta")
    p.add_argument("--cantidad", type=int, default=300)
    p.add_argument("--semilla", type=int, default=7)
    a = p.parse_args()
    genera(a.carpeta, a.cantidad, a.semilla)


if __name__ == "__main__":
    main()
