#!/usr/bin/env bash
# Rebuilds the first build's release as a user checks a download, with
# scripts/rebuild-release.sh --here: from a copy of its files (the source
# archive, which holds the source as it stood, uncommitted edits included,
# and its date; the buildinfo, which gives the first build's choice of what
# to build; the packages, SHA256SUMS and the programs), with no
# SOURCE_DATE_EPOCH given, in another folder, time zone, locale and umask,
# with another number of jobs, and when run by root also as another user on
# another host name. Every program and package must come out byte for byte
# the same. Before that, on copies of the release, without building again:
# a changed package, and a buildinfo naming other package versions or
# another Debian release, must each be named and make it fail.
#   rebuild_test.sh BUILD_DIR PROGRAM...
# PROGRAMs are paths inside BUILD_DIR; the packages are those SHA256SUMS lists.
set -uo pipefail
build=${1:?the first build folder}
shift
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
tree=$(cd "$(dirname "$0")/../.." && pwd)

# The date the first build gave its release, read as it was last built.
epoch=$(cat "$build/source-date-epoch") || { fail "the first build's date: no $build/source-date-epoch"; checks_done; }
echo "SOURCE_DATE_EPOCH: $epoch ($(date -u -d "@$epoch"))"

sums=$build/SHA256SUMS
[ -f "$sums" ] || { fail "the first build's checksums: no $sums"; checks_done; }
made=$(cd "$build" && LC_ALL=C ls quorvane[_-]*.deb quorvane[_-]*.msi quorvane[_-]*.zip quorvane-*.tar.gz \
    quorvane-*.buildinfo 2>/dev/null | paste -sd ' ')
check "SHA256SUMS lists every package made" "$(awk '{print $2}' "$sums" | paste -sd ' ')" "${made//./\\.}"
mapfile -t packages < <(awk '{print $2}' "$sums")
buildinfo=$(cd "$build" && ls quorvane-*.buildinfo 2>/dev/null)
check "the buildinfo" "$buildinfo" 'quorvane-[0-9.]+\.buildinfo' || checks_done
note "the buildinfo's choices: $(sed -n '/^Build-Options:/,/^[^ ]/{s/^ //p}' "$build/$buildinfo" | paste -sd ' ')"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-rebuild.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The release as downloaded, and the programs beside it.
release=$scratch/release
mkdir -p "$release" "$scratch/home" "$scratch/tmp"
# The rebuild's own tools beside it, as a fresh root gets them: the other
# user it runs as may not reach this tree (a clone in root's home).
mkdir -p "$scratch/tools/scripts" "$scratch/tools/packaging"
cp "$tree/scripts/rebuild-release.sh" "$scratch/tools/scripts/" &&
    cp "$tree/packaging/buildinfo.sh" "$scratch/tools/packaging/" || { fail "copying the rebuild's tools"; checks_done; }
rebuild_release=$scratch/tools/scripts/rebuild-release.sh
(cd "$build" && cp --parents "${packages[@]}" SHA256SUMS "$@" "$release/") ||
    { fail "copying the release"; checks_done; }

# One byte changed in the middle of FILE.
change_byte() {
    python3 -c 'import sys; f = open(sys.argv[1], "r+b"); data = f.read(); f.seek(len(data) // 2); f.write(bytes([data[len(data) // 2] ^ 1]))' "$1"
}
# FILE's line in the copy's SHA256SUMS, made to match what it holds now.
resum() {
    sed -i "s/^[0-9a-f]*  $2\$/$(sha256sum <"$1/$2" | cut -d' ' -f1)  $2/" "$1/SHA256SUMS"
}
victim=$(awk '$2 ~ /\.(deb|msi|zip)$/ {print $2; exit}' "$sums")
depends=$(sed -n '/^Installed-Build-Depends:/{n;p}' "$build/$buildinfo")
package=$(awk '{print $1}' <<<"$depends")
# Each broken release: how it is broken, and what the rebuild must say.
broken=(
    "a package changed after the release|change_byte \$copy/$victim|changed since the release .*: $victim"
    "a changed package, its checksum made to match|change_byte \$copy/$victim && resum \$copy $victim|DIFFERENT: $victim"
    "a package at another version than here|sed -i 's/^ $package (= [^)]*)/ $package (= 0.0-other)/' \$copy/$buildinfo && resum \$copy $buildinfo|package $package: 0.0-other in the buildinfo, .* here"
    "another Debian release|sed -i 's/^Build-Release: .*/Build-Release: 99/' \$copy/$buildinfo && resum \$copy $buildinfo|built on debian 99 .*none is made here"
)
for case in "${broken[@]}"; do
    IFS='|' read -r what breaking says <<<"$case"
    copy=$scratch/broken
    rm -rf "$copy" && cp -a "$release" "$copy" && eval "$breaking" || { fail "$what: breaking the copy"; continue; }
    said=$("$rebuild_release" --here --rebuilt "$build" "$copy" 2>&1)
    status=$?
    check "$what: exit status" "$status" '[12]'
    check "$what: named" "$(grep -m1 -E "$says" <<<"$said" || echo "$said")" "$says.*"
done
rm -rf "$scratch/broken"

as_other=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && unshare --uts true 2>/dev/null; then
    chown -R nobody: "$scratch"
    as_other=(unshare --uts sh -c 'hostname quorvane-rebuild && exec "$@"' sh runuser -u nobody --)
    echo "rebuilding as nobody on host quorvane-rebuild"
fi
start=$(date +%s)
"${as_other[@]}" env -i PATH="$PATH" HOME="$scratch/home" TMPDIR="$scratch/tmp" USER=nobody LOGNAME=nobody \
    TZ=Pacific/Kiritimati LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    bash -c 'umask 077 && exec "$@"' sh "$rebuild_release" --here --jobs 3 "$release" "$@" 2>&1 | tee "$scratch/said"
status=${PIPESTATUS[0]}
echo "rebuild-release.sh: exit status $status after $(( $(date +%s) - start )) s"
check "rebuild-release.sh --here: exit status" "$status" 0
# Each was named because the first build makes it: each must have been
# compared, and be the same.
for artifact in "$@" "${packages[@]}" SHA256SUMS; do
    check "$artifact" "$(grep -E "^(same|DIFFERENT): ${artifact//./\\.}( |\$)" "$scratch/said" || echo "not compared")" "same: .*"
done
checks_done
