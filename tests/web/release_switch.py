#!/usr/bin/python3
"""A new release served over a visited one, its page, style sheet, glue and
module all changed, as a site owner copies it over the old: the page open
from the old release goes on with the old release's files only, the new one
is cached whole beside it, and once no page of the old one is open the new
one takes over and the old cache is gone. Without the service worker too,
the page loads one release's files, never the glue of one with the module
of the other. In headless Chromium, driven over its DevTools protocol.
  release_switch.py BUILT_WEB_FOLDER BUILD_FOLDER PAGE_SOURCE FORM ICONS WORDS VERSION
Release B is put together by the build's own step (assemble.cmake) from the
same files, each marked."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from checks import check, done, wait_until  # noqa: E402
from headless import (ACTIVE, CACHES, CONVERTED, RUNNING, WORKS, evaluate, reload, serve,  # noqa: E402
                      start_chromium, stop, stop_chromium, visit, wait_for)

# What the page and its style sheet say of the release they came from.
MARKS = """(async () => {
  const css = await (await fetch(document.querySelector('link[rel=stylesheet]').href)).text();
  const page = document.documentElement.outerHTML;
  return [page.includes('release B') ? 'B' : 'A', css.includes('release B') ? 'B' : 'A'].join(' ');
})()"""
# The files named by their content that the page loaded.
LOADED = """performance.getEntriesByType('resource').map((r) => r.name.split('/').pop().split('?')[0])
  .filter((name) => /\\.[0-9a-f]{16}\\./.test(name))"""
WAITING = "navigator.serviceWorker.getRegistration().then((r) => !!r && !!r.waiting)"


def release(folder):
    with open(f"{folder}/service-worker.js", encoding="utf-8") as file:
        return re.search(r"const RELEASE = '([^']+)'", file.read()).group(1)


def assemble_b(work, build, page_source, form, icons, words, version):
    """Release B: the page, its style sheet, every glue and every module
    changed (a comment; a custom section), put together as a release is."""
    page = f"{work}/page-b"
    shutil.copytree(page_source, page)
    for name, old, new in (("index.html", "</body>", "<!-- release B --></body>"),
                           ("quorvane.css", ":root {", "/* release B */\n:root {")):
        with open(f"{page}/{name}", encoding="utf-8") as file:
            text = file.read()
        with open(f"{page}/{name}", "w", encoding="utf-8") as file:
            file.write(text.replace(old, new, 1))
    modules = f"{work}/build-b"
    for variant in os.listdir(build):
        if not re.fullmatch(r"web-(simd128|portable)", variant):
            continue
        os.makedirs(f"{modules}/{variant}/ui/web")
        for name in (f"quorvane-{variant[4:]}.js", f"quorvane-{variant[4:]}.wasm"):
            shutil.copy(f"{build}/{variant}/ui/web/{name}", f"{modules}/{variant}/ui/web/{name}")
        with open(f"{modules}/{variant}/ui/web/quorvane-{variant[4:]}.js", "a", encoding="utf-8") as file:
            file.write("\n// release B\n")
        with open(f"{modules}/{variant}/ui/web/quorvane-{variant[4:]}.wasm", "ab") as file:
            file.write(b"\x00\x09\x07releaseB")  # a custom section named "release", holding "B"
    subprocess.run(["cmake", f"-DSOURCE={page}", f"-DFORM={form}", f"-DICONS={icons}", f"-DWORDS={words}",
                    f"-DBUILD={modules}",
                    f"-DVERSION={version}", f"-DOUTPUT={work}/b", "-P", f"{page_source}/assemble.cmake"],
                   check=True, stdout=subprocess.DEVNULL)
    return f"{work}/b"


def hashed(folder):
    return {n for n in os.listdir(folder) if re.search(r"\.[0-9a-f]{16}\.", n)}


def publish(release, site, age):
    """Copies a release onto the site dated age seconds ago, as a host
    dates what is copied onto it. A reload revalidates the page by that
    date (Last-Modified, to the second); the files' build times cannot stand
    in, as release B is put together moments after release A may have been."""
    shutil.copytree(release, site, dirs_exist_ok=True)
    when = time.time() - age
    for name in os.listdir(release):
        os.utime(f"{site}/{name}", (when, when))


def check_one_release(what, session, files_a, files_b, expected):
    """The page's marks and every content-named file it loaded are of the
    expected release alone, its glue and module among them, and it works."""
    # The module is fetched after the page has loaded: read once it runs.
    wait_for(session, f"{RUNNING} && {LOADED}.some((n) => n.endsWith('.wasm'))")
    loaded = set(evaluate(session, LOADED) or [])
    own = files_a if expected == "A" else files_b
    check(f"{what}: the page and its style sheet are release {expected}'s", evaluate(session, MARKS),
          f"{expected} {expected}")
    check(f"{what}: every file it loaded is release {expected}'s, glue and module among them",
          (sorted(loaded - own), any(n.endswith(".js") and n.startswith("quorvane-") for n in loaded),
           any(n.endswith(".wasm") for n in loaded)), ([], True, True))
    check(f"{what}: it works", evaluate(session, WORKS), CONVERTED)


def with_service_worker(work, built, b, files_a, files_b):
    site = f"{work}/site"
    publish(built, site, 3600)
    release_a, release_b = release(built), release(b)
    server = serve(site)
    chromium, session = start_chromium(f"{work}/profile")
    try:
        visit(session, server.url)
        check("the first visit's service worker is activated", wait_for(session, ACTIVE), True)
        check("one cache, named by the release", evaluate(session, CACHES), release_a)
        check_one_release("the first visit", session, files_a, files_b, "A")

        publish(b, site, 0)
        check("the open page reloads", reload(session), True)
        check("the new release is found and waits", wait_for(session, WAITING), True)
        check("both releases cached, side by side", evaluate(session, CACHES),
              " ".join(sorted([release_a, release_b])))
        check_one_release("the open page, reloaded", session, files_a, files_b, "A")

        # No page of the old release open: the new one takes over, as soon
        # as the browser has seen the last one go.
        def revisited():
            visit(session, "about:blank")
            time.sleep(1)
            visit(session, server.url)
            return evaluate(session, "navigator.serviceWorker.getRegistration().then((r) => !r.waiting)")

        wait_until(20, revisited)
        check_one_release("the next visit", session, files_a, files_b, "B")
        check("only the new release's cache is left",
              wait_for(session, f"{CACHES}.then((names) => names === {release_b!r})") and release_b, release_b)
    finally:
        stop_chromium(chromium)
        stop(server)


def without_service_worker(work, built, b, files_a, files_b):
    site = f"{work}/site-plain"
    publish(built, site, 3600)
    server = serve(site)
    chromium, session = start_chromium(f"{work}/profile-plain")
    try:
        session.call("Network.enable")
        session.call("Network.setBypassServiceWorker", bypass=True)
        visit(session, server.url)
        check_one_release("without the service worker, the first visit", session, files_a, files_b, "A")
        publish(b, site, 0)
        check("without the service worker, the page reloads", reload(session), True)
        check_one_release("without the service worker, reloaded over the HTTP cache", session, files_a, files_b, "B")
    finally:
        stop_chromium(chromium)
        stop(server)


def main():
    built, build, page_source, form, icons, words, version = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="quorvane-release.")
    try:
        b = assemble_b(work, build, page_source, form, icons, words, version)
        files_a, files_b = hashed(built), hashed(b)
        modules = {"quorvane-simd128.js", "quorvane-simd128.wasm", "quorvane-portable.js", "quorvane-portable.wasm"}
        renamed = {re.sub(r"\.[0-9a-f]{16}\.", ".", n) for n in files_b - files_a}
        check("release B's glue and modules are named anew", sorted(renamed & modules), sorted(modules))
        with_service_worker(work, built, b, files_a, files_b)
        without_service_worker(work, built, b, files_a, files_b)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return done()


if __name__ == "__main__":
    sys.exit(main())
