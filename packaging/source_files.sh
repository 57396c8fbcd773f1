#!/usr/bin/env bash
# Lists, NUL-separated and relative to SOURCE_DIR, the files of the source
# as it stands: in a git checkout the working tree as git sees it (tracked
# files as edited, new files not ignored); outside one (a release's source
# archive, unpacked), every file but those of build folders, which CMake
# marks with a CMakeCache.txt.
#   source_files.sh SOURCE_DIR
set -euo pipefail
cd "${1:?source folder}"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done
else
    find . \( -type d \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune \) -o \
        \( -type f -o -type l \) -printf '%P\0'
fi
