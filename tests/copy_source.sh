#!/usr/bin/env bash
# Copies the source as it stands (packaging/source_files.sh) into an empty
# folder.
#   copy_source.sh SOURCE_DIR DESTINATION
set -euo pipefail
source_dir=${1:?source folder}
destination=${2:?destination folder}
"$source_dir/packaging/source_files.sh" "$source_dir" |
    tar -C "$source_dir" -cf - --null -T - | tar -xf - -C "$destination"
