#!/usr/bin/env python3
"""Writes the guest's initramfs, a newc cpio archive: busybox, the kernel
modules for a 9p root and an overlay, and the init script. The list names
the modules the guest needs; each goes in after those it needs in turn, as
the kernel's modules.dep says, since kernels split and merge their modules
(6.1's fscache is part of netfs in 6.12).

    initramfs.py KERNEL_VERSION MODULE_LIST INIT BUSYBOX OUT [MODULES_DIR]

MODULES_DIR is /lib/modules/KERNEL_VERSION unless given. Modules compressed
with xz, gzip or zstd (.ko.xz, .ko.gz, .ko.zst, as many distributions ship
them) go in uncompressed, which busybox's insmod needs.

Written here rather than by cpio so that it holds /dev/console without
root and is the same bytes on every build: fixed owners, modes, times and
inode numbers.

When it cannot make the archive (a module missing or unreadable), it says
why in OUT.error and exits 0: the build goes on, and only the guest's
tests, which read that file, fail.
"""
import gzip
import lzma
import os
import shutil
import subprocess
import sys

kernel_version, module_list, init, busybox, out = sys.argv[1:6]
modules_dir = sys.argv[6] if len(sys.argv) > 6 else f"/lib/modules/{kernel_version}"
error_file = f"{out}.error"


class CannotMake(Exception):
    pass


def module_name(file):
    return file.split(".ko")[0].replace("-", "_")


def module_paths(names):
    """The installed file of each module and of each module it needs, those
    first, skipping those built into the kernel."""
    try:
        with open(f"{modules_dir}/modules.builtin") as builtin_file:
            builtin = {module_name(os.path.basename(line.strip())) for line in builtin_file}
    except OSError as error:
        raise CannotMake(f"cannot read the kernel's list of built-in modules: {error}")
    # "kernel/fs/9p/9p.ko.xz: kernel/net/9p/9pnet.ko.xz kernel/fs/netfs/netfs.ko.xz"
    files, needs = {}, {}
    try:
        with open(f"{modules_dir}/modules.dep") as dep_file:
            for line in dep_file:
                module, _, needed = line.partition(":")
                name = module_name(os.path.basename(module.strip()))
                files[name] = os.path.join(modules_dir, module.strip())
                needs[name] = [module_name(os.path.basename(path)) for path in needed.split()]
    except OSError as error:
        raise CannotMake(f"cannot read the kernel's list of modules: {error}")
    paths = []

    def add_with_needs(name):
        if name in builtin or files.get(name) in paths:
            return
        if name not in files:
            raise CannotMake(f"module {name} is not in {modules_dir}")
        for needed in needs[name]:
            add_with_needs(needed)
        paths.append(files[name])

    for name in names:
        add_with_needs(name)
    return paths


def read(path):
    with open(path, "rb") as file:
        return file.read()


def unzstd(path):
    try:
        import zstandard
    except ImportError:
        zstandard = None
    if zstandard:
        with open(path, "rb") as file:
            return zstandard.ZstdDecompressor().stream_reader(file).read()
    tool = shutil.which("zstd")
    if not tool:
        raise CannotMake(f"{path} is compressed with zstd, and neither the zstd tool nor Python's "
                         "zstandard module is here to read it: install zstd (scripts/install-deps.sh does)")
    return subprocess.run([tool, "-dcq", path], check=True, stdout=subprocess.PIPE).stdout


def read_module(path):
    """A module's plain .ko contents, however it is stored."""
    try:
        if path.endswith(".ko"):
            return read(path)
        if path.endswith(".ko.xz"):
            return lzma.decompress(read(path))
        if path.endswith(".ko.gz"):
            return gzip.decompress(read(path))
        if path.endswith(".ko.zst"):
            return unzstd(path)
    except (OSError, lzma.LZMAError, subprocess.CalledProcessError) as error:
        raise CannotMake(f"cannot read {path}: {error}")
    raise CannotMake(f"{path} is compressed in a way this script does not read")


entries = []  # (name, mode, data, device major, device minor)


def add(name, mode, data=b"", device=(0, 0)):
    entries.append((name, mode, data, device))


def header(inode, name, mode, size, device):
    fields = [inode, mode, 0, 0, 1, 0, size, 0, 0, device[0], device[1], len(name) + 1, 0]
    return b"070701" + b"".join(b"%08X" % field for field in fields)


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def archive():
    for folder in ("bin", "dev", "proc", "sys", "modules", "root", "job"):
        add(folder, 0o040755)
    add("dev/console", 0o020600, device=(5, 1))
    add("bin/busybox", 0o100755, read(busybox))
    add("init", 0o100755, read(init))
    with open(module_list) as file:
        names = [line.strip() for line in file if line.strip() and not line.startswith("#")]
    order = []
    for path in module_paths(names):
        order.append(f"{module_name(os.path.basename(path))}.ko")
        add(f"modules/{order[-1]}", 0o100644, read_module(path))
    add("modules/order", 0o100644, "".join(f"{name}\n" for name in order).encode())

    data = bytearray()
    for inode, (name, mode, content, device) in enumerate(entries + [("TRAILER!!!", 0, b"", (0, 0))], 1):
        data += padded(header(inode if mode else 0, name, mode, len(content), device) + name.encode() + b"\0")
        data += padded(content)
    return data


for stale in (out, error_file):
    if os.path.exists(stale):
        os.remove(stale)
try:
    made = archive()
except CannotMake as error:
    message = f"cannot make the 32-bit guest's initramfs: {error}"
    print(f"initramfs.py: warning: {message}; the guest's tests will fail", file=sys.stderr)
    with open(error_file, "w") as file:
        file.write(message + "\n")
    sys.exit(0)
with open(out, "wb") as file:
    file.write(made)
