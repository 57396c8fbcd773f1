#!/usr/bin/env python3
"""Fails if a test has no label: every test says what kind it is, so that
`ctest -L KIND` (and the test presets) can pick the fast ones or one kind.

  labels_test.py CTEST BUILD_DIR [NESTED_BUILD_DIR...]

The nested builds (the cross and sanitized ones, whose CTest the host's
tests run) are read once they are configured; until then they hold no test.
"""
import json
import os
import subprocess
import sys


def unlabelled(ctest, build):
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if test["name"].endswith("_NOT_BUILT"):
            # GoogleTest's stand-in for a test program not built yet, whose
            # tests cannot be listed until it is.
            print(f"{build}: {test['name']}: not built yet, its tests not read")
        elif not properties.get("LABELS"):
            yield test["name"]


def main():
    ctest, build, *nested = sys.argv[1:]
    missing = []
    for folder in [build, *nested]:
        if folder != build and not os.path.exists(os.path.join(folder, "CTestTestfile.cmake")):
            print(f"{folder}: not configured yet, no tests to read")
            continue
        names = list(unlabelled(ctest, folder))
        print(f"{folder}: {len(names)} test(s) without a label")
        missing += [f"{folder}: {name}" for name in names]
    for line in missing:
        print(f"  no LABELS: {line}")
    if missing:
        print("FAILED: give each test its kind (set_tests_properties(NAME PROPERTIES LABELS KIND)); "
              "the kinds are listed where the tests folder adds this check")
        return 1
    print("every test has a label")
    return 0


if __name__ == "__main__":
    sys.exit(main())
