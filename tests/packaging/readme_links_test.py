#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every relative link of the README, and of the pages it links to, reaches a
file (and a heading, where it names one), and every script they tell a reader
to run is there."""
import pathlib
import re
import sys

SOURCE = pathlib.Path(sys.argv[1]).resolve()
LINK = re.compile(r"\]\(([^)\s]+)\)")
SCRIPT = re.compile(r"\b(?:bash|python3|/usr/bin/python3)\s+((?:scripts|assets|bench|web|tests)/[\w./-]+)")


def anchors(page):
    """The anchors a Markdown viewer gives the page's headings."""
    found = set()
    for line in page.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            found.add(re.sub(r"[^\w\- ]", "", title).replace(" ", "-"))
    return found


def faults(page):
    text = page.read_text(encoding="utf-8")
    for target in LINK.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        reached = (page.parent / path).resolve() if path else page
        if not reached.exists():
            yield f"{page.relative_to(SOURCE)}: link to {target}: no such file"
        elif anchor and reached.suffix == ".md" and anchor not in anchors(reached):
            yield f"{page.relative_to(SOURCE)}: link to {target}: no such heading"
    for script in SCRIPT.findall(text):
        if not (SOURCE / script).is_file():
            yield f"{page.relative_to(SOURCE)}: names {script}, which is not there"


readme = SOURCE / "README.md"
pages = [readme] + sorted({(readme.parent / t.partition("#")[0]).resolve()
                           for t in LINK.findall(readme.read_text(encoding="utf-8"))
                           if t.endswith(".md") or ".md#" in t})
found = [fault for page in pages if page.exists() for fault in faults(page)]
print("\n".join(found) or f"{len(pages)} pages, every link and script there")
sys.exit(1 if found else 0)
