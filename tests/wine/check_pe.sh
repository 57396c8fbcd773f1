#!/usr/bin/env bash
# Inspects a built quorvane.exe without running it: format, GUI subsystem,
# ASLR (high-entropy on 64-bit) and DEP, no section both writable and
# executable, resources, and imports from Windows' own DLLs only.
set -uo pipefail
exe=${1:?exe}
format=${2:?expected objdump format, pe-i386 or pe-x86-64}
case "$format" in
    pe-i386) objdump=i686-w64-mingw32-objdump ;;
    *) objdump=x86_64-w64-mingw32-objdump ;;
esac
dump=$("$objdump" -p "$exe") || exit 1
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
has() { grep -qE "$1" <<<"$dump" && echo yes || echo no; }

check "file format pei-${format#pe-}" "$(has "file format pei-${format#pe-}")" yes
check "GUI subsystem" "$(has 'Subsystem[[:space:]]+00000002')" yes
check "ASLR (DYNAMIC_BASE)" "$(has '^[[:space:]]+DYNAMIC_BASE')" yes
check "DEP (NX_COMPAT)" "$(has '^[[:space:]]+NX_COMPAT')" yes
echo "DllCharacteristics: $(awk '/^DllCharacteristics/ {print $2; f=1; next} f && /^[[:space:]]+[A-Z_]+$/ {printf " %s", $1; next} {f=0}' <<<"$dump" | paste -sd ' ')"
if [ "$format" = pe-x86-64 ]; then
    check "ASLR over the 64-bit address space (HIGH_ENTROPY_VA)" "$(has '^[[:space:]]+HIGH_ENTROPY_VA')" yes
fi

# objdump marks a section that may be written by leaving out READONLY, and
# one that may run as CODE.
sections=$("$objdump" -hw "$exe" | awk '$1 ~ /^[0-9]+$/ {
    flags = ""; for (i = 8; i <= NF; i++) flags = flags $i
    rights = (flags ~ /READONLY/ ? "" : "W") (flags ~ /CODE/ ? "X" : "")
    printf "%s %s\n", $2, rights == "" ? "R" : rights }') || exit 1
echo "sections (R read-only, W writable, X executable): $(paste -sd ' ' <<<"$sections")"
wx=$(awk '$2 == "WX" {print $1}' <<<"$sections" | paste -sd ' ')
check "no section both writable and executable (found: ${wx:-none})" "$([ -z "$wx" ] && [ -n "$sections" ] && echo yes || echo no)" yes
# Top-level resource types: 0e icon group, 10 version, 18 manifest.
for type in 0e:icon 10:version 18:manifest; do
    check "${type#*:} resource" "$(has "^[0-9a-f]+   Entry: ID: 0x0000${type%:*},")" yes
done

allowed='^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt|ADVAPI32|SHELL32|ole32)\.dll$'
dlls=$(grep -E 'DLL Name:' <<<"$dump" | awk '{print $3}')
echo "imports: $(tr '\n' ' ' <<<"$dlls")"
for dll in $dlls; do
    check "imports only system DLLs ($dll)" "$(grep -qiE "$allowed" <<<"$dll" && echo yes || echo no)" yes
done
checks_done
