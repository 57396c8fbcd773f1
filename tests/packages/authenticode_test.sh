#!/usr/bin/env bash
# The Windows programs and installers signed as a releaser signs them: keys
# made here, the signing key in a SoftHSM2 token reached through PKCS#11,
# timestamps from a timestamp server on 127.0.0.1. A build of the Windows
# packages alone, in WORK/release, serves every step:
#   authenticode_test.sh build WORK SOURCE_DIR VERSION BUILD_DIR [CMAKE_OPTION...]
#       signed once; then a wrong PIN, a key not there and a timestamp
#       server not answering, each of which must stop the package step,
#       naming the cause, and leave no package; then the release, signed
#       again; BUILD_DIR's Windows test programs are lent to it
#       (check_msi.sh reads the installed program's window with them)
#   authenticode_test.sh verify WORK SOURCE_DIR VERSION ARCH...
#       every program (the build's, each zip's, each installer's) and each
#       installer verifies, signed by Marbeck and timestamped; one changed
#       byte fails
#   authenticode_test.sh rebuild WORK SOURCE_DIR VERSION ARCH...
#       the release rebuilt as a user checks a signed download
#       (scripts/rebuild-release.sh, which finds its signatures and puts
#       them on its own build): the same bytes for every file; with two installers
#       swapped in the signatures' folder, the build stops, naming one
set -uo pipefail
mode=${1:?build, verify or rebuild}
work=${2:?work folder}
source_dir=${3:?source folder}
version=${4:?version}
shift 4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/checks.sh
source "$here/../harness/checks.sh"
# shellcheck source=authenticode_env.sh
source "$here/authenticode_env.sh"
keys=$work/keys release=$work/release
# What the programs and packages are named in a build folder.
packages() { (cd "$1" && LC_ALL=C ls quorvane-*-windows-*.zip quorvane-*-windows-*.msi 2>/dev/null | paste -sd ' '); }
# said LOG: the causes a build's log gives, a line each, as CMake wraps them no more.
said() { tr -s ' \n' '  ' <"$1" | grep -oE 'Authenticode: quorvane[^ ]*: [^(]*[^ (]' | sort -u; }
windows_only=(-DQUORVANE_QT=OFF -DQUORVANE_WINDOWS=ON -DQUORVANE_TESTS=OFF -DQUORVANE_WEB=OFF)

build() {
    local tests_from=${1:?the build folder with the Windows test programs}
    shift
    rm -rf "$work"
    mkdir -p "$work"
    authenticode_keys "$keys" || { cat "$keys/keys.log"; fail "making the keys"; checks_done; }
    authenticode_token "$keys" >"$keys/token.log" 2>&1 || { cat "$keys/token.log"; fail "the token"; checks_done; }
    authenticode_tsa_start "$keys" || { cat "$keys/tsa/server.log"; fail "the timestamp server"; checks_done; }
    at_exit authenticode_tsa_stop
    note "the token's module $softhsm_module, the timestamp server $tsa_url, $(osslsigncode --version 2>&1 | head -n 1)"
    # package LOG OPTION...: configures the release to sign through the
    # token with the timestamp server, the OPTIONs changing that, then
    # makes its packages; its log in $work/LOG.log.
    package() {
        local log=$work/$1.log
        shift
        cmake -S "$source_dir" -B "$release" "${windows_only[@]}" "${options[@]}" \
            -DQUORVANE_AUTHENTICODE_CERT="$keys/signer-chain.pem" \
            -DQUORVANE_AUTHENTICODE_KEY="$(authenticode_uri "$token_pin")" \
            -DQUORVANE_AUTHENTICODE_PKCS11_MODULE="$softhsm_module" \
            -DQUORVANE_AUTHENTICODE_TIMESTAMP_URL="$tsa_url" "$@" >"$log" 2>&1 &&
        cmake --build "$release" -j3 >>"$log" 2>&1 &&
        cmake --build "$release" --target package >>"$log" 2>&1
    }
    local options=("$@") status start closed
    # A port nothing listens on: the system's free one, let go.
    closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # What fails: a name, the option that makes it fail, the cause the build must give.
    local failing=(
        "a wrong PIN|-DQUORVANE_AUTHENTICODE_KEY=$(authenticode_uri 000000)|the token refused the PIN"
        "a key file not there|-DQUORVANE_AUTHENTICODE_KEY=$keys/signer.key|no key file $keys/signer\.key"
        "a timestamp server not answering|-DQUORVANE_AUTHENTICODE_TIMESTAMP_URL=http://127.0.0.1:$closed|no timestamp from http://127\.0\.0\.1:$closed"
    )
    local case name option cause
    start=$(date +%s)
    # Made once first, so that a failure must take away what was there.
    package first
    status=$?
    check "signed: the packages are made" "exit status $status: $(packages "$release")" 'exit status 0: quorvane-.+'
    for case in "${failing[@]}"; do
        IFS='|' read -r name option cause <<<"$case"
        package "${name// /-}" "$option"
        status=$?
        check "$name: the package step fails" "exit status $status" 'exit status [1-9][0-9]*'
        check "and says why" "$(said "$work/${name// /-}.log")" "Authenticode: quorvane\.exe: $cause( .*)?"
        check_is "and leaves no package" "$(packages "$release")" ''
    done
    check "the wrong PIN not shown" "$(grep -c 'pin-value=000000' "$work/a-wrong-PIN.log")" 0
    package signed
    status=$?
    [ "$status" -eq 0 ] || tail -n 30 "$work/signed.log"
    check_is "the right PIN: the release is made" "exit status $status" "exit status 0"
    note "the five builds and their packages: $(( $(date +%s) - start )) s"
    check "its packages" "$(packages "$release")" "(quorvane-${version//./\\.}-windows-[a-z0-9_]+\.(zip|msi) ?)+"

    # With no timestamp server, the same key and program give the same bytes.
    local settings=$work/no-timestamp.cmake unsigned n
    unsigned=$(find "$release"/windows-* -maxdepth 1 -name quorvane.exe.unsigned | head -n 1)
    sed 's/^set(TIMESTAMP_URL .*/set(TIMESTAMP_URL "")/' "$release/authenticode-settings.cmake" >"$settings"
    for n in 1 2; do
        cp "$unsigned" "$work/again-$n.exe"
        cmake -DSETTINGS="$settings" -DFILE="$work/again-$n.exe" -DRELEASE_FILE=none \
            -P "$source_dir/packaging/windows/authenticode.cmake" >>"$work/again.log" 2>&1
    done
    check_is "no timestamp server: a program signed twice" "$(cmp -s "$work/again-1.exe" "$work/again-2.exe" && echo "the same bytes" || echo differ)$(
        cmp -s "$work/again-1.exe" "$unsigned" && echo ", and unsigned")" "the same bytes"

    local folder
    for folder in "$release"/windows-*/; do
        [ -d "$tests_from/$(basename "$folder")/tests" ] && ln -s "$tests_from/$(basename "$folder")/tests" "$folder/tests"
    done
}

