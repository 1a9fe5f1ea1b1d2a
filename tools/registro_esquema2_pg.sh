#!/bin/bash
# Writes tests/fixtures/registro-anterior-pg/esquema-2.sql: a PostgreSQL record as an earlier
# build of the program made it (schema version 2: every write through the server's
# functions, before they took acceptance criteria), created by its owner with the first
# administrator "admin" and one study incorporated, dumped with its rows. The tests load it
# as the records' owner, on a server where the login "admin" exists, and upgrade it.
#
#   tools/registro_esquema2_pg.sh BUILD [OUT]
#
# BUILD: the earlier build tree, holding `estabilidad`, whose PostgreSQL schema is 2.
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
base=${1:?el árbol de compilación anterior}
salida=${2:-$raiz/tests/fixtures/registro-anterior-pg/esquema-2.sql}
bin=$(ls -d /usr/lib/postgresql/*/bin | tail -n 1)

trabajo=$(mktemp -d)
chmod 755 "$trabajo"
como=()
if [ "$(id -u)" = 0 ]; then
    chown nobody "$trabajo"
    como=(runuser -u nobody --)
fi
trap '"${como[@]}" "$bin/pg_ctl" -D "$trabajo/datos" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$trabajo"' EXIT
"${como[@]}" "$bin/initdb" -D "$trabajo/datos" -U administrador -A trust -E UTF8 --locale=C -N >/dev/null
"${como[@]}" "$bin/pg_ctl" -D "$trabajo/datos" -l "$trabajo/log" -w \
    -o "-k $trabajo -p 54392 -c listen_addresses=''" start >/dev/null
psql=("$bin/psql" -X -q -h "$trabajo" -p 54392)
"${psql[@]}" -U administrador -d postgres -c 'CREATE ROLE dueno LOGIN CREATEROLE' -c 'CREATE DATABASE anterior OWNER dueno'
direccion="postgresql://dueno@/anterior?host=$trabajo&port=54392"
echo 'Admin-clave-1' | HOME=$trabajo "$base/estabilidad" --registro "$direccion" --registro-crear \
    --administrador admin --nombre "Administración" >/dev/null
cp "$raiz/examples/ejemplo-trabajado.w07" "$trabajo/estudio.w07"
HOME=$trabajo "$base/estabilidad" --registro "$direccion" --registrar "$trabajo/estudio.w07" >/dev/null
volcado=("$bin/pg_dump" -h "$trabajo" -p 54392 -U dueno --no-owner --schema=estabilidad anterior)
{
    echo "-- A PostgreSQL record as $(basename "$base")'s program made it (schema 2), with its rows."
    echo "-- Written by tools/registro_esquema2_pg.sh; load it as the records' owner."
    "${volcado[@]}" --schema-only | grep -v '^SET \|^SELECT pg_catalog.set_config\|^--\|^$\|^\\'
    for t in esquema entradas cambios contenidos; do
        echo "ALTER TABLE estabilidad.$t DISABLE TRIGGER USER;"
        "${volcado[@]}" --data-only --inserts --table="estabilidad.$t" | { grep '^INSERT ' || true; }
        echo "ALTER TABLE estabilidad.$t ENABLE TRIGGER USER;"
    done
} >"$salida"
echo "$salida"
