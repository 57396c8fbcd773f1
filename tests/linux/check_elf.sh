#!/usr/bin/env bash
# Inspects the built Linux program without running it: the exploit
# mitigations the loader and libc act on, and the compiler options every
# object of the program was built with (compile_commands.json), since a
# fortified build only shows in the binary where it calls a checked function.
# An arm64 program must also have branch protection: return addresses signed
# (PAC) and landing pads for indirect branches (BTI).
#   check_elf.sh PROGRAM COMPILE_COMMANDS TARGET...
set -uo pipefail
program=${1:?program}
commands=${2:?compile_commands.json}
shift 2
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"

header=$(readelf -hW "$program") || exit 1
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")
machine=$(awk -F': *' '/^ *Machine:/ {print $2}' <<<"$header")
echo "info: machine: $machine"

check "file type (PIE)" "$(awk -F': *' '/^ *Type:/ {print $2}' <<<"$header")" 'DYN .*'
check "FLAGS_1" "$(grep -E '\(FLAGS_1\)' <<<"$dynamic" | sed 's/.*Flags: *//')" '(.* )?PIE( .*)?'
check "bound at load time (FLAGS / FLAGS_1)" \
    "$(grep -E '\((FLAGS|FLAGS_1|BIND_NOW)\)' <<<"$dynamic" | sed -E 's/.*\((.*)\) +(Flags: *)?/\1=/' | paste -sd ' ')" \
    '.*(BIND_NOW|\bNOW\b).*'
check "read-only after relocation (GNU_RELRO)" "$(grep -cE '^ *GNU_RELRO ' <<<"$segments") segment(s)" '1 segment\(s\)'
check "stack flags (GNU_STACK)" "$(awk '$1 == "GNU_STACK" {print $(NF-1)}' <<<"$segments")" 'RW'
check "text relocations" "$(grep -cE '\(TEXTREL\)' <<<"$dynamic") TEXTREL entries" '0 TEXTREL entries'
check "stack protector" "$(grep -oE '__stack_chk_fail[@A-Z0-9_.]*' <<<"$symbols" | head -n 1 || true)" '__stack_chk_fail.*'
fortified=$(grep -oE '\b__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -v '^__stack_chk' | sort -u | tr '\n' ' ')
echo "info: fortified libc calls imported: ${fortified:-none}"

options_expected='-fstack-protector-(strong|all) _FORTIFY_SOURCE=[23] -O([2-9]|s|fast)'
[ "$machine" = AArch64 ] && options_expected+=' -mbranch-protection=standard'

# Each object of the program, with the options that last took effect.
objects=$(python3 - "$commands" "$@" <<'PY'
import json, os, shlex, sys
commands, targets = sys.argv[1], sys.argv[2:]
for entry in json.load(open(commands)):
    args = shlex.split(entry["command"])
    output = args[args.index("-o") + 1] if "-o" in args else ""
    if not any(f"/{t}.dir/" in f"/{output}" for t in targets):
        continue
    stack, fortify, optimise, branch = "none", "unset", "-O0", ""
    for arg in args:
        if arg.startswith(("-fstack-protector", "-fno-stack-protector")):
            stack = arg
        elif arg == "-U_FORTIFY_SOURCE":
            fortify = "unset"
        elif arg.startswith("-D_FORTIFY_SOURCE"):
            fortify = arg.partition("=")[2] or "1"
        elif arg.startswith("-O"):
            optimise = arg
        elif arg.startswith("-mbranch-protection="):
            branch = " " + arg
    print(os.path.join(entry["directory"], output), f"{stack} _FORTIFY_SOURCE={fortify} {optimise}{branch}")
PY
) || exit 1
[ -n "$objects" ] || { fail "no objects of $* in $commands"; checks_done; }
while read -r object options; do
    check "stack protector, fortified calls, optimised as they need$([ "$machine" = AArch64 ] &&
        echo ', branch protection') ($(basename "$object"))" "$options" "$options_expected"
done <<<"$objects"

if [ "$machine" = AArch64 ]; then
    tools=
    [ "$(uname -m)" = aarch64 ] || tools=aarch64-linux-gnu-
    # Each function of the program and its first instruction: the project's
    # own, those its objects define, must each sign its return address or
    # begin with a landing pad for indirect branches. The toolchain's start
    # files and helpers are not the project's, and differ between releases
    # (Debian 12's carry no landing pads, so the linker leaves the program's
    # GNU property note out and the code itself is what shows the
    # protection).
    firsts=$("${tools}objdump" -d --no-show-raw-insn -j .text "$program" |
        awk '/^[0-9a-f]+ <.*>:$/ { name = $2; getline; print substr(name, 2, length(name) - 3), $2 }')
    own=$(while read -r object _; do "${tools}nm" --defined-only "$object"; done <<<"$objects" |
        awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u)
    firsts_own=$(awk 'NR == FNR { own[$1]; next } $1 in own' <(echo "$own") <(echo "$firsts"))
    check "the project's functions in .text" "$(grep -c . <<<"$firsts_own") of $(wc -l <<<"$firsts")" \
        '[1-9][0-9]* of [0-9]+'
    check "the project's functions signing their return address (paciasp first)" \
        "$(grep -c ' paciasp$' <<<"$firsts_own") function(s)" '[1-9][0-9]* function\(s\)'
    check "the project's functions without a landing pad (bti or paciasp first)" \
        "$(awk '$2 != "paciasp" && $2 != "bti" {print $1}' <<<"$firsts_own" | paste -sd ' ')" ''
    echo "info: the toolchain's functions, and their first instructions: $(
        awk 'NR == FNR { own[$1]; next } !($1 in own) { printf "%s (%s) ", $1, $2 }' <(echo "$own") <(echo "$firsts"))"
fi

checks_done
