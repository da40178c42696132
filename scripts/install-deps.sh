#!/usr/bin/env bash
# Installs the Debian packages the project needs; only what is missing. Idempotent, non-interactive.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libstb-dev
  libogg-dev libtheora-dev libvorbis-dev libmpg123-dev libsndfile1-dev vorbis-tools lame
  libfreetype-dev libfontconfig-dev fonts-liberation
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libboost-dev libboost-regex-dev
  xvfb xauth
  zip python3 clang libclang-rt-14-dev lld
  llvm # llvm-symbolizer: the sanitizers' stack traces name files and lines
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/qorv-install-deps.log 2>&1 || { cat /tmp/qorv-install-deps.log; exit 1; }
