#!/usr/bin/env python3
"""The web edition in Chromium: what a first visit loads, raw and compressed,
and a whole Convert click, from the click to the selected result painted.

    benchmarks/web/page_bench.py build/web build/benchmarks/convert_bench

The page is served from 127.0.0.1 by this script and opened in a fresh
Chromium (on $DISPLAY, else headless), driven over the DevTools protocol on
a pipe. The text typed is convert_bench's mixed prose. The click is timed in
the page: cmdConvert.click() runs the handler to its end; the frame after it
is then waited for, and a task posted from that frame's animation callback
runs once its style, layout and paint are done.
"""
import functools
import gzip
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

WEB = Path(sys.argv[1] if len(sys.argv) > 1 else "build/web")
CONVERT_BENCH = Path(sys.argv[2] if len(sys.argv) > 2 else "build/benchmarks/convert_bench")
CLICKS = {32767: 15, 1 << 20: 5}
FRAME_MS = 1000 / 60

# Runs in the page: clicks Convert on `text` `clicks` times, each time after
# Clear, the text put in and two frames painted. Each click gives the
# handler's time, the wait for the next frame and that frame's rendering.
CLICK = r"""
async (text, clicks) => {
  const $ = (id) => document.getElementById(id);
  const frame = () => new Promise((done) => requestAnimationFrame(done));
  const rendered = () => new Promise((done) => requestAnimationFrame(() => {
    const start = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done([start, performance.now()]);
    channel.port2.postMessage(0);
  }));
  const clicksTimed = [];
  for (let i = 0; i < clicks; ++i) {
    $('cmdClear').click();
    $('txtType').value = text;
    $('txtType').dispatchEvent(new Event('input', {bubbles: true}));
    await frame();
    await frame();
    performance.mark('click');
    const start = performance.now();
    $('cmdConvert').click();
    const handled = performance.now();
    const [frameStart, end] = await rendered();
    performance.mark('painted');
    const result = $('txtVorbix');
    if (result.value.length !== text.length || result.selectionStart !== 0 ||
        result.selectionEnd !== text.length || document.activeElement !== $('cmdCopy')) {
      throw new Error('the result was not there, selected, with Copy focused');
    }
    clicksTimed.push({handler: handled - start, wait: frameStart - handled,
                      render: end - frameStart, total: end - start});
  }
  return clicksTimed;
}
"""


