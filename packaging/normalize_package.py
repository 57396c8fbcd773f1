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


def normalize_msi(path, epoch):
    # Only the .msi needs it. A Python of one's own (pyenv, a venv) does not
    # look where Debian's python3-olefile is; it is pure Python, so any takes it.
    try:
        import olefile
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import olefile
        except ImportError:
            sys.exit(f"{sys.executable}: no olefile module: install Debian's python3-olefile")

    # The .msi is a compound file; its summary keeps its length, so the
    # stream is written back in place and nothing else moves.
    with olefile.OleFileIO(path, write_mode=True) as package:
        stream = package.openstream(SUMMARY_STREAM).read()
        filetime = (epoch + 11644473600) * 10_000_000  # 100 ns since 1601
        package.write_stream(SUMMARY_STREAM, set_summary(stream, uuid.UUID(int=0), filetime))
    with open(path, "rb") as package:
        digest = hashlib.sha256(package.read()).hexdigest()
    with olefile.OleFileIO(path, write_mode=True) as package:
        package.write_stream(SUMMARY_STREAM,
                             set_summary(stream, uuid.uuid5(PACKAGE_CODE_NAMESPACE, digest), filetime))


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
