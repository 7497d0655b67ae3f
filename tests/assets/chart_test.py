#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The keyboard charts as a learner reads them, key by key: each key's letter,
code, small character and radicals (or strokes and components) drawn inside
that key's cell, and the thick lines between the Wubi zones; read from the
shapes the program paints. And the charts committed are the ones the
generator writes.

    chart_test.py keys ASSETS
    chart_test.py generator ASSETS     (needs python3-fonttools)

The tables below are the charts' content written out again on purpose: a
change to the generator's tables shows up here as a failure.
"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

# Every key but Z: its small character and its radicals, the name radical first.
WUBI86 = {
    "Q": ("我", "金 钅 勹 ⺈ 儿 夕 乂"), "W": ("人", "人 亻 八 癶"), "E": ("有", "月 彡 乃 用 豕 爫 𧘇"),
    "R": ("的", "白 手 扌 龵 斤 ⺁"), "T": ("和", "禾 丿 竹 ⺮ 𠂉 彳 攵 夂"), "Y": ("主", "言 讠 文 方 广 亠 丶"),
    "U": ("产", "立 辛 六 门 疒 冫 丬 丷 䒑"), "I": ("不", "水 氵 氺 小 ⺌ ⺍"), "O": ("为", "火 灬 米"),
    "P": ("这", "之 辶 廴 宀 冖"), "A": ("工", "工 戈 弋 七 艹 廾 廿 卄 龷 匚 匸"), "S": ("要", "木 丁 西 覀"),
    "D": ("在", "大 犬 三 古 石 厂 丆 𠂇 镸"), "F": ("地", "土 士 二 干 十 寸 雨 ⻗"), "G": ("一", "王 龶 五 戋 一"),
    "H": ("上", "目 丨 亅 上 止 卜 ⺊ 龰 虍"), "J": ("是", "日 曰 早 虫 刂 〢"), "K": ("中", "口 川 〣"),
    "L": ("国", "田 甲 囗 四 罒 皿 车 力"), "X": ("经", "纟 幺 弓 匕"), "C": ("以", "又 巴 马 厶 龴 ス"),
    "V": ("发", "女 刀 九 臼 彐 巛"), "B": ("了", "子 孑 了 也 耳 阝 卩 ⺋ 凵 巜"),
    "N": ("民", "已 己 巳 乙 尸 心 忄 ⺗ 羽 コ"), "M": ("同", "山 由 贝 冂 几"),
}
KEYBOARD_ROWS = ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]
# The zones, each from the centre of the keyboard outwards.
ZONES = {"1": "GFDSA", "2": "HJKLM", "3": "TREWQ", "4": "YUIOP", "5": "NBVCX"}

