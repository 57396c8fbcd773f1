# How real_program_test.sh meets the arm64 Linux program: as the native one
# is met (tests/qt/program.sh), but run by qemu's user mode emulation.
#   PROFILE ARGS: the arm64 build folder, the emulator
emulator=${2:?emulator}
# shellcheck source=../qt/program.sh
source "$(dirname "${BASH_SOURCE[0]}")/../qt/program.sh" "$1"

program_start() {
    "$emulator" "$build/quorvane" &
    app_pid=$!
}
