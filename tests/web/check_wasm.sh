#!/usr/bin/env bash
# Checks a web build's WebAssembly code with wabt.
#   check_wasm.sh simd128 MODULE.wasm   valid, and one function holds the
#       SIMD128 path's steps as single instructions: the narrowing to bytes
#       and both table lookups
#   check_wasm.sh portable MODULE.wasm  valid for an engine without
#       WebAssembly SIMD, as the browsers this build is for
set -uo pipefail
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
mode=${1:?simd128 or portable} module=${2:?module}

case $mode in
simd128)
    check "$module is valid" "$(wasm-validate "$module" 2>&1; echo "status $?")" 'status 0'
    # Per function: how many narrowings and lookups it holds; the most of each in one.
    check "one function narrows with i8x16.narrow_i16x8_u and looks up with two i8x16.swizzle" \
        "$(wasm-objdump -d "$module" | awk '
            / func\[[0-9]+\]/ { narrow = 0; swizzle = 0 }
            /\| *i8x16\.narrow_i16x8_u$/ { ++narrow }
            /\| *i8x16\.swizzle$/ { ++swizzle }
            narrow >= 1 && swizzle >= 2 { found = 1 }
            END { print found ? "found" : "none" }')" found
    ;;
portable)
    check "$module loads where WebAssembly SIMD is missing" \
        "$(wasm-validate --disable-simd "$module" 2>&1; echo "status $?")" 'status 0'
    ;;
*)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
checks_done
