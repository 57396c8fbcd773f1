#!/usr/bin/python3
"""What Orca said at each step of a walk, from its debug log, and whether it
said what it must:
  heard.py LOG STEPS [--once WORDS FIRST..LAST]... [--echoed STEP TEXT]... [--focus STEP ROLE NAME]... < EXPECTED
STEPS holds a line per step, "HH:MM:SS.micro NAME", in order: the words said
from that time until the next step's are the step's. EXPECTED holds a line
per utterance, of named fields "step=STEP<TAB>says=WORDS": each step's must come in that order (others
may come between them), each the whole of an utterance (a full stop Orca
adds at the end does not count), but that "..." at either end of the words
stands for whatever Orca says there, as "...Quorvane by Marbeck..." for an
utterance that holds the window's name; words joined by " + " are
utterances said one right after the other, nothing but key echoes between
(a button's description, said with the button: "Copy push button. + 62347
5ucc355").
--once: WORDS are said once, alone or within an utterance, from the start of
step FIRST to the end of step LAST (the next step's start, or the end of the
log): a question, say, from the step that opens it to the one that answers
it. --echoed: Orca echoes each character of TEXT, typed at STEP, in order.
--focus: at the end of STEP, where Orca is (its locus of focus) is an object
of ROLE named NAME, whatever it said of it.
An utterance may run over several lines of the log: its line breaks are
heard as spaces. Orca's echo of the keys pressed is left out of the rest.
Prints what was said at each step, then a line per check; exits 1 when one
fails."""
import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check, done  # noqa: E402

# A line of the log: "HH:MM:SS.micro - WHAT".
ENTRY = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - ")
# "HH:MM:SS.micro - SPEECH OUTPUT: 'words'", then the voice's settings; the
# words may go on over the lines that follow, up to the closing quote (the
# settings are nested in Orca 48: {'family': {'name': ...}}).
OPENING = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$", re.DOTALL)
CLOSING = re.compile(r"^(.*?)' ?(?:\{.*\})?\s*$", re.DOTALL)
# Orca echoes each key as its name followed by a space ('left alt ', 'c ', 'space ').
KEY_ECHO = re.compile(r"^(?:left |right )?[^ ]+ $")
# A typed character as Orca echoes it: the character, "space", maybe said a capital.
ECHOED = re.compile(r"^(?:cap |capital )?(\S|space)\.?$", re.IGNORECASE)
# Where Orca is, as its log tells it: "[role | name]" (Orca 43), "[role: 'name']" (Orca 48).
LOCUS = re.compile(r"(?:FOCUS MANAGER: Locus of focus is|Changing locus ?of ?focus from .*? to) (\[.*?\])(?:\.|$| )",
                   re.IGNORECASE)
OBJECT = re.compile(r"^\[(?P<role>[^|:]*?)(?: \| |: ')(?P<name>.*?)'?\]$")


def utterances(log):
    """Each utterance in the log, whole, as (time, words)."""
    time = words = None
    with open(log, encoding="utf-8", errors="replace") as file:
        for line in file:
            if time is not None and ENTRY.match(line):
                # An utterance whose end was not found ends where the next entry starts.
                yield time, words.rstrip().rstrip("'")
                time = None
            if time is None:
                opening = OPENING.match(line)
                if not opening:
                    continue
                time, words = opening.groups()
            else:
                words += line
            closing = CLOSING.match(words)
            if closing:
                yield time, closing.group(1)
                time = None
    if time is not None:
        yield time, words.rstrip()


def by_step(log, steps):
    """What was said at each step, in order, as (words, whether a key's echo)."""
    with open(steps, encoding="utf-8") as file:
        marks = [line.split(maxsplit=1) for line in file if line.strip()]
    heard = collections.OrderedDict((name.strip(), []) for _, name in marks)
    for time, words in utterances(log):
        current = None
        for start, name in marks:
            if time >= start:
                current = name.strip()
        if current is not None:
            heard[current].append((" ".join(words.split()), bool(KEY_ECHO.match(words))))
    return heard


