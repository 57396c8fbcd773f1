#!/usr/bin/env bash
# Checks a Windows program's installer in the installer engine at hand,
# Wine's msiexec, in a fresh prefix of its own: a silent install (the files,
# the shortcut, the one entry among the installed apps, and nothing else
# changed), the installed program started from where the shortcut points,
# the same package again, an older one over it, the other architecture's
# package over it (refused: one Quorvane per machine), a silent uninstall
# that leaves the prefix as it was, an upgrade from an older version, an
# install into a folder of one's own and an upgrade there, and broken
# packages refused.
#   check_msi.sh PACKAGE.msi ARCH VERSION BUILD_DIR SOURCE_DIR [OTHER.msi]
# OTHER.msi is the other architecture's package.
# ARCH x86_64 runs the installed program through the real-program scenario;
# i686 is installed and removed alike, but this machine cannot run it.
set -uo pipefail
msi=${1:?msi}
arch=${2:?x86_64 or i686}
version=${3:?version}
build=${4:?build folder}
source_dir=${5:?source folder}
other_msi=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/checks.sh
source "$here/../harness/checks.sh"
# shellcheck source=../harness/fields.sh
source "$here/../harness/fields.sh"
# shellcheck source=../display.sh
source "$here/../display.sh"
# shellcheck source=../wine/env.sh
source "$here/../wine/env.sh"
[ -f "$msi" ] || { fail "the installer: no package $msi"; checks_done; }

if [ "$arch" = x86_64 ]; then
    folder='C:/Program Files/Quorvane'
    software='HKLM\Software'
    bits=64
else
    folder='C:/Program Files (x86)/Quorvane'
    software='HKLM\Software\Wow6432Node'
    bits=32
fi
uninstall="$software\Microsoft\Windows\CurrentVersion\Uninstall"
# Where the package keeps the folder it installed to.
remembered="$software\Marbeck\Quorvane"
# A folder of one's own, as an administrator chooses it with INSTALLDIR.
chosen='C:/Tools/Quorvane'
home_page=$(sed -n 's|.*<url type="homepage">\([^<]*\)</url>.*|\1|p' \
    "$source_dir/packaging/linux/io.github.marbeck.quorvane.metainfo.xml.in")
