#!/bin/bash
# Writes the fixture tests/fixtures/registro-anterior/: a small SQLite record made by an
# earlier build of the program, the study files it speaks of, and what that build said of
# them (*.txt), so a later program is checked to read it exactly as it did.
#
#   tools/registro_anterior.sh [BUILD [COMMIT [OUT]]]
#
# BUILD: the earlier build tree (default /work/base-build), holding `estabilidad` and
# `src/core/libcore.a`; COMMIT: the sources it was built from (default 6034c51, the
# last one before stored keys and shown words parted); OUT: the fixture folder.
# What only the window writes (saves with their reasons, issues) is written by
# tools/registro_anterior.cpp, compiled here against that commit's headers and that
# build's core library; everything else by the build's own command line.
#
# The record holds: a first administrator, an analyst and a reviewer; study A saved
# new, then changed with a reason, printed, previewed and exported, signed "realizado"
# and, after a wrong password, "revisado"; study B taken in as found, signed, then changed
# with a reason (its signature annulled) and previewed as PDF; two more accounts through
# every step an account takes (locked by wrong passwords, unlocked, reset, locked by
# hand, given up) and the passwords' lifetime.
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-/work/base-build}
commit=${2:-6034c51}
salida=${3:-$raiz/tests/fixtures/registro-anterior}
programa=$base/estabilidad

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT

# The earlier sources' headers and the driver built on them.
git -C "$raiz" archive "$commit" src | tar -x -C "$trabajo"
version=$(git -C "$raiz" show "$commit:CMakeLists.txt" | sed -n 's/^project(estabilidad VERSION \([0-9.]*\).*/\1/p')
g++ -std=c++20 -O1 -fPIC -DQT_NO_DEBUG "-DESTABILIDAD_VERSION=\"$version\"" -I"$trabajo/src" \
    $(pkg-config --cflags Qt6Core Qt6Sql) "$raiz/tools/registro_anterior.cpp" \
    "$base/src/core/libcore.a" $(pkg-config --libs Qt6Core Qt6Sql) -lsodium -o "$trabajo/registro_anterior"

mkdir -p "$trabajo/f"
cd "$trabajo/f"
export ESTABILIDAD_REGISTRO=sqlite:registro.sqlite
export XDG_CONFIG_HOME=$trabajo XDG_DATA_HOME=$trabajo
guarda() { "$trabajo/registro_anterior" "$ESTABILIDAD_REGISTRO" guarda "$@"; }
emite() { "$trabajo/registro_anterior" "$ESTABILIDAD_REGISTRO" emite "$@"; }
# Passwords on standard input, one a line.
orden() { local entrada=$1; shift; printf "$entrada" | "$programa" "$@"; }

# Study A: saved new, then a cell and the analyst changed with a reason.
ejemplo=$raiz/examples/ejemplo-trabajado.w07
guarda estudio-a.w07 "$ejemplo"
cambiado=$trabajo/a2.w07
# Line 2 is the analyst; the first value of the grid follows the headings.
# Lines: method, analyst, date, N, R, N + 1 headings, R labels, then the values.
n=$(sed -n 4p "$ejemplo" | tr -d '\r')
r=$(sed -n 5p "$ejemplo" | tr -d '\r')
awk -v valor=$((n + r + 7)) 'NR == 2 { print "Analista de control\r"; next }
    NR == valor { print "99.99\r"; next } { print }' "$ejemplo" > "$cambiado"
guarda estudio-a.w07 "$cambiado" "Corrección de transcripción"
emite estudio-a.w07 impresion "página de resultados" Lasser
emite estudio-a.w07 exportacion "Resultados para hoja de cálculo" estudio-a.csv
emite estudio-a.w07 impresion "página de información general" Lasser
emite estudio-a.w07 vista-previa "página de la gráfica de intervalos" estudio-a.pdf

