#!/usr/bin/env python3
"""check_links.py against small trees whose broken links are known, so that
a checker that stopped finding links or made anchors wrongly cannot pass
the project's own documents by finding nothing."""

import shutil
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_links  # noqa: E402


class Slugs(unittest.TestCase):
    def test_headings_as_github_makes_them(self):
        cases = [
            ("The Linux click, before and after", "the-linux-click-before-and-after"),
            ("`qt_click_bench` and `win32`", "qt_click_bench-and-win32"),
            ("What's new?", "whats-new"),
            ("Build & test", "build--test"),
            ("Start-up and memory", "start-up-and-memory"),
            ("Ünïcode Straße", "ünïcode-straße"),
            ("[Get it](#x) now", "get-it-now"),
            ("Windows 7 (32-bit)", "windows-7-32-bit"),
            ("  Trailing  ", "trailing"),
        ]
        for heading, expected in cases:
            with self.subTest(heading=heading):
                self.assertEqual(check_links.slug(heading), expected)

    def test_repeated_headings_are_numbered_and_fenced_ones_ignored(self):
        text = textwrap.dedent("""\
            # Tests
            ## Tests
            Setext heading
            --------------
            ```sh
            # not a heading
            ```
            <a id="kept-by-hand"></a>
            - a list item
            ---
            """)
        self.assertEqual(check_links.anchors(text),
                         {"tests", "tests-1", "setext-heading", "kept-by-hand"})


class Trees(unittest.TestCase):
    def tree(self, files):
        root = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(textwrap.dedent(text), encoding="utf-8")
        return root

    def test_each_kind_of_broken_link_is_reported_once(self):
        root = self.tree({
            "README.md": """\
                # Quorvane
                [ok](docs/a.md#the-a-part) and [gone](docs/missing.md),
                [bad anchor](docs/a.md#nowhere), [self](#quorvane), [self bad](#nope),
                [over two
                lines](docs/b.md) ![picture](docs/p.png) [web](https://example.org/x)
                `[in code](docs/none.md)`

                ```
                [in a fence](docs/none.md)
                ```
                [ref]: docs/ref-missing.md
                """,
            "CONTRIBUTING.md": "[up](README.md#quorvane) [out](../elsewhere.md)\n",
            "docs/a.md": "## The A part\n[back](../README.md#gone-heading)\n",
            "docs/p.png": "",
        })
        self.assertEqual(sorted(check_links.check(root)), sorted([
            "README.md:2: docs/missing.md: no such file",
            "README.md:3: docs/a.md#nowhere: no heading or anchor #nowhere in docs/a.md",
            "README.md:3: #nope: no heading or anchor #nope in README.md",
            "README.md:5: docs/b.md: no such file",
            "README.md:11: docs/ref-missing.md: no such file",
            "CONTRIBUTING.md:1: ../elsewhere.md: outside the repository",
            "docs/a.md:2: ../README.md#gone-heading: no heading or anchor #gone-heading in README.md",
        ]))

    def test_a_sound_tree_passes(self):
        root = self.tree({
            "README.md": "# Top\nSee [the guide](CONTRIBUTING.md#how-to-help) and [docs](docs/).\n",
            "CONTRIBUTING.md": "## How to help\n[Top](README.md#top)\n",
            "docs/x.md": "[here](x.md)\n",
        })
        self.assertEqual(check_links.check(root), [])


if __name__ == "__main__":
    unittest.main()
