#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, apart from the default
# build, and gathers each target's seed corpus:
#   lee_w07  the study-file reader; seeds from fuzz/semillas/lee_w07/, examples/ and
#            tests/fixtures/
#   numeros  StrToInt, StrToFloat, FormatoGeneral and message quoting against
#            models; seeds from fuzz/semillas/numeros/
#   fuzz/build.sh [OUT_DIR]        (default: build-fuzz beside fuzz/)
# Then run one, e.g. for five minutes (or use fuzz/run.sh TARGET SECONDS):
#   OUT/lee_w07 -max_total_time=300 OUT/corpus/lee_w07 OUT/semillas/lee_w07
set -euo pipefail

RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
SALIDA="${1:-$RAIZ/build-fuzz}"
CXX="${CXX_FUZZ:-clang++-14}"

if ! command -v "$CXX" >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    apt-get install -y clang-14 libclang-rt-14-dev
fi

for objetivo in lee_w07 numeros; do
    mkdir -p "$SALIDA/corpus/$objetivo" "$SALIDA/semillas/$objetivo"
    cp "$RAIZ"/fuzz/semillas/$objetivo/* "$SALIDA/semillas/$objetivo/"
done
cp "$RAIZ"/examples/*.w07 "$RAIZ"/tests/fixtures/*.w07 "$SALIDA/semillas/lee_w07/"

compila() { # target, then the sources it needs besides its own
    local objetivo="$1"
    shift
    # shellcheck disable=SC2046  # pkg-config flags are meant to split
    "$CXX" -std=c++20 -g -O1 -fPIC \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$RAIZ/src" $(pkg-config --cflags Qt6Core) \
        "$RAIZ/fuzz/$objetivo.cpp" "${@/#/$RAIZ/src/}" \
        $(pkg-config --libs Qt6Core) \
        -o "$SALIDA/$objetivo"
    echo "Built $SALIDA/$objetivo"
}

compila lee_w07 files/Uarchivo.cpp rtl/Conversiones.cpp rtl/Cp1252.cpp rtl/ErrorAplicacion.cpp study/TRejilla.cpp &
lee=$!
compila numeros rtl/Conversiones.cpp rtl/ErrorAplicacion.cpp rtl/FormatoGeneral.cpp &
numeros=$!
fallo=0
wait "$lee" || fallo=1
wait "$numeros" || fallo=1
[ "$fallo" = 0 ] || { echo "fuzz/build.sh: a target did not build" >&2; exit 1; }

echo "Run: $SALIDA/TARGET -max_total_time=300 $SALIDA/corpus/TARGET $SALIDA/semillas/TARGET"
