#!/usr/bin/env bash
# Builds the release a second time from a copy of the source as it stands
# (uncommitted edits included, no build folder), in another folder, time
# zone, locale and umask, with another number of jobs, and when run by root
# also as another user on another host name; then compares every program and
# package with the first build's, byte for byte.
#   rebuild_test.sh SOURCE_DIR BUILD_DIR PROGRAM...
# PROGRAMs are paths inside BUILD_DIR; the packages are those SHA256SUMS lists.
set -uo pipefail
source_dir=${1:?source folder}
build=${2:?the first build folder}
shift 2
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"

# The date the first build gave its release, read as it was last built.
epoch=$(cat "$build/source-date-epoch") || exit 1
echo "SOURCE_DATE_EPOCH: $epoch ($(date -u -d "@$epoch"))"

# The first build's checksums are what a user checks a download against.
sums=$build/SHA256SUMS
[ -f "$sums" ] || { echo "FAILED: no $sums"; exit 1; }
check "sha256sum -c SHA256SUMS" "$(cd "$build" && sha256sum -c SHA256SUMS 2>&1 | paste -sd ' ')" '([^ ]+: OK ?)+'
made=$(cd "$build" && ls quorvane[_-]*.deb quorvane[_-]*.msi quorvane[_-]*.zip 2>/dev/null | paste -sd ' ')
check "SHA256SUMS lists every package made" "$(awk '{print $2}' "$sums" | paste -sd ' ')" "${made//./\\.}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-rebuild.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/elsewhere/quorvane-source
mkdir -p "$copy" "$scratch/home"

"$(dirname "$0")/../copy_source.sh" "$source_dir" "$copy" "$build" || exit 1

as_other=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && unshare --uts true 2>/dev/null; then
    chown -R nobody: "$scratch"
    as_other=(unshare --uts sh -c 'hostname quorvane-rebuild && exec "$@"' sh runuser -u nobody --)
    echo "rebuilding as nobody on host quorvane-rebuild"
fi
echo "rebuilding in $copy"
start=$(date +%s)
# Only what ships: no tests, no benchmarks.
"${as_other[@]}" env -i PATH="$PATH" HOME="$scratch/home" USER=nobody LOGNAME=nobody \
    TZ=Pacific/Kiritimati LANG=C.UTF-8 LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH="$epoch" \
    bash -c 'umask 077 && cd "$1" &&
        cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF >/dev/null &&
        cmake --build build -j3 >/dev/null &&
        cmake --build build --target package >/dev/null' sh "$copy" >"$scratch/rebuild.log" 2>&1
status=$?
echo "second build: exit status $status after $(( $(date +%s) - start )) s"
[ "$status" -eq 0 ] || { tail -n 40 "$scratch/rebuild.log"; echo "FAILED: the second build"; exit 1; }

# Where two copies differ: diffoscope names the part of the format, else the
# first differing offsets.
show_difference() {
    if command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --no-progress --text - "$1" "$2" 2>&1 | head -n 80
    else
        echo "first differing bytes (offset, octal values):"
        cmp -l "$1" "$2" | head -n 10
    fi
}

mapfile -t packages < <(awk '{print $2}' "$sums")
for artifact in "$@" "${packages[@]}" SHA256SUMS; do
    first=$build/$artifact second=$copy/build/$artifact
    # Each was named because the first build makes it: one missing there is
    # a fault of that build, not a program to pass over.
    if [ ! -f "$first" ]; then
        check "$artifact" "missing from the first build" 'identical'
    elif [ ! -f "$second" ]; then
        check "$artifact" "missing from the second build" 'identical'
    elif cmp -s "$first" "$second"; then
        check "$artifact" identical identical
    else
        check "$artifact" "differs" identical
        show_difference "$first" "$second"
    fi
done
checks_done
