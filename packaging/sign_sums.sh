#!/usr/bin/env bash
# Signs a release's SHA256SUMS with the releaser's OpenPGP key: a detached,
# ASCII-armoured signature beside it, SHA256SUMS.asc, which `gpg --verify
# SHA256SUMS.asc SHA256SUMS` checks. Nothing is left behind on a failure.
#   sign_sums.sh SHA256SUMS KEY
set -euo pipefail
sums=${1:?the checksums to sign}
key=${2:?the key to sign with}
rm -f "$sums.asc"
if ! gpg --batch --yes --armor --detach-sign --local-user "$key" --output "$sums.asc.part" "$sums"; then
    rm -f "$sums.asc.part"
    echo "sign_sums.sh: gpg could not sign $sums with the key '$key'" >&2
    exit 1
fi
mv "$sums.asc.part" "$sums.asc"
