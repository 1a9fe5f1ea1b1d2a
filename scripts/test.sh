#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# ESTABILIDAD_WERROR=ON makes every compiler warning an error (CI sets it).
# The build takes as many jobs as the build tool picks for the machine (Ninja: its cores;
# CMAKE_BUILD_PARALLEL_LEVEL sets another count), the tests one a core (CTEST_PARALLEL_LEVEL
# sets another count).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default -DESTABILIDAD_WERROR="${ESTABILIDAD_WERROR:-OFF}"
cmake --build --preset default
ctest --preset default -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
