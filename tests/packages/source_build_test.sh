#!/usr/bin/env bash
# Builds the release's source archive as a distribution's packager does: the
# commands under "Packaging" in docs/building.md, run as they are written,
# in a fresh environment with no SOURCE_DATE_EPOCH, inside a packager's own
# git repository (whose dates must not count; with no git at all where the
# machine has none), and with no network when run by root. Then checks what they made: the unit tests passed, the program
# was built with the distribution's flags and dated by the archive, and the
# install holds exactly what that section lists.
#   source_build_test.sh BUILD_DIR BUILDING_MD VERSION APP_ID
set -uo pipefail
build=${1:?the build folder that made the archive}
building_md=${2:?docs/building.md}
version=${3:?version}
app_id=${4:?app id}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"

archive=quorvane-$version.tar.gz
[ -f "$build/$archive" ] || { fail "the source archive: no $build/$archive"; checks_done; }
# The commands: the first sh block after the heading, VERSION filled in.
commands=$(awk '/^## Packaging$/ { section = 1 } section && /^```sh$/ { block = 1; next }
    block && /^```$/ { exit } block { print }' "$building_md" | sed "s/VERSION/$version/g")
check "the packager's commands, from docs/building.md" "$commands" 'tar -xzf .*cmake --install obj'

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-packager.XXXXXX")
at_exit "rm -rf '$scratch'"
repo=$scratch/packaging-repo
mkdir -p "$repo" "$scratch/home"
if command -v git >/dev/null; then
    git -C "$repo" init -q
    GIT_COMMITTER_DATE='2001-02-03T04:05:06Z' GIT_AUTHOR_DATE='2001-02-03T04:05:06Z' \
        git -C "$repo" -c user.name=packager -c user.email=packager@example.invalid \
        commit -q --allow-empty -m 'a packager'"'"'s own history'
else
    note "no git on this machine: the archive built as on a packager's bare build machine"
fi
cp "$build/$archive" "$repo/"

offline=()
if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
    offline=(unshare --net)
    note "built with no network (a network namespace of its own)"
else
    skip network_unchecked "only root can take the build's network away"
fi
start=$(date +%s)
"${offline[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$scratch/home" LANG=C.UTF-8 \
    bash -euc "cd '$repo' && $commands" >"$scratch/build.log" 2>&1
status=$?
note "the packager's build took $(($(date +%s) - start)) s"
if ! check_is "the packager's commands succeed" "$status" 0; then
    tail -n 40 "$scratch/build.log"
    checks_done
fi
source_dir=$repo/quorvane-$version
obj=$source_dir/obj
check "the unit tests ran and passed" "$(grep -E '^[0-9]+% tests passed' "$scratch/build.log")" \
    '100% tests passed, 0 tests failed out of [1-9][0-9]*'
check_is "the archive's date, not the repository's nor the clock's" \
    "$(cat "$obj/source-date-epoch")" "$(cat "$build/source-date-epoch")"
check "no cross build configured" "$(grep -Eo 'mingw|em\+\+|qemu|clang\+\+' "$scratch/build.log" | sort -u | paste -sd ' ')" ''
# The flags as dpkg-buildflags gives them where the commands ran (they name
# that folder) reach the program's compile.
main_compile=$(grep -o '"command": "[^"]*main\.cpp[^"]*"' "$obj/compile_commands.json" | head -n 1)
missing=()
for flag in $(cd "$source_dir" && dpkg-buildflags --get CXXFLAGS); do
    [[ " ${main_compile#*: \"} " == *" $flag "* ]] || missing+=("$flag")
done
check_is "main.cpp compiled with the distribution's CXXFLAGS: those missing" "${missing[*]}" ''

expected="usr/bin/quorvane
usr/share/applications/$app_id.desktop
$(for size in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"; done)
usr/share/man/man1/quorvane.1.gz
usr/share/metainfo/$app_id.metainfo.xml"
check_is "the install holds what docs/building.md lists, and nothing else" \
    "$(cd "$source_dir/staging" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)" \
    "$(LC_ALL=C sort <<<"$expected")"
checks_done
