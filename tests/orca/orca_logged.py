#!/usr/bin/python3
"""Runs Orca with its debug log written line by line.

Orca writes the log through a buffer, and where its shutdown does not end
cleanly (it does not here, with no speech server) it kills itself, and
whatever the buffer still held is lost: the last steps of a walk. Arguments
as for orca; the one after --debug-file is the log."""
import builtins
import runpy
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def open_log_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_log_by_line
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
