#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  libgl-dev libxkbcommon-dev
  libboost-math-dev libbenchmark-dev
  fonts-liberation2 fontconfig
  qt6-translations-l10n
  xvfb xauth poppler-utils
  file gzip desktop-file-utils appstream libxml2-utils shared-mime-info man-db
  libqt6sql6-sqlite libqt6sql6-psql postgresql util-linux
  libsodium-dev
  libsqlite3-dev
  libpwquality-dev cracklib-runtime
  libssl-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
