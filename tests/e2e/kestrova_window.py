# SPDX-License-Identifier: GPL-3.0-or-later
"""The real kestrova in a private desktop session, read as a screen reader
reads it, and typed into through the session's input method as a learner
types: Wubi 86 codes, then a space where the input method waits for one."""

import json
import os
import re
import sys

from desktop_session import NEEDS_QT, TimedOut, session_for, wait_for
from input_method_habits import EVERY_CUT, input_method_habit, setup_habit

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


def keeps_the_code(session, cut):
    """Whether the input method keeps a code that `cut` ended in the box, and
    no program can make it forget it: there, and nowhere else, the learner
    drops it with Escape, as the README says. The set-up or the input method
    may keep it (keepsTheCode: the cuts it keeps a code through)."""
    for kept in (setup_habit(session.setup, "keepsTheCode", ()),
                 input_method_habit(session.input_method, "keepsTheCode", ())):
        if kept == EVERY_CUT or cut in kept:
            return True
    return False


def drop_a_kept_code(session, cut):
    """The learner's Escape, where the input method keeps what `cut` ended."""
    if keeps_the_code(session, cut):
        print(f"{session.setup} keeps the code after {cut}: Escape drops it")
        session.keys("Escape")
TIMEOUT = 20
# The completion message's deaf moment: it ignores keys for its first half
# second, as typed before it could be seen (the program's 500 ms). An answer
# waits that long and a margin more.
DEAF_MOMENT = 0.5
DEAF_MOMENT_MARGIN = 0.1


class Failure(Exception):
    pass


def number_in(name):
    """A statistic's number, from a name that says what it counts ("错字数 3")."""
    found = re.search(r"[0-9]+", name)
    return found.group() if found else name


class ShownWindow:
    """What the window shows, however it is read (`shown`)."""

    def expect(self, **wanted):
        def matches():
            shown = self.shown()
            return all(shown[key] == value for key, value in wanted.items())
        try:
            wait_for(matches, str(wanted), TIMEOUT)
        except TimedOut:
            raise Failure(f"wanted {wanted}, the window shows {self.shown()}")


class Window(ShownWindow):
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
            "errors": number_in(self.by_description["本次练习的错字数"].name),
            "speed": number_in(self.by_description["输入速度，每分钟字数"].name),
        }

    def _click_middle_of(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.session.click(extents.x + extents.width // 2, extents.y + extents.height // 2)

    def click_input_box(self):
        self._click_middle_of(self.by_description["照上面一行的文字在此输入"])

    def click_lesson_list(self):
        """A click on the caption the one-line lesson list shows."""
        self._click_middle_of(self._lesson_list())

    def _lesson_list(self):
        return self.pyatspi.findDescendant(self.app, lambda node: node.getRoleName() == "list")

    def box_has_focus(self):
        box = self.by_description["照上面一行的文字在此输入"]
        return box.getState().contains(self.pyatspi.STATE_FOCUSED)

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


class ReportedWindow(ShownWindow):
    """What the window shows, as the program built to report it writes it
    down (tests/windows/reported_kestrova.cpp): under Wine, whose UI
    Automation passes nothing on to a screen reader."""

    def __init__(self, session, report):
        self.session = session
        self.report = report
        wait_for(self._last, "the window's first report", TIMEOUT)

    def _last(self):
        try:
            with open(self.report, encoding="utf-8") as file:
                lines = file.read().splitlines(keepends=True)
        except FileNotFoundError:
            return None
        # The line being written may not be whole yet.
        whole = [line for line in lines if line.endswith("\n")]
        return json.loads(whole[-1]) if whole else None

    def shown(self):
        last = self._last()
        return {key: last[key] for key in ("line", "input", "errors", "speed")}

    def click_input_box(self):
        self.session.click(*self._last()["box"])

    def box_has_focus(self):
        return self._last()["boxHasFocus"]

    def completion_message_up(self):
        return self._last()["message"]

    def texts_of(self, message):
        return message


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
        elif not session.types_ahead:
            wait_for(lambda: window.shown()["line"] != line, "the chunk judged", TIMEOUT)
    return box


def committed(window, box, line, chunk_done):
    """Whether the code just typed has landed without a space, within a moment."""
    def landed():
        shown = window.shown()
        return shown["input"] == box or (chunk_done and shown["line"] != line)
    try:
        return wait_for(landed, "the code committing itself", 0.6)
    except TimedOut:
        return False



def open_window(setup, kestrova, screen_reader=False, candidate_windows=False):
    """Starts a private session of `setup` (with Orca running first, if
    `screen_reader`; with the input method's candidate windows, if
    `candidate_windows`), opens kestrova in it (`kestrova`: the command that
    starts it) with the keyboard focus in the input box and the input method
    listening, and returns the session (stop it when done) and the window."""
    session = session_for(setup, candidate_windows).start()
    try:
        if screen_reader:
            session.start_screen_reader()
        session.launch(kestrova, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        os.environ.update(session.env)
        window = ReportedWindow(session, session.window_report) if session.window_report else Window(session)
        window.expect(line=DEFAULT_LINE, input="", errors="0", speed="0")
        session.give_keyboard_to(window)
        return session, window
    except BaseException:
        session.stop()
        raise


SKIPPED = 77


def main(run):
    """Runs `run(setup, kestrova)` from the command line, as CTest calls it:
    the set-up, then the command that starts kestrova. A set-up that the Qt
    Kestrova was built with cannot have is skipped."""
    needed = NEEDS_QT.get(sys.argv[1])
    built_with = tuple(int(part) for part in os.environ["KESTROVA_QT_VERSION"].split(".")[:2])
    if needed and built_with < needed:
        print(f"SKIP: {sys.argv[1]} needs Qt {needed[0]}.{needed[1]}; Kestrova is built with Qt "
              + os.environ["KESTROVA_QT_VERSION"])
        sys.exit(SKIPPED)
    try:
        run(sys.argv[1], sys.argv[2:])
    except (Failure, TimedOut) as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("passed")
