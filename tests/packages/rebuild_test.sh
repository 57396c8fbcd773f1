#!/usr/bin/env bash
# Builds the release a second time from the first build's source archive
# (which holds the source as it stood, uncommitted edits included, and its
# date), unpacked in another folder, with no SOURCE_DATE_EPOCH given, in
# another time zone, locale and umask, with another number of jobs, and when
# run by root also as another user on another host name; with the first
# build's choice of what to build, read from its cache. Then compares every
# program and package with the first build's, byte for byte.
#   rebuild_test.sh BUILD_DIR PROGRAM...
# PROGRAMs are paths inside BUILD_DIR; the packages are those SHA256SUMS lists.
set -uo pipefail
build=${1:?the first build folder}
shift
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"

# The date the first build gave its release, read as it was last built.
epoch=$(cat "$build/source-date-epoch") || { fail "the first build's date: no $build/source-date-epoch"; checks_done; }
echo "SOURCE_DATE_EPOCH: $epoch ($(date -u -d "@$epoch"))"

# The first build's checksums are what a user checks a download against.
sums=$build/SHA256SUMS
[ -f "$sums" ] || { fail "the first build's checksums: no $sums"; checks_done; }
check "sha256sum -c SHA256SUMS" "$(cd "$build" && sha256sum -c SHA256SUMS 2>&1 | paste -sd ' ')" '([^ ]+: OK ?)+'
made=$(cd "$build" && LC_ALL=C ls quorvane[_-]*.deb quorvane[_-]*.msi quorvane[_-]*.zip quorvane-*.tar.gz 2>/dev/null | paste -sd ' ')
check "SHA256SUMS lists every package made" "$(awk '{print $2}' "$sums" | paste -sd ' ')" "${made//./\\.}"
archive=$(cd "$build" && ls quorvane-*.tar.gz 2>/dev/null)
check "one source archive" "$archive" 'quorvane-[0-9.]+\.tar\.gz' || checks_done

# What the first build chose to build: its own options (all but those that
# choose tests, which ship nothing) and what names the packages' maintainer.
mapfile -t chosen < <(sed -nE \
    -e '/^QUORVANE_(TESTS|CLANG_CHECKS):/d' \
    -e 's/^(QUORVANE_[A-Z0-9_]+):BOOL=(.*)$/-D\1=\2/p' \
    -e 's/^(CMAKE_BUILD_TYPE|CPACK_PACKAGE_CONTACT):[A-Z]+=(.*)$/-D\1=\2/p' "$build/CMakeCache.txt")
# A signed first build is rebuilt as a signed release is: with its signatures.
grep -qE '^QUORVANE_AUTHENTICODE_(CERT|SIGNATURES):[A-Z]+=.' "$build/CMakeCache.txt" &&
    chosen+=("-DQUORVANE_AUTHENTICODE_SIGNATURES=$build")
note "the first build's choices: ${chosen[*]}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-rebuild.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/elsewhere" "$scratch/home"
tar -xzf "$build/$archive" -C "$scratch/elsewhere" || { fail "unpacking $archive"; checks_done; }
copy=$scratch/elsewhere/${archive%.tar.gz}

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
    TZ=Pacific/Kiritimati LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    bash -c 'umask 077 && cd "$1" && shift &&
        cmake -S . -B build -DQUORVANE_TESTS=OFF "$@" >/dev/null &&
        cmake --build build -j3 >/dev/null &&
        cmake --build build --target package >/dev/null' sh "$copy" "${chosen[@]}" >"$scratch/rebuild.log" 2>&1
status=$?
echo "second build: exit status $status after $(( $(date +%s) - start )) s"
[ "$status" -eq 0 ] || { tail -n 40 "$scratch/rebuild.log"; fail "the second build: exit status $status"; checks_done; }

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
