#!/usr/bin/env bash
# Changes the version where it is kept (project() in CMakeLists.txt) and adds
# that release's notes to CHANGELOG.md, in a throwaway copy of the tree, then
# builds only what names the version and checks that each names the new one:
# the Windows programs' version resource and manifest, the packages'
# metadata (the .debs' version, changelog and listing, the zips' names), the
# man page, the Linux program's version, and the web edition's release name.
# Lastly, a version without notes in CHANGELOG.md must stop the build.
#   version_test.sh SOURCE_DIR BUILD_DIR [windows=ARCH,...] [qt=ON|OFF]
#                   [arm64=ON|OFF] [web=ON|OFF]
# The editions named are those the build in BUILD_DIR makes.
set -uo pipefail
source_dir=${1:?source folder}
build=${2:?build folder}
shift 2
declare -A given=([windows]="" [qt]=OFF [arm64]=OFF [web]=OFF)
for argument in "$@"; do
    given[${argument%%=*}]=${argument#*=}
done
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
resources=$(dirname "$(realpath "$0")")/resources.py

version=9.87.6 numbers=9.87.6.0 released=2031-02-03
debian_date='Mon, 03 Feb 2031 12:00:00 +0000' month='February 2031'
note='The version test'"'"'s release: its notes reach the Debian changelog and the listing.'

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-version.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/source
mkdir -p "$copy"
"$(dirname "$0")/../copy_source.sh" "$source_dir" "$copy" || exit 1

# The one place the version is written, and the release's notes.
old=$(sed -n 's/^project(quorvane VERSION \([^ ]*\) .*/\1/p' "$copy/CMakeLists.txt")
check "project()'s version, read" "$old" '[0-9]+(\.[0-9]+){1,3}'
[ "$old" != "$version" ] || { fail "the project is already at $version"; checks_done; }
sed -i "s/^project(quorvane VERSION $old /project(quorvane VERSION $version /" "$copy/CMakeLists.txt"
cp "$copy/CHANGELOG.md" "$scratch/CHANGELOG.without"
awk -v heading="## $version — $released" -v note="- $note" \
    '!done && /^## / {print heading; print ""; print note; print ""; done = 1} {print}' \
    "$scratch/CHANGELOG.without" >"$copy/CHANGELOG.md"

log=$scratch/log
run() {  # runs a step, showing its output only when it fails
    local what=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        tail -n 30 "$log"
        fail "$what"
        checks_done
    fi
}
on() { [ "${given[$1]}" = ON ] && echo ON || echo OFF; }
windows=OFF
[ -n "${given[windows]}" ] && windows=ON
start=$(date +%s)

# The host build: configured as the full one is, but for the nested builds,
# which the version test makes itself where it needs them. Makefiles, so that
# one target can be made without those it depends on (TARGET/fast).
host=$scratch/host
run "configuring the host build" cmake -S "$copy" -B "$host" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DQUORVANE_TESTS=OFF -DQUORVANE_CLANG_CHECKS=OFF -DQUORVANE_ARM64=OFF \
    -DQUORVANE_QT="$(on qt)" -DQUORVANE_WINDOWS=$windows -DQUORVANE_WEB="$(on web)"
cpack_config=$host/CPackConfig.cmake
cpack_value() { sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$2"; }

if [ "${given[qt]}" = ON ]; then
    run "making the Linux program's documents" cmake --build "$host" --target quorvane_linux_docs
    made=$host/packaging/linux
    check ".deb's version (CPack)" "$(cpack_value CPACK_PACKAGE_VERSION "$cpack_config")" "${version//./\\.}"
    check "Debian changelog, newest entry" "$(gzip -cd "$made/gz/changelog.gz" | head -n 1)" \
        "quorvane \\(${version//./\\.}\\) unstable; urgency=medium"
    check "Debian changelog, its note" "$(gzip -cd "$made/gz/changelog.gz" | sed -n 3p)" "  \\* ${note//./\\.}"
    check "Debian changelog, its date" "$(gzip -cd "$made/gz/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)" \
        "${debian_date//+/\\+}"
    check "Debian changelog, the release before" "$(gzip -cd "$made/gz/changelog.gz" | grep -c "^quorvane (${old//./\\.})")" 1
    check "man page header" "$(gzip -cd "$made/gz/quorvane.1.gz" | head -n 1)" \
        "\\.TH QUORVANE 1 \"$month\" \"Quorvane ${version//./\\.}\" \"User Commands\""
    listing=$(python3 -c 'import sys, xml.etree.ElementTree as t
for r in t.parse(sys.argv[1]).findall("releases/release"):
    print(r.get("version"), r.get("date"), " ".join("".join(r.find("description").itertext()).split()))' \
        "$made/io.github.marbeck.quorvane.metainfo.xml" | paste -sd '|')
    check "AppStream releases (newest first)" "$listing" \
        "${version//./\\.} $released ${note//./\\.}\\|${old//./\\.} [0-9-]+ .+"
    # What the Qt shell is compiled with, for QApplication's version.
    check "the Linux program's own version" "$(python3 -c 'import json, re, sys
for unit in json.load(open(sys.argv[1])):
    if "/ui/qt/" in unit["file"]:
        print(*re.findall(r"-DQUORVANE_VERSION=\\\"([^\\]*)\\\"", unit["command"]))' \
        "$host/compile_commands.json" | sort -u)" "${version//./\\.}"
fi

if [ "$(on arm64)" = ON ]; then
    arm64=$scratch/linux-arm64
    run "configuring the arm64 build" cmake -S "$copy" -B "$arm64" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/aarch64-linux-gnu.cmake" -DQUORVANE_TESTS=OFF \
        -DQUORVANE_ICON_THEME_DIR="$host/icon/hicolor"
    check "arm64 .deb's version and architecture (CPack)" \
        "$(cpack_value CPACK_PACKAGE_VERSION "$arm64/CPackConfig.cmake") $(cpack_value CPACK_DEBIAN_PACKAGE_ARCHITECTURE "$arm64/CPackConfig.cmake")" \
        "${version//./\\.} arm64"
fi

IFS=',' read -r -a arches <<<"${given[windows]}"
if [ "$windows" = ON ]; then
    run "making the Windows programs' icon" cmake --build "$host" --target quorvane_icon
fi
for arch in "${arches[@]}"; do
    windows_build=$scratch/windows-$arch
    run "configuring the $arch Windows build" cmake -S "$copy" -B "$windows_build" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/mingw-w64-$arch.cmake" \
        -DQUORVANE_TESTS=OFF -DQUORVANE_ICON="$host/icon/quorvane.ico"
    run "compiling the $arch resources" cmake --build "$windows_build" --target quorvane_win32_resources
    object=$(find "$windows_build" -name 'quorvane.rc.res' | head -n 1)
    run "reading the $arch resources" "$arch-w64-mingw32-windres" -J coff -O res -i "$object" -o "$scratch/$arch.res"
    seen=$(python3 "$resources" "$scratch/$arch.res")
    sed 's/^/  /' <<<"$seen"
    value() { awk -v name="$1" '$1 == name {print $2}' <<<"$seen"; }
    for name in FILEVERSION PRODUCTVERSION manifest; do
        check "$arch program's $name" "$(value "$name")" "${numbers//./\\.}"
    done
    for name in FileVersion ProductVersion; do
        check "$arch program's $name" "$(value "$name")" "${version//./\\.}"
    done
    check "$arch zip's name (CPack)" "$(cpack_value "CPACK_ARCHIVE_WINDOWS-${arch^^}_FILE_NAME" "$cpack_config")" \
        "quorvane-${version//./\\.}-windows-$arch"
    check "$arch readme's title" "$(head -n 1 "$host/packaging/windows/$arch/README.txt" | tr -d '\r')" \
        "Quorvane ${version//./\\.} for Windows \\((64|32)-bit\\)"
done

if [ "$(on web)" = ON ]; then
    # The page's own files, put together without the modules and icons,
    # which take long to build and do not name the version (TARGET/fast
    # makes one target without those it depends on); the host tools that
    # write the window's HTML and the question's words are quick, and wanted.
    run "making the page's host tools" cmake --build "$host" --target form_markup question_words
    run "putting the web edition together" cmake --build "$host" --target quorvane_web_page/fast
    check "web edition's release name" \
        "$(sed -n "s/^const RELEASE = '\\(.*\\)';\$/\\1/p" "$host/web/service-worker.js")" "${version//./\\.}-[0-9a-f]{16}"
    check "web zip's name (CPack)" "$(cpack_value CPACK_ARCHIVE_WEB_FILE_NAME "$cpack_config")" "quorvane-${version//./\\.}-web"
fi

# A version whose notes are not written stops the build, saying so.
if [ "${given[qt]}" = ON ]; then
    cp "$scratch/CHANGELOG.without" "$copy/CHANGELOG.md"
    refused=$(cmake --build "$host" --target quorvane_linux_docs 2>&1)
    status=$?
    check "a version without notes: the build's status" "$status" '[1-9][0-9]*'
    check "a version without notes: what it says" "$(grep -o "write the notes of [0-9.]* there first" <<<"$refused")" \
        "write the notes of ${version//./\\.} there first"
fi

echo "throwaway builds: $(( $(date +%s) - start )) s"
checks_done
