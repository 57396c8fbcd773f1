#!/usr/bin/env bash
# Runs a command of a fresh clone of this repository (its committed HEAD) in
# a fresh root of another Debian release on this machine, as a new machine
# of that release would: nothing installed but what debootstrap's minbase,
# git and the project's own scripts bring.
#   test-in-debian.sh RELEASE [COMMAND...]
# RELEASE is 12 (bookworm) or 13 (trixie); COMMAND defaults to scripts/test.sh.
# The root is debian-root.sh's: a pristine root kept in
# $QUORVANE_DEBIAN_CACHE, unpacked anew for each run under /var/tmp and
# removed afterwards (QUORVANE_DEBIAN_KEEP=1 keeps it, for a look inside,
# and QUORVANE_DEBIAN_ROOT=FOLDER runs in such a kept root again, with its
# clone and whatever it installed as they are).
# Needs root, for debootstrap, chroot and mounts.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=debian-root.sh
source "$repo/scripts/debian-root.sh"
release=${1:?usage: test-in-debian.sh 12|13 [COMMAND...]}
shift
[ $# -gt 0 ] || set -- scripts/test.sh
debian_root_suite "$release" || exit 2
debian_root_make
# A fresh clone of what is committed here, as CI and a new contributor get it.
[ -n "$debian_root_reused" ] || git clone -q --no-local "$repo" "$root/root/quorvane"

command_line=$(printf ' %q' "$@")
started=$(date +%s)
status=0
debian_root_run "cd /root/quorvane && exec$command_line" || status=$?
elapsed=$(($(date +%s) - started))
echo "Debian $suite:$command_line exited $status after $((elapsed / 60)) min $((elapsed % 60)) s"
exit "$status"
