#!/usr/bin/env python3
"""Fails if a test has no label, or one that is not a known kind: every test
says what kind it is, so that `ctest -L KIND` (and the test presets) can pick
the fast ones or one kind.

  labels_test.py CTEST KIND,... BUILD_DIR [NESTED_BUILD_DIR...]

The nested builds (the cross and sanitized ones, whose CTest the host's
tests run) are read once they are configured; until then they hold no test.
"""
import json
import os
import subprocess
import sys


def mislabelled(ctest, kinds, build):
    """(name, what is wrong) of each test whose labels are missing or unknown."""
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if test["name"].endswith("_NOT_BUILT"):
            # GoogleTest's stand-in for a test program not built yet, whose
            # tests cannot be listed until it is.
            print(f"{build}: {test['name']}: not built yet, its tests not read")
        elif not properties.get("LABELS"):
            yield test["name"], "no label"
        elif set(properties["LABELS"]) - kinds:
            yield test["name"], "no such kind: " + ", ".join(sorted(set(properties["LABELS"]) - kinds))


def main():
    ctest, kinds, build, *nested = sys.argv[1:]
    kinds = set(kinds.split(","))
    # ctest -L takes a regular expression: a kind inside another's name
    # would pick that kind's tests too.
    for kind in sorted(kinds):
        for other in sorted(kinds - {kind}):
            if kind in other:
                print(f"FAILED: the kind {kind} is part of {other}: ctest -L {kind} would run both")
                return 1
    missing = []
    for folder in [build, *nested]:
        if folder != build and not os.path.exists(os.path.join(folder, "CTestTestfile.cmake")):
            print(f"{folder}: not configured yet, no tests to read")
            continue
        found = list(mislabelled(ctest, kinds, folder))
        print(f"{folder}: {len(found)} test(s) without a known kind")
        missing += [f"{folder}: {name}: {what}" for name, what in found]
    for line in missing:
        print(f"  {line}")
    if missing:
        print(f"FAILED: give each test its kind (set_tests_properties(NAME PROPERTIES LABELS KIND)), one of: "
              f"{', '.join(sorted(kinds))}; tests/CMakeLists.txt says what each means")
        return 1
    print("every test has a label, each a known kind")
    return 0


if __name__ == "__main__":
    sys.exit(main())