class DevTools:
    """Chromium's DevTools protocol on --remote-debugging-pipe (fds 3 and 4)."""

    def __init__(self, args):
        to_chromium, self._commands = os.pipe()
        self._replies, from_chromium = os.pipe()

        def pipes():
            os.dup2(to_chromium, 3)
            os.dup2(from_chromium, 4)

        self.process = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chromium)
        os.close(from_chromium)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def _message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._replies, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium closed the DevTools pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self._next_id += 1
        command = {"id": self._next_id, "method": method, "params": params}
        if session:
            command["sessionId"] = session
        data = memoryview(json.dumps(command).encode() + b"\0")
        while data:  # a command with a million-unit text is more than a pipe takes at once
            data = data[os.write(self._commands, data):]
        while True:
            message = self._message()
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self.events.append(message)

    def wait_for(self, method):
        return self.wait_for_any((method,))

    def wait_for_any(self, methods, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for event in self.events:
                if event.get("method") in methods:
                    self.events.remove(event)
                    return event
            self.events.append(self._message())
        raise TimeoutError(methods)

    def evaluate(self, session, expression):
        result = self.call("Runtime.evaluate", session, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"])
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def prose(units):
    with tempfile.TemporaryDirectory() as folder:
        sample = Path(folder) / "sample.txt"
        subprocess.run([CONVERT_BENCH, f"--write_sample={sample}"], check=True)
        text = sample.read_text("utf-8")
    assert len(text) >= units and all(ord(c) < 0x10000 for c in text)  # a character is a unit
    return text[:units]


def weight(urls, origin):
    """Each file a first visit loaded, its size as served and gzip-compressed."""
    rows = []
    for url in urls:
        name = url.removeprefix(origin).split("?")[0] or "index.html"
        data = (WEB / name).read_bytes()
        rows.append((name, len(data), len(gzip.compress(data, compresslevel=9, mtime=0))))
    print("| file | bytes | gzip -9 |")
    print("|---|---:|---:|")
    for name, raw, packed in rows:
        print(f"| {name} | {raw:,} | {packed:,} |")
    raw, packed = sum(r[1] for r in rows), sum(r[2] for r in rows)
    print(f"| **all {len(rows)}** | **{raw:,}** | **{packed:,}** ({packed / 1024:.1f} KiB) |")
    print()


def main():
    server = serve(WEB)
    origin = f"http://127.0.0.1:{server.server_address[1]}/"
    with tempfile.TemporaryDirectory() as profile:
        args = ["chromium", f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
                "--remote-debugging-pipe", "--window-size=800,600", "--disable-background-timer-throttling",
                "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        if not os.environ.get("DISPLAY"):
            args.append("--headless=new")
        chromium = DevTools(args + ["about:blank"])
        try:
            run(chromium, origin)
        finally:
            chromium.close()
            server.shutdown()


def run(chromium, origin):
    page = next(t for t in chromium.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
    session = chromium.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
    chromium.call("Network.enable", session)
    chromium.call("Page.enable", session)
    chromium.call("Page.navigate", session, url=origin)
    chromium.wait_for("Page.loadEventFired")
    for _ in range(100):
        if chromium.evaluate(session, "!!document.getElementById('cmdConvert') && "
                                      "'running' in document.getElementById('frmVorbix').dataset"):
            break
        time.sleep(0.1)
    else:
        raise RuntimeError("the page never showed its form")
    time.sleep(1)  # the service worker registered, and fetching the release for itself
    chromium.call("Runtime.evaluate", session, expression="0")  # gathers the events meanwhile
    urls = list(dict.fromkeys(e["params"]["request"]["url"] for e in chromium.events
                              if e.get("method") == "Network.requestWillBeSent"))
    # The page registers its service worker, whose script the browser fetches
    # outside the page; what that worker then fetches is not counted.
    urls.append(origin + "service-worker.js")
    print(f"== What a first visit loads ({chromium.evaluate(session, 'navigator.userAgent')})")
    weight(urls, origin)

    print("== A Convert click in the page, from the click to the selected result painted (median)")
    print("| units | click to painted | handler | wait for the frame | frame's rendering | clicks |")
    print("|---:|---:|---:|---:|---:|---:|")
    texts = {units: prose(units) for units in CLICKS}
    for units, clicks in CLICKS.items():
        timed = chromium.evaluate(session, f"({CLICK})({json.dumps(texts[units])}, {clicks})")
        median = {key: statistics.median(t[key] for t in timed) for key in timed[0]}
        print(f"| {units:,} | {median['total']:.1f} ms | {median['handler']:.1f} ms | {median['wait']:.1f} ms "
              f"| {median['render']:.1f} ms | {clicks} |")
    print(f"(a 60 Hz frame: {FRAME_MS:.1f} ms)")
    print()
    print("== Where one click's time goes, from a trace of it")
    print("| units | click to painted | layout | style | paint | script, waiting for the frame |")
    print("|---:|---:|---:|---:|---:|---:|")
    for units, text in texts.items():
        spent = traced_click(chromium, session, text)
        print(f"| {units:,} | " + " | ".join(f"{spent[key]:.1f} ms" for key in
              ("total", "layout", "style", "paint", "rest")) + " |")


# Trace events that are the renderer's own work, by what they count towards.
TRACED = {"Layout": "layout", "UpdateLayoutTree": "style", "PrePaint": "paint", "Paint": "paint",
          "Layerize": "paint", "PaintImage": "paint"}


def traced_click(chromium, session, text):
    """One click traced: its time, and what of it the page's main thread spent
    laying out, styling and painting; the rest is script (the handler, with
    the module) and waiting for the frame."""
    chromium.call("Tracing.start", session, transferMode="ReportEvents",
                  traceConfig={"includedCategories": ["devtools.timeline", "blink.user_timing"]})
    chromium.evaluate(session, f"({CLICK})({json.dumps(text)}, 1)")
    chromium.call("Tracing.end", session)
    events = []
    while True:
        message = chromium.wait_for_any(("Tracing.dataCollected", "Tracing.tracingComplete"))
        if message["method"] == "Tracing.tracingComplete":
            break
        events += message["params"]["value"]
    marks = {e["name"]: e for e in events if e.get("cat") == "blink.user_timing"}
    start, end = marks["click"]["ts"], marks["painted"]["ts"]
    thread = marks["click"]["tid"]  # the page's main thread
    spent = {"total": (end - start) / 1000, "layout": 0.0, "style": 0.0, "paint": 0.0}
    for e in events:
        key = TRACED.get(e["name"])
        if key and e.get("ph") == "X" and e["tid"] == thread and start <= e["ts"] <= end:
            spent[key] += e.get("dur", 0) / 1000
    spent["rest"] = spent["total"] - spent["layout"] - spent["style"] - spent["paint"]
    return spent


if __name__ == "__main__":
    main()
