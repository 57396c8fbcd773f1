"""The checks of the tests written in Python: one line per check, what it
saw on a pass too and where in the script it was made on a failure, and a
closing line that counts them, as tests/harness/checks.sh prints them for
the shell scripts:
  check(DESCRIPTION, SEEN, EXPECTED)   holds when SEEN == EXPECTED
  skip(NAME, WHY)                      a check this run cannot make, by a
                                       name from docs/testing.md's list
  note(WORDS)                          what a reader may want to know
  expect_failure(NAME, WHY)            the next check fails by the known
                                       difference NAME (docs/testing.md's
                                       list): its failure counts as
                                       expected, its pass as a failure
  done()                               the closing line; the exit code, 1
                                       when any check failed
and the one wait, as wait_until is in shell:
  wait_until(SECONDS, TRY, ignoring=()) calls TRY every POLL_INTERVAL s
                                       until it gives something true, and
                                       gives that; gives False once a try
                                       begun after SECONDS has failed too.
                                       A try that raises one of the
                                       exceptions IGNORING has failed."""
import collections
import inspect
import os
import time

# Every wait polls at the same pace, the shell's.
POLL_INTERVAL = 0.2

passed = 0
failures = 0
skipped = []
expected = []
_expected_failure = None


def _where():
    """The innermost line outside this file that led to the check."""
    for frame in inspect.stack()[2:]:
        if frame.filename != __file__:
            path = frame.filename
            return f"{path[path.rfind('/tests/') + len('/tests/'):] if '/tests/' in path else os.path.basename(path)}" \
                   f":{frame.lineno}"
    return "?"


def expect_failure(name, why):
    global _expected_failure
    _expected_failure = (name, why)


def check(description, seen, wanted):
    global passed, failures, _expected_failure
    known, _expected_failure = _expected_failure, None
    if seen == wanted:
        if known:
            failures += 1
            print(f"FAILED: {known[0]}, expected to fail here ({known[1]}), passed: {description}: {seen!r}"
                  f" (at {_where()})")
            return True
        passed += 1
        print(f"ok: {description}: {seen!r}")
        return True
    if known:
        expected.append(known[0])
        print(f"xfail: {known[0]}: {description}: {seen!r}, expected {wanted!r} ({known[1]})")
        return False
    failures += 1
    print(f"FAILED: {description}: {seen!r}, expected {wanted!r} (at {_where()})")
    return False


def skip(name, why):
    global _expected_failure
    _expected_failure = None
    skipped.append(name)
    print(f"skip: {name}: {why}")


def _counted(names):
    counted = collections.Counter(names)
    listed = ", ".join(name + (f" x{count}" if count > 1 else "") for name, count in sorted(counted.items()))
    return f" ({listed})" if listed else ""


def note(words):
    print(f"info: {words}")


def done():
    """The exit code: 1 when any check failed."""
    known = f", expected to fail {len(expected)}{_counted(expected)}" if expected else ""
    print(f"passed {passed}, failed {failures}, skipped {len(skipped)}{_counted(skipped)}{known}")
    return 1 if failures else 0


def wait_until(seconds, attempt, ignoring=()):
    """By the clock, not by a count of tries: a slow try does not stretch
    the wait, and is followed by one more."""
    deadline = time.monotonic() + seconds
    while True:
        began = time.monotonic()
        try:
            got = attempt()
            if got:
                return got
        except ignoring:
            pass
        if began >= deadline:
            return False
        time.sleep(POLL_INTERVAL)
