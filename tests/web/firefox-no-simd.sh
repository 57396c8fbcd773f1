# The Firefox profile with WebAssembly SIMD turned off, so that the page must
# find that out and load its portable build.
#   PROFILE ARGS: the built web folder
wasm_simd=off
# shellcheck source=firefox.sh
source "$(dirname "${BASH_SOURCE[0]}")/firefox.sh"
