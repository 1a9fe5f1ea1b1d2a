#!/usr/bin/env python3
"""The record's costs as whole processes, on records written for the purpose
(bench/genera_registro, as the window's saves write them), each figure the median of
the rounds; ratios are of pairs run one after the other:

  1. --verificar-registro over records of 10 000, 100 000 and 1 000 000 entries: time and
     peak memory (the process's maximum resident set);
  2. --verificar of one file (a study of 100 versions in the record of 100 000 entries)
     against --verificar of a file the record does not know (one indexed lookup, same
     program, same record);
  3. --historial of a study of 1 000 versions, on SQLite and (with a server, see below) on
     PostgreSQL;
  4. the window program opening a study of 8 000 versions against one of 10, the record in
     force, to the study window's first paint (offscreen; bench/sale_en_pintura preloaded,
     the program as a user starts it);
  5. bench_registro (a save with and without the record, the signatures' lookup after a save
     at 4 000 versions; with a server, the save through PostgreSQL).

ESTABILIDAD_BENCH_PROGRAMA=DIR takes the program from another build tree (default: build);
ESTABILIDAD_BENCH_ANTES=DIR runs a second build as well, interleaved with the first, and
prints its figures beside them ("antes"). The records are written by the first tree's
generator into ESTABILIDAD_BENCH_REGISTROS=DIR (kept there for the next run; default a
temporary folder). ESTABILIDAD_BENCH_POSTGRES=1 starts a PostgreSQL server of the run's own
in a temporary folder (as nobody when run as root) for rows 3 and 5.
Usage: bench/registros.py [rounds, default 5]
"""
import os
import pwd
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
rondas = int(sys.argv[1]) if len(sys.argv) > 1 else 5
programa = os.path.abspath(os.environ.get("ESTABILIDAD_BENCH_PROGRAMA", os.path.join(raiz, "build")))
antes = os.environ.get("ESTABILIDAD_BENCH_ANTES")
builds = [("después", programa)] + ([("antes", os.path.abspath(antes))] if antes else [])
genera = os.path.join(programa, "bench", "genera_registro")
gancho = os.path.join(programa, "bench", "libsale_en_pintura.so")

carpeta_temporal = tempfile.mkdtemp(prefix="bench-registros-")
registros = os.path.abspath(os.environ.get("ESTABILIDAD_BENCH_REGISTROS", os.path.join(carpeta_temporal, "registros")))
ajustes = os.path.join(carpeta_temporal, "ajustes")
os.makedirs(ajustes)
entorno = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8", XDG_CONFIG_HOME=ajustes,
               XDG_CONFIG_DIRS=ajustes, HOME=carpeta_temporal)


def corre(orden, extra=None):
    """Seconds and peak resident memory (MiB) of one run; a crash ends the script."""
    env = dict(entorno, **(extra or {}))
    with open(os.devnull, "wb") as nulo:
        inicio = time.perf_counter()
        proceso = subprocess.Popen(orden, stdout=nulo, stderr=nulo, env=env)
        _, estado, uso = os.wait4(proceso.pid, 0)
        fin = time.perf_counter()
    codigo = os.waitstatus_to_exitcode(estado)
    if codigo not in (0, 1):
        sys.exit(f"falló ({codigo}): {' '.join(orden)}")
    return fin - inicio, uso.ru_maxrss / 1024


def med(valores):
    return statistics.median(valores)


def registro(nombre, grupos, direccion=None):
    """The record's address and its files: {versions: path}, written once."""
    carpeta = os.path.join(registros, nombre)
    direccion = direccion or "sqlite:" + os.path.join(carpeta, "registro.sqlite")
    lista = os.path.join(carpeta, "archivos.txt")
    if not os.path.exists(lista):
        shutil.rmtree(carpeta, ignore_errors=True)
        os.makedirs(carpeta)
        salida = subprocess.run([genera, direccion, carpeta, *map(str, grupos)], env=entorno, check=True,
                                capture_output=True, text=True).stdout
        with open(lista, "w") as f:
            f.write(salida)
    archivos = {}
    with open(lista) as f:
        for linea in f:
            ruta, versiones = linea.rsplit(" ", 1)
            archivos.setdefault(int(versiones), ruta)
    return direccion, archivos


def intercalado(titulo, ordenes, n=rondas, extra=None):
    """ordenes(build) -> list of commands; every build's commands in turn, each round.
    Returns {build: [[(s, MiB) per round] per command]}."""
    medidas = {b: [[] for _ in ordenes(d)] for b, d in builds}
    for b, d in builds:  # one run each first: the files in the system's cache
        for orden in ordenes(d):
            corre(orden, extra)
    for i in range(n):
        for b, d in (builds if i % 2 == 0 else builds[::-1]):
            for k, orden in enumerate(ordenes(d)):
                medidas[b][k].append(corre(orden, extra))
    return medidas


def imprime(texto):
    print(texto, flush=True)


