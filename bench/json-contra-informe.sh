#!/usr/bin/env bash
# Whole-process cost of the batch export: one `estabilidad --json` call over N study
# files against N `estabilidad --informe` calls, one per file (a process start each).
# Usage: bench/json-contra-informe.sh [program] [N]   (defaults: build/estabilidad, 500)
set -euo pipefail
cd "$(dirname "$0")/.."
programa=$(realpath "${1:-build/estabilidad}")
n=${2:-500}
carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT

# The example studies in turn: 2, 3 and 10 conditions, table cells and otherwise.
ejemplos=(examples/*.w07)
archivos=()
for ((i = 0; i < n; ++i)); do
    archivos+=("$carpeta/estudio-$i.w07")
    cp "${ejemplos[i % ${#ejemplos[@]}]}" "${archivos[i]}"
done
export QT_QPA_PLATFORM=offscreen

inicio=$(date +%s.%N)
"$programa" --json "${archivos[@]}" > "$carpeta/salida.json"
medio=$(date +%s.%N)
for f in "${archivos[@]}"; do
    "$programa" --informe "$f" > /dev/null 2>&1
done
fin=$(date +%s.%N)

objetos=$(grep -c '"archivo"' "$carpeta/salida.json")
[ "$objetos" -eq "$n" ] || { echo "--json wrote $objetos objects for $n files" >&2; exit 1; }
awk -v a="$inicio" -v b="$medio" -v c="$fin" -v n="$n" 'BEGIN {
    j = b - a; i = c - b
    printf "--json, one call, %d studies: %8.3f s  (%6.2f ms per study)\n", n, j, 1000 * j / n
    printf "--informe, %d calls:         %8.3f s  (%6.2f ms per study)\n", n, i, 1000 * i / n
    printf "--json takes %.1f %% of the time (%.0f times faster)\n", 100 * j / i, i / j
}'
