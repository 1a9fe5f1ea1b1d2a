#!/usr/bin/env python3
"""What users wait for, timed as whole processes, each against a bare Qt program doing the
least of the same kind; prints ratios (program / baseline) of time and of peak memory
(the process's maximum resident set), never absolute times, which depend on the machine,
but for the --json series, whose point is how time and memory grow with the studies:

  1. the start to the first painted main window (bench_primera_pintura) against a bare
     QApplication whose QMainWindow has exactly the program's menus (base_primera_pintura,
     its menus written from the program's own window at build time), on the offscreen
     platform and on a virtual X display (Xvfb);
  2. "estabilidad --informe" on the worked example and on a 10 x 10 study against a bare
     QCoreApplication that prints one line (base_informe);
  3. "estabilidad --pdf-resultados -" on the worked example against a bare QPdfWriter page
     (base_pdf);
  4. "estabilidad --json" over 100, 1 000 and 10 000 studies: time per study and peak
     memory, and the ratios of the larger calls to the 100-study one.

Runs alternate in pairs (order swapped every round) so that a slower moment of the machine
weighs on both; each line gives the median ratio of the pairs with their minimum and
maximum. Usage: bench/procesos.sh [rounds, default 30] ; ESTABILIDAD_BENCH_PROGRAMA=DIR
takes the program (estabilidad and bench/bench_primera_pintura) from another build tree,
to measure an older build against the same baselines.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(raiz)
rondas = int(sys.argv[1]) if len(sys.argv) > 1 else 30
build = os.path.join(raiz, "build")
programa = os.path.abspath(os.environ.get("ESTABILIDAD_BENCH_PROGRAMA", build))


def corre(orden, entorno):
    """Seconds and peak resident memory (KiB) of one run; a failing run ends the script."""
    with open(os.devnull, "wb") as nulo:
        inicio = time.perf_counter()
        proceso = subprocess.Popen(orden, stdout=nulo, stderr=nulo, env=entorno)
        _, estado, uso = os.wait4(proceso.pid, 0)
        fin = time.perf_counter()
    proceso.returncode = os.waitstatus_to_exitcode(estado)
    if proceso.returncode != 0:
        sys.exit(f"falló ({proceso.returncode}): {' '.join(orden)}")
    return fin - inicio, uso.ru_maxrss


def resumen(valores):
    return f"{statistics.median(valores):.2f}× (mín {min(valores):.2f}×, máx {max(valores):.2f}×)"


def compara(titulo, orden, base, entorno, n=rondas):
    corre(orden, entorno)
    corre(base, entorno)
    tiempos, memorias = [], []
    for i in range(n):
        if i % 2:
            tb, mb = corre(base, entorno)
            tp, mp = corre(orden, entorno)
        else:
            tp, mp = corre(orden, entorno)
            tb, mb = corre(base, entorno)
        tiempos.append(tp / tb)
        memorias.append(mp / mb)
    print(f"{titulo}: tiempo {resumen(tiempos)}; memoria máxima {resumen(memorias)}; {n} pares", flush=True)


subprocess.run(["cmake", "--preset", "default"], check=True, stdout=subprocess.DEVNULL)
subprocess.run(["cmake", "--build", "--preset", "default", "--target", "estabilidad", "bench_primera_pintura",
                "base_primera_pintura", "base_informe", "base_pdf"], check=True, stdout=subprocess.DEVNULL)

entorno = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
estabilidad = os.path.join(programa, "estabilidad")
ventana = [os.path.join(programa, "bench", "bench_primera_pintura")]
base_ventana = [os.path.join(build, "bench", "base_primera_pintura")]
base_informe = [os.path.join(build, "bench", "base_informe")]
ejemplo = "examples/ejemplo-trabajado.w07"
diez = "validacion/referencias/estudios/082-rejilla-n10-r10.w07"

print(f"Programa: {estabilidad}", flush=True)
compara("Arranque hasta la primera pintura (offscreen) / Qt con los mismos menús", ventana, base_ventana, entorno)

pantalla = ":97"
xvfb = subprocess.Popen(["Xvfb", pantalla, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(100):
        if os.path.exists("/tmp/.X11-unix/X97"):
            break
        time.sleep(0.05)
    x = dict(entorno, DISPLAY=pantalla, QT_QPA_PLATFORM="xcb")
    compara("Arranque hasta la primera pintura (Xvfb) / Qt con los mismos menús", ventana, base_ventana, x)
finally:
    xvfb.terminate()
    xvfb.wait()

compara("--informe, ejemplo trabajado / QCoreApplication que escribe una línea",
        [estabilidad, "--informe", ejemplo], base_informe, entorno)
compara("--informe, estudio de 10 × 10 / QCoreApplication que escribe una línea",
        [estabilidad, "--informe", diez], base_informe, entorno)
compara("--pdf-resultados, ejemplo trabajado / una página de QPdfWriter",
        [estabilidad, "--pdf-resultados", "-", ejemplo], [os.path.join(build, "bench", "base_pdf")], entorno)

# --json over copies of the examples in turn (2, 3 and 10 conditions).
carpeta = tempfile.mkdtemp()
try:
    ejemplos = sorted(os.path.join("examples", f) for f in os.listdir("examples") if f.endswith(".w07"))
    archivos = []
    for i in range(10000):
        archivos.append(os.path.join(carpeta, f"estudio-{i}.w07"))
        shutil.copyfile(ejemplos[i % len(ejemplos)], archivos[-1])
    por_estudio = {}
    for n in (100, 1000, 10000):
        vueltas = max(3, rondas * 100 // n)
        medidas = [corre([estabilidad, "--json", *archivos[:n]], entorno) for _ in range(vueltas + 1)][1:]
        t = [s * 1000 / n for s, _ in medidas]
        m = [k / 1024 for _, k in medidas]
        por_estudio[n] = (statistics.median(t), statistics.median(m))
        print(f"--json, {n} estudios: {statistics.median(t):.3f} ms por estudio (mín {min(t):.3f}, máx {max(t):.3f});"
              f" memoria máxima {statistics.median(m):.1f} MB (mín {min(m):.1f}, máx {max(m):.1f}); {vueltas} vueltas",
              flush=True)
    t100, m100 = por_estudio[100]
    for n in (1000, 10000):
        print(f"--json, {n} / 100 estudios: tiempo por estudio {por_estudio[n][0] / t100:.2f}×;"
              f" memoria máxima {por_estudio[n][1] / m100:.2f}×")
finally:
    shutil.rmtree(carpeta)
