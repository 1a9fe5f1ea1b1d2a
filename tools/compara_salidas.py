#!/usr/bin/env python3
"""Runs two builds of the program over the same studies and compares every output byte for byte.

  tools/compara_salidas.sh ANTES DESPUES [-j 6] [--cantidad 300] [--semilla 7] [--conserva CARPETA]

ANTES and DESPUES are build folders, each with `estabilidad` and its modules
`estabilidad-dibujo.so` and `estabilidad-ventana.so` (for example /work/base-build and build).
The studies: examples/*.w07, tests/fixtures/*.w07, validacion/referencias/estudios/*.w07 and
the seeded studies of tools/genera_estudios.py. For each study, both builds write:
--informe and --csv with the decimal point (LC_ALL=C.UTF-8) and the comma (LC_ALL=es_ES.UTF-8),
--json, the four PDF pages and the SVG plot (in one of the two locales, alternating by study);
then --json over every study in one call, in both locales. With a record of each build's own
(SQLite in the temporary folder): --registrar over every study, --historial of each,
--verificar of all, --verificar-registro. With one record made by ANTES (every study of it
registered, accounts, one, two and three signatures, and a signed file changed afterwards),
copied for each build: --informe, --json, --pdf-resultados, --verificar, --historial and
--expediente of those studies. And --validar, alone and with --pdf and --estudios (a folder of
laboratory studies with a veredictos.txt in which one verdict is wrong).

Each run's exit status, standard output, standard error and the file it writes are compared.
What varies from run to run is masked first: a PDF's /CreationDate and /ModDate; in the
record's outputs, the date and time of each entry when the record is each build's own; in
--validar, the build's identifier, the date and time, the machine and the system; the build's
folder wherever it is named. Every run gets a home folder of its own and QT_HASH_SEED=0 (the PDF
writer emits its fonts in hash order, which otherwise changes per process).

Prints one line per run that differs and the summary "N salidas comparadas, M diferencias";
status 0 only when nothing differs (1 when something does, 2 when the comparison cannot run).
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing left in tools/
sys.path.insert(0, str(Path(__file__).resolve().parent))
import genera_estudios  # noqa: E402

RAIZ = Path(__file__).resolve().parent.parent
PUNTO, COMA = "C.UTF-8", "es_ES.UTF-8"
PAGINAS = ["--pdf-info", "--pdf-resultados", "--pdf-grafica", "--pdf-todas"]

# Passwords of the shared record's accounts: the first line is the current one, a second one
# the new password an account must set before its first signature. Each holds neither its
# account's ID nor its name, as the password policy asks.
ADMIN = "Adm-9xQ!vR27"
CUENTAS = [("ana", "Ana Pérez", "analista", "Kq7-5tW#pL83", "Rm4-8rT&kM29"),
           ("eva", "Eva Ruiz", "revisor", "Zv7-7mK$zN41", "Wp2-2pD*wS58"),
           ("luz", "Luz Gómez", "aprobador", "Hx3-3hJ%qB65", "Tc6-6vF@cX17")]

FECHA_ENTRADA = re.compile(rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d")
FECHA_PDF = re.compile(rb"/(CreationDate|ModDate) \(D:[^)]*\)")
CAMPOS_VALIDAR = re.compile(rb"^(Compilaci\xc3\xb3n|Manifiesto|Fecha y hora|Equipo|Sistema operativo|Usuario):( *).*$", re.M)


class Programa:
    def __init__(self, nombre, carpeta, temporal):
        self.nombre = nombre
        self.carpeta = Path(carpeta).resolve()
        self.ejecutable = self.carpeta / "estabilidad"
        self.casa = temporal / f"casa-{nombre}"
        self.salida = temporal / f"salida-{nombre}"
        for d in (self.casa, self.salida, self.casa / "tmp"):
            d.mkdir(parents=True, exist_ok=True)

    def falta(self):
        for f in ("estabilidad", "estabilidad-dibujo.so", "estabilidad-ventana.so"):
            if not (self.carpeta / f).is_file():
                return self.carpeta / f
        return None

    def entorno(self, locale, casa=None):
        # Nothing of the caller's environment but PATH: no record, settings or locale of theirs.
        casa = casa or self.casa
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(casa),
                "XDG_CONFIG_HOME": str(casa / ".config"), "XDG_DATA_HOME": str(casa / ".local/share"),
                "XDG_CACHE_HOME": str(casa / ".cache"), "TMPDIR": str(casa / "tmp"),
                "LC_ALL": locale, "LANG": locale, "QT_QPA_PLATFORM": "offscreen", "QT_HASH_SEED": "0"}

    def ejecuta(self, argumentos, carpeta, locale=PUNTO, entrada=b"", casa=None):
        r = subprocess.run([str(self.ejecutable)] + argumentos, cwd=carpeta, env=self.entorno(locale, casa),
                           input=entrada, capture_output=True, timeout=300)
        return r.returncode, r.stdout, r.stderr


class Corrida:
    """One run asked of both builds: the arguments, its folder (under each build's own output
    folder), the file it writes, and what is masked in its streams and in that file (a PDF's
    dates by default), and whether it runs with a home of its own (casa_propia: a workstation
    that never saw a record)."""

    def __init__(self, nombre, argumentos, locale=PUNTO, archivo=None, carpeta=".", mascara=None,
                 mascara_archivo=None, casa_propia=False, prepara=None):
        self.nombre, self.argumentos, self.locale = nombre, argumentos, locale
        self.casa_propia, self.prepara = casa_propia, prepara
        self.archivo, self.carpeta, self.mascara = archivo, carpeta, mascara
        self.mascara_archivo = mascara_archivo or (sin_fechas_pdf if archivo and archivo.endswith(".pdf") else None)


def sin_fechas_pdf(datos):
    return FECHA_PDF.sub(lambda m: b"/" + m.group(1) + b" (D:0)", datos)


# A record made by each run has an identity of its own, drawn at random, and so a head
# whose hash differs from run to run: in a record of each build's own both are masked.
IDENTIDAD_REGISTRO = re.compile(rb"[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}")
HUELLA_CABEZA = re.compile(rb"(huella |huella_ultima_entrada\": \")[0-9a-f]{16}")


def sin_fechas_de_entradas(datos):
    datos = IDENTIDAD_REGISTRO.sub(b"<identidad>", FECHA_ENTRADA.sub(b"<fecha>", datos))
    return HUELLA_CABEZA.sub(lambda m: m.group(1) + b"<huella>", datos)


def sin_datos_de_la_corrida(datos):
    return CAMPOS_VALIDAR.sub(lambda m: m.group(1) + b":" + m.group(2) + b"<enmascarado>", datos)


def paginas_pdf(datos):
    return b"%d paginas" % len(re.findall(rb"/Type /Page\b", datos))


def resultado(programa, corrida):
    carpeta = programa.salida / corrida.carpeta  # an absolute carpeta stands as it is
    carpeta.mkdir(parents=True, exist_ok=True)
    if corrida.prepara:
        corrida.prepara()
    casa = None
    if corrida.casa_propia:
        casa = programa.casa.parent / (programa.casa.name + "-" + corrida.nombre.replace("/", "-").replace(" ", "-"))
        (casa / "tmp").mkdir(parents=True, exist_ok=True)
    estado, salida, errores = programa.ejecuta(corrida.argumentos, carpeta, corrida.locale, casa=casa)
    archivo = None
    if corrida.archivo and (carpeta / corrida.archivo).exists():
        archivo = (carpeta / corrida.archivo).read_bytes()
        (carpeta / corrida.archivo).unlink()
    propias = [(str(programa.carpeta).encode(), b"<programa>"), (str(programa.salida).encode(), b"<salida>"),
               (str(casa or programa.casa).encode(), b"<casa>")]

    def limpia(datos, mascara):
        if datos is None:
            return None
        for propia, nombre in propias:
            datos = datos.replace(propia, nombre)
        return mascara(datos) if mascara else datos

    return (estado, limpia(salida, corrida.mascara), limpia(errores, corrida.mascara),
            limpia(archivo, corrida.mascara_archivo))


def primera_diferencia(a, b):
    if a is None or b is None:
        return "no escrito por " + ("el primero" if a is None else "el segundo")
    if a.startswith(b"%PDF") or b"\0" in a:
        i = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        return f"byte {i} ({len(a)} / {len(b)} bytes)"
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            c = next((c for c, (u, v) in enumerate(zip(x, y)) if u != v), min(len(x), len(y)))
            desde = max(0, c - 20)
            return f"línea {i + 1}, columna {c + 1}: {x[desde:c + 40]!r} / {y[desde:c + 40]!r}"
    return f"{len(la)} / {len(lb)} líneas"


def compara(antes, despues, corrida):
    a = resultado(antes, corrida)
    b = resultado(despues, corrida)
    partes = []
    for nombre, x, y in zip(["estado", "salida estándar", "error estándar", "archivo"], a, b):
        if x != y:
            partes.append(f"estado {x} / {y}" if nombre == "estado" else f"{nombre}, {primera_diferencia(x, y)}")
    return corrida.nombre, partes


def corre(antes, despues, corridas, trabajos):
    diferencias = []
    with concurrent.futures.ThreadPoolExecutor(trabajos) as grupo:
        for nombre, partes in grupo.map(lambda c: compara(antes, despues, c), corridas):
            if partes:
                diferencias.append(f"{nombre}: {'; '.join(partes)}")
                print(diferencias[-1], flush=True)
    return len(corridas), diferencias


def reune_estudios(temporal, cantidad, semilla):
    carpeta = temporal / "estudios"
    carpeta.mkdir()
    for prefijo, origen in [("ej", RAIZ / "examples"), ("fx", RAIZ / "tests/fixtures"),
                            ("ref", RAIZ / "validacion/referencias/estudios")]:
        for f in sorted(origen.glob("*.w07")):
            shutil.copyfile(f, carpeta / f"{prefijo}-{f.name}")
    genera_estudios.genera(carpeta, cantidad, semilla)
    return sorted(p.name for p in carpeta.glob("*.w07"))


def corridas_de_estudios(estudios):
    corridas = []
    for i, e in enumerate(estudios):
        ruta = f"../estudios/{e}"
        base = e[:-4]
        for locale, sufijo in [(PUNTO, "punto"), (COMA, "coma")]:
            corridas.append(Corrida(f"--informe {e} ({sufijo})", ["--informe", ruta], locale))
            corridas.append(Corrida(f"--csv {e} ({sufijo})", ["--csv", ruta], locale))
        corridas.append(Corrida(f"--json {e}", ["--json", ruta]))
        locale = PUNTO if i % 2 == 0 else COMA
        for pagina in PAGINAS:
            salida = f"{base}{pagina}.pdf"
            corridas.append(Corrida(f"{pagina} {e}", [pagina, salida, ruta], locale, archivo=salida))
        salida = f"{base}.svg"
        corridas.append(Corrida(f"--svg-grafica {e}", ["--svg-grafica", salida, ruta], locale, archivo=salida))
    todos = [f"../estudios/{e}" for e in estudios]
    for locale, sufijo in [(PUNTO, "punto"), (COMA, "coma")]:
        corridas.append(Corrida(f"--json de todos ({sufijo})", ["--json"] + todos, locale))
    corridas += [Corrida("--help", ["--help"]), Corrida("--version", ["--version"]),
                 Corrida("--informe sin estudio", ["--informe"]),
                 Corrida("opción desconocida", ["--no-existe", "../estudios/" + estudios[0]]),
                 Corrida("--pdf-info sin estudio", ["--pdf-info", "x.pdf"], archivo="x.pdf")]
    return corridas


def registro_propio(antes, despues, estudios, trabajos):
    """Each build's own record: the incorporation first, then what reads it."""
    registro = ["--registro", "sqlite:registro.sqlite"]
    todos = [f"../../estudios/{e}" for e in estudios]
    primero = [Corrida("--registrar de todos", registro + ["--registrar"] + todos, carpeta="registro"),
               Corrida("--registrar de nuevo", registro + ["--registrar"] + todos[:5], carpeta="registro")]
    n1, d1 = corre(antes, despues, primero, 1)
    lectura = [Corrida(f"--historial {e} (registro propio)", registro + ["--historial", f"../../estudios/{e}"],
                       carpeta="registro", mascara=sin_fechas_de_entradas) for e in estudios]
    lectura += [Corrida("--verificar de todos (registro propio)", registro + ["--verificar"] + todos,
                        carpeta="registro", mascara=sin_fechas_de_entradas),
                Corrida("--verificar-registro (registro propio)", registro + ["--verificar-registro"],
                        carpeta="registro", mascara=sin_fechas_de_entradas)]
    n2, d2 = corre(antes, despues, lectura, trabajos)
    return n1 + n2, d1 + d2


