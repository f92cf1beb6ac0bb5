#!/usr/bin/env bash
# Configures and builds everything into build/ (or $BUILD_DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
# Warm the font cache from npm (never fails: Debian fonts stand in).
if [ -f "$ROOT/scripts/fetch-fonts.sh" ]; then bash "$ROOT/scripts/fetch-fonts.sh" || true; fi
# A compiler cache, when the machine has one, shortens rebuilds.
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
JOBS="${JOBS:-$(nproc)}"
ninja -C "$BUILD_DIR" -j "$JOBS"
