#!/usr/bin/env bash
# Runs a command of a fresh clone of this repository (its committed HEAD) in
# a fresh root of another Debian release on this machine, as a new machine
# of that release would: nothing installed but what debootstrap's minbase,
# git and the project's own scripts bring.
#   test-in-debian.sh RELEASE [COMMAND...]
# RELEASE is 12 (bookworm) or 13 (trixie); COMMAND defaults to scripts/test.sh.
# The first run of a release makes a pristine root and keeps it, as a tar,
# in $QUORVANE_DEBIAN_CACHE (default /var/cache/quorvane-debian); every run
# unpacks it anew under /var/tmp and removes it afterwards
# (QUORVANE_DEBIAN_KEEP=1 keeps it, for a look inside, and
# QUORVANE_DEBIAN_ROOT=FOLDER runs in such a kept root again, with its clone
# and whatever it installed as they are).
# Needs root, for debootstrap, chroot and mounts.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
release=${1:?usage: test-in-debian.sh 12|13 [COMMAND...]}
shift
[ $# -gt 0 ] || set -- scripts/test.sh
case $release in
    12 | bookworm) suite=bookworm ;;
    13 | trixie) suite=trixie ;;
    *) echo "unknown Debian release: $release (12 or 13)" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "test-in-debian.sh needs root (debootstrap, chroot, mounts)" >&2; exit 2; }

cache=${QUORVANE_DEBIAN_CACHE:-/var/cache/quorvane-debian}
pristine=$cache/$suite.tar
# The mirror this machine's apt already uses, so that no other host is asked.
mirror=$(grep -rhoE 'https?://[^ ]*/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
    sed -n '1s/ //gp' || true)
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}
security=${mirror%/debian}/debian-security

if [ ! -s "$pristine" ]; then
    command -v debootstrap >/dev/null || {
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 debootstrap
    }
    mkdir -p "$cache"
    fresh=$(mktemp -d /var/tmp/quorvane-debootstrap.XXXXXX)
    echo "Making a pristine Debian $suite root (a few minutes, once)"
    debootstrap --variant=minbase --include=ca-certificates,git "$suite" "$fresh" "$mirror" >"$fresh.log" 2>&1 ||
        { tail -n 30 "$fresh.log" >&2; rm -rf "$fresh"; exit 1; }
    rm -f "$fresh.log"
    # The root's / as every Debian has it (mktemp made it 0700): tar keeps it.
    chmod 755 "$fresh"
    tar --numeric-owner -C "$fresh" -cf "$pristine.part" .
    mv "$pristine.part" "$pristine"
    rm -rf "$fresh"
fi

reuse=${QUORVANE_DEBIAN_ROOT:-}
if [ -n "$reuse" ]; then
    root=$(cd "$reuse" && pwd)
    QUORVANE_DEBIAN_KEEP=1
else
    root=$(mktemp -d /var/tmp/quorvane-$suite.XXXXXX)
fi
# The root's mounts live in a private mount namespace (below), so they end
# with it; what is left to clean is the folder and any process still in it.
cleanup() {
    local pid
    # A kept root may have other runs in it still.
    if [ -z "$reuse" ]; then
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" != "$root" ] || kill -9 "$pid" 2>/dev/null || true
        done
        sleep 1
    fi
    if [ "${QUORVANE_DEBIAN_KEEP:-0}" = 1 ]; then
        echo "Kept the root: $root"
    elif grep -q " $root/" /proc/mounts; then
        echo "Something is still mounted under $root; not removing it" >&2
    else
        rm -rf "$root"
    fi
}
trap cleanup EXIT
if [ -z "$reuse" ]; then
tar --numeric-owner -C "$root" -xf "$pristine"
# The root's / takes the tar's mode: a pristine root made in a mktemp folder
# before that was mended has it at 0700, where no user but root reaches a
# file (the rebuild as nobody failed: "failed to execute env").
chmod 755 "$root"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A fresh clone of what is committed here, as CI and a new contributor get it.
git clone -q --no-local "$repo" "$root/root/quorvane"
fi

# Where this machine's own trust for Node.js (npm) is extra certificates,
# the root gets them too: its npm reaches the registry the same way.
extra_ca=
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/host-extra-ca.crt"
    extra_ca=/etc/ssl/host-extra-ca.crt
fi

command_line=$(printf ' %q' "$@")
started=$(date +%s)
status=0
# The host's /tmp is shared: Xvfb picks its display number by the lock files
# there, while X's abstract sockets are the host's anyway, so a private /tmp
# could take a number the host already uses. The root is bound onto itself
# first, since a namespace made inside it needs a root that is a mount point.
extra_ca=$extra_ca unshare --mount --propagation private bash -euc '
    root=$1; shift
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --make-rslave "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/run"
    mount --bind /tmp "$root/tmp"
    exec chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        ${DISPLAY:+DISPLAY=$DISPLAY} ${CI:+CI=$CI} ${extra_ca:+NODE_EXTRA_CA_CERTS=$extra_ca} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /root/quorvane && exec $*"
' inner "$root" "$command_line" </dev/null || status=$?
elapsed=$(($(date +%s) - started))
echo "Debian $suite:$command_line exited $status after $((elapsed / 60)) min $((elapsed % 60)) s"
exit "$status"