def prepara_registro_firmado(antes, estudios, temporal):
    """A record made once by the first build, for both to read: the studies registered,
    accounts, signatures of one, two and three meanings, and a signed file changed later.
    Returns the studies and the folder that holds them with the record."""
    carpeta = temporal / "firmado"
    carpeta.mkdir()
    elegidos = [e for e in estudios if e.startswith("ej-")] + [e for e in estudios if e.startswith("ref-")][:3]
    elegidos += [e for e in estudios if e.startswith("gen-")][:6]
    for e in elegidos:
        shutil.copyfile(temporal / "estudios" / e, carpeta / e)

    def pide(argumentos, claves=()):
        entrada = "".join(c + "\n" for c in claves).encode()
        estado, salida, errores = antes.ejecuta(["--registro", "sqlite:registro.sqlite"] + argumentos, carpeta,
                                                entrada=entrada)
        if estado != 0 and argumentos[0] != "--registrar":  # a study that cannot be read is refused there
            raise RuntimeError("el registro firmado no se pudo preparar: " + " ".join(argumentos) + ": "
                               + (salida + errores).decode(errors="replace"))

    pide(["--registrar"] + elegidos)
    # A build that reviews histories signs "Revisado por" only after the reviewer's review.
    revisa = b"--revisar-historial" in antes.ejecuta(["--help"], carpeta)[1]
    pide(["--usuario-alta", "admin", "--nombre", "Administración del laboratorio", "--rol", "administrador"], [ADMIN])
    claves = {}
    for cuenta, nombre, rol, primera, nueva in CUENTAS:
        pide(["--usuario-alta", cuenta, "--nombre", nombre, "--rol", rol, "--como", "admin"], [ADMIN, primera])
        claves[cuenta] = [primera, nueva]  # the first signature sets the account's own password
    # The first study signed by all three, the next one once and the third twice.
    for archivo, cuantas in [(elegidos[0], 3), (elegidos[1], 1), (elegidos[2], 2)]:
        for (cuenta, _, _, _, nueva), significado in list(zip(CUENTAS, ["realizado", "revisado", "aprobado"]))[:cuantas]:
            if revisa and significado == "revisado":
                pide(["--revisar-historial", archivo, "--usuario", cuenta], claves[cuenta])
                claves[cuenta] = [nueva]
            pide(["--firmar", archivo, "--usuario", cuenta, "--significado", significado], claves[cuenta])
            claves[cuenta] = [nueva]
    # A signed study changed afterwards: its bytes are no recorded state.
    datos = (carpeta / elegidos[2]).read_bytes()
    (carpeta / ("cambiado-" + elegidos[2])).write_bytes(b"X" + datos[1:])
    return elegidos + ["cambiado-" + elegidos[2]], carpeta


