#!/usr/bin/env bash
# Boots a qemu guest (software emulation: Debian's own kernel, the
# initramfs the build makes) on the host's root, read-only under a
# throwaway overlay, and runs a command in it. JOB, a folder, is the one
# place it writes to the host, at the same path; there it leaves
# console.log and status. Exits with the command's status.
#   boot.sh VM_DIR JOB SECONDS CMD...
set -uo pipefail
vm=${1:?folder with vmlinuz and initramfs}
job=${2:?job folder}
seconds=${3:?time limit}
shift 3
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
# Each of these stops the boot: nothing after it can run.
stop() { fail "$*"; exit 1; }

qemu=$(command -v qemu-system-x86_64) ||
    stop "qemu-system-x86_64 is not installed, so the guest cannot boot: scripts/install-deps.sh installs it (qemu-system-x86)"
[ -r "$vm/vmlinuz" ] ||
    stop "no kernel for the guest at $vm/vmlinuz: install linux-image-amd64 (scripts/install-deps.sh), then build again"
[ -f "$vm/initramfs.error" ] && stop "$(cat "$vm/initramfs.error")"
[ -r "$vm/initramfs" ] || stop "no initramfs for the guest at $vm/initramfs: build first"
mkdir -p "$job"
job=$(realpath "$job")
here=$(realpath "$(dirname "$0")")
# Both go on the kernel's command line, which splits at spaces.
for path in "$job" "$here"; do
    case $path in *[!A-Za-z0-9/._+-]*) stop "the guest cannot take the path '$path': use one without spaces" ;; esac
done
rm -f "$job/status"
printf '%q ' "$@" >"$job/command"

start=$(date +%s)
# TCG without SMAP: with it, this qemu's emulation makes every 32-bit
# process fault on its return from the kernel.
timeout --kill-after=10 "$seconds" "$qemu" \
    -accel tcg,thread=multi -smp 2 -m 3G -cpu max,-smap \
    -nodefaults -no-user-config -display none -monitor none -serial stdio -no-reboot \
    -kernel "$vm/vmlinuz" -initrd "$vm/initramfs" \
    -append "console=ttyS0 panic=-1 quiet quorvane.job=$job quorvane.init=$here/guest.sh" \
    -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$job,mount_tag=job,security_model=none,multidevs=remap" \
    </dev/null 2>&1 | sed -u "s/\r$//" | tee "$job/console.log"
qemu_status=${PIPESTATUS[0]}
note "the guest ran for $(($(date +%s) - start)) s"
[ "$qemu_status" = 124 ] || [ "$qemu_status" = 137 ] && stop "the guest did not finish within $seconds s"
[ -s "$job/status" ] || stop "the guest ended (qemu status $qemu_status) without the command's status"
exit "$(cat "$job/status")"
