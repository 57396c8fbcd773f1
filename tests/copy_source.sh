#!/usr/bin/env bash
# Copies the source as it stands into an empty folder: in a git checkout the
# working tree as git sees it (tracked files as edited, new files not
# ignored); outside one, everything but the build folder.
#   copy_source.sh SOURCE_DIR DESTINATION BUILD_DIR
set -uo pipefail
source_dir=${1:?source folder}
destination=${2:?destination folder}
build=${3:?build folder}
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar -cf - --null -T -) | tar -xf - -C "$destination"
else
    tar -C "$source_dir" --exclude="./$(realpath --relative-to="$source_dir" "$build")" -cf - . |
        tar -xf - -C "$destination"
fi
