#!/usr/bin/env bash
# Starts the media server and the web service on loopback, then the app
# pointed at them (extra arguments go to the app); stops the servers when the
# app ends. The connectivity probe asks the local media server, so the app
# counts as online whenever its servers run.
#
#   BUILD_DIR       the build tree (default: build/ beside this repository's tools/)
#   ZC_MEDIA_DIR    the media files under their remote names (default: $BUILD_DIR/media)
#   ZC_SERVER_DATA  where the web service keeps its users (default: $XDG_DATA_HOME/zorpicuentos-servers)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
MEDIA="${ZC_MEDIA_DIR:-$BUILD_DIR/media}"
DATA="${ZC_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zorpicuentos-servers}"
mkdir -p "$MEDIA" "$DATA"
READY="$(mktemp -u "$DATA/ready.XXXXXX")"

"$BUILD_DIR/zorpi-servers" --media-dir "$MEDIA" --db "$DATA/users.sqlite" \
  --media-port 0 --ws-port 0 --ready-file "$READY" --quiet &
SERVERS=$!
trap 'kill -TERM "$SERVERS" 2>/dev/null || true; wait "$SERVERS" 2>/dev/null || true; rm -f "$READY"' EXIT
for _ in $(seq 1 200); do
  [ -f "$READY" ] && break
  kill -0 "$SERVERS" 2>/dev/null || { echo "zorpi-servers did not start" >&2; exit 1; }
  sleep 0.05
done
[ -f "$READY" ] || { echo "zorpi-servers did not report its ports" >&2; exit 1; }
MEDIA_URL="$(sed -n 's/^mediaServerUrl=//p' "$READY")"
WS_URL="$(sed -n 's/^zorpiBaseUrl=//p' "$READY")"

set +e
"$BUILD_DIR/zorpicuentos" --set "mediaServerUrl=$MEDIA_URL" --set "zorpiBaseUrl=$WS_URL" \
  --set "probeUrl=${MEDIA_URL}favicon.ico" "$@"
STATUS=$?
set -e
exit "$STATUS"
