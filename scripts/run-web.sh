#!/usr/bin/env bash
# Builds the web edition, and only it (with only what it needs installed),
# and serves it (build/web) on this machine only, at http://127.0.0.1:PORT/,
# then opens it in the desktop's browser.
# Ctrl+C stops the server.
#   run-web.sh [PORT]   (a free port is picked when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh web
port=${1:-0}
log=$(mktemp)
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
# Python's server gives .wasm as application/wasm and .webmanifest as
# application/manifest+json, which browsers require of them.
python3 -u -m http.server "$port" --bind 127.0.0.1 --directory build/web >"$log" 2>&1 &
server=$!
address=
for _ in $(seq 50); do
    address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" | head -n 1) && [ -n "$address" ] && break
    sleep 0.1
done
[ -n "$address" ] || { cat "$log" >&2; exit 1; }
echo "Quorvane's web edition is at $address (Ctrl+C stops it)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
    xdg-open "$address" >/dev/null 2>&1 || echo "Open $address in a browser."
fi
wait "$server"
