# The profile of the Windows program (docs/testing.md#the-profile-contract):
# under Wine, with no window manager (Wine draws the frame), read back by
# probe.exe, through the Win32 API and, as a screen reader reads it,
# through MSAA.
#   PROFILE ARGS: the build folder [--guest | --installed WINDOWS_PATH]
# With --guest, the 32-bit program in the qemu guest that tests/vm/wine32.sh
# prepares: run by the 32-bit Wine it sets up (WINELOADER), and read by one
# probe.exe that stays running, since each start of a Wine process costs
# seconds under emulation and the scenario reads the window some forty times.
# With --installed, the program an installer put in the prefix, started from
# where it went (tests/packages/check_msi.sh).

profile_setup() {
    build=${1:?build folder}
    wine=/usr/lib/wine/wine64
    program=$build/quorvane.exe
    if [ "${2:-}" = --installed ]; then
        program=${3:?the Windows path of the installed program}
        run_name="wine-installed"
    fi
    [ "${2:-}" = --guest ] || return 0
    wine=$WINELOADER
    run_name=vm
    # The first start in the guest brings up Wine's services too, under emulation.
    start_seconds=120
    coproc probe_server { "$wine" "$build/tests/win32/probe.exe" serve 2>/dev/null; }
    must_live "$probe_server_PID" "probe.exe, which alone reads the window in the guest,"
    # Copies of the coprocess's ends, which bash would close in the subshells
    # (pipelines) that read the window.
    exec {probe_requests}>&"${probe_server[1]}" {probe_reports}<&"${probe_server[0]}"
}
profile_teardown() { [ -z "${probe_server_PID:-}" ] || kill "$probe_server_PID" 2>/dev/null; }

program_start() {
    "$wine" "$program" &
    app_pid=$!
}

# program_probe [msaa|client]: probe.exe's report of the window's controls,
# or with msaa, of what a screen reader reads, or with client, of the
# window's client area; from the one probe.exe that serves them in the guest.
program_probe() {
    if [ -z "${probe_requests:-}" ]; then
        "$wine" "$build/tests/win32/probe.exe" "$@"
        return
    fi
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

# The frame Wine draws: left top width height on the screen.
wine_frame() {
    echo "$(geometry 'Absolute upper-left X') $(geometry 'Absolute upper-left Y') $(geometry Width) $(geometry Height)"
}

check_frame() {
    # Nothing but the program activates it here; give it the keyboard.
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    # The client area is the program's; the frame around it is Wine's, whose
    # caption grows between versions (Wine 8's 311 x 144 tool frame, Wine
    # 10's 311 x 146), so the frame's size is told, and the window must be
    # centred by the frame it really has.
    local client left top width height
    client=$(program_probe client 2>/dev/null | tr -d '\r')
    read -r left top width height < <(wine_frame)
    check_is "the client area, in Wine's $width x $height tool frame" \
        "$(field "$client" frmVorbix client_width 2>&1)x$(field "$client" frmVorbix client_height 2>&1)" 305x122
    check_is "its $width x $height frame centred on the 1024 x 768 screen" "$left,$top" \
        "$(((1024 - width) / 2)),$(((768 - height) / 2))"
}

close_window() {
    closed_by="the close control"
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    # The close control sits at the right end of the caption (16 pixels high
    # in Wine 8, 18 in Wine 10).
    local left top width height
    read -r left top width height < <(wine_frame)
    xdotool mousemove $((left + width - 11)) $((top + 11)) click 1
}

msaa_report() { program_probe msaa; }

# check_accessibility STAGE [CONVERTED TEXT]: what a screen reader reads
# through MSAA at the start, and once converted.
check_accessibility() {
    case $1 in
    start)
        expect_rows MSAA msaa_report <<EOF
txtType is named after its label|txtType|name|Type Here:
txtVorbix is named after its label|txtVorbix|name|Here's Your New Sentence:
cmdConvert is named by its caption|cmdConvert|name|Convert
cmdCopy is named by its caption|cmdCopy|name|Copy
cmdClear is named by its caption|cmdClear|name|Clear
cmdQuit is named by its caption|cmdQuit|name|Quit
cmdConvert announces its access key|cmdConvert|shortcut|Alt+C
cmdCopy announces its access key|cmdCopy|shortcut|Alt+o
cmdClear announces its access key|cmdClear|shortcut|Alt+l
cmdQuit announces its access key|cmdQuit|shortcut|Alt+Q
txtType's role is editable text (42)|txtType|role|42
txtVorbix's role is editable text (42)|txtVorbix|role|42
txtVorbix is read-only|txtVorbix|read_only|1
txtType is not read-only|txtType|read_only|0
txtType has the focus at start|txtType|focused|1
EOF
        local control roles=
        for control in cmdConvert cmdCopy cmdClear cmdQuit; do
            roles+="$control $(field "$rows_report" "$control" role 2>&1) "
        done
        expect_failure 'wine(-installed)?|vm' msaa_button_role "Wine's oleacc gives a button the generic client role"
        check_is "the buttons' role is push button (43)" "$roles" \
            "cmdConvert 43 cmdCopy 43 cmdClear 43 cmdQuit 43 "
        ;;
    converted)
        expect_rows MSAA msaa_report <<EOF
txtVorbix's value is the converted sentence|txtVorbix|value|$2
cmdCopy has the focus|cmdCopy|focused|1
txtType is unavailable|txtType|unavailable|1
cmdConvert is unavailable|cmdConvert|unavailable|1
EOF
        ;;
    esac
}
