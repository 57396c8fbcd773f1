#!/usr/bin/env bash
# Runs every benchmark on a private virtual display and prints the figures:
# Convert beside a copy and tr, a whole Convert click in each program, and
# the Linux program's start-up and idle memory beside a bare Qt window, and
# its memory through a long text's paste, Convert and Clear; for the web
# edition, Convert in the page beside a regular expression, a click in
# Chromium and what a first visit loads.
#   benchmarks/run.sh [BUILD_DIR]   (after scripts/build.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
# shellcheck source=../tests/display.sh
source "$here/../tests/display.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-bench.XXXXXX")
trap 'display_stop "$dir"; rm -rf "$dir"' EXIT
display_start "$dir"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== Convert, through each path, beside a copy of the same string and GNU tr"
"$here/against_tr.py" "$build/benchmarks/convert_bench"

echo "== A Convert click in the Linux program, 32,767 and 1 Mi units"
"$build/benchmarks/qt_click_bench" --benchmark_counters_tabular=true

if [ -d "$build/web" ]; then
    echo "== Convert in the page: a JavaScript string through each web build's module, beside a regular expression"
    node "$here/web/against_regex.js" "$build/web-simd128" "$build/web-portable"
    "$here/web/page_bench.py" "$build/web" "$build/benchmarks/convert_bench"
fi

echo "== Start-up to the first painted window, and memory after a second idle (no window manager)"
"$build/benchmarks/startup_bench" 15 "$build/quorvane" "$build/benchmarks/bare_window"

echo "== Memory at rest, after a 1 Mi-unit paste and Convert, and idle 5 s after Clear (no window manager)"
"$build/benchmarks/convert_bench" --write_sample="$dir/text"
"$here/qt/memory_bench.sh" 5 "$dir/text" "$build/quorvane"

win32_bench=$build/windows-x86_64/benchmarks/win32_click_bench.exe
if [ -x /usr/lib/wine/wine64 ] && [ -f "$win32_bench" ]; then
    echo "== A Convert click in the Windows program under Wine, 32,767 and 1 Mi units"
    export WINEPREFIX="$dir/wine" WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wine64 "$win32_bench" | tr -d '\r'
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
fi
