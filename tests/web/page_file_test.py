#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""kestrova.html as the build makes it (KESTROVA_PAGE), read as a file: one
file under 160 KB, whose policy allows exactly its own script and style, and
which shows the default drill's first line as it is parsed, before its script
has the engine."""

import base64
import hashlib
import os
import re
import unittest
from html.parser import HTMLParser
from pathlib import Path

PAGE = Path(os.environ["KESTROVA_PAGE"])
DEFAULT_LINE = "一丁万工丐功鄢正焉下"


class TextOf(HTMLParser):
    """The text of each element with an id, as the parser first builds it."""

    def __init__(self):
        super().__init__()
        self.texts = {}
        self.open = []

    def handle_starttag(self, tag, attrs):
        element_id = dict(attrs).get("id")
        if element_id and tag not in ("input", "link", "meta"):
            self.texts[element_id] = ""
            self.open.append((tag, element_id))
        elif tag not in ("input", "link", "meta"):
            self.open.append((tag, None))

    def handle_endtag(self, tag):
        if self.open and self.open[-1][0] == tag:
            self.open.pop()

    def handle_data(self, data):
        for _, element_id in self.open:
            if element_id:
                self.texts[element_id] += data


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


class PageFileTest(unittest.TestCase):
    def setUp(self):
        self.text = PAGE.read_text(encoding="utf-8")

    def test_it_is_one_file_under_160_kb(self):
        self.assertLess(PAGE.stat().st_size, 160 * 1024)

    def test_the_first_line_is_there_before_any_script(self):
        parser = TextOf()
        parser.feed(self.text)
        self.assertEqual(parser.texts["text"], DEFAULT_LINE)

    def test_its_policy_allows_its_own_script_and_style_by_their_hashes(self):
        policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', self.text).group(1)
        scripts = re.findall(r"<script type=\"module\">([\s\S]*?)</script>", self.text)
        styles = re.findall(r"<style>([\s\S]*?)</style>", self.text)
        self.assertEqual(len(scripts), 1)
        self.assertEqual(len(styles), 1)
        self.assertIn(f"script-src {sha256(scripts[0])} 'wasm-unsafe-eval'", policy)
        self.assertIn(f"style-src {sha256(styles[0])};", policy)
        self.assertIn("default-src 'none'", policy)


if __name__ == "__main__":
    unittest.main()