# verdict FILE: what osslsigncode verify says of FILE against the made root:
# "verified", then the signer's subject, then "timestamped" where the
# timestamp verified too (2.9 dates it, 2.5 only says its signature holds),
# the name and page the signature gives, and its signing time.
verdict() {
    local said
    said=$(osslsigncode verify -CAfile "$keys/root.pem" -TSA-CAfile "$keys/root.pem" -in "$1" 2>&1)
    local status=$?
    [ "$status" -eq 0 ] && grep -qx 'Signature verification: ok' <<<"$said" && printf 'verified' ||
        printf 'not verified (exit status %s: %s)' "$status" "$(grep -iE 'mismatch|failed|error' <<<"$said" | head -n 3 | paste -sd ' ')"
    local signer
    signer=$(grep -m1 -oE 'Subject: /CN=[^/]+/O=[^ ]+' <<<"$said" | sed 's/^Subject: //')
    printf ', signer %s' "${signer:-not named}"
    grep -qE '^(Timestamp Server Signature verification: ok|[[:space:]]*Timestamp time: )' <<<"$said" && printf ', timestamped'
    printf ', for %s' "$(sed -nE 's/^[[:space:]]*(Text|URL) description: //p' <<<"$said" | paste -sd ' ')"
    # The signer's own time (a timestamp's comes after it).
    printf ', signed %s\n' "$(sed -nE 's/^[[:space:]]*Signing time: //p' <<<"$said" | head -n 1)"
}

# flipped FILE OFFSET: a copy of FILE with the byte at OFFSET changed.
flipped() {
    local copy
    copy=$scratch/flipped-$(basename "$1")
    cp "$1" "$copy"
    python3 - "$copy" "$2" <<'EOF'
import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(int(sys.argv[2]))
    byte = f.read(1)[0]
    f.seek(int(sys.argv[2]))
    f.write(bytes([byte ^ 0x01]))
EOF
    echo "$copy"
}

