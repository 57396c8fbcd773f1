#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this
# machine lacks (Debian 12 or Ubuntu). Does nothing when all is there.
set -euo pipefail

packages=(
    cmake g++ make libgtest-dev libbenchmark-dev  # host build and unit tests
    g++-mingw-w64-x86-64 g++-mingw-w64-i686        # the Windows programs
    wine64                                         # runs the 64-bit one
    xvfb xdotool xclip x11-utils imagemagick       # a virtual display to drive it on
    qt6-base-dev qt6-base-dev-tools                # the native Linux program
    libx11-dev                                     # its start-up benchmark
    openbox                                        # a real window manager to test under
    sway wtype wl-clipboard grim qt6-wayland       # a Wayland desktop to test under
    at-spi2-core python3-pyatspi dbus-daemon       # what a screen reader reads
    python3-xlib                                   # a clipboard manager for the tests
    clang libclang-rt-14-dev                       # fuzzing and sanitizers
    dpkg-dev file lintian desktop-file-utils       # packages and their checks
    appstream diffoscope-minimal                   # the listing's check; what differs between builds
    python3                                        # the checks read JSON and zips
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
