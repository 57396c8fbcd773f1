# How real_program_test.sh meets the 32-bit Windows program: as the 64-bit
# one is met (tests/wine/program.sh), with the 32-bit Wine, in the qemu
# guest that wine32.sh prepares.
#   PROFILE ARGS: the 32-bit build folder
# shellcheck source=../wine/program.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine/program.sh" "$1" "$WINELOADER"
# The first start in the guest brings up Wine's services too, under emulation.
start_seconds=120

# Each start of a Wine process costs seconds under emulation, and the
# scenario reads the window some forty times: one probe.exe stays running
# and answers every reading, the same reports as from a probe.exe of its own.
coproc probe_server { "$wine" "$build/tests/win32/probe.exe" serve 2>/dev/null; }
# Copies of the coprocess's ends, which bash would close in the subshells
# (pipelines) that read the window.
exec {probe_requests}>&"${probe_server[1]}" {probe_reports}<&"${probe_server[0]}"
program_probe() {
    local line
    echo "${1:-state}" >&"$probe_requests" || return 1
    while IFS= read -r -t 60 line <&"$probe_reports"; do
        line=${line%$'\r'}
        [ "$line" = . ] && return 0
        printf '%s\n' "$line"
    done
    echo "probe.exe did not answer" >&2
    return 1
}
