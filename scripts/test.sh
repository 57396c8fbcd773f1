#!/usr/bin/env bash
# Builds everything and runs every test: the converter's unit tests, the
# checks of both executables, and the real window under Wine on virtual
# displays at 96 and 144 DPI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir build --output-on-failure -j2
