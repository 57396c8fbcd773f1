#!/usr/bin/env bash
# Configuring where the 32-bit guest cannot boot (no kernel, or a kernel
# without its modules) succeeds and says what the guest needs; its test is
# still there, and fails saying the same, rather than passing or vanishing.
#   configure_test.sh SOURCE CMAKE
set -uo pipefail
source=${1:?source folder}
cmake=${2:-cmake}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
work=$(mktemp -d)
at_exit "rm -rf '$work'"

mkdir -p "$work/empty" "$work/boot"
touch "$work/boot/vmlinuz-0.0-test-amd64"
# case | kernel pattern | what the message names as missing
while IFS="|" read -r case kernels lacking; do
    build=$work/build-${case// /-}
    # Only what the guest's part needs, to be quick.
    if "$cmake" -S "$source" -B "$build" -DQUORVANE_GUEST_KERNELS="$kernels" -DQUORVANE_QT=OFF \
        -DQUORVANE_ARM64=OFF -DQUORVANE_WEB=OFF -DQUORVANE_CLANG_CHECKS=OFF >"$build.log" 2>&1; then
        pass "$case: configuring succeeds"
    else
        fail "$case: configuring failed:"
        tail -n 20 "$build.log"
        continue
    fi
    # CMake wraps its warnings' lines.
    warning=$(tr -s ' \n' ' ' <"$build.log")
    for expected in "$lacking" linux-image-amd64 busybox-static qemu-system-x86 wine32:i386; do
        [[ $warning == *"$expected"* ]] && pass "$case: configuring names $expected" ||
            fail "$case: configuring does not name $expected"
    done
    ctest --test-dir "$build" -R '^i686\.real_program$' --output-on-failure >"$build.ctest" 2>&1
    status=$?
    if grep -q 'No tests were found' "$build.ctest"; then
        fail "$case: i686.real_program vanished"
    elif [ "$status" = 0 ]; then
        fail "$case: i686.real_program passed"
    elif grep -q "FAILED: this machine lacks $lacking.*linux-image-amd64" "$build.ctest"; then
        pass "$case: i686.real_program fails, naming what is missing and what to install"
    else
        fail "$case: i686.real_program fails without saying why:"
        cat "$build.ctest"
    fi
done <<EOF2
no kernel|$work/empty/vmlinuz-*-amd64|a kernel
a kernel without its modules|$work/boot/vmlinuz-*-amd64|the modules of $work/boot/vmlinuz-0.0-test-amd64
EOF2

checks_done
