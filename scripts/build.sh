#!/usr/bin/env bash
# Configures and builds everything into build/ (or $BUILD_DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
if [ -x "$ROOT/scripts/fetch-fonts.sh" ]; then "$ROOT/scripts/fetch-fonts.sh" "$BUILD_DIR/resources" || true; fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
JOBS="$(nproc)"
ninja -C "$BUILD_DIR" -j "$JOBS"
