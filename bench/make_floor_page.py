#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes floor.html, the page's floor for the benchmark, with the page's own
styles inside:

    make_floor_page.py OUTPUT.html"""

import base64
import hashlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

style = (HERE.parent / "web" / "page.css").read_text(encoding="utf-8")
style_hash = "'sha256-" + base64.b64encode(hashlib.sha256(style.encode("utf-8")).digest()).decode() + "'"
page = (HERE / "floor_page.html").read_text(encoding="utf-8")
page = page.replace("@STYLE_HASH@", style_hash, 1).replace("@STYLE@", style, 1)
Path(sys.argv[1]).write_text(page, encoding="utf-8")
