#!/usr/bin/env bash
# Builds the reader's libFuzzer target with clang, ASan and UBSan, apart from the
# default build, and gathers the seed corpus from examples/ and tests/fixtures/.
#   fuzz/build.sh [OUT_DIR]        (default: build-fuzz beside fuzz/)
# Then run, e.g. for five minutes:
#   OUT/lee_w07 -max_total_time=300 OUT/corpus OUT/semillas
set -euo pipefail

RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
SALIDA="${1:-$RAIZ/build-fuzz}"
CXX="${CXX_FUZZ:-clang++-14}"

if ! command -v "$CXX" >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    apt-get install -y clang-14 libclang-rt-14-dev
fi

mkdir -p "$SALIDA/corpus" "$SALIDA/semillas"
cp "$RAIZ"/examples/*.w07 "$RAIZ"/tests/fixtures/*.w07 "$SALIDA/semillas/"

"$CXX" -std=c++20 -g -O1 -fPIC \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$RAIZ/src" $(pkg-config --cflags Qt6Core) \
    "$RAIZ/fuzz/lee_w07.cpp" \
    "$RAIZ/src/files/Uarchivo.cpp" \
    "$RAIZ/src/rtl/Conversiones.cpp" \
    "$RAIZ/src/rtl/Cp1252.cpp" \
    "$RAIZ/src/rtl/ErrorAplicacion.cpp" \
    "$RAIZ/src/study/TRejilla.cpp" \
    $(pkg-config --libs Qt6Core) \
    -o "$SALIDA/lee_w07"

echo "Built $SALIDA/lee_w07; run: $SALIDA/lee_w07 -max_total_time=300 $SALIDA/corpus $SALIDA/semillas"