def locus_at_end(log, steps, step):
    """Where Orca was as the step ended (when the next one started)."""
    with open(steps, encoding="utf-8") as file:
        marks = [line.split(maxsplit=1) for line in file if line.strip()]
    names = [name.strip() for _, name in marks]
    after = names.index(step) + 1
    end = marks[after][0] if after < len(marks) else "99"
    locus = None
    with open(log, encoding="utf-8", errors="replace") as file:
        for line in file:
            entry = ENTRY.match(line)
            if entry and entry.group(1) >= end:
                break
            found = LOCUS.search(line) if entry else None
            if found:
                locus = found.group(1)
    return locus


def words_of(heard, *names):
    """What was said at the steps named, key echoes left out."""
    return [words for name in names for words, echo in heard.get(name, []) if not echo]


def same(said, words):
    """Whether an utterance is the words, a full stop at the end aside; "..."
    at either end of the words stands for more said there, whole words."""
    before, after = words.startswith("..."), words.endswith("...")
    core = words.removeprefix("...").removesuffix("...").removesuffix(".")
    pattern = (r"(.*\s)?" if before else "") + re.escape(core) + r"\.?" + (r"(\s.*)?" if after else "")
    return re.fullmatch(pattern, said.strip(), re.DOTALL) is not None


def in_order(heard, expected):
    """Whether expected comes within heard in its order; each entry's " + "
    parts in utterances one right after the other."""
    at = 0
    for words in expected:
        parts = words.split(" + ")
        while at + len(parts) <= len(heard):
            if all(same(heard[at + i], part) for i, part in enumerate(parts)):
                break
            at += 1
        else:
            return False
        at += len(parts)
    return True


def echoed(heard, step):
    """The characters Orca echoed at a step, in order ("space" as a space)."""
    characters = ""
    for words, _ in heard.get(step, []):
        found = ECHOED.match(words)
        if found:
            characters += " " if found.group(1).lower() == "space" else found.group(1)
    return characters


def is_within(text, characters):
    """Whether text's characters come within characters, in order (an echo
    may be said twice over, as a key and as a character)."""
    rest = iter(characters.lower())
    return all(any(seen == wanted for seen in rest) for wanted in text.lower())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("steps")
    parser.add_argument("--once", nargs=2, action="append", default=[], metavar=("WORDS", "FIRST..LAST"))
    parser.add_argument("--echoed", nargs=2, action="append", default=[], metavar=("STEP", "TEXT"))
    parser.add_argument("--focus", nargs=3, action="append", default=[], metavar=("STEP", "ROLE", "NAME"))
    arguments = parser.parse_args()
    heard = by_step(arguments.log, arguments.steps)
    expected = collections.OrderedDict()
    for line in sys.stdin:
        if line.strip():
            row = dict(field.split("=", 1) for field in line.rstrip("\n").split("\t"))
            expected.setdefault(row["step"], []).append(row["says"])
    for name in heard:
        print(f"info: {name}: " + ", ".join(f'"{w}"' for w in words_of(heard, name)))
    for name, words in expected.items():
        seen = words_of(heard, name)
        check(f"{name}: Orca says " + ", ".join(f'"{w}"' for w in words),
              "in that order" if in_order(seen, words) else "it said " + ", ".join(f'"{w}"' for w in seen),
              "in that order")
    names = list(heard)
    for words, span in arguments.once:
        first, last = span.split("..")
        said = words_of(heard, *names[names.index(first):names.index(last) + 1])
        check(f'from {first} to the end of {last}: "{words}" said once',
              sum(utterance.count(words) for utterance in said), 1)
    for step, text in arguments.echoed:
        characters = echoed(heard, step)
        check(f'{step}: Orca echoes "{text}" as it is typed',
              "echoed" if is_within(text, characters) else f'it echoed "{characters}"', "echoed")
    for step, role, name in arguments.focus:
        locus = locus_at_end(arguments.log, arguments.steps, step)
        found = OBJECT.match(locus or "")
        check(f"{step}: where Orca is, as role and name", found.group("role", "name") if found else locus, (role, name))
    return done()


if __name__ == "__main__":
    sys.exit(main())
