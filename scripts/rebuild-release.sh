#!/usr/bin/env bash
# Rebuilds a downloaded release where it was built and says, file by file,
# whether the rebuild is the same: checks the downloads against SHA256SUMS,
# makes a fresh root of the Debian release its buildinfo names (as
# test-in-debian.sh does), installs there what building the release needs
# (install-deps.sh rebuild), builds the source archive with the buildinfo's
# choices (and the release's own Authenticode signatures where its Windows
# files carry them), and compares every file of the folder with the
# rebuild's. Names each file that differs and each package whose version
# differs from the buildinfo's; exits 1 on any difference.
#   rebuild-release.sh [--here] [--jobs N] [--rebuilt BUILD_DIR] FOLDER [FILE...]
# FOLDER holds the release: SHA256SUMS, quorvane-VERSION.tar.gz and
# quorvane-VERSION.buildinfo, and whichever packages were downloaded (those
# there are compared). FILEs are further paths in FOLDER to compare with the
# same paths in the rebuild's build folder (programs, say).
#   --here     rebuild on this system instead, which must be the release the
#              buildinfo names (refused otherwise)
#   --jobs N   build jobs (default: every core)
#   --rebuilt  with --here: compare with BUILD_DIR, a build made already,
#              instead of building
# The fresh root needs root; see scripts/debian-root.sh for where it is kept.
set -euo pipefail
here=no jobs=$(nproc) rebuilt=
while [ $# -gt 0 ]; do
    case $1 in
        --here) here=yes ;;
        --jobs) jobs=${2:?--jobs N}; shift ;;
        --rebuilt) rebuilt=$(cd "${2:?--rebuilt BUILD_DIR}" && pwd); shift ;;
        -*) echo "rebuild-release.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
folder=$(cd "${1:?usage: rebuild-release.sh [--here] [--jobs N] FOLDER [FILE...]}" && pwd)
shift
tools=$(cd "$(dirname "$0")/.." && pwd)
cd "$folder"

# The downloads as the release listed them. The source and the buildinfo are
# what the rebuild is made from; a package not downloaded is not compared.
[ -f SHA256SUMS ] || { echo "no SHA256SUMS in $folder" >&2; exit 2; }
listed=$(awk '{print $2}' SHA256SUMS)
archive=$(grep -xE 'quorvane-[0-9.]+\.tar\.gz' <<<"$listed" || true)
buildinfo=$(grep -xE 'quorvane-[0-9.]+\.buildinfo' <<<"$listed" || true)
for needed in "$archive:the source archive" "$buildinfo:the buildinfo"; do
    name=${needed%%:*}
    [ -n "$name" ] || { echo "SHA256SUMS lists no ${needed#*:}" >&2; exit 2; }
    [ -f "$name" ] || { echo "$name, ${needed#*:}, is not in $folder" >&2; exit 2; }
done
present=()
for name in $listed; do
    if [ -f "$name" ]; then present+=("$name"); else echo "not downloaded, not compared: $name"; fi
done
if ! checked=$(sha256sum --check --quiet --ignore-missing SHA256SUMS 2>&1); then
    sed -nE 's/^(.*): FAILED.*$/changed since the release (not as SHA256SUMS lists it): \1/p' <<<"$checked"
    exit 1
fi
echo "SHA256SUMS: the ${#present[@]} files here are as listed"

# A field of the buildinfo: its value, or its continuation lines, one a line.
field() {
    awk -v name="$1" '
        /^[^ ]/ { on = (index($0, name ":") == 1); if (on) { sub(/^[^:]*: ?/, ""); if ($0 != "") print } ; next }
        on { sub(/^ /, ""); sub(/,$/, ""); print }' "$buildinfo"
}
release=$(field Build-Release) codename=$(field Build-Codename)
where="$(field Build-Origin) $release ($codename) on $(field Build-Architecture)"
echo "built on $where"

if [ "$here" = no ]; then
    [ "$(field Build-Origin)" = debian ] || { echo "not built on Debian: $where" >&2; exit 2; }
    [ "$(dpkg --print-architecture)" = "$(field Build-Architecture)" ] ||
        { echo "built on $where: this machine is $(dpkg --print-architecture)" >&2; exit 2; }
    # shellcheck source-path=SCRIPTDIR source=debian-root.sh
    source "$tools/scripts/debian-root.sh"
    debian_root_suite "${codename:-$release}" || exit 2
    debian_root_make
    echo "in a fresh Debian $suite root, $root"
    mkdir -p "$root/root/release" "$root/root/tools/scripts" "$root/root/tools/packaging"
    for name in "${present[@]}" SHA256SUMS "$@"; do
        cp --parents "$name" "$root/root/release/"
    done
    cp "$tools/scripts/rebuild-release.sh" "$root/root/tools/scripts/"
    cp "$tools/packaging/buildinfo.sh" "$root/root/tools/packaging/"
    # The release's own account of what building it needs.
    inner=$(printf ' %q' "$@")
    debian_root_run "set -e
        mkdir /root/source && tar -xzf /root/release/$archive -C /root/source
        echo 'installing what building the release needs'
        started=\$(date +%s)
        /root/source/${archive%.tar.gz}/scripts/install-deps.sh rebuild >/root/install-deps.log 2>&1 ||
            { tail -n 30 /root/install-deps.log; exit 1; }
        echo \"installed in \$((\$(date +%s) - started)) s\"
        exec /root/tools/scripts/rebuild-release.sh --here --jobs $jobs /root/release$inner"
    exit
