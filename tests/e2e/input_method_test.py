#!/usr/bin/python3
"""The real kestrova typed into as a learner does: key presses through a real
input method's Wubi 86 table, read back from the window over the accessibility
bus, in one of the set-ups a learner's desktop may be (desktop_session.SETUPS).

Run with Debian's own python3 (pyatspi lives there):
    input_method_test.py SETUP KESTROVA
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import DesktopSession, TimedOut, wait_for  # noqa: E402

# Wubi 86 codes as the learner types them. A space commits the first candidate,
# unless the input method has already committed a four-key code with a single
# candidate by itself. A code of several characters commits them at once.
CODES = {
    "一": "ggll", "丁": "sgh", "万": "dnv", "工": "aaaa", "丐": "ghnv", "功": "aln", "鄢": "ghgb",
    "正": "ghd", "焉": "ghg", "下": "ghi",
    "忆": "nnn", "子": "bbbb", "妇": "vvg", "双": "ccy", "比": "xxn", "敢": "nbty", "恨": "nvey",
    "怪": "ncfg", "尼": "nxv", "也": "bnhn", "限": "bvey", "取": "bcy", "陛": "bxxf", "刀": "vnt",
    "好": "vbg", "妈": "vcg", "姆": "vxgu", "马": "cnng", "邓": "cbh", "艰": "cvey", "纪": "xn",
    "弛": "xbn", "绿": "xviy", "经": "xcag", "女": "vvvv", "很": "tvey",
    "清晨": "igjd", "的": "rqyy", "小城": "ihfd", "安静": "pvge", "街": "tffh",
}

DEFAULT_LINE = "一丁万工丐功鄢正焉下"
TIMEOUT = 20


class Failure(Exception):
    pass


class Window:
    """What the window shows, as a screen reader reads it."""

    def __init__(self, session):
        import pyatspi  # reads the session's buses from the environment
        self.pyatspi = pyatspi
        self.session = session
        self.app = wait_for(self._find_app, "kestrova on the accessibility bus", TIMEOUT)
        self.by_description = {}
        self._index(self.app)

    def _find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Kestrova":
                return app
        return None

    def _index(self, node):
        for child in node:
            if child is None:
                continue
            if child.description:
                self.by_description[child.description] = child
            self._index(child)

    def shown(self):
        line = self.by_description["要照着输入的一行文字"]
        box = self.by_description["照上面一行的文字在此输入"]
        return {
            "line": line.name,
            "input": box.queryText().getText(0, -1),
            "errors": self.by_description["本次练习的错字数"].name,
            "speed": self.by_description["输入速度，每分钟字数"].name,
        }

    def expect(self, **wanted):
        def matches():
            shown = self.shown()
            return all(shown[key] == value for key, value in wanted.items())
        try:
            wait_for(matches, str(wanted), TIMEOUT)
        except TimedOut:
            raise Failure(f"wanted {wanted}, the window shows {self.shown()}")

    def click_input_box(self):
        box = self.by_description["照上面一行的文字在此输入"].queryComponent()
        extents = box.getExtents(self.pyatspi.DESKTOP_COORDS)
        self.session.click(extents.x + extents.width // 2, extents.y + extents.height // 2)

    def texts_of(self, node):
        texts = [node.name]
        for child in node:
            if child is not None:
                texts += self.texts_of(child)
        return texts

    def completion_message_up(self):
        for child in self.app:
            if child is not None and child.getRoleName() in ("dialog", "alert"):
                return child
        return None


def type_characters(session, window, characters, already_in_box=""):
    """Types each character (or phrase) by its code, then a space unless the
    input method committed it by itself, and waits for each commit to land."""
    box = already_in_box
    for characters_of_code in characters:
        line = window.shown()["line"]
        code = CODES[characters_of_code]
        session.type_text(code)
        box += characters_of_code
        chunk_done = len(box) >= len(line)  # a complete chunk is judged and emptied at once
        if len(code) < 4 or not committed(window, box, line, chunk_done):
            session.keys("space")
        if not chunk_done:
            window.expect(input=box)
    return box


def committed(window, box, line, chunk_done):
    """Whether the code just typed has landed without a space, within a moment."""
    deadline = time.monotonic() + 0.6
    while time.monotonic() < deadline:
        shown = window.shown()
        if shown["input"] == box or (chunk_done and shown["line"] != line):
            return True
        time.sleep(0.05)
    return False


def choose_lesson_with_keys(session, *steps):
    """Tab from the input box into the one-line lesson list and press one key there."""
    for step in steps:
        session.keys("Tab", step)


def run(setup, kestrova):
    session = DesktopSession(setup).start()
    try:
        session.launch([kestrova], {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        os.environ.update(session.env)
        window = Window(session)
        window.expect(line=DEFAULT_LINE, input="", errors="0", speed="0")
        # An X server with no window manager gives the keyboard to the window
        # under the pointer; a compositor focuses a new window itself.
        if session.display == "x11":
            window.click_input_box()
            session.wait_for_input_context(refocus=lambda: session.keys("Tab", "Tab"))
        else:
            session.wait_for_input_context(refocus=lambda: None)

        # The first line, every character right. The tenth is composed first:
        # its code stands in the box as a preedit and must not be judged.
        type_characters(session, window, list(DEFAULT_LINE[:9]))
        window.expect(input=DEFAULT_LINE[:9])
        session.type_text(CODES["下"])
        time.sleep(1.0)
        window.expect(line=DEFAULT_LINE, input=DEFAULT_LINE[:9], errors="0", speed="0")
        session.keys("space")
        window.expect(line="邪互巧上忐卡叔督止些", input="", errors="0")
        speed = window.shown()["speed"]
        if not re.fullmatch(r"[1-9][0-9]*", speed):
            raise Failure("speed after the first line: " + speed)
        print("first line typed right: errors 0, speed", speed)

        # 五笔五区, reached from the list with the keyboard: End, then Up.
        choose_lesson_with_keys(session, "End")
        window.expect(line="清晨的小城很安静，街", input="")
        choose_lesson_with_keys(session, "Up")
        window.expect(line="忆子妇双比敢恨怪尼也", input="")

        # Two slips: 女 for 妇 (third) and 很 for 恨 (seventh).
        type_characters(session, window, ["忆", "子", "女", "双", "比", "敢", "很", "怪", "尼", "也"])
        window.expect(line="限取陛刀好妈姆马邓艰", input="", errors="2")
        type_characters(session, window, list("限取陛刀好妈姆马邓艰"))
        window.expect(line="纪弛绿经妇恨", input="", errors="2")
        print("two slips counted, and 妇 恨 came back at the end of the lesson")

        type_characters(session, window, list("纪弛绿经妇恨"))
        message = wait_for(window.completion_message_up, "the completion message", TIMEOUT)
        texts = window.texts_of(message)
        if "练习完成！" not in texts:
            raise Failure("the completion message shows " + repr(texts))
        window.expect(line="", input="")
        time.sleep(0.6)  # the message ignores keys that were typed before it could be seen
        session.keys("Return")
        window.expect(line=DEFAULT_LINE, input="")
        print("completion message answered; the default drill is back")

        # Typing goes on through the input method with no click: the window
        # took the keyboard back itself, with no window manager to hand it over.
        type_characters(session, window, list(DEFAULT_LINE[:2]))
        window.expect(line=DEFAULT_LINE, input=DEFAULT_LINE[:2])
        print("after OK the input method types on into the box")

        # The article, where one code commits a two-character word at once.
        choose_lesson_with_keys(session, "End")
        window.expect(line="清晨的小城很安静，街", input="")
        box = type_characters(session, window, ["清晨", "的", "小城", "很", "安静"])
        session.keys("comma")
        window.expect(input=box + "，")
        type_characters(session, window, ["街"], already_in_box=box + "，")
        # The error count still shows the finished lesson's until the next slip.
        window.expect(line="边的早点铺刚刚升起热", input="", errors="2")
        print("words committed several characters at once and were judged as typed")
    finally:
        session.stop()


if __name__ == "__main__":
    try:
        run(sys.argv[1], sys.argv[2])
    except (Failure, TimedOut) as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("input method test passed")
