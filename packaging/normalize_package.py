#!/usr/bin/env python3
"""Rewrites a package so that its bytes depend only on what it holds.

CPack leaves traces of who packed it and how: a zip carries the packer's
user ids and its dates in local time, and a .deb's outer archive takes its
members' modes from the umask. Here a zip's entries are written again in name
order, each dated SOURCE_DATE_EPOCH (UTC) with its Unix mode and nothing else,
and a .deb's members get the mode dpkg-deb gives them. wixl gives each .msi a
random package code and the clock's time as its creation and last-saved
times: here the times are SOURCE_DATE_EPOCH, and the package code is made
from everything else the package holds, so that it changes with any change
of the package, as Windows Installer expects, and with nothing else.

    normalize_package.py PACKAGE.zip|PACKAGE.deb|PACKAGE.msi SOURCE_DATE_EPOCH
"""
import hashlib
import struct
import sys
import time
import uuid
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


SUMMARY_STREAM = "\x05SummaryInformation"
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
# The package codes' own namespace: any fixed UUID would do.
PACKAGE_CODE_NAMESPACE = uuid.UUID("0b6a9f1e-5d2c-4e7a-9c38-1f4d2b7e6a90")


def summary_properties(stream):
    """Where each property's value starts in the stream: {id: (type, offset)}."""
    (section,) = struct.unpack_from("<I", stream, 44)  # the first set's offset
    (count,) = struct.unpack_from("<I", stream, section + 4)
    found = {}
    for index in range(count):
        prop, offset = struct.unpack_from("<II", stream, section + 8 + 8 * index)
        (kind,) = struct.unpack_from("<H", stream, section + offset)
        found[prop] = (kind, section + offset + 4)
    return found


def set_summary(stream, package_code, filetime):
    stream = bytearray(stream)
    found = summary_properties(stream)
    kind, at = found.get(PID_REVNUMBER, (None, 0))
    code = ("{%s}" % str(package_code).upper()).encode("ascii") + b"\0"
    if kind != VT_LPSTR or struct.unpack_from("<I", stream, at)[0] != len(code):
        sys.exit("the package has no package code of the usual length")
    stream[at + 4:at + 4 + len(code)] = code
    for prop in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        kind, at = found.get(prop, (None, 0))
        if kind == VT_FILETIME:
            struct.pack_into("<Q", stream, at, filetime)
    return bytes(stream)


def stream_pieces(data, name):
    """Where a stream of a compound file (the .msi's container) lies: a list
    of (offset, length) in the file, in the stream's order."""
    sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    mini = 1 << struct.unpack_from("<H", data, 0x20)[0]
    fat_count, directory_start = struct.unpack_from("<I", data, 0x2C)[0], struct.unpack_from("<I", data, 0x30)[0]
    cutoff, minifat_start = struct.unpack_from("<II", data, 0x38)
    difat_start = struct.unpack_from("<I", data, 0x44)[0]
    fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C)]
    while difat_start < 0xFFFFFFFA:  # more FAT sectors, listed in further sectors
        at = (difat_start + 1) * sector
        entries = struct.unpack_from(f"<{sector // 4}I", data, at)
        fat_sectors += entries[:-1]
        difat_start = entries[-1]
    fat = []
    for number in fat_sectors[:fat_count]:
        fat += struct.unpack_from(f"<{sector // 4}I", data, (number + 1) * sector)

    def chain(first, table):
        found = []
        while first < 0xFFFFFFFA:
            found.append(first)
            first = table[first]
        return found

    minifat = []
    for number in chain(minifat_start, fat):
        minifat += struct.unpack_from(f"<{sector // 4}I", data, (number + 1) * sector)
    entries = b"".join(data[(n + 1) * sector:(n + 2) * sector] for n in chain(directory_start, fat))
    root_chain = chain(struct.unpack_from("<I", entries, 116)[0], fat)
    for at in range(0, len(entries), 128):
        length = struct.unpack_from("<H", entries, at + 64)[0]
        if entries[at:at + length - 2].decode("utf-16-le") != name:
            continue
        first, size = struct.unpack_from("<IQ", entries, at + 116)
        if size >= cutoff:
            pieces = [((n + 1) * sector, sector) for n in chain(first, fat)]
        else:  # in the mini stream, itself kept in the root entry's sectors
            pieces = []
            for number in chain(first, minifat):
                offset = number * mini
                pieces.append(((root_chain[offset // sector] + 1) * sector + offset % sector, mini))
        trimmed, left = [], size
        for offset, length in pieces:
            trimmed.append((offset, min(length, left)))
            left -= trimmed[-1][1]
        return trimmed
    sys.exit(f"no stream {name!r}")


def normalize_msi(path, epoch):
    with open(path, "rb") as package:
        data = bytearray(package.read())
    pieces = stream_pieces(data, SUMMARY_STREAM)
    stream = b"".join(data[offset:offset + length] for offset, length in pieces)

    def write(new):
        at = 0
        for offset, length in pieces:
            data[offset:offset + length] = new[at:at + length]
            at += length

    filetime = (epoch + 11644473600) * 10_000_000  # 100 ns since 1601
    write(set_summary(stream, uuid.UUID(int=0), filetime))
    digest = hashlib.sha256(data).hexdigest()
    write(set_summary(stream, uuid.uuid5(PACKAGE_CODE_NAMESPACE, digest), filetime))
    with open(path, "wb") as package:
        package.write(data)


def main(path, epoch):
    if path.endswith(".zip"):
        normalize_zip(path, int(epoch))
    elif path.endswith(".deb"):
        normalize_deb(path)
    elif path.endswith(".msi"):
        normalize_msi(path, int(epoch))
    else:
        sys.exit(f"{path}: not a package this knows")


if __name__ == "__main__":
    main(*sys.argv[1:])
