#!/usr/bin/env python3
"""Lighthouse on the web edition, as a phone on a slow network meets it:
its mobile settings, with simulated throttling (slow 4G, a CPU four times
slower), on the folder served by Python's own server on 127.0.0.1, in
Debian's Chromium, headless. Prints each run's paints and scores, then their
medians. Run by hand; it needs the npm registry once, for Lighthouse at the
version lighthouse/package-lock.json pins, which it installs in WORK.

    benchmarks/web/lighthouse.py build/web [RUNS] [WORK]

RUNS is 3 by default; WORK, build/lighthouse beside the folder.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
WEB = Path(sys.argv[1] if len(sys.argv) > 1 else "build/web").resolve()
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
WORK = Path(sys.argv[3] if len(sys.argv) > 3 else WEB.parent / "lighthouse").resolve()
METRICS = (("first-contentful-paint", "FCP"), ("largest-contentful-paint", "LCP"), ("speed-index", "SI"),
           ("total-blocking-time", "TBT"), ("cumulative-layout-shift", "CLS"))
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")


def install():
    # package.json pins what Lighthouse 12.8.2's trace engine asks for as
    # "latest" (third-party-web, legacy-javascript), which would otherwise
    # move on from the lock file and make npm ci refuse it.
    lighthouse = WORK / "node_modules" / ".bin" / "lighthouse"
    if not lighthouse.exists():
        WORK.mkdir(parents=True, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copy(HERE / "lighthouse" / name, WORK)
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=WORK, check=True, stdout=subprocess.DEVNULL)
    return lighthouse


def serve():
    log = tempfile.NamedTemporaryFile(prefix="quorvane-lighthouse.", suffix=".log", delete=False)
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", str(WEB)], stdout=log, stderr=subprocess.STDOUT)
    for _ in range(100):
        port = re.search(r"port (\d+)", Path(log.name).read_text())
        if port:
            os.unlink(log.name)
            return server, f"http://127.0.0.1:{port.group(1)}/"
        time.sleep(0.1)
    raise SystemExit("the server did not start")


def run(lighthouse, url):
    report = subprocess.run(
        [str(lighthouse), url, "--output=json", "--output-path=stdout", "--quiet",
         "--chrome-flags=--headless=new --no-sandbox --disable-gpu"],
        env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"}, check=True, capture_output=True, text=True)
    result = json.loads(report.stdout)
    settings = result["configSettings"]
    assert settings["formFactor"] == "mobile" and settings["throttlingMethod"] == "simulate", settings
    metrics = {short: result["audits"][audit]["numericValue"] for audit, short in METRICS}
    scores = {name: round(result["categories"][name]["score"] * 100) for name in CATEGORIES}
    # What the largest paint was, and when Chromium saw both paints, unthrottled.
    element = result["audits"]["largest-contentful-paint-element"]["details"]["items"][0]["items"][0]["node"]
    observed = result["audits"]["metrics"]["details"]["items"][0]
    seen = (f"{element['selector']}; seen at {observed['observedFirstContentfulPaint']:.0f} and "
            f"{observed['observedLargestContentfulPaint']:.0f} ms")
    return result["lighthouseVersion"], result["environment"]["hostUserAgent"], metrics, scores, seen


def main():
    lighthouse = install()
    server, url = serve()
    try:
        runs = []
        for number in range(1, RUNS + 1):
            version, agent, metrics, scores, seen = run(lighthouse, url)
            if number == 1:
                print(f"Lighthouse {version}, {re.search(r'Chrome/[0-9.]+', agent).group(0)}, mobile, simulated "
                      f"throttling, {url}")
            runs.append((metrics, scores))
            print(f"run {number}: " + ", ".join(f"{k} {v:.3f}" if k == "CLS" else f"{k} {v:.0f} ms"
                                               for k, v in metrics.items()) +
                  "; scores " + ", ".join(f"{k} {v}" for k, v in scores.items()) + f"; largest paint {seen}")
        medians = {k: statistics.median(m[k] for m, _ in runs) for k in runs[0][0]}
        print("median: " + ", ".join(f"{k} {v:.3f}" if k == "CLS" else f"{k} {v:.0f} ms" for k, v in medians.items()))
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
