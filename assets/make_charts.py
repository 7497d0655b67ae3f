#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the two keyboard charts that Kestrova shows under its input box.

    /usr/bin/python3 assets/make_charts.py [FOLDER]     (needs python3-fonttools and fonts-noto-cjk)

FOLDER is where they go, assets/ by default.

keyboard_chart.shapes (400 x 254) is the whole keyboard with the Wubi 86
radicals of every key; left_hand_chart.shapes (400 x 258) is the fifteen
left-hand keys of the simpler stroke-and-component code drilled by the three
"简单" lessons.

A chart is the list of shapes the program paints, one a line, in order:

    size W H
    cell X Y WIDTH HEIGHT RADIUS FILL STROKE      a key: a rounded square, its edge 1 pixel wide
    outline FILL TEXT PATH                        TEXT drawn as its glyphs' outlines
    line COLOUR WIDTH PATH                        a thick line

PATH is an outline in the notation of SVG path data, in absolute
coordinates (M L H V C Q Z), filled by the non-zero rule; colours are #rrggbb.

Every character is written as its outline from Noto Sans CJK SC, not as
text: the charts then look the same whatever fonts a machine has, and the
program reads no font file to draw them (each glyph drawn from a font maps
pages of the font file into the process).

Licences: this script is part of Kestrova, GPL-3.0-or-later. The outlines it
writes into the charts come from Noto Sans CJK SC, Copyright 2014-2021 Adobe,
with Reserved Font Name 'Source', under the SIL Open Font License 1.1; the
charts carry them under that licence (see packaging/copyright).
"""

import sys
from pathlib import Path

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTCollection

FONT_FILES = {"regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
              "bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"}
FONT = "Noto Sans CJK SC"
HERE = Path(__file__).resolve().parent

# Wubi 86: key, zone-and-position code, one-key simple-code character, radicals.
# The first radical is the key's name radical. 〢, 〣, コ and ス stand in for
# the two- and three-stroke verticals on J and K, the left frame on N and the
# top of 劲 on C, which have no code point of their own.
WUBI86 = [
    ("Q", "35", "我", "金 钅 勹 ⺈ 儿 夕 乂"),
    ("W", "34", "人", "人 亻 八 癶"),
    ("E", "33", "有", "月 彡 乃 用 豕 爫 𧘇"),
    ("R", "32", "的", "白 手 扌 龵 斤 ⺁"),
    ("T", "31", "和", "禾 丿 竹 ⺮ 𠂉 彳 攵 夂"),
    ("Y", "41", "主", "言 讠 文 方 广 亠 丶"),
    ("U", "42", "产", "立 辛 六 门 疒 冫 丬 丷 䒑"),
    ("I", "43", "不", "水 氵 氺 小 ⺌ ⺍"),
    ("O", "44", "为", "火 灬 米"),
    ("P", "45", "这", "之 辶 廴 宀 冖"),
    ("A", "15", "工", "工 戈 弋 七 艹 廾 廿 卄 龷 匚 匸"),
    ("S", "14", "要", "木 丁 西 覀"),
    ("D", "13", "在", "大 犬 三 古 石 厂 丆 𠂇 镸"),
    ("F", "12", "地", "土 士 二 干 十 寸 雨 ⻗"),
    ("G", "11", "一", "王 龶 五 戋 一"),
    ("H", "21", "上", "目 丨 亅 上 止 卜 ⺊ 龰 虍"),
    ("J", "22", "是", "日 曰 早 虫 刂 〢"),
    ("K", "23", "中", "口 川 〣"),
    ("L", "24", "国", "田 甲 囗 四 罒 皿 车 力"),
    ("Z", "", "", ""),
    ("X", "55", "经", "纟 幺 弓 匕"),
    ("C", "54", "以", "又 巴 马 厶 龴 ス"),
    ("V", "53", "发", "女 刀 九 臼 彐 巛"),
    ("B", "52", "了", "子 孑 了 也 耳 阝 卩 ⺋ 凵 巜"),
    ("N", "51", "民", "已 己 巳 乙 尸 心 忄 ⺗ 羽 コ"),
    ("M", "25", "同", "山 由 贝 冂 几"),
]

# The simpler code gives each left-hand key the strokes or components that
# the "简单" lessons build their characters from. The home row holds the five
# basic strokes in the order they are taught (横 竖 撇 点 折), so the first
# lesson's single-stroke shapes (一 丁 乙 厂 卜 匕 ...) are typed on one row.
# The top row combines two of them (二 三 for 横横, 十 土 for 横竖, 厂 for 横撇,
# 人 八 for 撇点, 冖 乛 for the turning pairs), which covers the second lesson's
# two-stroke characters (二 十 人 八 又 冖 ...). The bottom row holds the
# components the third lesson repeats most: 口 囗, 木, 大 犬, 米 小 and
# 水 氵 心 忄 (汗 洁 沁 淋 油, 心 懂 怀 悃, 木 杰 林, 口 吐 品 ...).
LEFT_HAND = [
    [("Q", "二 三", ""), ("W", "十 土", ""), ("E", "厂 丆", ""), ("R", "人 八", ""), ("T", "冖 乛", "")],
    [("A", "一", "横"), ("S", "丨", "竖"), ("D", "丿", "撇"), ("F", "丶", "点"), ("G", "乙", "折")],
    [("Z", "口 囗", ""), ("X", "木", ""), ("C", "大 犬", ""), ("V", "米 小", ""), ("B", "水 氵 心 忄", "")],
]

ZONE_TINT = {"1": "#fbe4e1", "2": "#fdf3d6", "3": "#e3f3df", "4": "#dfeaf7", "5": "#ece3f4"}


class Outlines:
    def __init__(self, weight):
        fonts = TTCollection(FONT_FILES[weight]).fonts
        self.font = next(font for font in fonts if font["name"].getDebugName(1) == FONT)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.advances = self.font["hmtx"]
        self.units_per_em = self.font["head"].unitsPerEm

    def glyph_name(self, character):
        if ord(character) not in self.cmap:
            raise SystemExit(f"{FONT} has no glyph for {character} (U+{ord(character):04X})")
        return self.cmap[ord(character)]

    def text(self, x, y, content, size, *, fill="#000000", anchor="start"):
        """The outline of `content` with its baseline at y; `anchor` says
        which end of it, or its middle, x is."""
        scale = size / self.units_per_em
        names = [self.glyph_name(character) for character in content]
        width = sum(self.advances[name][0] for name in names) * scale
        pen_x = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
        pen = SVGPathPen(self.glyphs, ntos=lambda value: f"{value:.2f}".rstrip("0").rstrip("."))
        for name in names:
            self.glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, pen_x, y)))
            pen_x += self.advances[name][0] * scale
        return f"outline {fill} {content} {pen.getCommands()}"


def key_cell(x, y, width, height, radius, fill, stroke):
    return f"cell {x} {y} {width} {height} {radius} {fill} {stroke}"


def thick_line(colour, width, path):
    return f"line {colour} {width} {path}"


def chart(width, height, comment, shapes):
    return "\n".join([f"# {comment}", f"size {width} {height}", *shapes, ""])


def keyboard_chart(outlines, bold):
    key_width, row_height = 40, 84
    row_starts = [(0, 1), (10, 85), (30, 169)]  # a keyboard's stagger
    rows = [WUBI86[0:10], WUBI86[10:19], WUBI86[19:26]]
    body = []
    for (row_x, row_y), keys in zip(row_starts, rows):
        for index, (letter, code, simple, radicals) in enumerate(keys):
            x = row_x + index * key_width
            tint = ZONE_TINT.get(code[:1], "#f2f2f2")
            body.append(key_cell(x + 1, row_y + 1, key_width - 2, row_height - 2, 3, tint, "#9a9a9a"))
            if not code:
                body.append(bold.text(x + 20, row_y + 56, letter, 40, fill="#b7b7b7", anchor="middle"))
                continue
            for slot, radical in enumerate(radicals.split()):
                column, line = slot % 3, slot // 3
                colour = "#a01818" if slot == 0 else "#000000"
                body.append(outlines.text(x + 3 + column * 12, row_y + 15 + line * 14, radical, 12, fill=colour))
            foot = row_y + 77
            body.append(outlines.text(x + 3, foot, code, 8, fill="#555555"))
            body.append(bold.text(x + 13, foot, letter, 11))
            body.append(outlines.text(x + 37, foot, simple, 10, fill="#1d4f91", anchor="end"))
    zone_lines = [
        "M0 85 H400",                # under the top row
        "M200 1 V85 H210 V169",      # between T and Y, then between G and H
        "M0 169 H270",               # under the home row to the right edge of N
        "M270 169 V253",             # between N and M
    ]
    body += [thick_line("#202020", 3, path) for path in zone_lines]
    return chart(400, 254, "Wubi 86 radicals of the whole keyboard. Written by make_charts.py; edit that.", body)


def left_hand_chart(outlines, bold):
    cell_width, cell_height = 80, 86
    body = []
    for row, cells in enumerate(LEFT_HAND):
        for column, (letter, shapes, name) in enumerate(cells):
            x, y = column * cell_width, row * cell_height
            body.append(key_cell(x + 1, y + 1, cell_width - 2, cell_height - 2, 4, "#ffffff", "#8c8c8c"))
            body.append(bold.text(x + 40, y + 68, letter, 64, fill="#f5b5b5", anchor="middle"))
            parts = shapes.split()
            lines = [parts] if len(parts) <= 2 else [parts[:2], parts[2:]]
            size = 30 if len(lines) == 1 else 24
            pitch = size + 8
            for line_index, line in enumerate(lines):
                baseline = y + 48 if len(lines) == 1 else y + 34 + line_index * 28
                first = x + 40 - pitch * (len(line) - 1) / 2
                for index, part in enumerate(line):
                    body.append(outlines.text(first + index * pitch, baseline, part, size, anchor="middle"))
            if name:
                body.append(outlines.text(x + 40, y + 78, name, 12, fill="#444444", anchor="middle"))
    comment = ("Strokes and components of the simpler code on the left-hand keys. "
               "Written by make_charts.py, which explains the assignment; edit that.")
    return chart(400, 258, comment, body)


if __name__ == "__main__":
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE
    regular, bold = Outlines("regular"), Outlines("bold")
    (folder / "keyboard_chart.shapes").write_text(keyboard_chart(regular, bold), encoding="utf-8")
    (folder / "left_hand_chart.shapes").write_text(left_hand_chart(regular, bold), encoding="utf-8")
