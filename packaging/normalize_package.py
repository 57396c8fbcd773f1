#!/usr/bin/env python3
"""Rewrites a package so that its bytes depend only on what it holds.

CPack leaves traces of who packed it and how: a zip carries the packer's
user ids and its dates in local time, and a .deb's outer archive takes its
members' modes from the umask. Here a zip's entries are written again in name
order, each dated SOURCE_DATE_EPOCH (UTC) with its Unix mode and nothing else,
and a .deb's members get the mode dpkg-deb gives them.

    normalize_package.py PACKAGE.zip|PACKAGE.deb SOURCE_DATE_EPOCH
"""
import sys
import time
import zipfile

AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60
AR_MODE = slice(40, 48)


def normalize_zip(path, epoch):
    # The zip format cannot date anything before 1980.
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(path) as packed:
        entries = [(info, packed.read(info)) for info in packed.infolist()]
    with zipfile.ZipFile(path, "w") as repacked:
        for old, data in sorted(entries, key=lambda entry: entry[0].filename):
            info = zipfile.ZipInfo(old.filename, stamp)
            info.create_system = 3  # Unix, so that the mode below counts
            info.external_attr = old.external_attr & 0xFFFF0010  # mode, directory flag
            info.compress_type = zipfile.ZIP_STORED if old.is_dir() else zipfile.ZIP_DEFLATED
            repacked.writestr(info, data, compresslevel=9)


def normalize_deb(path):
    with open(path, "rb") as deb:
        data = bytearray(deb.read())
    if not data.startswith(AR_MAGIC):
        sys.exit(f"{path}: not an ar archive")
    offset = len(AR_MAGIC)
    while offset < len(data):
        header = offset
        data[header + AR_MODE.start:header + AR_MODE.stop] = b"100644  "
        size = int(data[header + 48:header + 58])
        offset = header + AR_HEADER + size + size % 2
    with open(path, "wb") as deb:
        deb.write(data)


def main(path, epoch):
    if path.endswith(".zip"):
        normalize_zip(path, int(epoch))
    elif path.endswith(".deb"):
        normalize_deb(path)
    else:
        sys.exit(f"{path}: not a package this knows")


if __name__ == "__main__":
    main(*sys.argv[1:])