def cadena():
    for nombre, grupos, n in (("10k", (100, 100), rondas), ("100k", (1000, 100), rondas),
                              ("1M", (10000, 100), max(3, rondas // 2))):
        direccion, _ = registro(nombre, grupos)
        m = intercalado(nombre, lambda d: [[os.path.join(d, "estabilidad"), "--registro", direccion,
                                            "--verificar-registro"]], n)
        for b, _ in builds:
            t = [s for s, _ in m[b][0]]
            r = [k for _, k in m[b][0]]
            imprime(f"--verificar-registro, {nombre} entradas ({b}): {med(t):.3f} s (mín {min(t):.3f}, máx {max(t):.3f});"
                    f" memoria máxima {med(r):.1f} MB; {n} vueltas")


def verificar():
    direccion, archivos = registro("100k", (1000, 100))
    m = intercalado("verificar", lambda d: [[os.path.join(d, "estabilidad"), "--registro", direccion, "--verificar", archivos[100]],
                                            [os.path.join(d, "estabilidad"), "--registro", direccion, "--verificar", archivos[0]]],
                    max(rondas, 10))
    for b, _ in builds:
        razones = [a[0] / c[0] for a, c in zip(m[b][0], m[b][1])]
        imprime(f"--verificar de un archivo de 100 versiones / de uno que el registro no conoce ({b}):"
                f" {med(razones):.2f}× (mín {min(razones):.2f}×, máx {max(razones):.2f}×);"
                f" {med([s for s, _ in m[b][0]]) * 1000:.1f} ms")


def historial(motor, direccion):
    direccion, archivos = registro("historial-" + motor, (1, 1000), direccion)
    m = intercalado("historial", lambda d: [[os.path.join(d, "estabilidad"), "--registro", direccion, "--historial",
                                             archivos[1000]]], max(rondas, 10))
    for b, _ in builds:
        t = [s * 1000 for s, _ in m[b][0]]
        imprime(f"--historial de 1 000 versiones, {motor} ({b}): {med(t):.1f} ms (mín {min(t):.1f}, máx {max(t):.1f})")


def apertura():
    direccion, archivos = registro("apertura", (1, 10, 1, 8000))
    extra = {"LD_PRELOAD": gancho, "ESTABILIDAD_BENCH_PINTURA": "VentanaEstudio"}
    m = intercalado("apertura", lambda d: [[os.path.join(d, "estabilidad"), "--registro", direccion, archivos[8000]],
                                           [os.path.join(d, "estabilidad"), "--registro", direccion, archivos[10]]],
                    max(rondas, 10), extra)
    for b, _ in builds:
        razones = [a[0] / c[0] for a, c in zip(m[b][0], m[b][1])]
        imprime(f"abrir un estudio de 8 000 versiones / de 10, con el registro en vigor ({b}):"
                f" {med(razones):.2f}× (mín {min(razones):.2f}×, máx {max(razones):.2f}×);"
                f" {med([s for s, _ in m[b][0]]) * 1000:.1f} ms / {med([s for s, _ in m[b][1]]) * 1000:.1f} ms")


class Servidor:
    """A PostgreSQL server of the run's own on a Unix socket in a temporary folder."""
    puerto = 54391

    def __init__(self):
        versiones = sorted(os.listdir("/usr/lib/postgresql"))
        self.bin = f"/usr/lib/postgresql/{versiones[-1]}/bin/"
        self.carpeta = tempfile.mkdtemp(prefix="bench-pg-")
        self.como = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.carpeta, nobody.pw_uid, nobody.pw_gid)
            self.como = ["runuser", "-u", "nobody", "--"]
        datos = os.path.join(self.carpeta, "datos")
        subprocess.run(self.como + [self.bin + "initdb", "-D", datos, "-U", "administrador", "-A", "trust", "-E",
                                    "UTF8", "--locale=C", "-N"], check=True, capture_output=True)
        subprocess.run(self.como + [self.bin + "pg_ctl", "-D", datos, "-l", os.path.join(self.carpeta, "log"), "-w",
                                    "-o", f"-k {self.carpeta} -p {self.puerto} -c listen_addresses=''", "start"],
                       check=True, capture_output=True)
        self.datos = datos
        self.psql("postgres", "CREATE ROLE dueno LOGIN CREATEROLE", "CREATE ROLE analista LOGIN")

    def psql(self, base, *sentencias, usuario="administrador"):
        for s in sentencias:
            subprocess.run(["psql", "-q", "-h", self.carpeta, "-p", str(self.puerto), "-U", usuario, "-d", base,
                            "-c", s], check=True, capture_output=True)

    def registro(self, base):
        """A new record; its address for the analyst."""
        self.psql("postgres", f"CREATE DATABASE {base} OWNER dueno")
        dueno = f"postgresql://dueno@/{base}?host={self.carpeta}&port={self.puerto}"
        subprocess.run([os.path.join(programa, "estabilidad"), "--registro", dueno, "--registro-crear"], env=entorno,
                       check=True, capture_output=True)
        self.psql(base, "GRANT estabilidad_usuarios TO analista", usuario="dueno")
        return f"postgresql://analista@/{base}?host={self.carpeta}&port={self.puerto}"

    def para(self):
        subprocess.run(self.como + [self.bin + "pg_ctl", "-D", self.datos, "-m", "immediate", "-w", "stop"],
                       capture_output=True)
        shutil.rmtree(self.carpeta, ignore_errors=True)


def bench_registro(servidor):
    extra = {}
    if servidor:
        extra["ESTABILIDAD_BENCH_POSTGRES"] = servidor.registro("guardados")
    for i in range(max(1, rondas // 2)):
        for b, d in (builds if i % 2 == 0 else builds[::-1]):
            salida = subprocess.run([os.path.join(d, "bench", "bench_registro"), "100"], env=dict(entorno, **extra),
                                    capture_output=True, text=True).stdout
            for linea in salida.splitlines():
                if not linea.startswith("--verificar"):
                    imprime(f"bench_registro ({b}): {linea}")


servidor = Servidor() if os.environ.get("ESTABILIDAD_BENCH_POSTGRES") else None
try:
    imprime("Programas: " + ", ".join(f"{b} {d}" for b, d in builds))
    cadena()
    verificar()
    historial("SQLite", None)
    if servidor:
        historial("PostgreSQL", servidor.registro("historial"))
    apertura()
    bench_registro(servidor)
finally:
    if servidor:
        servidor.para()
    shutil.rmtree(carpeta_temporal, ignore_errors=True)
