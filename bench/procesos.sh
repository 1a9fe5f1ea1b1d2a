#!/usr/bin/env bash
# What users wait for, timed as whole processes side by side, each against a bare Qt
# program doing the least of the same kind; prints ratios (program / baseline), never
# absolute times, which depend on the machine:
#   1. the start to the first painted main window (bench_primera_pintura, main()'s window
#      start) against a bare QApplication whose QMainWindow has the same menus, shown the
#      same way (base_primera_pintura);
#   2. "estabilidad --informe" on the worked example against a bare QCoreApplication that
#      prints one line (base_informe).
# Runs alternate in pairs (order swapped every round) so that a slower moment of the
# machine weighs on both. Usage: bench/procesos.sh [rounds, default 30].
# The windows use the offscreen platform; ESTABILIDAD_BENCH_PANTALLA=xvfb starts a
# virtual X display (Xvfb) and uses it instead.
set -euo pipefail
cd "$(dirname "$0")/.."
rondas=${1:-30}

cmake --preset default >/dev/null
cmake --build --preset default --target estabilidad bench_primera_pintura base_primera_pintura base_informe >/dev/null

if [[ "${ESTABILIDAD_BENCH_PANTALLA:-offscreen}" == xvfb ]]; then
  pantalla=:97
  Xvfb "$pantalla" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [[ -S /tmp/.X11-unix/X${pantalla#:} ]] && break; sleep 0.1; done
  export DISPLAY=$pantalla QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi

estudio=examples/ejemplo-trabajado.w07
programa_ventana() { build/bench/bench_primera_pintura; }
base_ventana() { build/bench/base_primera_pintura; }
programa_informe() { build/estabilidad --informe "$estudio"; }
base_informe() { build/bench/base_informe; }

# Milliseconds of one run; a run that fails ends the script.
tiempo() {
  local inicio=$EPOCHREALTIME
  if ! "$1" >/dev/null 2>&1; then
    echo "falló: $1" >&2
    exit 1
  fi
  local fin=$EPOCHREALTIME
  awk -v a="$inicio" -v b="$fin" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
}

mediana() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cuartil() { sort -g | awk -v q="$1" '{ v[NR] = $1 } END { i = int(q * (NR - 1)) + 1; print v[i] }'; }

# compara TITLE PROGRAM BASELINE: the ratio of the medians, and the middle half of the
# ratios of the pairs.
compara() {
  local titulo=$1 programa=$2 base=$3 i a b
  local -a tp=() tb=() razones=()
  tiempo "$programa" >/dev/null
  tiempo "$base" >/dev/null
  for ((i = 0; i < rondas; i++)); do
    if ((i % 2)); then
      b=$(tiempo "$base"); a=$(tiempo "$programa")
    else
      a=$(tiempo "$programa"); b=$(tiempo "$base")
    fi
    tp+=("$a"); tb+=("$b")
    razones+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }')")
  done
  local mp mb q1 q3
  mp=$(printf '%s\n' "${tp[@]}" | mediana)
  mb=$(printf '%s\n' "${tb[@]}" | mediana)
  q1=$(printf '%s\n' "${razones[@]}" | cuartil 0.25)
  q3=$(printf '%s\n' "${razones[@]}" | cuartil 0.75)
  awk -v t="$titulo" -v a="$mp" -v b="$mb" -v q1="$q1" -v q3="$q3" -v n="$rondas" \
    'BEGIN { printf "%s: %.2f× (pares: mitad central %.2f×–%.2f×; %d pares)\n", t, a / b, q1, q3, n }'
}

echo "Plataforma: $QT_QPA_PLATFORM"
compara "Arranque hasta la primera pintura de la ventana principal / Qt con los mismos menús" programa_ventana base_ventana
compara "estabilidad --informe / QCoreApplication que escribe una línea" programa_informe base_informe
