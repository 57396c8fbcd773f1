#!/usr/bin/env bash
# Installs what one use of Quorvane needs (scripts/install-deps.sh) and
# builds, into build/, what that use opens:
#   build.sh [PURPOSE]
#   run      the native Linux program (build/quorvane)
#   windows  the 64-bit Windows program (build/windows-x86_64/quorvane.exe)
#   web      the web edition (build/web)
#   test     everything (the default): the converter and its tests on this
#            machine, the Linux program (native and for arm64), quorvane.exe
#            for 64-bit and 32-bit Windows, the web edition and the
#            sanitized build
# Every purpose states each build option it depends on, so that one build
# folder serves them all in any order.
set -euo pipefail
cd "$(dirname "$0")/.."
purpose=${1:-test}
case $purpose in
    run)
        options=(-DQUORVANE_QT=ON -DQUORVANE_TESTS=OFF -DQUORVANE_WINDOWS=OFF -DQUORVANE_ARM64=OFF
            -DQUORVANE_WEB=OFF)
        targets=(quorvane) ;;
    windows)
        # Without Qt there is no arm64 build to leave out.
        options=(-DQUORVANE_QT=OFF -DQUORVANE_TESTS=OFF -DQUORVANE_WINDOWS=ON
            -DQUORVANE_WINDOWS_32BIT=OFF -DQUORVANE_WEB=OFF)
        targets=(windows_x86_64) ;;
    web)
        # Qt's own program is not built: its library draws the page's icons.
        options=(-DQUORVANE_QT=ON -DQUORVANE_TESTS=OFF -DQUORVANE_WINDOWS=OFF -DQUORVANE_ARM64=OFF
            -DQUORVANE_WEB=ON)
        targets=(quorvane_web_page) ;;
    test)
        options=(-DQUORVANE_QT=ON -DQUORVANE_TESTS=ON -DQUORVANE_WINDOWS=ON -DQUORVANE_WINDOWS_32BIT=ON
            -DQUORVANE_ARM64=ON -DQUORVANE_WEB=ON -DQUORVANE_CLANG_CHECKS=ON)
        targets=(all) ;;
    *) echo "build.sh: no such purpose: $purpose (run, windows, web or test)" >&2; exit 2 ;;
esac
scripts/install-deps.sh "$purpose"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target "${targets[@]}"
