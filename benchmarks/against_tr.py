#!/usr/bin/env python3
"""Runs convert_bench and, in the same run, GNU tr doing the same mapping on
the same 1 Mi-unit text; prints the figures as a Markdown table.

    benchmarks/against_tr.py [build/benchmarks/convert_bench]

tr works on bytes and starts a process per run, so it is timed on 16 copies
of the text (as UTF-8) less a run on empty input, and counted per character.
"""
import json
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BENCH = Path(sys.argv[1] if len(sys.argv) > 1 else "build/benchmarks/convert_bench")
TR = ["tr", "aAeEgGiIloOrRsStT", "44336611L00225577"]
COPIES = 16
TRIES = 7


def best_seconds(stdin_path):
    best = float("inf")
    for _ in range(TRIES):
        with open(stdin_path, "rb") as stdin:
            start = time.perf_counter()
            subprocess.run(TR, stdin=stdin, stdout=subprocess.DEVNULL, check=True)
            best = min(best, time.perf_counter() - start)
    return best


def tr_ns_per_char(folder):
    sample = folder / "sample.txt"
    subprocess.run([BENCH, f"--write_sample={sample}"], check=True)
    text = sample.read_bytes()
    chars = len(text.decode("utf-8"))
    repeated = folder / "repeated.txt"
    repeated.write_bytes(text * COPIES)
    empty = folder / "empty.txt"
    empty.write_bytes(b"")
    return (best_seconds(repeated) - best_seconds(empty)) * 1e9 / (chars * COPIES)


def bench_ns_per_unit(folder):
    out = folder / "bench.json"
    subprocess.run([BENCH, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    figures = {}
    for run in json.loads(out.read_text())["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name, units = run["run_name"].rsplit("/", 1)
        assert run["time_unit"] == "ns"
        figures[(name.removeprefix("BM_"), int(units))] = run["real_time"] / int(units)
    return figures


def main():
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        tr = tr_ns_per_char(folder)
        figures = bench_ns_per_unit(folder)
    sizes = sorted({units for _, units in figures})
    names = list(dict.fromkeys(name for name, _ in figures))  # in the order they ran
    print("| path | units | ns/unit | × copy |")
    print("|---|---:|---:|---:|")
    for name in names:
        for units in sizes:
            ns = figures[(name, units)]
            label = "copy of the std::u16string" if name == "Copy" else name.removeprefix("Path/")
            print(f"| {label} | {units:,} | {ns:.4f} | {ns / figures[('Copy', units)]:.2f} |")
    largest, smallest = sizes[-1], sizes[0]
    convert = figures[("Convert", largest)]
    print()
    print(f"tr: {tr:.3f} ns/char; Convert at {largest:,} units is {tr / convert:.1f}× as fast per character")
    print(f"Convert at {largest:,} units costs {convert / figures[('Convert', smallest)]:.2f}× "
          f"per unit what it costs at {smallest:,}")


if __name__ == "__main__":
    main()