verify() {
    local arch name exe home_page
    home_page=$(sed -nE 's|.*<url type="homepage">([^<]+)<.*|\1|p' "$source_dir"/packaging/linux/*.metainfo.xml.in)
    signed="verified, signer /CN=Marbeck/O=Marbeck, timestamped, for $home_page Quorvane, signed $(
        date -u -d "@$(cat "$release/source-date-epoch")" '+%b %e %H:%M:%S %Y GMT')"
    check "SHA256SUMS lists the signed files" "$(cd "$release" && sha256sum -c SHA256SUMS 2>&1 | paste -sd ' ')" '([^ ]+: OK ?)+'
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-authenticode.XXXXXX")
    at_exit 'rm -rf "$scratch"'
    for arch in "$@"; do
        name=quorvane-$version-windows-$arch
        exe=$release/windows-$arch/quorvane.exe
        check_is "the build's $arch program" "$(verdict "$exe")" "$signed"
        mkdir -p "$scratch/$arch/zip" "$scratch/$arch/msi"
        python3 -m zipfile -e "$release/$name.zip" "$scratch/$arch/zip" || fail "unpacking $name.zip"
        (cd "$scratch/$arch/msi" && msiextract "$release/$name.msi" >/dev/null) || fail "unpacking $name.msi"
        local unzipped=$scratch/$arch/zip/$name/quorvane.exe
        local installed
        installed=$(find "$scratch/$arch/msi" -name quorvane.exe)
        check_is "the program in $name.zip" "$(verdict "$unzipped")" "$signed"
        check_is "the program in $name.msi" "$(verdict "$installed")" "$signed"
        check_is "both, the build's program" "$(cmp -s "$unzipped" "$exe" && cmp -s "$installed" "$exe" && echo same)" same
        check_is "$name.msi" "$(verdict "$release/$name.msi")" "$signed"
        # Past the headers, in the code; in the installer, a byte of its
        # strings' table (the one stream holding the description).
        check "one byte changed in the $arch program" "$(verdict "$(flipped "$exe" 2048)")" 'not verified .*'
        local offset
        offset=$(grep -obUa 'Leet text converter' "$release/$name.msi" | head -n 1 | cut -d: -f1)
        check "one byte changed in $name.msi (at ${offset:-nowhere})" "$(verdict "$(flipped "$release/$name.msi" "${offset:-0}")")" 'not verified .*'
    done
}

rebuild() {
    local copy=$work/rebuild archive=quorvane-$version.tar.gz status artifact programs=() start
    rm -rf "$copy"
    mkdir -p "$copy"
    # As a user checks a signed download: the rebuild script finds the
    # signatures on the release's files and puts them on its own build.
    for arch in "$@"; do programs+=("windows-$arch/quorvane.exe"); done
    start=$(date +%s)
    "$source_dir/scripts/rebuild-release.sh" --here --jobs 3 "$release" "${programs[@]}" >"$copy/rebuild.log" 2>&1
    status=$?
    [ "$status" -eq 0 ] || tail -n 40 "$copy/rebuild.log"
    check_is "rebuild-release.sh with the release's signatures" "exit status $status" "exit status 0"
    check "it found them" "$(grep -m1 '^signed: ' "$copy/rebuild.log")" "signed: .*"
    note "the rebuild: $(( $(date +%s) - start )) s"
    local artifacts=()
    mapfile -t artifacts < <(awk '{print $2}' "$release/SHA256SUMS")
    for artifact in "${artifacts[@]}" "${programs[@]}" SHA256SUMS; do
        check "$artifact" "$(grep -E "^(same|DIFFERENT): ${artifact//./\\.}( |\$)" "$copy/rebuild.log" || echo "not compared")" \
            "same: .*"
    done

    tar -xzf "$release/$archive" -C "$copy" || { fail "unpacking $archive"; checks_done; }
    local source=$copy/quorvane-$version
    # Another release's files, as a mixed-up download folder holds them:
    # each installer where the other should be.
    local swapped=$work/swapped first=$1 second=$2
    mkdir -p "$swapped"
    cp "$release"/*.zip "$swapped/"
    cp "$release/quorvane-$version-windows-$first.msi" "$swapped/quorvane-$version-windows-$second.msi"
    cp "$release/quorvane-$version-windows-$second.msi" "$swapped/quorvane-$version-windows-$first.msi"
    { cmake -S "$source" -B "$copy/build" "${windows_only[@]}" -DQUORVANE_AUTHENTICODE_SIGNATURES="$swapped" &&
        cmake --build "$copy/build" --target package; } >"$copy/swapped.log" 2>&1
    status=$?
    check "installers swapped: the package step fails" "exit status $status" 'exit status [1-9][0-9]*'
    check "and names the installer" "$(said "$copy/swapped.log" | head -n 1)" \
        "Authenticode: quorvane-${version//./\\.}-windows-($first|$second)\\.msi: the signature of the release's quorvane-.*-windows-($first|$second)\\.msi does not fit .*"
    check_is "and leaves no package" "$(packages "$copy/build")" ''
}

case $mode in
    build) build "$@" ;;
    verify) verify "$@" ;;
    rebuild) rebuild "$@" ;;
    *) fail "no mode $mode" ;;
esac
checks_done