def registro_firmado(antes, despues, estudios, temporal):
    """Every run in the folder where the studies were signed (a study elsewhere is a copy, whose
    pages are not signed), one after the other, each from the record as it was prepared and
    from a workstation that never saw it: what a run records (its issue) moves no other run's
    head."""
    elegidos, carpeta = prepara_registro_firmado(antes, estudios, temporal)
    preparado = temporal / "firmado-preparado"
    preparado.mkdir()
    for f in carpeta.glob("registro.sqlite*"):
        shutil.copyfile(f, preparado / f.name)

    def devuelve():
        for f in carpeta.glob("registro.sqlite*"):
            f.unlink()
        for f in preparado.iterdir():
            shutil.copyfile(f, carpeta / f.name)

    registro = ["--registro", "sqlite:registro.sqlite"]
    corridas = []
    for e in elegidos:
        corridas += [Corrida(f"--informe {e} (registro firmado)", registro + ["--informe", e], carpeta="firmado"),
                     Corrida(f"--historial {e} (registro firmado)", registro + ["--historial", e], carpeta="firmado"),
                     Corrida(f"--pdf-resultados {e} (registro firmado)",
                             registro + ["--pdf-resultados", e + ".pdf", e], carpeta="firmado", archivo=e + ".pdf"),
                     Corrida(f"--expediente {e} (registro firmado)",
                             registro + ["--expediente", e + ".x.pdf", e], carpeta="firmado", archivo=e + ".x.pdf")]
    # The JSON names the head after its own issue, an entry whose instant is the run's.
    corridas += [Corrida("--json (registro firmado)", registro + ["--json"] + elegidos, carpeta="firmado",
                         mascara=lambda datos: HUELLA_CABEZA.sub(lambda m: m.group(1) + b"<huella>", datos)),
                 Corrida("--verificar (registro firmado)", registro + ["--verificar"] + elegidos, carpeta="firmado"),
                 Corrida("--usuarios (registro firmado)", registro + ["--usuarios"], carpeta="firmado"),
                 Corrida("--verificar-registro (registro firmado)", registro + ["--verificar-registro"],
                         carpeta="firmado")]
    for c in corridas:
        c.carpeta, c.casa_propia, c.prepara = str(carpeta), True, devuelve
    return corre(antes, despues, corridas, 1)


