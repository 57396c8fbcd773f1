# shellcheck shell=bash
# Sourced by test-in-debian.sh and rebuild-release.sh: a fresh root of a
# Debian release on this machine, as a new machine of that release starts:
# nothing installed but what debootstrap's minbase and git bring.
#   debian_root_suite RELEASE   sets suite (12 or bookworm, 13 or trixie)
#   debian_root_make            sets root: a fresh root of $suite, unpacked
#                               under /var/tmp, removed again on exit
#   debian_root_run SCRIPT      runs the shell SCRIPT in $root, as root
# The first run of a release makes a pristine root and keeps it, as a tar,
# in $QUORVANE_DEBIAN_CACHE (default /var/cache/quorvane-debian); every run
# unpacks it anew (QUORVANE_DEBIAN_KEEP=1 keeps it, for a look inside, and
# QUORVANE_DEBIAN_ROOT=FOLDER runs in such a kept root again, with whatever
# it holds as it is: debian_root_reused then says so).
# Needs root, for debootstrap, chroot and mounts.

debian_root_suite() {
    case $1 in
        12 | bookworm) suite=bookworm ;;
        13 | trixie) suite=trixie ;;
        *) echo "unknown Debian release: $1 (12 or 13)" >&2; return 2 ;;
    esac
    [ "$(id -u)" -eq 0 ] || { echo "$(basename "$0") needs root (debootstrap, chroot, mounts)" >&2; return 2; }
}

debian_root_make() {
    local cache=${QUORVANE_DEBIAN_CACHE:-/var/cache/quorvane-debian}
    local pristine=$cache/$suite.tar mirror security fresh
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
            { tail -n 30 "$fresh.log" >&2; rm -rf "$fresh"; return 1; }
        rm -f "$fresh.log"
        # The root's / as every Debian has it (mktemp made it 0700): tar keeps it.
        chmod 755 "$fresh"
        tar --numeric-owner -C "$fresh" -cf "$pristine.part" .
        mv "$pristine.part" "$pristine"
        rm -rf "$fresh"
    fi

    debian_root_reused=${QUORVANE_DEBIAN_ROOT:-}
    if [ -n "$debian_root_reused" ]; then
        root=$(cd "$debian_root_reused" && pwd)
        QUORVANE_DEBIAN_KEEP=1
    else
        root=$(mktemp -d "/var/tmp/quorvane-$suite.XXXXXX")
    fi
    trap debian_root_cleanup EXIT
    if [ -z "$debian_root_reused" ]; then
        tar --numeric-owner -C "$root" -xf "$pristine"
        # The root's / takes the tar's mode: a pristine root made in a mktemp
        # folder before that was mended has it at 0700, where no user but root
        # reaches a file (the rebuild as nobody failed: "failed to execute env").
        chmod 755 "$root"
        cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
        cp /etc/resolv.conf "$root/etc/resolv.conf"
    fi

    # Where this machine's own trust for Node.js (npm) is extra certificates,
    # the root gets them too: its npm reaches the registry the same way.
    debian_root_extra_ca=
    if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
        cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/host-extra-ca.crt"
        debian_root_extra_ca=/etc/ssl/host-extra-ca.crt
    fi
}

# The root's mounts live in a private mount namespace (below), so they end
# with it; what is left to clean is the folder and any process still in it.
debian_root_cleanup() {
    local pid
    # A kept root may have other runs in it still.
    if [ -z "$debian_root_reused" ]; then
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

# The host's /tmp is shared: Xvfb picks its display number by the lock files
# there, while X's abstract sockets are the host's anyway, so a private /tmp
# could take a number the host already uses. The root is bound onto itself
# first, since a namespace made inside it needs a root that is a mount point.
debian_root_run() {
    extra_ca=$debian_root_extra_ca unshare --mount --propagation private bash -euc '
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
            bash -c "$1"
    ' inner "$root" "$1" </dev/null
}
