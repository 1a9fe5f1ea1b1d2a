#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# ESTABILIDAD_WERROR=ON makes every compiler warning an error (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default -DESTABILIDAD_WERROR="${ESTABILIDAD_WERROR:-OFF}"
cmake --build --preset default
ctest --preset default
