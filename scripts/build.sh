#!/usr/bin/env bash
# Builds everything into build/: the converter and its tests on this
# machine, the Linux program (native and for arm64), and quorvane.exe for
# 64-bit and 32-bit Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
