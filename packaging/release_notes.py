#!/usr/bin/env python3
"""Makes what states the releases from CHANGELOG.md, where each release's
notes are written once: the Debian changelog, and files filled in from a
template (the software-centre listing's <releases>, the man page's date).

  release_notes.py CHANGELOG.md VERSION debian "NAME <ADDRESS>" OUTPUT
  release_notes.py CHANGELOG.md VERSION fill TEMPLATE OUTPUT

VERSION is the build's (project() in CMakeLists.txt); the newest release in
CHANGELOG.md must be that one, so that no build ships a version without its
notes. A template's @QUORVANE_VERSION@, @QUORVANE_RELEASE_MONTH@ ("December
2026") and @QUORVANE_RELEASES@ (AppStream's <releases>, on a line of its own)
are filled in. Only the standard library, and nothing of the machine's
locale or clock: the same CHANGELOG.md gives the same bytes anywhere.
"""
import datetime
import email.utils
import re
import sys
from xml.sax.saxutils import escape, quoteattr

HEADING = re.compile(r"^## (\S+) [-–—] (\d{4}-\d{2}-\d{2})\s*$")
MONTHS = ("January February March April May June July August September "
          "October November December").split()


class Release:
    def __init__(self, version, date):
        self.version = version
        self.date = date
        self.items = []  # each a list of its lines, as written


def fail(path, line, message):
    sys.exit(f"{path}:{line}: {message}")


def read(path):
    releases = []
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            match = HEADING.match(line)
            if not match:
                fail(path, number, "a release's heading is '## VERSION — YYYY-MM-DD'")
            try:
                date = datetime.date.fromisoformat(match[2])
            except ValueError:
                fail(path, number, f"no such day: {match[2]}")
            if any(r.version == match[1] for r in releases):
                fail(path, number, f"{match[1]} is listed twice")
            releases.append(Release(match[1], date))
        elif not releases or not line.strip():
            continue  # the file's own heading and introduction, or a gap
        elif line.startswith("- "):
            releases[-1].items.append([line[2:].strip()])
        elif line.startswith("  ") and releases[-1].items:
            releases[-1].items[-1].append(line.strip())
        else:
            fail(path, number, "a release's notes are '- ' items, their further lines indented by two spaces")
    for release in releases:
        if not release.items:
            sys.exit(f"{path}: {release.version} has no notes")
    return releases


def debian(releases, maintainer):
    entries = []
    for release in releases:
        # Released at noon UTC, so that the day is the same in every zone.
        noon = datetime.datetime.combine(release.date, datetime.time(12), datetime.timezone.utc)
        items = "".join("  * " + "\n    ".join(item) + "\n" for item in release.items)
        entries.append(f"quorvane ({release.version}) unstable; urgency=medium\n\n{items}\n"
                       f" -- {maintainer}  {email.utils.format_datetime(noon)}\n")
    return "\n".join(entries)


def appstream(releases):
    out = ["  <releases>"]
    for release in releases:
        out.append(f"    <release version={quoteattr(release.version)} date=\"{release.date.isoformat()}\">")
        out.append("      <description>")
        texts = [escape(" ".join(item)) for item in release.items]
        if len(texts) == 1:
            out.append(f"        <p>{texts[0]}</p>")
        else:
            out.append("        <ul>")
            out.extend(f"          <li>{text}</li>" for text in texts)
            out.append("        </ul>")
        out.append("      </description>")
        out.append("    </release>")
    out.append("  </releases>")
    return "\n".join(out)


def fill(releases, version, template):
    with open(template, encoding="utf-8") as file:
        text = file.read()
    newest = releases[0].date
    for name, value in (("QUORVANE_VERSION", version),
                        ("QUORVANE_RELEASE_MONTH", f"{MONTHS[newest.month - 1]} {newest.year}"),
                        ("QUORVANE_RELEASES", appstream(releases))):
        text = text.replace(f"@{name}@", value)
    left = re.search(r"@[A-Z_]+@", text)
    if left:
        sys.exit(f"{template}: nothing fills {left[0]}")
    return text


def main():
    if len(sys.argv) != 6 or sys.argv[3] not in ("debian", "fill"):
        sys.exit(__doc__)
    changelog, version, what, argument, output = sys.argv[1:]
    releases = read(changelog)
    if not releases:
        sys.exit(f"{changelog}: no release")
    if releases[0].version != version:
        sys.exit(f"{changelog}: the newest release is {releases[0].version}, but the build is version "
                 f"{version} (project() in CMakeLists.txt): write the notes of {version} there first")
    text = debian(releases, argument) if what == "debian" else fill(releases, version, argument)
    with open(output, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


if __name__ == "__main__":
    main()
