#!/usr/bin/env bash
# Writes the release's buildinfo, quorvane-VERSION.buildinfo: where it was
# built (the Debian release by its number and code name, the architecture),
# with what choices (the build's own options, as a rebuild passes them to
# cmake) and with what: the exact version of each package that went into it.
# Fields as in Debian's .buildinfo (deb822). The same source, choices and
# packages give the same bytes, so a rebuild on the same system makes the
# same file; a point release or the packages installed for other purposes
# are not in it.
#   buildinfo.sh SOURCE_DIR BUILD_DIR VERSION SOURCE_DATE_EPOCH BUILDINFO
#   buildinfo.sh --versions PACKAGE...
# The second prints, in the buildinfo's form, the version of each PACKAGE
# installed here (scripts/rebuild-release.sh compares them with a release's).
set -euo pipefail
native=$(dpkg --print-architecture)
# Each package as installed for the build's architecture (or for all), or
# for the one its name gives (qt6-base-dev:arm64).
versions() {
    local package arch
    for package in "$@"; do
        arch=
        case $package in *:*) arch=${package#*:} package=${package%%:*} ;; esac
        dpkg-query -W -f='${Package} ${Architecture} ${Version}\n' "$package" 2>/dev/null |
            awk -v want="$arch" -v native="$native" '
                (want == "" && ($2 == native || $2 == "all")) || $2 == want {
                    name = $1; if (want != "" && want != native) name = name ":" want
                    print name " (= " $3 ")"
                }' || true
    done
}
if [ "${1:-}" = --versions ]; then
    shift
    versions "$@"
    exit 0
fi
source_dir=${1:?source folder}
build_dir=${2:?build folder}
version=${3:?version}
epoch=${4:?SOURCE_DATE_EPOCH}
out=${5:?buildinfo to write}

# What the build chose to build: its own options (all but those that choose
# tests, which ship nothing) and what names the packages' maintainer.
choices=$(sed -nE \
    -e '/^QUORVANE_(TESTS|CLANG_CHECKS):/d' \
    -e 's/^(QUORVANE_[A-Z0-9_]+):BOOL=(.*)$/-D\1=\2/p' \
    -e 's/^(CMAKE_BUILD_TYPE|CPACK_PACKAGE_CONTACT):[A-Z]+=(.*)$/-D\1=\2/p' \
    "$build_dir/CMakeCache.txt" | LC_ALL=C sort)

# The packages: those the release's purpose installs (install-deps.sh), and
# those behind them whose files the build runs or links: the compilers and
# their libraries, assemblers and linkers, Qt's libraries for each
# architecture, Emscripten's LLVM and binaryen.
mapfile -t named < <("$source_dir/scripts/install-deps.sh" --list release)
files=()
for cxx in g++ x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix aarch64-linux-gnu-g++; do
    command -v "$cxx" >/dev/null || continue
    triplet=$("$cxx" -dumpmachine)
    files+=("$(command -v "$cxx")" "$("$cxx" -print-prog-name=cc1plus)")
    for library in libstdc++.a libc.so libmsvcrt.a libwinpthread.a; do
        found=$("$cxx" -print-file-name="$library")
        [ "$found" = "$library" ] || files+=("$found")
    done
    for tool in as ld strip; do
        files+=("$(command -v "$triplet-$tool" || true)")
    done
    [ ! -d "/usr/lib/$triplet" ] || files+=(/usr/lib/"$triplet"/libQt6{Core,Gui,Widgets}.so.6)
done
# Emscripten's LLVM, by the version its configuration adds to each tool's name.
llvm=$(sed -nE "s/^LLVM_ADD_VERSION = '([0-9]+)'.*/-\1/p" /usr/share/emscripten/.emscripten 2>/dev/null || true)
files+=("/usr/bin/clang$llvm" "/usr/bin/wasm-ld$llvm" "/usr/bin/llvm-ar$llvm" /usr/bin/wasm-opt)
# A package's name with its architecture where it is installed for more
# than one (qt6-base-dev:arm64), as dpkg -S names it.
owners() {
    local file
    for file in "$@"; do
        [ -n "$file" ] && [ -e "$file" ] || continue
        dpkg-query -S "$(readlink -f "$file")" 2>/dev/null || dpkg-query -S "$file" 2>/dev/null || true
    done | sed -E 's/: .*//; s/, /\n/g'
}
mapfile -t behind < <(owners "${files[@]}")
depends=$(versions "${named[@]}" "${behind[@]}" | LC_ALL=C sort -u)

# The release, not the point release: two systems freshly set up today have
# the same packages whichever 12.x their os-release names.
# shellcheck source=/dev/null
. /etc/os-release
{
    echo "Format: 1.0"
    echo "Source: quorvane"
    echo "Version: $version"
    echo "Source-Date-Epoch: $epoch"
    echo "Build-Origin: ${ID:-unknown}"
    echo "Build-Release: ${VERSION_ID:-}"
    echo "Build-Codename: ${VERSION_CODENAME:-}"
    echo "Build-Architecture: $native"
    echo "Build-Options:"
    sed 's/^/ /' <<<"$choices"
    echo "Installed-Build-Depends:"
    sed -e 's/^/ /' -e '$!s/$/,/' <<<"$depends"
} >"$out.part"
mv "$out.part" "$out"
