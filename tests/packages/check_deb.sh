#!/usr/bin/env bash
# Checks the .deb as a user's system would get it: its control fields, every
# file it holds with owner and mode, the files themselves once unpacked into
# a scratch root, and lintian's verdict.
#   check_deb.sh PACKAGE.deb VERSION APP_ID ARCHITECTURE
set -uo pipefail
deb=${1:?package}
version=${2:?version}
app_id=${3:?application id}
arch=${4:?Debian architecture}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
# shellcheck source=../linux/appstream.sh
source "$(dirname "$0")/../linux/appstream.sh"
[ -f "$deb" ] || { fail "no package $deb"; checks_done; }
root=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT

field() { dpkg-deb -f "$deb" "$1"; }
check "Package" "$(field Package)" quorvane
check "Version" "$(field Version)" "${version//./\\.}"
check "Architecture" "$(field Architecture)" "$arch"
check "Section" "$(field Section)" utils
check "Priority" "$(field Priority)" optional
check "Maintainer" "$(field Maintainer)" '[^<>]+ <[^<>@ ]+@[^<>@ ]+>'
check "Description (synopsis and extended lines)" "$(field Description | paste -sd '|')" '[^|]+(\| .+)+'
# Qt's Wayland plugin, a package of its own, for Wayland desktops; Qt's
# translations, for the question's Yes and No in the desktop's language.
check "Recommends" "$(field Recommends)" 'qt6-wayland, qt6-translations-l10n'

# Every path, its owner and mode: root owns all, only the program runs.
listing=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | sed 's| \./| /|; s|/$||' | sort -k3)
echo "contents:"
sed 's/^/  /' <<<"$listing"
expected_files=(
    /usr/bin/quorvane
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/doc/quorvane/changelog.gz
    /usr/share/doc/quorvane/copyright
    /usr/share/man/man1/quorvane.1.gz
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected_files+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
check "files, and nothing else" "$(awk '$1 !~ /^d/ {print $3}' <<<"$listing" | sort | paste -sd ' ')" \
    "$(printf '%s\n' "${expected_files[@]}" | sort | paste -sd ' ')"
check "owners" "$(awk '{print $2}' <<<"$listing" | sort -u | paste -sd ' ')" root/root
check "directory modes" "$(awk '$1 ~ /^d/ {print $1}' <<<"$listing" | sort -u | paste -sd ' ')" drwxr-xr-x
check "program mode" "$(awk '$3 == "/usr/bin/quorvane" {print $1}' <<<"$listing")" -rwxr-xr-x
check "other files' modes" "$(awk '$1 !~ /^d/ && $3 != "/usr/bin/quorvane" {print $1}' <<<"$listing" | sort -u | paste -sd ' ')" -rw-r--r--

dpkg -x "$deb" "$root" || exit 1

# dpkg-shlibdeps names the package of each library the program links (the
# Qt, C++ and C libraries), as the package's architecture has them: the
# packages expected are those that hold the program's NEEDED libraries
# here, for that architecture, since each release names its own (Debian
# 13's Qt is libqt6core6t64, Debian 12's libqt6core6). Each must be
# depended on, and nothing else.
multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
depends=$(field Depends | sed 's/, /\n/g')
expected_depends=
for library in $(readelf -dW "$root/usr/bin/quorvane" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
    package=$(dpkg-query -S "/lib/$multiarch/$library" "/usr/lib/$multiarch/$library" 2>/dev/null |
        sed -n '1s/[:,].*//p')
    check "a package of $arch holds $library" "${package:-none}" '[a-z0-9][a-z0-9.+-]+'
    [ -n "$package" ] || continue
    expected_depends+="$package"$'\n'
    check "Depends on $package ($library)" "$(awk -v p="$package" '$1 == p' <<<"$depends")" \
        "${package//+/\\+}( \\(>= [^)]+\\))?"
done
check "Depends names the libraries' packages and nothing else" \
    "$(awk '{print $1}' <<<"$depends" | sort -u | paste -sd ' ')" \
    "$(sort -u <<<"${expected_depends%$'\n'}" | paste -sd ' ' | sed 's/[+.]/\\&/g')"

case $arch in
    amd64) machine=x86-64 ;;
    arm64) machine='ARM aarch64' ;;
    *) machine='.*' ;;
esac
check "program" "$(file -b "$root/usr/bin/quorvane")" "ELF (64|32)-bit LSB pie executable, $machine, .*, stripped"
entry=$root/usr/share/applications/$app_id.desktop
entry_report=$(desktop-file-validate "$entry" 2>&1)
check "desktop entry validates" "${entry_report:-no complaints}" 'no complaints'
exec=$(sed -n 's/^Exec=//p' "$entry" | awk '{print $1}')
check "desktop entry's Exec is the installed program" \
    "$([ -x "$root/usr/bin/$exec" ] && echo "/usr/bin/$exec" || echo "$exec, not in /usr/bin")" /usr/bin/quorvane
for size in "${sizes[@]}"; do
    check "icon ${size}x${size}" "$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | cut -d, -f1-3)" \
        "PNG image data, $size x $size, 8-bit/color RGBA"
done
# As a software centre reads the installed system: the listing, its
# desktop entry and icons together.
appstream_check "appstreamcli validate-tree --strict" validate-tree "$root"
check "copyright" "$(head -n 3 "$root/usr/share/doc/quorvane/copyright" | grep -i copyright)" 'Copyright [0-9]{4} .+'
check "changelog (gzip -9n, this version first)" \
    "$(gzip -cd "$root/usr/share/doc/quorvane/changelog.gz" | head -n 1)" "quorvane \\(${version//./\\.}\\) .*"
# gzip header bytes 3-8: flags (no file name), time stamp (none), best compression.
for gz in doc/quorvane/changelog.gz man/man1/quorvane.1.gz; do
    check "$gz header: flags, time stamp, level" "$(od -An -tx1 -j3 -N6 "$root/usr/share/$gz" | xargs)" '00 00 00 00 00 02'
done
check "man page, of this version" "$(gzip -cd "$root/usr/share/man/man1/quorvane.1.gz" | head -n 1)" \
    "\\.TH QUORVANE 1 \"[A-Z][a-z]+ [0-9]{4}\" \"Quorvane ${version//./\\.}\" \"User Commands\""
check "listing's newest release, this version" "$(python3 -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).find("releases/release").get("version"))' "$root/usr/share/metainfo/$app_id.metainfo.xml")" \
    "${version//./\\.}"

# lintian's errors and warnings fail the package; its infos are shown.
report=$(lintian --tag-display-limit 0 --info "$deb" 2>&1 | grep -v 'running with root privileges')
echo "lintian:"
sed 's/^/  /' <<<"${report:-  (nothing)}"
check "lintian errors and warnings" "$(grep -cE '^[EW]: ' <<<"$report")" 0

checks_done
