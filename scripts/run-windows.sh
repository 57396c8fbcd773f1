#!/usr/bin/env bash
# Builds the 64-bit Windows program, and only it (with only what it needs
# installed), and opens it under Wine, in a Wine prefix of its own
# (build/wine-run), on this display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh windows
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: run this from a desktop session (or under xvfb-run)." >&2
    exit 1
fi
export WINEPREFIX="$PWD/build/wine-run" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -d "$WINEPREFIX" ] || /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
exec /usr/lib/wine/wine64 build/windows-x86_64/quorvane.exe