fi

# This system against the buildinfo: another release would build other bytes.
# shellcheck source=/dev/null
. /etc/os-release
if [ "${ID:-}" != "$(field Build-Origin)" ] || [ "${VERSION_ID:-}" != "$release" ] ||
    [ "$(dpkg --print-architecture)" != "$(field Build-Architecture)" ]; then
    echo "built on $where; this system is ${ID:-unknown} ${VERSION_ID:-} (${VERSION_CODENAME:-}) on $(dpkg --print-architecture):" \
        "its rebuild would differ, so none is made here (rebuild without --here, in a fresh root)" >&2
    exit 2
fi
differences=0
version_of() { sed -E 's/^[^ ]+ \(= (.*)\)$/\1/' <<<"$1"; }
mapfile -t wanted < <(field Installed-Build-Depends)
mapfile -t names < <(printf '%s\n' "${wanted[@]}" | sed 's/ .*//')
installed=$("$tools/packaging/buildinfo.sh" --versions "${names[@]}")
for line in "${wanted[@]}"; do
    name=${line%% *}
    have=$(awk -v name="$name" '$1 == name' <<<"$installed")
    if [ "$have" != "$line" ]; then
        here_version="not installed here"
        [ -z "$have" ] || here_version="$(version_of "$have") here"
        echo "package $name: $(version_of "$line") in the buildinfo, $here_version"
        differences=$((differences + 1))
    fi
done
[ "$differences" -gt 0 ] || echo "packages: the ${#wanted[@]} the buildinfo names are installed at its versions"

if [ -n "$rebuilt" ]; then
    build=$rebuilt
else
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-rebuild.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    tar -xzf "$archive" -C "$scratch"
    source_dir=$scratch/${archive%.tar.gz}
    build=$source_dir/build
    mapfile -t options < <(field Build-Options)
    # A signed release's Windows files: their signatures go on this build's,
    # which is then the release byte for byte.
    if command -v osslsigncode >/dev/null; then
        python3 - "$scratch/unpacked" quorvane-*-windows-*.zip <<'EOF' 2>/dev/null || true
import sys, zipfile
for name in sys.argv[2:]:
    with zipfile.ZipFile(name) as packed:
        for entry in packed.namelist():
            if entry.endswith(".exe"):
                packed.extract(entry, sys.argv[1])
EOF
        for file in quorvane-*-windows-*.msi "$scratch"/unpacked/*/*.exe; do
            [ -f "$file" ] || continue
            if osslsigncode extract-signature -in "$file" -out "$scratch/signature" >/dev/null 2>&1; then
                echo "signed: $file; its signatures go on the rebuild"
                options+=("-DQUORVANE_AUTHENTICODE_SIGNATURES=$folder")
                break
            fi
        done
    fi
    echo "rebuilding in $source_dir with ${options[*]}"
    started=$(date +%s)
    if ! (cd "$source_dir" &&
        cmake -S . -B build -DQUORVANE_TESTS=OFF "${options[@]}" &&
        cmake --build build -j"$jobs" &&
        cmake --build build --target package) >"$scratch/build.log" 2>&1; then
        tail -n 40 "$scratch/build.log"
        echo "the rebuild failed after $(($(date +%s) - started)) s"
        exit 1
    fi
    echo "rebuilt in $(($(date +%s) - started)) s"
fi

# Where two copies differ: diffoscope names the part of the format, else the
# first differing offsets.
show_difference() {
    if command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --no-progress --text - "$1" "$2" 2>&1 | head -n 80 || true
    else
        echo "first differing bytes (offset, octal values):"
        cmp -l "$1" "$2" 2>&1 | head -n 10 || true
    fi
}
compared=0
for name in "${present[@]}" SHA256SUMS "$@"; do
    compared=$((compared + 1))
    if [ ! -f "$build/$name" ]; then
        echo "DIFFERENT: $name (the rebuild made none)"
    elif cmp -s "$name" "$build/$name"; then
        echo "same: $name"
        continue
    else
        echo "DIFFERENT: $name"
        show_difference "$name" "$build/$name"
    fi
    differences=$((differences + 1))
done
if [ "$differences" -eq 0 ]; then
    echo "the rebuild is the release: all $compared files the same, on $where"
else
    echo "the rebuild is not the release: $differences differences (files and package versions above)"
    exit 1
fi
