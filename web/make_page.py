#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes kestrova.html, the page in one file, from the page's pieces:

    make_page.py ENGINE.wasm OUTPUT.html

The engine's module goes in as base64 and the script's modules as one
script; the line the default drill opens with is written into the markup,
from the same module run under node, so that it is painted as the page is
parsed and the engine, once loaded, shows the same; the charts are drawn as SVG from the same shape lists the desktop
paints (assets/make_charts.py says what a list holds), here, so that the page
carries no reader of its own; the icon goes in as a data address. The page's
Content-Security-Policy allows exactly its own script and style, by their
hashes, and the engine's instantiation."""

import base64
import hashlib
import html
import json
import re
import subprocess
import sys
from pathlib import Path

WEB = Path(__file__).resolve().parent
ASSETS = WEB.parent / "assets"
# The script's modules, each before those that import it.
MODULES = ["announcer.js", "completion_message.js", "drill.js", "input_box_rules.js", "input_box.js", "lesson_list.js",
           "second_counter.js", "engine_base64.js", "page.js"]


# How many numbers each path command takes, and which of them are across (x)
# rather than down (y).
PATH_ARGUMENTS = {"M": "xy", "L": "xy", "H": "x", "V": "y", "C": "xyxyxy", "Q": "xyxy", "Z": ""}


def hundredths(number):
    whole, _, fraction = number.partition(".")
    if len(fraction) > 2:
        raise SystemExit(f"{number}: the shape lists give two decimals at the most")
    sign = -1 if whole.startswith("-") else 1
    return sign * (abs(int(whole or "0")) * 100 + int((fraction + "00")[:2]))


def shortest(value):
    """A number of hundredths as SVG writes it shortest: no leading zero."""
    text = f"{abs(value) // 100}.{abs(value) % 100:02d}".rstrip("0").rstrip(".")
    if text.startswith("0."):
        text = text[1:]
    return ("-" if value < 0 else "") + (text or "0")


def relative_path(path):
    """The same outline in relative commands, shorter to write: the lists' two
    decimals are kept exactly, worked in whole hundredths. After Z the pen is
    back where the outline began, as in the lists."""
    tokens = re.findall(r"[A-Za-z]|[-+]?[0-9]*\.?[0-9]+", path)
    written = []
    x = y = start_x = start_y = 0
    at = 0
    command = None
    while at < len(tokens):
        # Numbers with no command of their own repeat the last (after M, L).
        if tokens[at].isalpha():
            command = tokens[at]
            at += 1
        elif command == "M":
            command = "L"
        if command not in PATH_ARGUMENTS:
            raise SystemExit(f"{command}: no path command the shape lists use")
        axes = PATH_ARGUMENTS[command]
        values = [hundredths(token) for token in tokens[at:at + len(axes)]]
        at += len(axes)
        offsets = [value - (x if axis == "x" else y) for value, axis in zip(values, axes)]
        numbers = ""
        for number in map(shortest, offsets):
            numbers += number if not numbers or number.startswith("-") else " " + number
        written.append(command.lower() + numbers)
        if command == "Z":
            x, y = start_x, start_y
            continue
        for value, axis in list(zip(values, axes))[-2 if len(axes) > 1 else -1:]:
            if axis == "x":
                x = value
            else:
                y = value
        if command == "M":
            start_x, start_y = x, y
    return "".join(written)


def chart_svg(shapes, element_id, hidden):
    """The chart as inline SVG, drawn as the desktop paints it: a cell's fill,
    then its 1-pixel edge, its corners' radius in whole percent of its half
    sides; an outline filled; a line stroked with flat ends and mitred joins."""
    drawn = []
    size = None
    for number, line in enumerate(shapes.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        kind, _, rest = line.partition(" ")
        if kind == "size":
            size = [int(field) for field in rest.split()]
        elif kind == "cell":
            x, y, width, height, radius, fill, edge = rest.split()
            width, height, radius = float(width), float(height), float(radius)
            rx = int(radius * 200 / width) * width / 200
            ry = int(radius * 200 / height) * height / 200
            drawn.append(f'<rect x="{x}" y="{y}" width="{width:g}" height="{height:g}" rx="{rx:g}" ry="{ry:g}" '
                         f'fill="{fill}" stroke="{edge}"/>')
        elif kind == "outline":
            fill, _, path = rest.split(" ", 2)
            drawn.append(f'<path fill="{fill}" d="{relative_path(path)}"/>')
        elif kind == "line":
            colour, width, path = rest.split(" ", 2)
            # SVG's own line ends and joins are flat and mitred.
            drawn.append(f'<path fill="none" stroke="{colour}" stroke-width="{width}" d="{relative_path(path)}"/>')
        else:
            raise SystemExit(f"{shapes}:{number}: no shape is called {kind}")
    if size is None:
        raise SystemExit(f"{shapes} gives no size")
    width, height = size
    hidden_class = ' class="hidden"' if hidden else ""
    return (f'<svg id="{element_id}"{hidden_class} xmlns="http://www.w3.org/2000/svg" width="{width}" '
            f'height="{height}" viewBox="0 0 {width} {height}" role="img">{"".join(drawn)}</svg>')


def script(engine):
    """The modules as one script: their imports are the modules before them."""
    parts = []
    for module in MODULES:
        if module == "engine_base64.js":
            text = f'const engineBase64 = "{base64.b64encode(engine).decode()}";\n'
        else:
            text = (WEB / module).read_text(encoding="utf-8")
            text = re.sub(r"^import .*\n", "", text, flags=re.MULTILINE)
            text = re.sub(r"^export ", "", text, flags=re.MULTILINE)
            # Whole-line comments are for the source's readers, not the page's
            # (no string of the script spans lines); the licence line is in the markup.
            text = re.sub(r"^[ \t]*//.*\n", "", text, flags=re.MULTILINE)
        parts.append(text)
    return "\n".join(parts)


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def opening_line(engine_path):
    """The line the default drill opens with, as the page's script gets it."""
    state = subprocess.run(["node", str(WEB / "opening_state.mjs"), engine_path], check=True, capture_output=True,
                           text=True).stdout
    return json.loads(state)["line"]


def main():
    engine_path, output = sys.argv[1:3]
    style = (WEB / "page.css").read_text(encoding="utf-8")
    code = script(Path(engine_path).read_bytes())
    csp = "; ".join([
        "default-src 'none'",
        f"script-src {source_hash(code)} 'wasm-unsafe-eval'",
        f"style-src {source_hash(style)}",
        "img-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = (WEB / "page.html").read_text(encoding="utf-8")
    for marker, value in [
        ("@CSP@", csp),
        ("@ICON@", base64.b64encode((ASSETS / "kestrova-32.png").read_bytes()).decode()),
        ("@STYLE@", style),
        ("@LINE@", html.escape(opening_line(engine_path))),
        ("@IMAGE1@", chart_svg(ASSETS / "left_hand_chart.shapes", "Image1", False)),
        ("@IMAGE2@", chart_svg(ASSETS / "keyboard_chart.shapes", "Image2", True)),
        ("@SCRIPT@", code),
    ]:
        page = page.replace(marker, value, 1)
    Path(output).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
