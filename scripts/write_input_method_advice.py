#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the input-method advice of README.md and of the manual page from
docs/input-method-advice.json, between their marker comments, so that the two
cannot disagree. With --check it writes nothing and fails where either is out
of date."""
import json
import pathlib
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent
ADVICE = SOURCE / "docs" / "input-method-advice.json"
README = SOURCE / "README.md"
MANUAL = SOURCE / "packaging" / "kestrova.1"
README_MARKERS = ("<!-- input-method-advice: written by scripts/write_input_method_advice.py -->",
                  "<!-- end of input-method-advice -->")
MANUAL_MARKERS = ('.\\" input-method-advice: written by scripts/write_input_method_advice.py',
                  '.\\" end of input-method-advice')


def readme_advice(advice):
    def setting(values):
        return " or ".join(f"`{v}`" for v in values) if values else "unset"

    lines = ["| desktop | system | input method | `QT_IM_MODULE` | why |", "|---|---|---|---|---|"]
    for row in advice["desktops"]:
        lines.append(f"| {row['desktop']} | {row['system']} | {row['input_method']} "
                     f"| {setting(row['qt_im_module'])} | {row['why']} |")
    lines += ["", "On Debian, install one of these and switch it to Wubi:", ""]
    for method in advice["input_methods"]:
        lines.append(f"- **{method['name']}:** `{method['packages']}`; {method['switch']}; "
                     f"its `QT_IM_MODULE` is `{method['qt_im_module']}`.")
    return "\n".join(lines)


def roff(text):
    """Plain text as roff: hyphens as minus signs, and every other character
    than ASCII by its code point, so that no locale is needed to read it."""
    out = []
    for ch in text.replace("\\", "\\e"):
        if ch == "-":
            out.append("\\-")
        elif ord(ch) > 127:
            out.append(f"\\[u{ord(ch):04X}]")
        else:
            out.append(ch)
    return "".join(out)


def manual_advice(advice):
    lines = []
    for method in advice["input_methods"]:
        lines += [".TP", f".B {roff(method['name'])}", f"Install {roff(method['packages'])}; {roff(method['switch'])};",
                  f"its \\fBQT_IM_MODULE\\fR is \\fB{method['qt_im_module']}\\fR."]
    lines += [".PP", "What to set, by desktop and system:"]
    # The manual page comes with the Debian package: Windows has no row there.
    for row in (r for r in advice["desktops"] if r["desktop"] != "Windows"):
        values = row["qt_im_module"]
        setting = ("Set \\fBQT_IM_MODULE\\fR to " + " or ".join(f"\\fB{v}\\fR" for v in values)
                   if values else "Leave \\fBQT_IM_MODULE\\fR unset")
        lines += [".TP", f".B {roff(row['desktop'] + ', ' + row['system'])}",
                  f"{roff(row['input_method'])}.", f"{setting}: {roff(row['why'])}."]
    return "\n".join(lines)


def replaced(text, markers, body, name):
    begin, end = markers
    if text.count(begin) != 1 or text.count(end) != 1:
        sys.exit(f"{name}: expected one pair of the marker lines {begin!r} and {end!r}")
    head, rest = text.split(begin)
    _, tail = rest.split(end)
    return f"{head}{begin}\n{body}\n{end}{tail}"


def main():
    check = sys.argv[1:] == ["--check"]
    advice = json.loads(ADVICE.read_text(encoding="utf-8"))
    stale = []
    for path, markers, body in ((README, README_MARKERS, readme_advice(advice)),
                                (MANUAL, MANUAL_MARKERS, manual_advice(advice))):
        text = path.read_text(encoding="utf-8")
        new = replaced(text, markers, body, path.name)
        if new != text:
            stale.append(path.relative_to(SOURCE))
            if not check:
                path.write_text(new, encoding="utf-8")
    if check and stale:
        sys.exit("out of date with docs/input-method-advice.json: " + ", ".join(map(str, stale))
                 + " (python3 scripts/write_input_method_advice.py writes them)")


if __name__ == "__main__":
    main()
