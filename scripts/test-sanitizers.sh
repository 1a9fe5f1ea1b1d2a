#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/); any report fails the run. CI runs it after scripts/test.sh.
# Two jobs for the build and two for the tests, whatever the machine: both are
# memory-hungry under the sanitizers, and CI may have no more than 2 cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan-ubsan -DESTABILIDAD_WERROR="${ESTABILIDAD_WERROR:-OFF}"
cmake --build --preset asan-ubsan -j 2
ctest --preset asan-ubsan -j 2
