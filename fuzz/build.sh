#!/usr/bin/env bash
# Builds the libFuzzer targets through the fuzz preset (clang-14, ASan, UBSan, coverage
# in the whole core library) into build-fuzz/, and gathers each target's seed corpus:
#   lee_w07  the study-file reader; seeds from fuzz/semillas/lee_w07/, examples/ and
#            tests/fixtures/
#   numeros  StrToInt, StrToFloat, FormatoGeneral and message quoting against
#            models; seeds from fuzz/semillas/numeros/
# Then run one with fuzz/run.sh TARGET SECONDS.
set -euo pipefail

RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
SALIDA="$RAIZ/build-fuzz"
cd "$RAIZ"

if ! command -v clang++-14 >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target lee_w07 numeros

for objetivo in lee_w07 numeros; do
    mkdir -p "$SALIDA/corpus/$objetivo" "$SALIDA/semillas/$objetivo"
    cp "$RAIZ"/fuzz/semillas/$objetivo/* "$SALIDA/semillas/$objetivo/"
done
cp "$RAIZ"/examples/*.w07 "$RAIZ"/tests/fixtures/*.w07 "$SALIDA/semillas/lee_w07/"
echo "Built $SALIDA/fuzz/lee_w07 and $SALIDA/fuzz/numeros; run one with fuzz/run.sh TARGET SECONDS"
