#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine. Idempotent:
# quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config git ca-certificates curl tar
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsndfile1-dev libmp3lame-dev lame
  libcurl4-openssl-dev libarchive-dev libssl-dev
  nlohmann-json3-dev libcpp-httplib-dev
  libpng-dev libjpeg-dev
  libsqlite3-dev libbox2d-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng
  clang libclang-rt-dev
  fonts-dejavu-core fonts-comic-neue
  libegl-mesa0 libgl1-mesa-dri
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm fetches the fonts; the machine's Node.js may already bring it.
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: installing npm"
  $SUDO apt-get install -y -qq --no-install-recommends npm >/dev/null || echo "setup: npm unavailable; Debian fonts will stand in"
fi
