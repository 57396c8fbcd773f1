#!/usr/bin/env bash
# Searches the .deb's software-centre listing as a user does once it is
# installed: appstreamcli reads the system's metainfo files and desktop
# entries, here the unpacked package's alone (bound over /usr/share in a
# private mount namespace, with the system's catalogs hidden), on a private
# cache. Each word people type for a tool like this must find it; an
# unrelated word must not, or the search would prove nothing.
#   check_search.sh PACKAGE.deb APP_ID
set -uo pipefail
deb=${1:?package}
app_id=${2:?application id}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
[ -f "$deb" ] || { fail "no package $deb"; checks_done; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-search.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root" || exit 1
mkdir "$scratch/cache" "$scratch/home"

found=(leet leetspeak l33t 1337 converter 'text converter' 'look-alike digits' digits)
not_found=(spreadsheet 'leet spreadsheet')

# One line per word: the word, a tab, the ids of the components found.
search_all() {
    for d in /var/lib/swcatalog /var/cache/swcatalog /var/lib/app-info /var/cache/app-info /var/lib/flatpak; do
        [ ! -d "$d" ] || mount -t tmpfs none "$d" || exit 1
    done
    mount --bind "$scratch/root/usr/share" /usr/share || exit 1
    for word in "$@"; do
        printf '%s\t%s\n' "$word" "$(appstreamcli search --cachepath "$scratch/cache" "$word" 2>/dev/null |
            sed -n 's/^Identifier: \([^ ]*\).*/\1/p' | paste -sd ' ')"
    done
}
# Mounting needs a namespace of our own; without root, a user namespace.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
# No stemming in the C locale: each word must be in the listing as typed.
results=$(HOME=$scratch/home XDG_CACHE_HOME=$scratch/home LC_ALL=C.UTF-8 \
    unshare --mount --propagation private "${as_root[@]}" \
    bash -c "scratch=$(printf %q "$scratch"); $(declare -f search_all); search_all \"\$@\"" \
    search "${found[@]}" "${not_found[@]}") ||
    { fail "could not search in a private mount namespace"; checks_done; }

result_of() { awk -F '\t' -v w="$1" '$1 == w {print $2}' <<<"$results"; }
for word in "${found[@]}"; do
    check "search \"$word\" finds it" "$(result_of "$word")" "${app_id//./\\.}"
done
for word in "${not_found[@]}"; do
    check "search \"$word\" finds nothing" "$(result_of "$word")" ''
done
checks_done
