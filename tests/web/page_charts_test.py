#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's charts say what the shape lists say: each outline and line the
page writes in relative commands, followed back from its start, passes through
the very points the list gives, and each chart keeps its size and its shapes."""

import re
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "web"))
import make_page  # noqa: E402

NUMBERS_TAKEN = {"m": 2, "l": 2, "h": 1, "v": 1, "c": 6, "q": 4, "z": 0}


def absolute_points(relative):
    """The points a relative path passes through, in hundredths, in order."""
    points = []
    x = y = start_x = start_y = 0
    for command, numbers in re.findall(r"([a-z])([^a-z]*)", relative):
        values = [round(float(number) * 100) for number in re.findall(r"-?[0-9]*\.?[0-9]+", numbers)]
        assert len(values) == NUMBERS_TAKEN[command], (command, numbers)
        if command == "z":
            x, y = start_x, start_y
            continue
        if command == "h":
            x += values[0]
            points.append((x, None))
        elif command == "v":
            y += values[0]
            points.append((None, y))
        else:
            pairs = [(x + values[i], y + values[i + 1]) for i in range(0, len(values), 2)]
            points.extend(pairs)
            x, y = pairs[-1]
        if command == "m":
            start_x, start_y = x, y
    return points


def listed_points(path):
    """The points an absolute path of a shape list passes through."""
    points = []
    command = None
    tokens = re.findall(r"[A-Z]|-?[0-9]*\.?[0-9]+", path)
    at = 0
    while at < len(tokens):
        if tokens[at].isalpha():
            command = tokens[at]
            at += 1
        elif command == "M":
            command = "L"
        taken = NUMBERS_TAKEN[command.lower()]
        values = [round(float(token) * 100) for token in tokens[at:at + taken]]
        at += taken
        if command == "H":
            points.append((values[0], None))
        elif command == "V":
            points.append((None, values[0]))
        else:
            points.extend((values[i], values[i + 1]) for i in range(0, len(values), 2))
    return points


class ChartsTest(unittest.TestCase):
    def test_every_path_passes_through_the_listed_points(self):
        for shapes in sorted((ROOT / "assets").glob("*.shapes")):
            paths = [line.split(" ", 3)[3] for line in shapes.read_text(encoding="utf-8").splitlines()
                     if line.startswith(("outline ", "line "))]
            self.assertTrue(paths, shapes)
            for path in paths:
                self.assertEqual(absolute_points(make_page.relative_path(path)), listed_points(path), shapes.name)

    def test_each_chart_keeps_its_size_and_its_shapes(self):
        for shapes, size in [("left_hand_chart.shapes", (400, 258)), ("keyboard_chart.shapes", (400, 254))]:
            listed = [line.split(" ", 1)[0] for line in (ROOT / "assets" / shapes).read_text(encoding="utf-8")
                      .splitlines() if line and not line.startswith(("#", "size"))]
            svg = make_page.chart_svg(ROOT / "assets" / shapes, "chart", False)
            self.assertIn(f'width="{size[0]}" height="{size[1]}"', svg)
            drawn = re.findall(r"<(rect|path)", svg)
            self.assertEqual(len(drawn), len(listed), shapes)
            self.assertEqual(drawn.count("rect"), listed.count("cell"), shapes)

    def test_a_path_command_the_lists_do_not_use_is_refused(self):
        with self.assertRaises(SystemExit):
            make_page.relative_path("M1 2A3 4 0 0 1 5 6Z")


if __name__ == "__main__":
    unittest.main()
