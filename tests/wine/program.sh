# How real_program_test.sh meets the Windows program: under Wine, with no
# window manager (Wine draws the frame), read back by probe.exe, through the
# Win32 API and, as a screen reader reads it, through MSAA.
#   PROFILE ARGS: the build folder, and Wine's loader for a 32-bit build
build=${1:?build folder}
wine=${2:-/usr/lib/wine/wine64}

program_start() {
    "$wine" "$build/quorvane.exe" &
    app_pid=$!
}

# program_probe [msaa]: probe.exe's report of the window's state, or with
# msaa, of what a screen reader reads.
program_probe() { "$wine" "$build/tests/win32/probe.exe" "$@"; }

check_frame() {
    # Nothing but the program activates it here; give it the keyboard.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    # The client area is the program's; the frame around it is Wine's, whose
    # caption grows between versions (Wine 8's 311 x 144 tool frame, Wine
    # 10's 311 x 146), so the frame's size is told, and the window must be
    # centred by the frame it really has.
    local w h width height
    read -r w h < <(program_probe client 2>/dev/null | tr -d '\r')
    left=$(geometry 'Absolute upper-left X')
    top=$(geometry 'Absolute upper-left Y')
    width=$(geometry Width)
    height=$(geometry Height)
    [ "${w:-}x${h:-}" = 305x122 ] && pass "305 x 122 client in Wine's $width x $height tool frame" ||
        fail "client is ${w:-?}x${h:-?}, expected 305x122 (frame $width x $height)"
    [ "$left,$top" = "$(((1024 - width) / 2)),$(((768 - height) / 2))" ] &&
        pass "its $width x $height frame centred on the 1024 x 768 screen, at $left,$top" ||
        fail "its $width x $height frame placed at $left,$top, not centred on the 1024 x 768 screen"
}

close_window() {
    closed_by="the close control"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    # The close control sits at the right end of the caption (16 pixels high
    # in Wine 8, 18 in Wine 10).
    xdotool mousemove $((left + $(geometry Width) - 11)) $((top + 11)) click 1
}

# What MSAA gives for each control (probe.exe msaa): name=2 role=3 state=4
# keyboard shortcut=5 value=6.
msaa_seen=
msaa() { awk -F'\t' -v name="$1" -v column="$2" '$1 == name { print $column }' <<<"$msaa_seen"; }

# MSAA's states and roles (oleacc.h).
readonly STATE_UNAVAILABLE=0x1 STATE_FOCUSED=0x4 STATE_READONLY=0x40 ROLE_TEXT=42

# msaa_check DESCRIPTION SEEN EXPECTED: counts a failure in msaa_failed;
# with msaa_print set, says what it saw.
msaa_check() {
    if [ "$2" = "$3" ]; then
        [ -n "$msaa_print" ] && pass "MSAA: $1: '$2'"
    else
        [ -n "$msaa_print" ] && fail "MSAA: $1: '$2', expected '$3'"
        msaa_failed=$((msaa_failed + 1))
    fi
    return 0
}

# msaa_has CONTROL FLAG: 1 when MSAA's state of CONTROL has FLAG.
msaa_has() { local state; state=$(msaa "$1" 4); echo $((${state:-0} & $2 ? 1 : 0)); }

# msaa_checks STAGE PRINT [CONVERTED TEXT]: the checks of a stage on
# msaa_seen; with PRINT non-empty, each says what it saw. Fails when any fails.
msaa_checks() {
    local control line msaa_print=$2
    msaa_failed=0
    case $1 in
    start)
        while IFS="|" read -r control line; do
            msaa_check "$control is named" "$(msaa "$control" 2)" "$line"
        done <<<"txtType|Type Here:
txtVorbix|Here's Your New Sentence:
cmdConvert|Convert
cmdCopy|Copy
cmdClear|Clear
cmdQuit|Quit"
        while IFS="|" read -r control line; do
            msaa_check "$control announces its access key" "$(msaa "$control" 5)" "$line"
        done <<<"cmdConvert|Alt+C
cmdCopy|Alt+o
cmdClear|Alt+l
cmdQuit|Alt+Q"
        msaa_check "txtType's role is editable text ($ROLE_TEXT)" "$(msaa txtType 3)" $ROLE_TEXT
        msaa_check "txtVorbix's role is editable text ($ROLE_TEXT)" "$(msaa txtVorbix 3)" $ROLE_TEXT
        msaa_check "txtVorbix is read-only (state $(msaa txtVorbix 4))" "$(msaa_has txtVorbix $STATE_READONLY)" 1
        msaa_check "txtType is not read-only (state $(msaa txtType 4))" "$(msaa_has txtType $STATE_READONLY)" 0
        msaa_check "txtType has the focus at start (state $(msaa txtType 4))" "$(msaa_has txtType $STATE_FOCUSED)" 1
        ;;
    converted)
        msaa_check "txtVorbix's value is the converted sentence" "$(msaa txtVorbix 6)" "$3"
        msaa_check "cmdCopy has the focus (state $(msaa cmdCopy 4))" "$(msaa_has cmdCopy $STATE_FOCUSED)" 1
        msaa_check "txtType is unavailable (state $(msaa txtType 4))" "$(msaa_has txtType $STATE_UNAVAILABLE)" 1
        msaa_check "cmdConvert is unavailable (state $(msaa cmdConvert 4))" "$(msaa_has cmdConvert $STATE_UNAVAILABLE)" 1
        ;;
    esac
    [ "$msaa_failed" -eq 0 ]
}

# check_accessibility STAGE [CONVERTED TEXT]: reads the window through MSAA
# until the stage's checks hold (up to about 10 s), then reports each.
check_accessibility() {
    for _ in $(seq 25); do
        msaa_seen=$(program_probe msaa 2>/dev/null | tr -d '\r')
        msaa_checks "$1" "" "${2:-}" && break
        sleep 0.2
    done
    msaa_checks "$1" print "${2:-}"
    # Wine 8's oleacc gives buttons the generic client role, where Windows says push button (43).
    [ "$1" = start ] && echo "info: MSAA roles of the buttons: $(awk -F'\t' '$1 ~ /^cmd/ { printf "%s %s ", $1, $3 }' <<<"$msaa_seen")"
    return 0
}

program_more_checks() { :; }