wine=/usr/lib/wine/wine64
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-msi.XXXXXX")
at_exit 'rm -rf "$scratch"'
display_start "$scratch/display" || exit 1
at_exit 'display_stop "$scratch/display"'
wine_env "$scratch/prefix"
at_exit '/usr/lib/wine/wineserver64 -k 2>/dev/null; /usr/lib/wine/wineserver64 -w 2>/dev/null'
"$wine" wineboot -i >"$scratch/wine.log" 2>&1 </dev/null
/usr/lib/wine/wineserver64 -w

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# reg_folder C:/FOLDER: a folder as the registry holds it in the prefix's
# files, ending in a backslash, each one doubled: "C:\\FOLDER\\".
reg_folder() { local doubled=${1//\//\\\\}; printf '"%s\\\\"' "$doubled"; }

# msiexec ARGS...: sets status to msiexec's exit status, once Wine has
# written the registry back to the prefix.
status=
msiexec() {
    "$wine" msiexec "$@" /qn >>"$scratch/wine.log" 2>&1 </dev/null
    status=$?
    /usr/lib/wine/wineserver64 -w
}

# state NAME: the prefix's files and registry, kept as $scratch/NAME.
state() { python3 "$here/wine_prefix.py" state "$WINEPREFIX" >"$scratch/$1"; }
# added BEFORE AFTER, removed BEFORE AFTER: the lines one state has and the other lacks.
added() { comm -13 "$scratch/$1" "$scratch/$2"; }
removed() { comm -23 "$scratch/$1" "$scratch/$2"; }
# changes BEFORE AFTER: what changed, a line each ("+ LINE", "- LINE"), or "none".
changes() {
    local diff
    diff=$(added "$1" "$2" | sed 's/^/+ /'; removed "$1" "$2" | sed 's/^/- /')
    echo "${diff:-none}"
}
# Windows Installer's own records: its cache of packages and icons, the
# keys where it registers products, and the installed apps' key; its empty
# folder and keys, which stay when the last product goes (Windows has them
# from the start), name no code.
engine='(file C:/windows/Installer/|(key|value) HKLM\\Software\\(Classes\\Installer|Microsoft\\Windows\\CurrentVersion\\Installer)(\\|$)|key HKLM\\Software\\(Wow6432Node\\)?Microsoft\\Windows\\CurrentVersion\\Uninstall$)'
# left CHANGES: what a change leaves of the package: CHANGES less the
# engine's empty folder and keys.
left() {
    grep -vE "^\+ ${engine}" <<<"$1" | grep -vE '^none$' || true
    grep -E "^\+ ${engine}" <<<"$1" | grep -E '[0-9A-F]{32}|\{|^\+ value|^\+ file C:/windows/Installer/.' || true
}
# nothing_left CHANGES: "none", or what is left.
nothing_left() {
    local rest
    rest=$(left "$1")
    echo "${rest:-none}"
}
# the_same BEFORE AFTER: "none", or what changed outside Windows Installer's
# records (which note each run: the source last used, the package cached)
# and other than the day of the install.
the_same() {
    local diff
    diff=$(changes "$1" "$2" | grep -vE "^([+-] ${engine}|none$)" | grep -vF '"InstallDate"=')
    echo "${diff:-none}"
}
# entries: the Quorvane lines of Wine's list of installed apps, which Wine 8
# writes to standard output and Wine 10 to standard error.
entries() { "$wine" uninstaller --list 2>&1 | tr -d '\r' | grep -i quorvane; }
# entry_value STATE NAME: a value of the one entry's Uninstall key.
entry_value() {
    grep -F "value $uninstall\\$product: \"$2\"=" "$scratch/$1" | sed 's/^[^=]*=//'
}
# remembered_folder STATE: the folder the package keeps, or nothing.
remembered_folder() { grep -F "value $remembered: \"InstallDir\"=" "$scratch/$1" | sed 's/^[^=]*=//'; }

# on_disk [FOLDER]: which program and readme the program's folder holds.
on_disk() {
    local where=${1:-$folder}
    local installed=$WINEPREFIX/drive_c/${where#C:/}
    printf '%s; %s' "$(cmp -s "$installed/quorvane.exe" "$build/windows-$arch/quorvane.exe" &&
        echo "the exe built" || echo "another exe")" "$(head -n 1 "$installed/README.txt" | tr -d '\r')"
}
this_on_disk="the exe built; Quorvane ${version//./\\.} for Windows .*"

# The package made from the same files at an older version: the zip's
# folder, its readme naming that version.
older=$(awk -F. '{ if ($2 + 0 > 0) printf "%d.%02d", $1, $2 - 1; else printf "%d.99", $1 - 1 }' <<<"$version")
make_older() {
    local zip=${msi%.msi}.zip files=$scratch/older unpacked
    python3 -m zipfile -e "$zip" "$files" || return 1
    unpacked=$files/$(basename "$zip" .zip)
    sed -i "1s/Quorvane ${version//./\\.} /Quorvane $older /" "$unpacked/README.txt"
    cmake -DFOLDER="$unpacked" -DVERSION="$older" -DARCH="$arch" -DICON="$build/icon/quorvane.ico" \
        -DDESCRIPTION="leet text converter" -DSOURCE_DATE_EPOCH="$(cat "$build/source-date-epoch")" \
        -DOUTPUT="$scratch/older.msi" -P "$source_dir/packaging/windows/msi.cmake" >>"$scratch/wine.log" 2>&1
}
make_older || { tail -n 20 "$scratch/wine.log"; fail "making the $older package"; checks_done; }

# What the engine here does not show: the refusal's message (msiexec /qn
# shows none), and that the package runs no code of its own.
check "the message refusing this version over a newer one" \
    "$(msiinfo export "$msi" LaunchCondition | tail -n +4 | tr -d '\r')" \
    $'NOT WIX_DOWNGRADE_DETECTED\tA newer version of Quorvane is already installed\\. .+'
# Its one custom action sets the entry's InstallLocation: type 51, a
# property set, no code (the bits above 63 only say how it is run).
check_is "custom actions" "$(msiinfo export "$msi" CustomAction | tail -n +4 | tr -d '\r' |
    awk -F'\t' '{ printf "%s type %d%s: %s=%s\n", $1, $2 % 64, $2 % 64 == 51 ? " (a property set)" : "", $3, $4 }')" \
    "SetInstallLocation type 51 (a property set): ARPINSTALLLOCATION=[INSTALLDIR]"
check "the message refusing it beside the other architecture's" \
    "$(msiinfo export "$msi" LaunchCondition | tail -n +4 | tr -d '\r' | grep OTHER_QUORVANE_FOUND)" \
    $'Installed OR NOT OTHER_QUORVANE_FOUND\tThe (32|64)-bit Quorvane is already installed\. Uninstall it first .+'

state fresh

# A silent install, and what it changed.
msiexec /i "$(windows_path "$msi")"
check_is "msiexec /i $(basename "$msi") /qn" "exit status $status" "exit status 0"
state installed
check "one entry in the installed apps" "$(entries)" '\{[0-9A-F-]{36}\}\|\|\|Quorvane'
product=$(entries | head -n 1 | cut -d'|' -f1)
check_is "the entry's name" "$(entry_value installed DisplayName)" '"Quorvane"'
check_is "the entry's version" "$(entry_value installed DisplayVersion)" "\"$(awk -F. '{ printf "%d.%d.0", $1, $2 }' <<<"$version")\""
check_is "the entry's publisher" "$(entry_value installed Publisher)" '"Marbeck"'
check_is "the entry offers no Modify" "$(entry_value installed NoModify)" 'dword:00000001'
check_is "the entry offers no Repair" "$(entry_value installed NoRepair)" 'dword:00000001'
check_is "the entry's folder (InstallLocation)" "$(entry_value installed InstallLocation)" "$(reg_folder "$folder")"
check_is "the entry's home page (URLInfoAbout)" "$(entry_value installed URLInfoAbout)" "\"$home_page\""
check_is "the entry's help link (HelpLink)" "$(entry_value installed HelpLink)" "\"$home_page\""
check_is "the folder kept for the next install" "$(remembered_folder installed)" "$(reg_folder "$folder")"
# The icon installed-apps lists show: the product's, which Windows Installer keeps.
icon=$(added fresh installed | grep -F '"ProductIcon"=' | sed 's/^[^=]*=//; s/"//g; s/\\\\/\//g')
check "the product's icon" "$icon" 'C:/windows/Installer/\{[0-9A-F-]{36}\}/quorvane\.ico'
check "the product's icon is the program's" \
    "$(cmp -s "$WINEPREFIX/drive_c/${icon#C:/}" "$build/icon/quorvane.ico" 2>/dev/null && echo "the same as $build/icon/quorvane.ico" || echo "not the program's icon")" \
    "the same as .*"

# Every file and registry key the install added, by what it is: only the
# program's folder, its shortcut, and Windows Installer's own records.
check_is "the program's folder" "$(added fresh installed | grep -F "file $folder" | sed "s|^file $folder||" | paste -sd ' ')" \
    "/ /README.txt /quorvane.exe"
check "on disk, the exe built and this version's readme" "$(on_disk)" "$this_on_disk"
# The installed readme: how to start and uninstall an installed program,
# not the zip's advice.
readme=$(tr -d '\r' <"$WINEPREFIX/drive_c/${folder#C:/}/README.txt" | paste -sd ' ')
for advice in "open the Start menu and choose Quorvane" "open Settings, Apps" "msiexec /x $product"; do
    check_is "the installed readme says \"$advice\"" "$(grep -oF "$advice" <<<"$readme" | head -n 1)" "$advice"
done
check_is "the installed readme leaves out the zip's advice" \
    "$(grep -oE 'nothing to install|delete the folder|double-click quorvane\.exe' <<<"$readme")" ""
shortcut=$(added fresh installed | grep '^file .*\.lnk$' | sed 's/^file //')
check "one Start-menu shortcut named Quorvane" "$shortcut" 'C:/[^ ]*/Start Menu/Programs/Quorvane\.lnk'
link=$(python3 "$here/wine_prefix.py" shortcut "$WINEPREFIX/drive_c/${shortcut#C:/}")
target=$(field "$link" Quorvane.lnk target)
check_is "the shortcut's target" "$target" "${folder//\//\\}\\quorvane.exe"
check "the shortcut's description" "$(field "$link" Quorvane.lnk description)" 'Leet text converter .+'

# Nothing else: no PATH, file types, services or settings.
check_is "nothing else added or changed" \
    "$(changes fresh installed | grep -vF "+ file $folder" | grep -vF "+ file ${shortcut}" |
        grep -vF "$uninstall\\$product" | grep -vE "^\+ ${engine}" |
        grep -vE "^\+ (key|value) ${software//\\/\\\\}\\\\Marbeck(\\\\Quorvane)?(:|$)" || echo none)" none

# The installed program, started from where the shortcut points.
if [ "$arch" = x86_64 ]; then
    run_checks "$here/../real_program_test.sh" "$here/../wine/program.sh" "$build/screenshots" \
        "$build/windows-$arch" --installed "$target"
else
    skip no_32bit_code "this machine cannot run the installed 32-bit program: the same exe runs in the qemu guest (i686.real_program)"
fi

# The same package again changes nothing; an older one is refused.
msiexec /i "$(windows_path "$msi")"
check_is "the same package again" "exit status $status" "exit status 0"
state again
check_is "the same package again changes nothing" "$(the_same installed again)" none
msiexec /i "$(windows_path "$scratch/older.msi")"
check "the older $older over it is refused" "exit status $status" "exit status [1-9][0-9]*"
state refused
check_is "the refused downgrade changes nothing" "$(the_same installed refused)" none
check "after it, still the exe built and this version's readme" "$(on_disk)" "$this_on_disk"

# One Quorvane per machine: the other architecture's package, of any version,
# is refused while this one is installed, and leaves it whole.
if [ -n "$other_msi" ]; then
    msiexec /i "$(windows_path "$other_msi")" /l*v "$(windows_path "$scratch/other.log")"
    check "the other architecture's $(basename "$other_msi") over it is refused" "exit status $status" "exit status [1-9][0-9]*"
    # Wine's log has not the message but what it stopped on: this product found.
    check_is "what the refusal's log found" \
        "$(tr -d '\r' <"$scratch/other.log" | grep -F 'OTHER_QUORVANE_FOUND = ' | sed 's/^.*= //')" "$product"
    state other
    check_is "the refused other architecture changes nothing" "$(the_same installed other)" none
    check_is "after it, one entry, this one's" "$(entries)" "$product|||Quorvane"
    check "after it, still the exe built and this version's readme" "$(on_disk)" "$this_on_disk"
else
    note "no other architecture's package built: one Quorvane per machine not tried"
fi

# A silent uninstall leaves the prefix as it was.
msiexec /x "$(windows_path "$msi")"
check_is "msiexec /x $(basename "$msi") /qn" "exit status $status" "exit status 0"
check_is "no entry left" "$(entries)" ""
state removed
check_is "the uninstall leaves the prefix as it was" "$(nothing_left "$(changes fresh removed)")" none

# An upgrade: the older version, then this one.
msiexec /i "$(windows_path "$scratch/older.msi")"
check_is "the older $older installs" "exit status $status" "exit status 0"
older_entry=$(entries)
check "the older version's one entry" "$older_entry" "\\{[0-9A-F-]{36}\\}\\|\\|\\|Quorvane"
msiexec /i "$(windows_path "$msi")"
check_is "this one over it" "exit status $status" "exit status 0"
check_is "one entry after the upgrade, this version's" "$(entries)" "$product|||Quorvane"
check "after the upgrade, the exe built and this version's readme" "$(on_disk)" "$this_on_disk"
state upgraded
check_is "the upgrade ends as a fresh install does" "$(the_same installed upgraded)" none
msiexec /x "$(windows_path "$msi")"
state removed_again
check_is "uninstalled after the upgrade, the prefix is as it was" "$(nothing_left "$(changes fresh removed_again)")" none

# A folder of one's own: the install goes there and the entry says so, the
# uninstall removes it from there, and an upgrade of a version installed
# there stays there. Its parent is there already, as an administrator's
# folder of tools would be (Wine's engine leaves a parent it made itself,
# which Windows' removes when empty).
parent=${chosen%/*}
mkdir "$WINEPREFIX/drive_c/${parent#C:/}"
state fresh
msiexec /i "$(windows_path "$msi")" "INSTALLDIR=${chosen//\//\\}"
check_is "this one with INSTALLDIR=$chosen" "exit status $status" "exit status 0"
state chosen
check_is "the files, in the folder chosen" \
    "$(added fresh chosen | grep -F "file ${chosen%/*}/" | sed 's/^file //' | paste -sd ' ')" \
    "$chosen/ $chosen/README.txt $chosen/quorvane.exe"
check_is "nothing in $folder" "$(added fresh chosen | grep -F "file $folder")" ""
check_is "the entry's folder, the one chosen" "$(entry_value chosen InstallLocation)" "$(reg_folder "$chosen")"
check_is "the folder chosen, kept" "$(remembered_folder chosen)" "$(reg_folder "$chosen")"
msiexec /x "$(windows_path "$msi")"
check_is "its uninstall" "exit status $status" "exit status 0"
state chosen_removed
check_is "uninstalled, nothing left of it" "$(nothing_left "$(changes fresh chosen_removed)")" none
msiexec /i "$(windows_path "$scratch/older.msi")" "INSTALLDIR=${chosen//\//\\}"
check_is "the older $older with INSTALLDIR=$chosen" "exit status $status" "exit status 0"
msiexec /i "$(windows_path "$msi")"
check_is "this one over it, with no folder given" "exit status $status" "exit status 0"
check_is "one entry after that upgrade, this version's" "$(entries)" "$product|||Quorvane"
check "after that upgrade, in $chosen, the exe built and this version's readme" "$(on_disk "$chosen")" "$this_on_disk"
state chosen_upgraded
check_is "after that upgrade, nothing in $folder" "$(added fresh chosen_upgraded | grep -F "file $folder")" ""
check_is "after that upgrade, the entry's folder, the one chosen" "$(entry_value chosen_upgraded InstallLocation)" "$(reg_folder "$chosen")"
msiexec /x "$(windows_path "$msi")"
state chosen_removed_again
check_is "uninstalled after that upgrade, nothing left of it" "$(nothing_left "$(changes fresh chosen_removed_again)")" none

# Broken packages are refused and install nothing.
head -c $(($(stat -c %s "$msi") / 2)) "$msi" >"$scratch/truncated.msi"
cp "$build/windows-$arch/quorvane.exe" "$scratch/not-a-package.msi"
for broken in truncated not-a-package; do
    msiexec /i "$(windows_path "$scratch/$broken.msi")"
    check "the $broken package is refused" "exit status $status" "exit status [1-9][0-9]*"
    state "$broken"
    check_is "the $broken package changes nothing" "$(nothing_left "$(changes fresh "$broken")")" none
done

checks_done