def prepara_estudios_del_laboratorio(antes, estudios, temporal):
    """A folder for --validar --estudios: some studies, one that fails, and veredictos.txt with
    the first build's verdicts but one turned round."""
    carpeta = temporal / "laboratorio"
    carpeta.mkdir()
    elegidos = [e for e in estudios if e.startswith(("ej-", "ref-0"))][:12]
    for e in elegidos:
        shutil.copyfile(temporal / "estudios" / e, carpeta / e)
    estado, salida, _ = antes.ejecuta(["--json"] + elegidos, carpeta)
    lineas = ["# veredictos esperados"]
    for i, objeto in enumerate(json.loads(salida)):
        if "resultados" not in objeto:
            continue
        veredictos = ["ESTABLE" if r["estable"] else "INESTABLE" for r in objeto["resultados"]]
        if i == 1:
            veredictos[0] = "INESTABLE" if veredictos[0] == "ESTABLE" else "ESTABLE"
        lineas.append(f"{objeto['archivo']} = {', '.join(veredictos)}")
    (carpeta / "veredictos.txt").write_text("\n".join(lineas) + "\n", encoding="utf-8")


def validaciones(antes, estudios, temporal):
    prepara_estudios_del_laboratorio(antes, estudios, temporal)
    return [Corrida("--validar", ["--validar"], mascara=sin_datos_de_la_corrida),
            Corrida("--validar --estudios", ["--validar", "--estudios", "../laboratorio"],
                    mascara=sin_datos_de_la_corrida),
            Corrida("--validar --pdf (páginas)", ["--validar", "--pdf", "validacion.pdf"], archivo="validacion.pdf",
                    mascara=sin_datos_de_la_corrida, mascara_archivo=paginas_pdf)]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("antes")
    p.add_argument("despues")
    p.add_argument("-j", "--trabajos", type=int, default=min(6, os.cpu_count() or 1))
    p.add_argument("--cantidad", type=int, default=300, help="estudios generados")
    p.add_argument("--semilla", type=int, default=7)
    p.add_argument("--conserva", help="carpeta de trabajo que se conserva (por omisión, una temporal que se borra)")
    a = p.parse_args()

    temporal = Path(a.conserva) if a.conserva else Path(tempfile.mkdtemp(prefix="compara-salidas-"))
    if a.conserva:
        shutil.rmtree(temporal, ignore_errors=True)
        temporal.mkdir(parents=True)
    temporal = temporal.resolve()
    try:
        antes = Programa("antes", a.antes, temporal)
        despues = Programa("despues", a.despues, temporal)
        for prog in (antes, despues):
            if prog.falta():
                print(f"compara_salidas: falta {prog.falta()}", file=sys.stderr)
                return 2
        estudios = reune_estudios(temporal, a.cantidad, a.semilla)
        total, diferencias = 0, []
        for paso in (lambda: corre(antes, despues, corridas_de_estudios(estudios) +
                                   validaciones(antes, estudios, temporal), a.trabajos),
                     lambda: registro_propio(antes, despues, estudios, a.trabajos),
                     lambda: registro_firmado(antes, despues, estudios, temporal)):
            n, d = paso()
            total += n
            diferencias += d
        print(f"{total} salidas comparadas, {len(diferencias)} diferencias")
        return 1 if diferencias else 0
    except (RuntimeError, OSError, subprocess.SubprocessError) as e:
        print(f"compara_salidas: {e}", file=sys.stderr)
        return 2
    finally:
        if not a.conserva:
            shutil.rmtree(temporal, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
