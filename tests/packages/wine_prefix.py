#!/usr/bin/env python3
"""Reads a Wine prefix as an installer leaves it.

    wine_prefix.py state PREFIX     every file and folder of drive C, and every
                                    registry key and value, a line each, sorted:
                                    "file PATH", "key HIVE\\KEY",
                                    "value HIVE\\KEY: NAME=DATA"
    wine_prefix.py shortcut FILE    a shortcut (.lnk) as one row of named
                                    fields: target, working_dir, arguments,
                                    description, icon
"""
import os
import struct
import sys

HIVES = {"system.reg": "HKLM", "user.reg": "HKCU", "userdef.reg": "HKU\\.Default"}


# What Wine rewrites itself each time it starts, whatever runs: the devices
# it finds (under CurrentControlSet in Wine 8, under the ControlSet001 it
# links to in Wine 10), the network cards, the host's fonts.
WINE_OWN = tuple(f"HKLM\\System\\{control_set}\\{devices}\\"
                 for control_set in ("CurrentControlSet", "ControlSet001")
                 for devices in ("Control\\Class", "Enum")) + (
    "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards",
    "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Fonts",
    "HKCU\\Software\\Wine\\Fonts")


def registry_lines(path, hive):
    with open(path, encoding="utf-8", errors="replace") as reg:
        text = reg.read().replace("\\\n", "")  # a value's continued lines
    key = None
    for line in text.splitlines():
        if line.startswith("["):
            # [Software\\Wine] 1702500000: the name, without the time it was written
            key = hive + "\\" + line[1:line.rindex("]")].replace("\\\\", "\\")
            if key.startswith(WINE_OWN):
                key = None
                continue
            # Wine writes a key with no values only where it has no subkeys either.
            parts = key.split("\\")
            for end in range(2, len(parts) + 1):
                yield "key " + "\\".join(parts[:end])
        elif key and line and not line.startswith("#"):
            yield f"value {key}: {line.strip()}"


def state(prefix):
    lines = []
    drive = os.path.join(prefix, "drive_c")
    for root, dirs, files in os.walk(drive):
        for name in dirs + files:
            path = os.path.relpath(os.path.join(root, name), drive)
            lines.append(f"file C:/{path}" + ("/" if name in dirs else ""))
    for name, hive in HIVES.items():
        if os.path.exists(os.path.join(prefix, name)):
            lines.extend(registry_lines(os.path.join(prefix, name), hive))
    print("\n".join(sorted(set(lines))))


# The shell link format ([MS-SHLLINK]): a header, then the parts its flags name.
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def c_string(data, at):
    return data[at:data.index(b"\0", at)].decode("cp1252")


def shortcut(path):
    with open(path, "rb") as lnk:
        data = lnk.read()
    if len(data) < 76 or struct.unpack_from("<I", data)[0] != 0x4C:
        sys.exit(f"{path}: not a shell link")
    (flags,) = struct.unpack_from("<I", data, 20)
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, base_at, _, suffix_at = struct.unpack_from("<7I", data, at)
        if info_flags & 1:  # a local path
            target = c_string(data, at + base_at) + c_string(data, at + suffix_at)
        at += size
    strings = {}
    for flag, name in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, at)
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            strings[name] = raw.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
            at += count * width
    fields = [f"shortcut={os.path.basename(path)}", f"target={target}"]
    fields += [f"{name}={strings.get(name, '')}" for name in ("working_dir", "arguments", "icon", "description")]
    print("\t".join(fields))


if __name__ == "__main__":
    {"state": state, "shortcut": shortcut}[sys.argv[1]](sys.argv[2])
