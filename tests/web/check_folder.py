#!/usr/bin/env python3
"""Checks the built web folder as a static host serves it, with no browser:
  check_folder.py BUILT_FOLDER
every address relative, nothing fetched from another origin, the manifest's
fields and icons, the Content-Security-Policy and no inline script, the
service worker's list of the release's files, the files named by their
content, real WebAssembly, and the question's words from Qt's translations."""
import hashlib
import html.parser
import json
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check, done  # noqa: E402


def relative(url):
    """An address a static host serves from wherever the folder is put."""
    return not re.match(r"^([a-z][a-z0-9+.-]*:|/)", url, re.I)


class Page(html.parser.HTMLParser):
    """The page's addresses, scripts, handlers, style attributes and policy."""

    def __init__(self):
        super().__init__()
        self.urls, self.scripts, self.handlers, self.styled, self.policy = [], [], [], [], None
        self.in_script = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("src", "href"):
            if name in attrs:
                self.urls.append(attrs[name])
        self.handlers += [f"{tag} {name}" for name in attrs if name.startswith("on")]
        if "style" in attrs:
            self.styled.append(f"{tag} {attrs.get('id', '')}".strip())
        if tag == "meta" and (attrs.get("http-equiv") or "").lower() == "content-security-policy":
            self.policy = attrs["content"]
        if tag == "script":
            self.scripts.append([attrs.get("src"), ""])
            self.in_script = True

    def handle_endtag(self, tag):
        if tag == "script":
            self.in_script = False

    def handle_data(self, data):
        if self.in_script:
            self.scripts[-1][1] += data


def png_size(path):
    with open(path, "rb") as file:
        head = file.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return "%dx%d" % struct.unpack(">II", head[16:24])


