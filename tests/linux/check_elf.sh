#!/usr/bin/env bash
# Inspects the built Linux program without running it: the exploit
# mitigations the loader and libc act on, and the compiler options every
# object of the program was built with (compile_commands.json), since a
# fortified build only shows in the binary where it calls a checked function.
#   check_elf.sh PROGRAM COMPILE_COMMANDS TARGET...
set -uo pipefail
program=${1:?program}
commands=${2:?compile_commands.json}
shift 2
# shellcheck source=../checks.sh
source "$(dirname "$0")/../checks.sh"

header=$(readelf -hW "$program") || exit 1
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")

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

# Each object of the program, with the options that last took effect.
objects=$(python3 - "$commands" "$@" <<'PY'
import json, shlex, sys
commands, targets = sys.argv[1], sys.argv[2:]
for entry in json.load(open(commands)):
    args = shlex.split(entry["command"])
    output = args[args.index("-o") + 1] if "-o" in args else ""
    if not any(f"/{t}.dir/" in f"/{output}" for t in targets):
        continue
    stack, fortify, optimise = "none", "unset", "-O0"
    for arg in args:
        if arg.startswith(("-fstack-protector", "-fno-stack-protector")):
            stack = arg
        elif arg == "-U_FORTIFY_SOURCE":
            fortify = "unset"
        elif arg.startswith("-D_FORTIFY_SOURCE"):
            fortify = arg.partition("=")[2] or "1"
        elif arg.startswith("-O"):
            optimise = arg
    print(output, f"{stack} _FORTIFY_SOURCE={fortify} {optimise}")
PY
) || exit 1
[ -n "$objects" ] || { echo "FAILED: no objects of $* in $commands"; exit 1; }
while read -r object options; do
    check "stack protector, fortified calls, optimised as they need ($object)" "$options" \
        '-fstack-protector-(strong|all) _FORTIFY_SOURCE=[23] -O([2-9]|s|fast)'
done <<<"$objects"

checks_done
