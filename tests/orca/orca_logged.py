#!/usr/bin/python3
"""Runs Orca with its debug log written line by line, beside any other Orca.

Orca writes the log through a buffer, and where its shutdown does not end
cleanly (it does not here, with no speech server) it kills itself, and
whatever the buffer still held is lost: the last steps of a walk.

Orca's launcher looks for other Orcas by process name across the whole
machine: it refuses to start beside one, and with --replace it kills every
one it finds, a user's own screen reader or another test run's walk among
them (two checkouts, or a test run in another Debian root on this machine).
A walk's Orca has a session and an accessibility bus of its own, so it needs
neither: it keeps its own process name and looks for no other Orca.
Arguments as for orca; the one after --debug-file is the log."""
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
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
# The functions' own globals, not the copy run_path returns.
scope = launcher["main"].__globals__
scope["setProcessName"] = lambda name: False
scope["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
