#!/usr/bin/env python3
"""Writes the guest's initramfs, a newc cpio archive: busybox, the kernel
modules for a 9p root and an overlay, and the init script.

    initramfs.py KERNEL_VERSION MODULE_LIST INIT BUSYBOX OUT

Written here rather than by cpio so that it holds /dev/console without
root and is the same bytes on every build: fixed owners, modes, times and
inode numbers.
"""
import os
import sys

kernel_version, module_list, init, busybox, out = sys.argv[1:]
modules_dir = f"/lib/modules/{kernel_version}"


def module_paths(names):
    """The installed file of each module, skipping those built into the kernel."""
    with open(f"{modules_dir}/modules.builtin") as builtin_file:
        builtin = {os.path.basename(line.strip()).split(".ko")[0].replace("-", "_")
                   for line in builtin_file}
    found = {}
    for folder, _, files in os.walk(f"{modules_dir}/kernel"):
        for file in files:
            found[file.split(".ko")[0].replace("-", "_")] = os.path.join(folder, file)
    paths = []
    for name in names:
        if name in builtin:
            continue
        if name not in found:
            sys.exit(f"initramfs.py: module {name} is not in {modules_dir}")
        if not found[name].endswith(".ko"):
            sys.exit(f"initramfs.py: {found[name]} is compressed; busybox insmod takes plain .ko files")
        paths.append(found[name])
    return paths


def read(path):
    with open(path, "rb") as file:
        return file.read()


entries = []  # (name, mode, data, device major, device minor)


def add(name, mode, data=b"", device=(0, 0)):
    entries.append((name, mode, data, device))


for folder in ("bin", "dev", "proc", "sys", "modules", "root", "job"):
    add(folder, 0o040755)
add("dev/console", 0o020600, device=(5, 1))
add("bin/busybox", 0o100755, read(busybox))
add("init", 0o100755, read(init))
with open(module_list) as file:
    names = [line.strip() for line in file if line.strip() and not line.startswith("#")]
order = []
for path in module_paths(names):
    order.append(os.path.basename(path))
    add(f"modules/{order[-1]}", 0o100644, read(path))
add("modules/order", 0o100644, "".join(f"{name}\n" for name in order).encode())


def header(inode, name, mode, size, device):
    fields = [inode, mode, 0, 0, 1, 0, size, 0, 0, device[0], device[1], len(name) + 1, 0]
    return b"070701" + b"".join(b"%08X" % field for field in fields)


def padded(data):
    return data + b"\0" * (-len(data) % 4)


archive = bytearray()
for inode, (name, mode, data, device) in enumerate(entries + [("TRAILER!!!", 0, b"", (0, 0))], 1):
    archive += padded(header(inode if mode else 0, name, mode, len(data), device) + name.encode() + b"\0")
    archive += padded(data)
with open(out, "wb") as file:
    file.write(archive)
