#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/); any report fails the run. CI runs it after scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan-ubsan -DESTABILIDAD_WERROR="${ESTABILIDAD_WERROR:-OFF}"
cmake --build --preset asan-ubsan
ctest --preset asan-ubsan
