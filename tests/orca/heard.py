#!/usr/bin/python3
"""What Orca said at each step of a walk, from its debug log, and whether it
said what it must:
  heard.py LOG STEPS ONCE < EXPECTED
STEPS holds a line per step, "HH:MM:SS.micro NAME", in order: the words said
from that time until the next step's are the step's. EXPECTED holds a line
per utterance, "STEP<TAB>words": each step's must come in that order, each
alone or as whole words within an utterance (others may come between them; a
full stop Orca adds at the end does not count).
ONCE: words that, in a step that expects them, must be said once, alone or
within an utterance. Orca's echo of the keys pressed is left out. Prints
what was said at each step, then a line per check; exits 1 when one fails."""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from checks import check, done  # noqa: E402

# "HH:MM:SS.micro - SPEECH OUTPUT: 'words'", and the voice's settings after
# it, in braces (nested in Orca 48: {'family': {'name': ...}}).
UTTERANCE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(?:\{.*\})?\s*$")
# Orca echoes each key as its name followed by a space ('left alt ', 'c ', 'space ').
KEY_ECHO = re.compile(r"^(?:left |right )?[^ ]+ $")


def said(log):
    with open(log, encoding="utf-8", errors="replace") as file:
        for line in file:
            found = UTTERANCE.match(line)
            if found and not KEY_ECHO.match(found.group(2)):
                yield found.group(1), found.group(2)


def by_step(log, steps):
    with open(steps, encoding="utf-8") as file:
        marks = [line.split(maxsplit=1) for line in file if line.strip()]
    heard = collections.OrderedDict((name.strip(), []) for _, name in marks)
    for time, words in said(log):
        current = None
        for start, name in marks:
            if time >= start:
                current = name.strip()
        if current is not None:
            heard[current].append(words)
    return heard


def same(said, words):
    """Whether an utterance says the words: alone, or as whole words within
    it (Orca 48 says a button's access key before its description)."""
    return re.search(r"(^|\s)" + re.escape(words) + r"\.?($|\s)", said) is not None


def in_order(heard, expected):
    """Whether expected comes within heard in its order."""
    rest = iter(heard)
    return all(any(same(seen, words) for seen in rest) for words in expected)


def main():
    log, steps, once = sys.argv[1:4]
    heard = by_step(log, steps)
    expected = collections.OrderedDict()
    for line in sys.stdin:
        if line.strip():
            name, words = line.rstrip("\n").split("\t", 1)
            expected.setdefault(name, []).append(words)
    for name, words in heard.items():
        print(f"info: {name}: " + ", ".join(f'"{w}"' for w in words))
    for name, words in expected.items():
        seen = heard.get(name, [])
        check(f"{name}: Orca says " + ", ".join(f'"{w}"' for w in words),
              "in that order" if in_order(seen, words) else "it said " + ", ".join(f'"{w}"' for w in seen),
              "in that order")
        if any(once in each for each in words):
            check(f'{name}: "{once}" said once', sum(utterance.count(once) for utterance in seen), 1)
    return done()


if __name__ == "__main__":
    sys.exit(main())
