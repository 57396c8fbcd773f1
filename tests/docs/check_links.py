#!/usr/bin/env python3
"""Every relative link and anchor in the project's Markdown must resolve.

    check_links.py REPO_ROOT

Reads README.md, CONTRIBUTING.md and every .md under docs/, and prints one
line per link whose file is missing or whose #anchor names no heading of the
file it points to. Anchors are made from headings as GitHub makes them.
Links with a scheme (https:, mailto:) are not followed.
"""

import re
import sys
import unicodedata
import urllib.parse
from pathlib import Path

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1", re.S)
# [text](target "title") and ![alt](target); the text may hold one level of
# brackets and run over lines.
INLINE_LINK = re.compile(
    r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>\n]*>|[^\s()]+)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)"
)
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>\n]*>|\S+)", re.M)
HTML_ANCHOR = re.compile(r"<a\s[^>]*\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']", re.I)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def blank_fences(text):
    """The text with its fenced code blocks blanked, lines kept."""
    lines = text.split("\n")
    fence = None
    for i, line in enumerate(lines):
        opening = FENCE.match(line)
        if fence:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                fence = None
            lines[i] = ""
        elif opening:
            fence = opening.group(1)
            lines[i] = ""
    return "\n".join(lines)


def blank_code(text):
    """The text with fenced blocks and code spans blanked, lines kept."""
    return CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), blank_fences(text))


def slug(heading):
    """GitHub's anchor for a heading's text."""
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", heading)  # images show no text
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link shows its text
    text = re.sub(r"<[^>]+>", "", text)
    text = text.strip().lower()
    # Letters, digits, marks, "_", "-" and spaces stay; spaces become "-".
    text = "".join(c for c in text if c.isalnum() or c in "_- " or unicodedata.category(c).startswith("M"))
    return text.replace(" ", "-")


def anchors(text):
    """Every anchor a file offers: its headings' slugs, numbered as GitHub
    numbers repeats, and explicit <a id> or <a name>."""
    found, seen = set(), {}
    lines = blank_fences(text).split("\n")
    for i, line in enumerate(lines):
        heading = None
        atx = ATX.match(line)
        if atx:
            heading = atx.group(2) or ""
        elif i > 0 and SETEXT.match(line) and lines[i - 1].strip() and not ATX.match(lines[i - 1]):
            # A paragraph line underlined with = or -; a list item or table row is not one.
            before = lines[i - 1]
            if not re.match(r"^\s*([-*+]|\d+[.)])\s|^\s*\|", before) and not SETEXT.match(before):
                heading = before
        if heading is None:
            continue
        base = slug(heading)
        n = seen.get(base, 0)
        seen[base] = n + 1
        found.add(base if n == 0 else f"{base}-{n}")
    found.update(HTML_ANCHOR.findall(text))
    return found


def links(text):
    """(line number, target) of every link and image in the text."""
    plain = blank_code(text)
    for pattern in (INLINE_LINK, REFERENCE):
        for match in pattern.finditer(plain):
            target = match.group(1)
            if target.startswith("<"):
                target = target[1:-1]
            yield plain.count("\n", 0, match.start(1)) + 1, target


def documents(root):
    names = [root / "README.md", root / "CONTRIBUTING.md"]
    names += sorted((root / "docs").rglob("*.md"))
    return [name for name in names if name.is_file()]


def check(root):
    """The problems found, one line each."""
    root = root.resolve()
    problems = []
    cache = {}

    def anchors_of(path):
        if path not in cache:
            cache[path] = anchors(path.read_text(encoding="utf-8"))
        return cache[path]

    docs = documents(root)
    if not (root / "README.md") in docs:
        problems.append(f"{root}/README.md: missing")
    for doc in docs:
        shown = doc.relative_to(root)
        for line, target in links(doc.read_text(encoding="utf-8")):
            if SCHEME.match(target) or target.startswith("//"):
                continue
            path_part, _, fragment = target.partition("#")
            path_part = urllib.parse.unquote(path_part)
            fragment = urllib.parse.unquote(fragment)
            if path_part.startswith("/"):
                destination = root / path_part.lstrip("/")
            elif path_part:
                destination = doc.parent / path_part
            else:
                destination = doc
            destination = destination.resolve()
            if not destination.is_relative_to(root):
                problems.append(f"{shown}:{line}: {target}: outside the repository")
                continue
            if not destination.exists():
                problems.append(f"{shown}:{line}: {target}: no such file")
                continue
            if fragment and destination.suffix == ".md":
                if fragment not in anchors_of(destination):
                    where = destination.relative_to(root)
                    problems.append(f"{shown}:{line}: {target}: no heading or anchor #{fragment} in {where}")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_links.py REPO_ROOT")
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "harness"))
    import checks  # noqa: E402  (the test's report, as every test's)
    problems = check(Path(sys.argv[1]))
    for problem in problems:
        print(problem)
    checks.check("the broken links and anchors, listed above", len(problems), 0)
    return checks.done()


if __name__ == "__main__":
    sys.exit(main())
