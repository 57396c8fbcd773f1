#!/usr/bin/env python3
"""Fails if a test has no label, or one that is not a known kind: every test
says what kind it is, so that `ctest -L KIND` (and the test presets) can pick
the fast ones or one kind. Fails too unless the label `scenario` is on
exactly the runs of the real-program scenario, one per profile: the tests
whose command runs tests/real_program_test.sh.

  labels_test.py CTEST KIND,... BUILD_DIR [NESTED_BUILD_DIR...]

The nested builds (the cross and sanitized ones, whose CTest the host's
tests run) are read once they are configured; until then they hold no test.
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness"))
from checks import check, done, note  # noqa: E402


def listed(ctest, build):
    """Each test CTest lists in build, with its properties by name."""
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        yield test, {p["name"]: p["value"] for p in test.get("properties", [])}


def mislabelled(ctest, kinds, build):
    """(name, what is wrong) of each test whose labels are missing or unknown."""
    for test, properties in listed(ctest, build):
        if test["name"].endswith("_NOT_BUILT"):
            # GoogleTest's stand-in for a test program not built yet, whose
            # tests cannot be listed until it is.
            note(f"{build}: {test['name']}: not built yet, its tests not read")
        elif not properties.get("LABELS"):
            yield test["name"], "no label"
        elif set(properties["LABELS"]) - kinds:
            yield test["name"], "no such kind: " + ", ".join(sorted(set(properties["LABELS"]) - kinds))


def main():
    ctest, kinds, build, *nested = sys.argv[1:]
    kinds = set(kinds.split(","))
    # ctest -L takes a regular expression: a kind inside another's name
    # would pick that kind's tests too.
    check("no label's name holds another's (ctest -L LABEL would run both)",
          [f"{kind} in {other}" for kind in sorted(kinds) for other in sorted(kinds - {kind}) if kind in other], [])
    for folder in [build, *nested]:
        if folder != build and not os.path.exists(os.path.join(folder, "CTestTestfile.cmake")):
            note(f"{folder}: not configured yet, no tests to read")
            continue
        # Each wants set_tests_properties(NAME PROPERTIES LABELS KIND), of
        # the labels docs/testing.md lists.
        check(f"{folder}: every test has a label, each a known one",
              [f"{name}: {what}" for name, what in mislabelled(ctest, kinds, folder)], [])
    labelled, runs = [], []
    for test, properties in listed(ctest, build):
        if "scenario" in (properties.get("LABELS") or []):
            labelled.append(test["name"])
        if any(word.endswith("/real_program_test.sh") for word in test.get("command", [])):
            runs.append(test["name"])
    check(f"the label scenario is on exactly the scenario's {len(runs)} runs", sorted(labelled), sorted(runs))
    return done()


if __name__ == "__main__":
    sys.exit(main())
