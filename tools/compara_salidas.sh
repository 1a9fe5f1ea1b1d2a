#!/bin/bash
# Compares every output of two builds byte for byte: tools/compara_salidas.sh ANTES DESPUES [-j N]
# (see tools/compara_salidas.py for what runs and what is masked).
exec python3 "$(dirname "$0")/compara_salidas.py" "$@"