# The left-hand keys of the simpler code: strokes and components, and the
# basic stroke's name on the home row.
LEFT_HAND = {
    "Q": ("二 三", ""), "W": ("十 土", ""), "E": ("厂 丆", ""), "R": ("人 八", ""), "T": ("冖 乛", ""),
    "A": ("一", "横"), "S": ("丨", "竖"), "D": ("丿", "撇"), "F": ("丶", "点"), "G": ("乙", "折"),
    "Z": ("口 囗", ""), "X": ("木", ""), "C": ("大 犬", ""), "V": ("米 小", ""), "B": ("水 氵 心 忄", ""),
}
LEFT_HAND_ROWS = ["QWERT", "ASDFG", "ZXCVB"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def points(d):
    """The points a path's outline or line runs through, control points included."""
    found, x, y, command, numbers = [], 0.0, 0.0, None, []
    for token in re.findall(r"[MLHVCQZ]|-?[0-9.]+", d):
        if token.isalpha():
            command, numbers = token, []
            continue
        numbers.append(float(token))
        if command == "H":
            x = numbers.pop()
        elif command == "V":
            y = numbers.pop()
        elif len(numbers) == 2:
            x, y = numbers
            numbers = []
        else:
            continue
        found.append((x, y))
    return found


class Box:
    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    @classmethod
    def around(cls, found):
        xs, ys = [x for x, _ in found], [y for _, y in found]
        return cls(min(xs), min(ys), max(xs), max(ys))

    def holds(self, other):
        return (self.left <= other.left and other.right <= self.right
                and self.top <= other.top and other.bottom <= self.bottom)


class Chart:
    """The cells of a chart, each with the outlines drawn inside it, as the
    program paints them from the chart's shapes."""

    def __init__(self, path):
        self.cells, self.lines = [], []
        for line in path.read_text(encoding="utf-8").splitlines():
            kind, *fields = line.split(" ")
            if kind == "size":
                self.size = (int(fields[0]), int(fields[1]))
            elif kind == "cell":
                x, y, width, height = (float(field) for field in fields[:4])
                self.cells.append({"box": Box(x, y, x + width, y + height), "drawn": []})
            elif kind == "line":
                self.lines.append(points(" ".join(fields[2:])))
            elif kind == "outline":
                title, box = fields[1], Box.around(points(" ".join(fields[2:])))
                homes = [cell for cell in self.cells if cell["box"].holds(box)]
                check(len(homes) == 1, f"{path.name}: {title!r} is drawn in {len(homes)} cells")
                homes[0]["drawn"].append((title, box))
            else:
                check(kind == "#", f"{path.name}: a shape the program does not paint: {line[:40]!r}")
        for cell in self.cells:
            letters = [title for title, _ in cell["drawn"] if re.fullmatch("[A-Z]", title)]
            check(len(letters) == 1, f"{path.name}: a cell with the letters {letters}")
            cell["key"] = letters[0]
        self.by_key = {cell["key"]: cell for cell in self.cells}

    def check_rows(self, rows):
        for row_index, row in enumerate(rows):
            cells = [self.by_key[key] for key in row]
            check(all(a["box"].right <= b["box"].left for a, b in zip(cells, cells[1:])),
                  f"the keys {row} are not in that order from left to right")
            if row_index:
                above = self.by_key[rows[row_index - 1][0]]["box"]
                check(all(above.bottom <= cell["box"].top for cell in cells), f"the row {row} is not below")
        check(sorted(self.by_key) == sorted("".join(rows)), f"the keys are {sorted(self.by_key)}")


def zone_code(key):
    return next(zone + str(keys.index(key) + 1) for zone, keys in ZONES.items() if key in keys)


def check_keyboard(path):
    chart = Chart(path)
    check(chart.size == (400, 254), f"the keyboard chart is {chart.size}")
    chart.check_rows(KEYBOARD_ROWS)
    for key, cell in chart.by_key.items():
        others = [(title, box) for title, box in cell["drawn"] if title != key]
        letter_box = next(box for title, box in cell["drawn"] if title == key)
        if key == "Z":
            check(not others, f"Z carries {[title for title, _ in others]}")
            check(letter_box.bottom - letter_box.top >= 20, "Z is not drawn large")
            continue
        foot = cell["box"].bottom - 16
        codes = [title for title, _ in others if title.isdigit()]
        small = [title for title, box in others if not title.isdigit() and box.top >= foot]
        radicals = [title for title, box in others if box.top < foot]
        check(letter_box.top >= foot, f"{key}: its letter is not at the foot")
        wanted_small, wanted_radicals = WUBI86[key]
        check(codes == [zone_code(key)], f"{key}: the code {codes}, wanted {zone_code(key)}")
        check(small == [wanted_small], f"{key}: the small character {small}, wanted {wanted_small}")
        check(radicals == wanted_radicals.split(), f"{key}: the radicals {radicals}, wanted {wanted_radicals}")

    box = {key: cell["box"] for key, cell in chart.by_key.items()}
    segments = [(a, b) for line in chart.lines for a, b in zip(line, line[1:])]
    tolerance = 2

    def horizontal(y_from, y_to, x_from, x_to):
        return any(a[1] == b[1] and y_from <= a[1] <= y_to and min(a[0], b[0]) <= x_from + tolerance
                   and max(a[0], b[0]) >= x_to - tolerance for a, b in segments)

    def vertical(left_key, right_key):
        left, right = box[left_key], box[right_key]
        return any(a[0] == b[0] and left.right <= a[0] <= right.left and min(a[1], b[1]) <= left.top
                   and max(a[1], b[1]) >= left.bottom for a, b in segments)

    zone_lines = {
        "across the full width under the top row": horizontal(box["Q"].bottom, box["A"].top, 0, 400),
        "between T and Y": vertical("T", "Y"),
        "between G and H": vertical("G", "H"),
        "under the home row to the right edge of N": horizontal(box["A"].bottom, box["Z"].top, 0, box["N"].right),
        "between N and M": vertical("N", "M"),
    }
    missing = [where for where, drawn in zone_lines.items() if not drawn]
    check(not missing, f"no thick zone line {missing}")
    check(len(chart.lines) == 4, f"{len(chart.lines)} thick lines")


def check_left_hand(path):
    chart = Chart(path)
    check(chart.size == (400, 258), f"the left-hand chart is {chart.size}")
    chart.check_rows(LEFT_HAND_ROWS)
    for key, cell in chart.by_key.items():
        letter_box = next(box for title, box in cell["drawn"] if title == key)
        check(letter_box.bottom - letter_box.top >= 30, f"{key}: its letter is not drawn large")
        drawn = [title for title, _ in cell["drawn"] if title != key]
        shapes, name = LEFT_HAND[key]
        wanted = shapes.split() + ([name] if name else [])
        check(drawn == wanted, f"{key}: {drawn}, wanted {wanted}")


def check_generator(assets):
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["/usr/bin/python3", str(assets / "make_charts.py"), scratch], check=True)
        for name in ("keyboard_chart.shapes", "left_hand_chart.shapes"):
            written = (Path(scratch) / name).read_bytes()
            check(written == (assets / name).read_bytes(),
                  f"assets/{name} is not what make_charts.py writes: run it and commit the charts")


def main():
    kind, assets = sys.argv[1], Path(sys.argv[2])
    try:
        if kind == "keys":
            check_keyboard(assets / "keyboard_chart.shapes")
            check_left_hand(assets / "left_hand_chart.shapes")
        else:
            check_generator(assets)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()
