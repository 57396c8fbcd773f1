# How real_program_test.sh meets the 32-bit Windows program: as the 64-bit
# one is met (tests/wine/program.sh), with the 32-bit Wine, in the qemu
# guest that wine32.sh prepares.
#   PROFILE ARGS: the 32-bit build folder
# shellcheck source=../wine/program.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine/program.sh" "$1" "$WINELOADER"
# The first start in the guest brings up Wine's services too, under emulation.
start_seconds=120
