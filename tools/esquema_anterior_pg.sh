#!/bin/bash
# Writes tests/fixtures/registro-anterior-pg/esquema-1.sql: the schema an earlier build of
# the program made for a PostgreSQL record (schema version 1, before every write went
# through the server's functions), dumped without rows. The tests load it as the
# records' owner and fill it with the rows of tests/fixtures/registro-anterior (written by
# that build), as a record of that build, and upgrade it. esquema-2.sql is the same for
# the build that made schema 2 (every write through the functions, before the history's
# review): tools/esquema_anterior_pg.sh BUILD OUT 2.
#
#   tools/esquema_anterior_pg.sh [BUILD [OUT [VERSION]]]
#
# BUILD: the earlier build tree (default /work/base-build), holding `estabilidad`.
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-/work/base-build}
salida=${2:-$raiz/tests/fixtures/registro-anterior-pg/esquema-1.sql}
version=${3:-1}
bin=$(ls -d /usr/lib/postgresql/*/bin | tail -n 1)

trabajo=$(mktemp -d)
como=()
if [ "$(id -u)" = 0 ]; then
    chown nobody "$trabajo"
    como=(runuser -u nobody --)
fi
trap '"${como[@]}" "$bin/pg_ctl" -D "$trabajo/datos" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$trabajo"' EXIT
"${como[@]}" "$bin/initdb" -D "$trabajo/datos" -U administrador -A trust -E UTF8 --locale=C -N >/dev/null
"${como[@]}" "$bin/pg_ctl" -D "$trabajo/datos" -l "$trabajo/log" -w \
    -o "-k $trabajo -p 54391 -c listen_addresses=''" start >/dev/null
psql=("$bin/psql" -X -q -h "$trabajo" -p 54391)
"${psql[@]}" -U administrador -d postgres -c 'CREATE ROLE dueno LOGIN CREATEROLE' -c 'CREATE DATABASE anterior OWNER dueno'
"$base/estabilidad" --registro "postgresql://dueno@/anterior?host=$trabajo&port=54391" --registro-crear >/dev/null
{
    echo "-- The schema of a PostgreSQL record as $(basename "$base")'s program made it (schema $version), without rows."
    echo "-- Written by tools/esquema_anterior_pg.sh; load it as the records' owner."
    "$bin/pg_dump" -h "$trabajo" -p 54391 -U dueno --schema-only --no-owner --schema=estabilidad anterior |
        grep -v '^SET \|^SELECT pg_catalog.set_config\|^--\|^$\|^\\'
} >"$salida"
echo "$salida"
