#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/build.sh) and runs one of them for a given time.
#   fuzz/run.sh TARGET SECONDS      TARGET: lee_w07 or numeros
# New inputs go to build-fuzz/corpus/TARGET (outside the repository); a finding leaves
# crash-*, leak-* or timeout-* in build-fuzz/. Extra libFuzzer flags may follow in
# FUZZ_FLAGS, e.g. FUZZ_FLAGS="-jobs=2 -workers=2".
set -euo pipefail

RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
    echo "uso: $0 OBJETIVO SEGUNDOS   (OBJETIVO: lee_w07 o numeros)" >&2
    exit 2
fi
OBJETIVO="$1"
SEGUNDOS="$2"
case "$OBJETIVO" in
    lee_w07|numeros) ;;
    *) echo "objetivo desconocido: $OBJETIVO (lee_w07 o numeros)" >&2; exit 2 ;;
esac

"$RAIZ/fuzz/build.sh"
SALIDA="$RAIZ/build-fuzz"
cd "$SALIDA"
# shellcheck disable=SC2086
exec "./fuzz/$OBJETIVO" -max_total_time="$SEGUNDOS" -print_final_stats=1 ${FUZZ_FLAGS:-} \
    -artifact_prefix="$SALIDA/" "corpus/$OBJETIVO" "semillas/$OBJETIVO"
