#!/usr/bin/python3
"""Runs Orca with its debug log written line by line, as this walk's own
screen reader.

Orca writes the log through a buffer, and where its shutdown does not end
cleanly (it does not here, with no speech server) it kills itself, and
whatever the buffer still held is lost: the last steps of a walk.

Orca's launcher looks for other Orcas by name among all of the user's
processes: it will not start while one runs, and --replace kills them all.
Walks run at once on their own displays and buses (two releases' suites on
one machine, say), and each one's Orca would end the others' in the middle
of their steps. Here the launcher sees only the Orcas started by the same
walk. Arguments as for orca; the one after --debug-file is the log."""
import builtins
import os
import runpy
import subprocess
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open
plain_popen = subprocess.Popen


def open_log_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)


class PopenOwnOrcas(plain_popen):
    """The launcher's "pgrep -u UID -x orca", narrowed to the walk's children."""

    def __init__(self, args, *rest, **kwargs):
        if isinstance(args, str) and args.startswith("pgrep ") and args.endswith(" -x orca"):
            args += f" -P {os.getppid()}"
        super().__init__(args, *rest, **kwargs)


builtins.open = open_log_by_line
subprocess.Popen = PopenOwnOrcas
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
