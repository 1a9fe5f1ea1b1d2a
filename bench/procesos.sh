#!/usr/bin/env bash
# The whole-process benchmarks against their bare Qt baselines (procesos.py says which).
# Usage: bench/procesos.sh [rounds, default 30]
exec python3 "$(dirname "$0")/procesos.py" "$@"