def wasm_sections(path):
    """The module's section ids when it is WebAssembly version 1 whose
    sections fill the file exactly; None otherwise."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\0asm\1\0\0\0":
        return None
    at, ids = 8, []
    while at < len(data):
        ids.append(data[at])
        at += 1
        size = shift = 0
        while True:
            if at >= len(data):
                return None
            byte = data[at]
            at += 1
            size |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                break
        at += size
    return ids if at == len(data) else None


def main():
    folder = sys.argv[1]
    files = sorted(os.listdir(folder))

    def read(name):
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            return file.read()

    page = Page()
    page.feed(read("index.html"))
    check("every address in index.html is relative", [u for u in page.urls if not relative(u)], [])
    check("every file index.html names is in the folder", [u for u in page.urls if u not in files], [])
    check("no inline script in index.html", [s for s in page.scripts if not s[0] or s[1].strip()], [])
    check("no event handler attribute in index.html", page.handlers, [])
    # The policy allows no inline style: a style attribute would be dropped
    # unseen, and the window written into the page misplaced.
    check("no style attribute in index.html", page.styled, [])

    # The policy: the page's own files only, its own scripts and WebAssembly, nothing inline.
    policy = {}
    for directive in (page.policy or "").split(";"):
        words = directive.split()
        if words:
            policy[words[0]] = words[1:]
    check("script-src", policy.get("script-src"), ["'self'", "'wasm-unsafe-eval'"])
    check("default-src", policy.get("default-src"), ["'self'"])
    check("object-src", policy.get("object-src"), ["'none'"])
    check("no other source than the page's own in the policy",
          sorted({w for words in policy.values() for w in words} - {"'self'", "'none'", "'wasm-unsafe-eval'"}), [])

    manifest = json.loads(read("manifest.webmanifest"))
    for field in ("name", "short_name", "description", "background_color", "theme_color"):
        check(f"the manifest has a {field}", bool(manifest.get(field)), True)
    check("its display", manifest.get("display"), "standalone")
    check("its start_url and scope", (manifest.get("start_url"), manifest.get("scope")), ("./", "./"))
    icons = manifest.get("icons", [])
    check("its icons' addresses are relative files of the folder",
          [i["src"] for i in icons if not relative(i["src"]) or i["src"] not in files], [])
    for icon in icons:
        if icon["src"] in files:
            check(f"{icon['src']} is a PNG of {icon['sizes']} pixels",
                  png_size(os.path.join(folder, icon["src"])), icon["sizes"])
    sizes = {i["sizes"] for i in icons if "any" in i.get("purpose", "any").split()}
    check("icons of 192 and 512 pixels", {"192x192", "512x512"} <= sizes, True)
    check("a maskable icon", any("maskable" in i.get("purpose", "").split() for i in icons), True)

    # Every file but the page, its manifest and the service worker is named
    # by its content, so that no cache can pair files of two releases.
    fixed = {"index.html", "manifest.webmanifest", "service-worker.js"}

    def content_name(name):
        with open(os.path.join(folder, name), "rb") as file:
            digest = hashlib.sha256(file.read()).hexdigest()[:16]
        return re.sub(r"^(.*)(\.[^.]+)$", rf"\1.{digest}\2", re.sub(r"\.[0-9a-f]{16}(\.[^.]+)$", r"\1", name))

    check("every other file is named by its content (NAME.HASH.EXT)",
          [n for n in files if n not in fixed and content_name(n) != n], [])
    check("the page, its manifest and the service worker keep their names", sorted(fixed & set(files)), sorted(fixed))

    # The loader names the modules it may load and the service worker; the
    # modules name their own .wasm, found beside them.
    loaders = [n for n in files if re.fullmatch(r"loader\.[0-9a-f]{16}\.js", n)]
    check("one loader", len(loaders), 1)
    loader = read(loaders[0]) if loaders else ""
    named = re.findall(r"'([^'\s]+\.(?:js|wasm))'", loader)
    check("the loader names the service worker and both modules",
          sorted(re.sub(r"\.[0-9a-f]{16}\.", ".", n) for n in named),
          ["quorvane-portable.js", "quorvane-simd128.js", "service-worker.js"])
    check("every file the loader names is in the folder, by a relative address",
          [n for n in named if n not in files or not relative(n)], [])
    for module in ("quorvane-portable", "quorvane-simd128"):
        glue = [n for n in files if re.fullmatch(rf"{module}\.[0-9a-f]{{16}}\.js", n)]
        wasm = [n for n in files if re.fullmatch(rf"{module}\.[0-9a-f]{{16}}\.wasm", n)]
        check(f"{module}'s glue loads its module beside it",
              len(glue) == 1 and len(wasm) == 1 and f'"{wasm[0]}"' in read(glue[0]), True)
        icons = re.findall(r"question(?:\.[0-9a-f]{16})?\.svg", read(glue[0])) if glue else []
        check(f"{module}'s glue names the question's icon as the folder holds it",
              bool(icons) and all(i in files for i in icons), True)

    # Nothing is fetched from another origin: no address of one in any text
    # file, bar the SVG's namespace, which names a vocabulary.
    elsewhere = []
    for name in files:
        if name.endswith((".html", ".js", ".css", ".webmanifest", ".svg")):
            text = read(name)
            if name.endswith(".svg"):
                text = text.replace('xmlns="http://www.w3.org/2000/svg"', "")
            elsewhere += [f"{name}: {u}" for u in re.findall(r"(?:[a-z][a-z0-9+.-]*:)?//[\w.-]+[^\s\"'`)]*", text, re.I)]
    check("no address of another origin in any file", elsewhere, [])

    # The question's Yes and No by language, from Qt's translations as the
    # build machine had them (qt6-translations-l10n).
    scripts = [n for n in files if re.fullmatch(r"question-words\.[0-9a-f]{16}\.js", n)]
    check("one script of the question's words", len(scripts), 1)
    check("the page loads it", bool(scripts) and scripts[0] in page.urls, True)
    text = read(scripts[0]) if scripts else ""
    check("the question's words are ASCII, whatever the host says of their encoding", text.isascii(), True)
    table = re.search(r"^self\.quorvaneQuestionWords = (\{.*?\});$", text, re.S | re.M)
    table = json.loads(table.group(1), object_pairs_hook=lambda pairs: pairs) if table else []
    tags = [tag for tag, _ in table]
    check("its languages by lower-case tags", [t for t in tags if not re.fullmatch(r"[a-z]{2,3}(-[a-z0-9]+)*", t)], [])
    check("in order, as the same translations give the same bytes", tags == sorted(tags), True)
    captions = [(tag, word) for tag, words in table if words for _, word in words]
    check("each word a caption with one access key, a letter after its '&'",
          [c for c in captions if c[1].count("&") != 1 or not re.search(r"&[^\W\d_]", c[1])], [])
    words = {tag: dict(words) if words else None for tag, words in table}
    check("German as Qt words it", words.get("de"), {"yes": "&Ja", "no": "&Nein"})

    worker = read("service-worker.js")
    listed = re.search(r"const FILES = \[(.*?)\];", worker, re.S)
    listed = sorted(json.loads(f"[{listed.group(1)}]")) if listed else None
    check("the service worker keeps the page and every other file of the folder",
          listed, sorted(["./"] + [f for f in files if f != "service-worker.js"]))
    check("the service worker names its release",
          bool(re.search(r"const RELEASE = '\d+\.\d+-[0-9a-f]{16}';", worker)), True)

    for name in files:
        if name.endswith(".wasm"):
            sections = wasm_sections(os.path.join(folder, name))
            check(f"{name} is a WebAssembly module with code", sections is not None and 10 in sections, True)

    return done()


if __name__ == "__main__":
    sys.exit(main())
