#!/usr/bin/env bash
# Screenshots of the window program with a study open, one per window, taken under Xvfb
# with a fixed screen and no window manager (the same pixels on every run), so that two
# builds can be compared pixel for pixel:
#   tools/capturas_ventanas.sh BUILD_FOLDER OUT_FOLDER [STUDY.w07]
#   tools/capturas_ventanas.sh --compara FOLDER_A FOLDER_B
# The first form writes OUT_FOLDER/<window>.png for the main window with the study open,
# the results, report, plot and detail windows, and the print choice dialog. Each one is
# a fresh run of BUILD_FOLDER/estabilidad with settings and a record of its own, the study
# at the same path every time (its path shows in the title), the pointer in a corner, a
# field's caret caught at the start of its blink.
# The second compares the PNGs of both folders with ImageMagick's `compare -metric AE`
# (the count of differing pixels) and ends with status 1 if any differs.
# Needs: Xvfb, xdotool, ImageMagick (xvfb, xdotool, imagemagick).
set -euo pipefail

ventanas=(principal resultados informe grafica detalle impresion)

if [ "${1:-}" = "--compara" ]; then
  [ $# -eq 3 ] || { echo "uso: $0 --compara CARPETA_A CARPETA_B" >&2; exit 2; }
  estado=0
  for v in "${ventanas[@]}"; do
    # compare writes the count to the error stream and exits 1 when the images differ.
    n=$(compare -metric AE "$2/$v.png" "$3/$v.png" null: 2>&1 || true)
    echo "$v: $n"
    [ "$n" = "0" ] || estado=1
  done
  exit $estado
fi

[ $# -ge 2 ] || { echo "uso: $0 CARPETA_DE_COMPILACION CARPETA_DE_SALIDA [ESTUDIO.w07]" >&2; exit 2; }
programa=$(realpath "$1")/estabilidad
salida=$(realpath -m "$2")
estudio=${3:-$(dirname "$0")/../examples/ejemplo-trabajado.w07}
[ -x "$programa" ] || { echo "no existe $programa" >&2; exit 2; }
mkdir -p "$salida"

pantalla=:${CAPTURAS_PANTALLA:-71}
fijo=/tmp/capturas-estabilidad # the study's path, the same for every build
rm -rf "$fijo"
mkdir -p "$fijo"
cp "$estudio" "$fijo/ejemplo-trabajado.w07"

Xvfb "$pantalla" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY=$pantalla xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

# The keys that bring each window up, from the main window with the study open.
teclas() {
  case $1 in
    principal) ;;
    resultados) echo "alt+c c" ;;
    informe) echo "alt+c i" ;;
    grafica) echo "alt+c g" ;;
    detalle) echo "alt+c d" ;;
    impresion) echo "alt+a i Return" ;;
  esac
}

for v in "${ventanas[@]}"; do
  casa=$(mktemp -d)
  env -i PATH="$PATH" HOME="$casa" XDG_CONFIG_HOME="$casa/config" XDG_DATA_HOME="$casa/data" \
    XDG_RUNTIME_DIR="$casa" LANG=C.UTF-8 DISPLAY="$pantalla" \
    "$programa" "$fijo/ejemplo-trabajado.w07" >/dev/null 2>&1 &
  pid=$!
  DISPLAY=$pantalla xdotool mousemove 1023 767
  DISPLAY=$pantalla xdotool search --sync --onlyvisible --name 'Estabilidad' >/dev/null
  sleep 4.5 # the splash closes after 3 s
  for t in $(teclas "$v"); do
    DISPLAY=$pantalla xdotool key "$t"
    sleep 0.4
  done
  sleep 1.5
  # A key the field ignores shows the caret and starts its blink over: the capture sees it on.
  if [ "$v" = principal ]; then DISPLAY=$pantalla xdotool key End; fi
  DISPLAY=$pantalla import -window root "$salida/$v.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$casa"
  echo "$salida/$v.png"
done
