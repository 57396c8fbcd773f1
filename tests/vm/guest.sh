#!/bin/bash
# The guest's init once the host's root is mounted: runs the job's command
# (JOB/command, written by boot.sh) as the owner of the job's folder, with
# its output on the console, leaves its exit status in JOB/status and powers
# the guest off.
#   guest.sh JOB
job=$1
# The checkout this script is in, found before /tmp is covered below: the
# source and the build may be apart, each under the host's /tmp.
here=$(dirname "$(realpath "$0")")
echo "guest: init at $(cut -d ' ' -f 1 /proc/uptime) s"
mount -t tmpfs -o mode=0755 run /run
# A /tmp of the guest's own, for its sockets and scratch files; but a
# checkout or build under the host's /tmp (a fresh clone may be there) is
# bound back in at its place.
mkdir -p /run/host-tmp
mount --bind /tmp /run/host-tmp
mount -t tmpfs -o mode=1777 tmp /tmp
for path in "$job" "$here"; do
    case $path in
    /tmp/?*)
        top=${path#/tmp/}
        top=${top%%/*}
        mkdir -p "/tmp/$top"
        mountpoint -q "/tmp/$top" || mount --bind "/run/host-tmp/$top" "/tmp/$top"
        ;;
    esac
done
mkdir -p /dev/pts /dev/shm
mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /dev/pts
mount -t tmpfs -o mode=1777 shm /dev/shm
ln -s /proc/self/fd /dev/fd  # bash's <(...)
# The job's folder, the one writable share, at its path on the host.
mkdir -p "$job"
mount -t 9p -o trans=virtio,version=9p2000.L,msize=524288 job "$job"
hostname quorvane-guest
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root TERM=dumb

# The files it writes on the host are its owner's; Wine wants a prefix
# owned by the user running it.
owner=$(stat -c %u "$job")
as_owner=()
if [ "$owner" != 0 ]; then
    export HOME=/tmp/home
    mkdir -p "$HOME" && chown "$owner:$(stat -c %g "$job")" "$HOME"
    as_owner=(setpriv --reuid="$owner" --regid="$(stat -c %g "$job")" --clear-groups)
fi
(cd "$job" && "${as_owner[@]}" bash "$job/command") </dev/null
status=$?
echo "guest: the job ended with status $status at $(cut -d ' ' -f 1 /proc/uptime) s"
echo "$status" >"$job/status"
sync
/bin/busybox poweroff -f
echo o >/proc/sysrq-trigger
