#!/usr/bin/env python3
"""Prints the version a Windows resource file carries, as Windows reads it:
the fixed file and product versions, the version strings and the manifest's
assembly version, one "NAME VALUE" line each.

  resources.py FILE.res

FILE.res is what windres makes of the compiled resources
(windres -J coff -O res -i OBJECT -o FILE.res).
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_VERSION, RT_MANIFEST = 16, 24


def resources(data):
    """(type, data) of each resource in a .res file."""
    offset = 0
    while offset + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, offset)
        kind = struct.unpack_from("<HH", data, offset + 8)
        # Types named by number start with 0xFFFF; named ones are not ours.
        yield (kind[1] if kind[0] == 0xFFFF else None), data[offset + header:offset + header + size]
        offset += (header + size + 3) & ~3


def nodes(block, offset=0, end=None):
    """(key, value bytes, value type, children offset, end) of each
    VS_VERSIONINFO node from offset to end."""
    end = len(block) if end is None else end
    while offset + 6 <= end:
        length, value_length, text = struct.unpack_from("<HHH", block, offset)
        if length == 0:
            break
        key_end = offset + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if text else value_length
        value = block[value_at:value_at + value_size]
        children = (value_at + value_size + 3) & ~3
        yield key, value, text, children, offset + length
        offset = (offset + length + 3) & ~3


def fixed(value):
    ms, ls = struct.unpack_from("<II", value, 8), struct.unpack_from("<II", value, 16)
    def dotted(high, low):
        return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
    return dotted(ms[0], ms[1]), dotted(ls[0], ls[1])


def main():
    with open(sys.argv[1], "rb") as file:
        data = file.read()
    for kind, body in resources(data):
        if kind == RT_VERSION:
            for key, value, _, children, end in nodes(body):
                file_version, product_version = fixed(value)
                print("FILEVERSION", file_version)
                print("PRODUCTVERSION", product_version)
                for section, _, _, tables, section_end in nodes(body, children, end):
                    if section != "StringFileInfo":
                        continue
                    for _, _, _, strings, table_end in nodes(body, tables, section_end):
                        for name, text, _, _, _ in nodes(body, strings, table_end):
                            print(name, text.decode("utf-16-le").rstrip("\0"))
        elif kind == RT_MANIFEST:
            root = ElementTree.fromstring(body)
            identity = root.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
            print("manifest", identity.get("version") if identity is not None else "(no assemblyIdentity)")


if __name__ == "__main__":
    main()
