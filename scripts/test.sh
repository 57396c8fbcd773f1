#!/usr/bin/env bash
# Builds everything and runs every test: the converter's unit tests, the
# checks of the programs and packages, the real windows on virtual displays
# (the Windows one under Wine at 96 and 144 DPI, the Linux one natively and,
# for arm64, under qemu; the 32-bit Windows one in a qemu guest).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh test
ctest --test-dir build --output-on-failure --no-tests=error -j2
