# The Chromium profile without WebAssembly SIMD, so that the page must find
# that out and load its portable build.
#   PROFILE ARGS: the built web folder
wasm_simd=off
# shellcheck source=chromium.sh
source "$(dirname "${BASH_SOURCE[0]}")/chromium.sh"
