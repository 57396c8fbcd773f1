"""The checks of the web tests written in Python: one line per check with
the value seen, as tests/checks.sh prints them for the shell scripts."""
failures = 0


def check(description, seen, expected):
    global failures
    if seen == expected:
        print(f"ok: {description}: {seen!r}")
    else:
        print(f"FAILED: {description}: {seen!r}, expected {expected!r}")
        failures += 1


def done():
    """The exit code: 1 when any check failed."""
    print(f"{failures} failure(s)")
    return 1 if failures else 0
