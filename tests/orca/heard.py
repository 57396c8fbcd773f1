#!/usr/bin/python3
"""What Orca said at each step of a walk, from its debug log, and whether it
said what it must:
  heard.py LOG STEPS ONCE SPAN... < EXPECTED
STEPS holds a line per step, "HH:MM:SS.micro NAME", in order: the words said
from that time until the next step's are the step's. EXPECTED holds a line
per utterance, "STEP<TAB>words": each step's must come in that order (others
may come between them; a full stop Orca adds at the end does not count).
ONCE: words that must be said once in each SPAN, "FIRST..LAST": from the
start of step FIRST to the end of step LAST (the next step's start, or the
end of the log), alone or within an utterance; a question, say, from the
step that opens it to the one that answers it. An utterance may run over
several lines of the log: its line breaks are heard as spaces. Orca's echo
of the keys pressed is left out. Prints what was said at each step, then a
line per check; exits 1 when one fails."""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from checks import check, done  # noqa: E402

# "HH:MM:SS.micro - SPEECH OUTPUT: 'words'", and the voice's settings after
# it; the words may go on over the lines that follow, up to the closing quote.
OPENING = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$", re.DOTALL)
CLOSING = re.compile(r"^(.*?)' ?(?:\{[^{}]*\})?\s*$", re.DOTALL)
# Orca echoes each key as its name followed by a space ('left alt ', 'c ', 'space ').
KEY_ECHO = re.compile(r"^(?:left |right )?[^ ]+ $")


def utterances(log):
    """Each utterance in the log, as (time, words), whole."""
    with open(log, encoding="utf-8", errors="replace") as file:
        time = words = None
        for line in file:
            if time is None:
                opening = OPENING.match(line)
                if not opening:
                    continue
                time, words = opening.group(1), opening.group(2)
            else:
                words += line
            closing = CLOSING.match(words)
            if closing:
                yield time, closing.group(1)
                time = words = None
        if time is not None:
            yield time, words.rstrip("\n")


def said(log):
    for time, words in utterances(log):
        if not KEY_ECHO.match(words):
            yield time, " ".join(words.split())


def by_step(log, steps):
    """What was said at each step, in order; a step's time span too."""
    with open(steps, encoding="utf-8") as file:
        marks = [(start, name.strip()) for start, name in (line.split(maxsplit=1) for line in file if line.strip())]
    heard = collections.OrderedDict((name, []) for _, name in marks)
    for time, words in said(log):
        current = None
        for start, name in marks:
            if time >= start:
                current = name
        if current is not None:
            heard[current].append(words)
    return heard


def same(said, words):
    return said == words or said == words + "."


def in_order(heard, expected):
    """Whether expected comes within heard in its order."""
    rest = iter(heard)
    return all(any(same(seen, words) for seen in rest) for words in expected)


def within(heard, span):
    """All that was said from step FIRST to step LAST, in order."""
    first, last = span.split("..")
    names = list(heard)
    return [words for name in names[names.index(first):names.index(last) + 1] for words in heard[name]]


def main():
    log, steps, once, *spans = sys.argv[1:]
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
    for span in spans:
        check(f'from {span.replace("..", " to the end of ")}: "{once}" said once',
              sum(utterance.count(once) for utterance in within(heard, span)), 1)
    return done()


if __name__ == "__main__":
    sys.exit(main())
