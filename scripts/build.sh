#!/usr/bin/env bash
# Configures and builds everything into build/ (or $BUILD_DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
# Warm the font cache from npm (never fails: Debian fonts stand in).
if [ -f "$ROOT/scripts/fetch-fonts.sh" ]; then bash "$ROOT/scripts/fetch-fonts.sh" || true; fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
JOBS="$(nproc)"
ninja -C "$BUILD_DIR" -j "$JOBS"
