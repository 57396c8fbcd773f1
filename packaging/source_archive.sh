#!/usr/bin/env bash
# Makes the release's source archive: the source as it stands
# (source_files.sh) in one folder, quorvane-VERSION/, with the release's date
# beside it in `source-date-epoch`, so that a build from the unpacked archive,
# with no git, dates its programs and packages as a build of the commit does
# (cmake/SourceDateEpoch.cmake reads it). The same source and date give the
# same bytes: names sorted, every entry owned by root and dated by the
# release, modes from the executable bit alone, gzip without name or time.
#   source_archive.sh SOURCE_DIR VERSION SOURCE_DATE_EPOCH ARCHIVE
set -euo pipefail
source_dir=${1:?source folder}
version=${2:?version}
epoch=${3:?SOURCE_DATE_EPOCH}
archive=${4:?archive to write}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-source.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
top=quorvane-$version
mkdir "$scratch/$top"
# An unpacked archive's own date file is written afresh below.
"$(dirname "$0")/source_files.sh" "$source_dir" |
    grep -zvx source-date-epoch |
    tar -C "$source_dir" -cf - --null -T - | tar -xf - -C "$scratch/$top"
echo "$epoch" >"$scratch/$top/source-date-epoch"
LC_ALL=C tar -C "$scratch" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$epoch" --mode=u=rwX,go=rX -cf - "$top" | gzip -9n >"$archive.part"
mv "$archive.part" "$archive"
