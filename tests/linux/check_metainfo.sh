#!/usr/bin/env bash
# Checks the software-centre listing as AppStream tools read it, and that it
# names the same program, version, release date and search words as the rest
# of the build.
#   check_metainfo.sh FILE.metainfo.xml APP_ID VERSION CHANGELOG DESKTOP_ENTRY
set -uo pipefail
metainfo=${1:?metainfo file}
app_id=${2:?application id}
version=${3:?version}
changelog=${4:?Debian changelog}
entry=${5:?desktop entry}
# shellcheck source=../harness/checks.sh
source "$(dirname "$0")/../harness/checks.sh"
# shellcheck source=appstream.sh
source "$(dirname "$0")/appstream.sh"

appstream_check "appstreamcli validate --strict" validate "$metainfo"

# What a software centre shows or acts on: the text of each element at an
# XPath, or its attribute when one is named.
field() { python3 -c 'import sys, xml.etree.ElementTree as t
print(" ".join(e.get(sys.argv[3]) if sys.argv[3] else (e.text or "").strip()
               for e in t.parse(sys.argv[1]).findall(sys.argv[2])))' "$metainfo" "$1" "${2:-}"; }
check "file named for its id" "$(basename "$metainfo")" "${app_id//./\\.}\\.metainfo\\.xml"
check "id" "$(field id)" "${app_id//./\\.}"
check "launchable (the desktop entry)" "$(field "launchable[@type='desktop-id']")" "${app_id//./\\.}\\.desktop"
check "provides binary" "$(field provides/binary)" quorvane
check "name" "$(field name)" Quorvane
check "summary" "$(field summary)" '.{10,}'
check "description paragraphs" "$(python3 -c 'import sys, xml.etree.ElementTree as t
print(len(t.parse(sys.argv[1]).findall("description/p")))' "$metainfo")" '[12]'
check "developer, both ways" "$(field developer/name)|$(field developer_name)" '([^|]+)\|\1'
check "content rating" "$(field content_rating type)" 'oars-1\.[01]'
check "releases" "$(field releases/release version)" "${version//./\\.}"
# The release is dated as the Debian changelog dates it.
released=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)" +%F)
check "release date (as in the changelog: $released)" "$(field releases/release date)" "$released"
# Software centres search the listing's keywords, menus the desktop entry's:
# the same words, in the same order, for both.
keywords=$(python3 -c 'import sys, xml.etree.ElementTree as t
print(";".join(e.text.strip() for e in t.parse(sys.argv[1]).findall("keywords/keyword")))' "$metainfo")
check "keywords" "$keywords" '.+'
check "desktop entry's Keywords, the same" "$(sed -n 's/^Keywords=//p' "$entry")" "$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$keywords");"
checks_done