# Study B: taken in as found.
cp "$raiz/examples/tres-condiciones.w07" estudio-b.w07
"$programa" --registrar estudio-b.w07

# Accounts: the first administrator, then an analyst and a reviewer (and approver).
orden 'admin-clave-1\n' --usuario-alta admin --nombre "Administración del laboratorio" --rol administrador
orden 'admin-clave-1\nana-provisional\n' --usuario-alta ana --nombre "Ana Pérez" --rol analista --como admin
orden 'admin-clave-1\neva-provisional\n' --usuario-alta eva --nombre "Eva Ruiz" --rol revisor,aprobador --como admin

# Signatures: a first password replaced at the first signature; a wrong one refused.
orden 'ana-provisional\nana-clave-propia\n' --firmar estudio-a.w07 --usuario ana --significado realizado
orden 'equivocada\n' --firmar estudio-a.w07 --usuario eva --significado revisado || true
orden 'eva-provisional\neva-clave-propia\n' --firmar estudio-a.w07 --usuario eva --significado revisado
orden 'ana-clave-propia\n' --firmar estudio-b.w07 --usuario ana --significado realizado

# Every step of an account: three wrong passwords lock luis, the administrator unlocks him
# and resets his password; jon is locked and then given up for good; the lifetime set.
orden 'admin-clave-1\nluis-provisional\n' --usuario-alta luis --nombre "Luis Gómez" --rol analista --como admin
orden 'admin-clave-1\njon-provisional\n' --usuario-alta jon --nombre "Jon Díaz" --rol aprobador --como admin
for intento in 1 2 3; do
    orden 'equivocada\nluis-nueva-1\n' --usuario-contrasena luis || true
done
orden 'admin-clave-1\n' --usuario-desbloquear luis --como admin
orden 'admin-clave-1\nluis-restablecida\n' --usuario-contrasena luis --como admin
orden 'admin-clave-1\n' --usuario-bloquear jon --como admin
orden 'admin-clave-1\n' --usuario-baja jon --como admin
orden 'admin-clave-1\n' --vigencia-contrasenas 0 --como admin

# Study B changed once signed: the reason is required and the signature is annulled.
cp estudio-b.w07 estudio-b-anterior.w07
iconv -f WINDOWS-1252 -t UTF-8 estudio-b.w07 \
    | awk 'NR == 1 { print "Valoración por espectrofotometría UV, lote 2\r"; next } { print }' \
    | iconv -f UTF-8 -t WINDOWS-1252 > "$trabajo/b2.w07"
guarda estudio-b.w07 "$trabajo/b2.w07" "Cambio de lote"
emite estudio-b.w07 vista-previa "páginas de información general, resultados y gráfica" estudio-b.pdf

# What the earlier build says of it: NAME.txt its standard output, estados.txt each
# mode's exit status; nothing on the error stream.
: > estados.txt
dice() {
    local nombre=$1 estado=0; shift
    "$programa" "$@" > "$nombre.txt" 2> "$trabajo/errores" || estado=$?
    test ! -s "$trabajo/errores" || { cat "$trabajo/errores" >&2; exit 1; }
    echo "$nombre $estado" >> estados.txt
}
dice verificar-registro --verificar-registro
dice verificar --verificar estudio-a.w07 estudio-b.w07 estudio-b-anterior.w07
dice historial-a --historial estudio-a.w07
dice historial-b --historial estudio-b.w07
dice usuarios --usuarios
dice informe-a --informe estudio-a.w07
dice json-a --json estudio-a.w07

# The record closed whole: no write-ahead log beside it.
test ! -e registro.sqlite-wal || { echo "el registro quedó con su registro de escritura" >&2; exit 1; }
mkdir -p "$salida"
rm -f "$salida"/*
cp registro.sqlite estudio-a.w07 estudio-b.w07 estudio-b-anterior.w07 ./*.txt "$salida/"
chmod 644 "$salida"/*
ls -l "$salida"
