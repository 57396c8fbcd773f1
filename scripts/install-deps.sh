#!/usr/bin/env bash
# Installs, with apt-get, what one use of Quorvane needs and this machine
# lacks (Debian 12 or 13; on Ubuntu untested), and nothing else. Does nothing when all
# is there.
#   install-deps.sh [PURPOSE...]
#   run      build the native Linux program and open its window
#   windows  build the 64-bit Windows program and open it under Wine
#   web      build the web edition and serve it to the desktop's browser
#   release  build the whole release (every program and package, signed
#            where it is); no tests
#   rebuild  that, and show where a rebuilt release differs
#            (scripts/rebuild-release.sh)
#   test     build everything and run every test (the default)
# With --list first, prints the packages the purposes name, one a line, and
# installs nothing (the release's buildinfo records their versions).
set -euo pipefail
list=no
if [ "${1:-}" = --list ]; then
    list=yes
    shift
fi
[ $# -gt 0 ] || set -- test

# Installed with what they recommend (packages) and without it
# (without_recommends): opening one program takes only what it names, since
# the recommends of Qt, Wine and Emscripten would bring a desktop's worth.
packages=()
without_recommends=()
add_arm64=no
add_i386=no
host_build=(cmake g++ make)  # every purpose builds on the host (the icons' tools at least)

run_packages() {
    # Qt's X11 and Wayland platform plugins are only recommended by its GUI
    # library, and its translations (the question's Yes and No in the
    # desktop's language) by its core.
    without_recommends+=("${host_build[@]}" qt6-base-dev qt6-qpa-plugins qt6-wayland qt6-translations-l10n)
}

windows_packages() {
    # Wine's recommends are its 32-bit half and its desktop integration.
    without_recommends+=("${host_build[@]}" g++-mingw-w64-x86-64-posix wine64)
}

web_packages() {
    # Qt draws the page's icons and gives the question's words in each
    # language (its translations), em++ runs under Node.js, Python serves
    # the page and xdg-open hands it to the desktop's browser.
    without_recommends+=("${host_build[@]}" qt6-base-dev qt6-translations-l10n emscripten nodejs python3 xdg-utils)
}

release_packages() {
    packages+=(
        cmake g++ make dpkg-dev file                   # host build; the .deb's dependencies (dpkg-shlibdeps, and CPack reads binaries with file)
        g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix  # the Windows programs
        qt6-base-dev qt6-base-dev-tools                # the Linux program, and the icons
        qt6-translations-l10n                          # the question's words the page takes from Qt
        wixl osslsigncode                              # the installers, and their signatures
        python3 gzip tar                               # the packages rewritten, the source archive
        python3-olefile                                # the installers' container rewritten in place
        emscripten nodejs                              # the web edition (em++ runs under Node.js)
    )
    if [ "$(dpkg --print-architecture)" != arm64 ]; then
        # qemu only for the build to find: it runs the arm64 tests, not built here.
        packages+=(g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64)
        dpkg --print-foreign-architectures | grep -qx arm64 || add_arm64=yes
    fi
}

rebuild_packages() {
    release_packages
    without_recommends+=(diffoscope-minimal)  # as in test_packages
}

test_packages() {
    packages+=(
        cmake g++ make libgtest-dev libbenchmark-dev  # host build and unit tests
        g++-mingw-w64-x86-64 g++-mingw-w64-i686        # the Windows programs
        wine64                                         # runs the 64-bit one
        xvfb xdotool xclip x11-utils imagemagick       # a virtual display to drive it on
        x11-xkb-utils                                  # its keyboard layouts (setxkbmap)
        qt6-base-dev qt6-base-dev-tools                # the native Linux program
        qt6-translations-l10n                          # its question's words in other languages, and the page's
        libx11-dev                                     # its start-up benchmark
        openbox                                        # a real window manager to test under
        sway wtype wl-clipboard grim qt6-wayland       # a Wayland desktop to test under
        at-spi2-core python3-pyatspi dbus-daemon       # what a screen reader reads
        orca dbus-x11                                  # and what one says (dbus-launch gives it a session bus)
        python3-xlib                                   # a clipboard manager for the tests
        fonts-lohit-deva fonts-noto-color-emoji        # Devanagari and emoji sequences, drawn shaped in the tests
        clang libclang-rt-dev                          # fuzzing and sanitizers (the unversioned name: clang 14 on Debian 12, 19 on 13)
        dpkg-dev file lintian desktop-file-utils       # packages and their checks
        wixl msitools                                  # the Windows programs' installers (.msi), and reading them
        python3-olefile                                # their container rewritten in place (normalize_package.py)
        osslsigncode                                   # their Authenticode signatures, where a release names a certificate
        softhsm2 libengine-pkcs11-openssl openssl      # the tests' signing key in a token (PKCS#11), their keys and timestamps
        appstream                                      # the software-centre listing's check
        util-linux mount                               # its search, in a private mount namespace
        python3                                        # the checks read JSON and zips
        emscripten googletest wabt                     # the web edition, its tests, its code's check
        chromium python3-websocket                     # the web edition in a browser, read through DevTools
        firefox-esr                                    # and in Firefox, read through WebDriver BiDi
        epiphany-browser webkit2gtk-driver             # and in WebKitGTK (MiniBrowser), read through WebKitWebDriver
    )
    # The web edition's tests run under Node.js: Debian's, unless one is there.
    command -v node >/dev/null || packages+=(nodejs)
    # npm fetches the accessibility audit the page's tests run (axe-core).
    command -v npm >/dev/null || packages+=(npm)
    # The Linux program for arm64, cross-built and run under qemu, from Debian's
    # multi-arch arm64 libraries (on Ubuntu those come from ports.ubuntu.com,
    # which apt's sources must name for arm64).
    if [ "$(dpkg --print-architecture)" != arm64 ]; then
        packages+=(
            g++-aarch64-linux-gnu qemu-user-static
            qt6-base-dev:arm64 libgtest-dev:arm64 libbenchmark-dev:arm64 libx11-dev:arm64
        )
        dpkg --print-foreign-architectures | grep -qx arm64 || add_arm64=yes
    fi

    # Shows where two builds differ; its recommends would bring hundreds of
    # format tools, and the packages' formats need none of them.
    without_recommends+=(diffoscope-minimal)

    # The 32-bit Windows program, run in a qemu guest (tests/vm) booting Debian's
    # own kernel, whose initramfs the build makes from busybox (zstd reads the
    # modules of kernels that ship them compressed so); Debian's multi-arch
    # 32-bit Wine, which only the guest can run.
    if [ "$(dpkg --print-architecture)" = amd64 ]; then
        packages+=(wine32:i386)
        without_recommends+=(qemu-system-x86 linux-image-amd64 busybox-static zstd)
        dpkg --print-foreign-architectures | grep -qx i386 || add_i386=yes
    fi
}

for purpose in "$@"; do
    case $purpose in
        run | windows | web | release | rebuild | test) "${purpose}_packages" ;;
        *) echo "install-deps.sh: no such purpose: $purpose (run, windows, web, release, rebuild or test)" >&2; exit 2 ;;
    esac
done
if [ "$list" = yes ]; then
    printf '%s\n' "${packages[@]}" "${without_recommends[@]}" | LC_ALL=C sort -u
    exit 0
fi

missing_of() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            echo "$package"
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_lean < <(missing_of "${without_recommends[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && [ "$add_arm64" = no ] &&
    [ "$add_i386" = no ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
if [ "$add_arm64" = yes ]; then
    echo "Adding the arm64 architecture to apt"
    $sudo dpkg --add-architecture arm64
fi
if [ "$add_i386" = yes ]; then
    echo "Adding the i386 architecture to apt"
    $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]} ${missing_lean[*]}"
$sudo apt-get update -qq
install=($sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600)
[ ${#missing[@]} -eq 0 ] || "${install[@]}" "${missing[@]}"
[ ${#missing_lean[@]} -eq 0 ] || "${install[@]}" --no-install-recommends "${missing_lean[@]}"
