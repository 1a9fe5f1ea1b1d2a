#!/usr/bin/env bash
# Builds the Debian package of the program in build-paquete/ (into /usr, no tests, stripped).
# Install it with: apt-get install ./build-paquete/estabilidad_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --workflow --preset paquete
ls -1 "$PWD"/build-paquete/estabilidad_*.deb
