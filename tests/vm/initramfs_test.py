#!/usr/bin/env python3
"""initramfs.py on made-up module trees: plain and compressed modules all go
in plain, each after those it needs (modules.dep), which go in unlisted,
built-in ones left out; what it cannot read
(zstd with no tool to read it, a missing module) fails only the guest's
tests, through OUT.error, and never the build.

    initramfs_test.py INITRAMFS_PY
"""
import gzip
import lzma
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check, done  # noqa: E402

script = os.path.abspath(sys.argv[1])


def unpack(path):
    """The files of a newc archive: name -> contents."""
    with open(path, "rb") as file:
        data = file.read()
    files, at = {}, 0
    while True:
        fields = [int(data[at + 6 + 8 * i:at + 14 + 8 * i], 16) for i in range(13)]
        size, name_size = fields[6], fields[11]
        name = data[at + 110:at + 110 + name_size - 1].decode()
        at += 110 + name_size
        at += -at % 4
        if name == "TRAILER!!!":
            return files
        files[name] = data[at:at + size]
        at += size
        at += -at % 4


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c"], input=data, check=True, stdout=subprocess.PIPE).stdout


# name, how it is stored (None: built into the kernel; "absent": listed,
# but with no file), a compressor, whether the list names it, the modules
# it needs as modules.dep names them (the one to load first last)
MODULES = [
    ("virtio_ring", ".ko", lambda data: data, False, []),
    ("virtio", ".ko.xz", lzma.compress, False, ["virtio_ring"]),
    ("virtio_pci", ".ko.gz", gzip.compress, True, ["virtio", "virtio_ring"]),
    ("9pnet_virtio", ".ko.zst", zstd, True, ["virtio", "virtio_ring"]),
    ("overlay", None, None, True, []),
]
# The order they load in: each after those it needs, each once.
LOADED = ["virtio_ring", "virtio", "virtio_pci", "9pnet_virtio"]


def make_tree(root, modules):
    os.makedirs(f"{root}/kernel/drivers")
    builtin, dep = [], []
    path = {name: f"kernel/drivers/{name}{suffix}" for name, suffix, _, _, _ in modules if suffix}
    for name, suffix, compress, _, needs in modules:
        if suffix is None:
            builtin.append(f"kernel/fs/{name}.ko\n")
            continue
        if suffix == "absent":
            continue
        with open(f"{root}/{path[name]}", "wb") as file:
            file.write(compress(contents(name)))
        dep.append(f"{path[name]}: {' '.join(path[n] for n in needs)}\n")
    with open(f"{root}/modules.builtin", "w") as file:
        file.writelines(builtin)
    with open(f"{root}/modules.dep", "w") as file:
        file.writelines(dep)
    with open(f"{root}/../list", "w") as file:
        file.write("# what the guest needs\n" + "".join(f"{m[0]}\n" for m in modules if m[3]))


def contents(name):
    return f"\x7fELF module {name} ".encode() * 100


def run(work, modules, path=None):
    tree = f"{work}/modules"
    make_tree(tree, modules)
    for name, data in (("init", b"#!/bin/busybox sh\n"), ("busybox", b"busybox")):
        with open(f"{work}/{name}", "wb") as file:
            file.write(data)
    env = dict(os.environ)
    if path is not None:
        env["PATH"] = path
    result = subprocess.run([sys.executable, script, "0.0-test", f"{work}/list", f"{work}/init",
                             f"{work}/busybox", f"{work}/initramfs", tree],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    error = None
    if os.path.exists(f"{work}/initramfs.error"):
        with open(f"{work}/initramfs.error") as file:
            error = file.read()
    return result, error


with tempfile.TemporaryDirectory() as work:
    if not shutil.which("zstd"):
        check("the zstd tool, to make the test's .ko.zst (install zstd)", shutil.which("zstd"), "/usr/bin/zstd")
        sys.exit(done())
    result, error = run(work, MODULES)
    check("an archive of plain, xz, gzip and zstd modules is made (exit, error, archive)",
          (result.returncode, error, os.path.exists(f"{work}/initramfs")), (0, None, True))
    if result.returncode:
        print(result.stdout)
    if os.path.exists(f"{work}/initramfs"):
        files = unpack(f"{work}/initramfs")
        check("modules/order lists each once, after those it needs, the built-in one left out",
              files.get("modules/order"), "".join(f"{name}.ko\n" for name in LOADED).encode())
        for name, suffix, _, _, _ in MODULES[:-1]:
            check(f"{name}{suffix} goes in plain as modules/{name}.ko (as it was made)",
                  files.get(f"modules/{name}.ko") == contents(name), True)
        check("the built-in module is not in it", [name for name in files if "overlay" in name], [])

# What it cannot read leaves an error for the guest's tests, and exits 0.
for what, modules, path, expected in [
    ("a .ko.zst with no zstd tool", MODULES, "/nonexistent", "install zstd"),
    ("a module that is not there", MODULES[:1] + [("9p", "absent", None, True, [])], None, "module 9p is not in"),
]:
    with tempfile.TemporaryDirectory() as work:
        result, error = run(work, modules, path)
        check(f"{what}: the build goes on (its exit)", result.returncode, 0)
        check(f"{what}: no archive", os.path.exists(f"{work}/initramfs"), False)
        check(f"{what}: the reason is left for the guest's tests (holds {expected!r})",
              error is not None and expected in error, True)
        if error is None or expected not in error:
            print(repr(error))
        check(f"{what}: and shown in the build's output (holds {expected!r})", expected in result.stdout, True)
        if expected not in result.stdout:
            print(result.stdout)

sys.exit(done())
