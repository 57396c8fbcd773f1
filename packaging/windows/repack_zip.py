#!/usr/bin/env python3
"""Rewrites a zip so that its bytes depend only on what it holds.

CPack's zips carry the packing user's ids and dates in local time; here the
entries are written again in name order, each dated SOURCE_DATE_EPOCH (UTC),
with its Unix mode and nothing about who packed it or where.

    repack_zip.py ARCHIVE.zip SOURCE_DATE_EPOCH
"""
import sys
import time
import zipfile


def main(path, epoch):
    # The zip format cannot date anything before 1980.
    stamp = max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(path) as packed:
        entries = [(info, packed.read(info)) for info in packed.infolist()]
    with zipfile.ZipFile(path, "w") as repacked:
        for old, data in sorted(entries, key=lambda entry: entry[0].filename):
            info = zipfile.ZipInfo(old.filename, stamp)
            info.create_system = 3  # Unix, so that the modes below count
            info.external_attr = old.external_attr & 0xFFFF0010  # mode, directory flag
            if old.is_dir():
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
            repacked.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main(*sys.argv[1:])
