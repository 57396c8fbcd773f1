"""The checks of the tests written in Python: one line per check, what it
saw on a pass too and where in the script it was made on a failure, and a
closing line that counts them, as tests/harness/checks.sh prints them for
the shell scripts:
  check(DESCRIPTION, SEEN, EXPECTED)   holds when SEEN == EXPECTED
  skip(NAME, WHY)                      a check this run cannot make, by a
                                       name from docs/testing.md's list
  note(WORDS)                          what a reader may want to know
  done()                               the closing line; the exit code, 1
                                       when any check failed"""
import collections
import inspect
import os

passed = 0
failures = 0
skipped = []


def _where():
    """The innermost line outside this file that led to the check."""
    for frame in inspect.stack()[2:]:
        if frame.filename != __file__:
            path = frame.filename
            return f"{path[path.rfind('/tests/') + len('/tests/'):] if '/tests/' in path else os.path.basename(path)}" \
                   f":{frame.lineno}"
    return "?"


def check(description, seen, expected):
    global passed, failures
    if seen == expected:
        passed += 1
        print(f"ok: {description}: {seen!r}")
        return True
    failures += 1
    print(f"FAILED: {description}: {seen!r}, expected {expected!r} (at {_where()})")
    return False


def skip(name, why):
    skipped.append(name)
    print(f"skip: {name}: {why}")


def note(words):
    print(f"info: {words}")


def done():
    """The exit code: 1 when any check failed."""
    counted = collections.Counter(skipped)
    names = ", ".join(name + (f" x{count}" if count > 1 else "") for name, count in sorted(counted.items()))
    print(f"passed {passed}, failed {failures}, skipped {len(skipped)}" + (f" ({names})" if names else ""))
    return 1 if failures else 0
