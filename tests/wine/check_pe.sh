#!/usr/bin/env bash
# Inspects a built quorvane.exe without running it: format, GUI subsystem,
# ASLR and DEP, resources, and imports from Windows' own DLLs only.
set -uo pipefail
exe=${1:?exe}
format=${2:?expected objdump format, pe-i386 or pe-x86-64}
case "$format" in
    pe-i386) objdump=i686-w64-mingw32-objdump ;;
    *) objdump=x86_64-w64-mingw32-objdump ;;
esac
dump=$("$objdump" -p "$exe") || exit 1
failures=0
check() { # description, found (0 or 1)
    if [ "$2" = 1 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
has() { grep -qE "$1" <<<"$dump" && echo 1 || echo 0; }

check "file format pei-${format#pe-}" "$(has "file format pei-${format#pe-}")"
check "GUI subsystem" "$(has 'Subsystem[[:space:]]+00000002')"
check "ASLR (DYNAMIC_BASE)" "$(has '^[[:space:]]+DYNAMIC_BASE')"
check "DEP (NX_COMPAT)" "$(has '^[[:space:]]+NX_COMPAT')"
# Top-level resource types: 0e icon group, 10 version, 18 manifest.
for type in 0e:icon 10:version 18:manifest; do
    check "${type#*:} resource" "$(has "^[0-9a-f]+   Entry: ID: 0x0000${type%:*},")"
done

allowed='^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt|ADVAPI32|SHELL32|ole32)\.dll$'
dlls=$(grep -E 'DLL Name:' <<<"$dump" | awk '{print $3}')
echo "imports: $(tr '\n' ' ' <<<"$dlls")"
for dll in $dlls; do
    check "imports only system DLLs ($dll)" "$(grep -qiE "$allowed" <<<"$dll" && echo 1 || echo 0)"
done
if [ "$failures" -gt 0 ]; then echo "$failures check(s) failed"; exit 1; fi
