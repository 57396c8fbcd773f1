#!/usr/bin/env bash
# Signs a release's checksums as the release does (packaging/sign_sums.sh),
# with a key made here for the test, then checks them as a user does
# (docs/releases.md): the signature holds, is the key's, and no longer holds
# once one byte of the list has changed.
#   signature_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?source folder}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"

# gpg-agent's socket lives in GNUPGHOME, whose path must stay short.
scratch=$(mktemp -d /tmp/qsig.XXXXXX)
export GNUPGHOME=$scratch/gnupg
mkdir -m 700 "$GNUPGHOME"
at_exit "gpgconf --kill all 2>/dev/null; rm -rf '$scratch'"

gpg --batch --pinentry-mode loopback --passphrase '' \
    --quick-gen-key 'Quorvane test releaser <releaser@example.invalid>' ed25519 sign never 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
check "a releaser's key, made" "$key" '[0-9A-F]{40}'

sums=$scratch/SHA256SUMS
printf '%s  %s\n' "$(printf 1 | sha256sum | cut -d' ' -f1)" quorvane-1.00.tar.gz \
    "$(printf 2 | sha256sum | cut -d' ' -f1)" quorvane_1.00_amd64.deb >"$sums"
"$source_dir/packaging/sign_sums.sh" "$sums" "$key"
check "SHA256SUMS.asc is an ASCII-armoured signature" "$(head -n 1 "$sums.asc" 2>&1)" \
    '-----BEGIN PGP SIGNATURE-----'

# verify SIGNATURE: gpg's word on the signature of $sums, as status lines.
verify() { gpg --batch --status-fd 1 --verify "$1" "$sums" 2>/dev/null | grep -oE '(GOODSIG|BADSIG|VALIDSIG) [0-9A-F]+' | paste -sd ' '; }
check "the unchanged list verifies, signed by the key" "$(verify "$sums.asc")" "GOODSIG [0-9A-F]+ VALIDSIG $key"
sed -i '1s/^./f/' "$sums"
check "one byte changed: the signature fails" "$(verify "$sums.asc")" 'BADSIG [0-9A-F]+'

# A key the releaser does not have: no signature, and none left from before.
"$source_dir/packaging/sign_sums.sh" "$sums" 'nobody@example.invalid' 2>"$scratch/error"
status=$?
check "signing with a key not there fails" "$status" '[1-9][0-9]*'
check_is "and leaves no signature, not even the old one" "$(cd "$scratch" && ls SHA256SUMS.asc* 2>/dev/null)" ''
checks_done
