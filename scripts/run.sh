#!/usr/bin/env bash
# Builds the native Linux program, and only it (with only what it needs
# installed), and opens its window on this display. (The Windows program runs
# under Wine with scripts/run-windows.sh.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: run this from a desktop session (or under xvfb-run)." >&2
    exit 1
fi
exec build/quorvane
