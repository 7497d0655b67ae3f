#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page typed into as a learner does: key presses through a real input
method's Wubi 86 table, in Debian's Chromium or Firefox ESR reaching it
through GTK, in a private X session of the end-to-end tests' own.

    page_input_method_test.py [cuts] SETUP BROWSER PAGE
        SETUP: x11-ibus-table or x11-fcitx5-wbx; BROWSER: chromium, firefox or webkitgtk
        cuts: codes cut short by a key, a click in the box, a lesson clicked,
        the focus going to the list and another window taking the keyboard,
        as the desktop's cuts are tested
"""

import json
import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop_session import TimedOut, session_for, wait_for  # noqa: E402
from composition_cut_test import (COMPOSING, compose_after, expect_cut_cleanly,  # noqa: E402
                                  expect_one_of, keys_while_composing, lesson_clicked_while_composing,
                                  tab_while_composing, type_on)
from input_method_test import choose_lesson_with_keys, type_the_drill  # noqa: E402
from kestrova_window import CODES, DEFAULT_LINE, SKIPPED, TIMEOUT, Failure, ShownWindow, type_characters  # noqa: E402

BROWSERS = {"chromium": "/usr/bin/chromium", "firefox": "/usr/bin/firefox-esr", "webkitgtk": "/usr/bin/WebKitWebDriver"}


class PageWindow(ShownWindow):
    """What the page shows, as its driver reads it from the browser."""

    def __init__(self, session, browser, page):
        env = dict(session.env, GTK_IM_MODULE=session.qt_im_module,
                   KESTROVA_NODE_MODULES=os.environ["KESTROVA_NODE_MODULES"])
        self.session = session
        self.driver = subprocess.Popen(["node", os.path.join(HERE, "page_driver.mjs"), browser, page], env=env,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                       start_new_session=True)
        if self.driver.stdout.readline() != "ready\n":
            raise Failure("the page did not open in " + browser)

    def _state(self):
        self.driver.stdin.write("shown\n")
        self.driver.stdin.flush()
        return json.loads(self.driver.stdout.readline())

    def shown(self):
        state = self._state()
        if state["console"]:
            raise Failure("the page says on the console: " + repr(state["console"]))
        return {key: state[key] for key in ("line", "input", "errors", "speed")}

    def box_has_focus(self):
        return self._state()["boxHasFocus"]

    def code_on_show(self):
        """Whether the box shows a composition, as the learner sees."""
        return self._state()["composing"]

    def lesson_on_show(self):
        """Where the list's caption on show is on the screen."""
        return self._state()["lessonOnShow"]

    def box_on_show(self):
        """Where the box is on the screen."""
        return self._state()["box"]

    def click_input_box(self):
        self.session.click(*self.box_on_show())

    def click_lesson_list(self):
        self.session.click(*self.lesson_on_show())

    def completion_message_up(self):
        return self._state()["message"]

    def texts_of(self, message):
        return message

    def give_keyboard(self):
        """With no window manager, the keyboard goes to the window under the
        pointer: the learner clicks in the box, and the input method then has
        a context focused for it."""
        self.session.click(*self._state()["box"])
        wait_for(self.box_has_focus, "the box focused", TIMEOUT)
        self.wait_for_the_input_context()

    def wait_for_the_input_context(self):
        """Until the input method has a context focused for the page."""
        if self.session.input_method.startswith("fcitx5"):
            wait_for(lambda: re.search(r"program:\S+ .*focus:1", self.session.input_contexts()),
                     "the page's input context focused in fcitx5", TIMEOUT)
            time.sleep(1)
        else:
            self.session.wait_for_input_context()

    def close(self):
        try:
            self.driver.stdin.write("quit\n")
            self.driver.stdin.flush()
            self.driver.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            os.killpg(self.driver.pid, 9)
            self.driver.wait()


def cut_by_a_lesson_click(session, window):
    """A code half typed as a lesson is clicked lands nothing, never its
    letters, and the next code lands at once, the focus still in the box. The
    lesson clicked is another than the one chosen: the list is scrolled on
    by a turn of the wheel first."""
    choose_lesson_with_keys(session, window, "Home")
    window.expect(line="一丁卜匕了厂乙工丐正", input="")
    x, y = window.lesson_on_show()
    session._run("xdotool", "mousemove", str(x), str(y), "click", "5")
    time.sleep(0.5)
    session.type_text(CODES["丁"][:2])
    time.sleep(0.5)
    session.click(x, y)
    wait_for(lambda: window.shown()["line"] != "一丁卜匕了厂乙工丐正", "the lesson clicked", TIMEOUT)
    if not window.box_has_focus():
        raise Failure("the focus left the box for the list")
    time.sleep(1)
    window.expect(input="")
    type_characters(session, window, ["一"])
    window.expect(input="一")
    print("a code cut by a lesson clicked landed nothing, and the next code landed at once")


def finish_a_code_on_show(session, window, what, box):
    """After a cut that landed nothing: a code still on show in the box
    composes on (the input method kept it), and the learner finishes it."""
    if box.endswith(COMPOSING) or not window.code_on_show():
        return box
    session.keys("space")
    return expect_one_of(window, f"then {COMPOSING} finished, after {what}", (box + COMPOSING,))


def away_and_back(session, window, seconds):
    """Another X window takes the keyboard for `seconds`, then the learner
    comes back to the page's: with no window manager, the focus is set on
    each window by hand, as one does on a click, and the pointer goes with
    it (Chromium keeps a window active while the pointer is in it)."""
    other = session._start(["xmessage", "-geometry", "+600+500", "away"])
    try:
        other_window = wait_for(lambda: window_named(session, "^xmessage$"), "the other window")
        session._run("xdotool", "mousemove", "--window", other_window, "5", "5")
        session._run("xdotool", "windowfocus", other_window)
        time.sleep(seconds)
        x, y = window.box_on_show()
        session._run("xdotool", "mousemove", str(x), str(y))
        session._run("xdotool", "windowfocus", wait_for(lambda: window_named(session, "^Kestrova"), "the page's window"))
    finally:
        os.killpg(other.pid, signal.SIGTERM)


def window_named(session, pattern):
    found = session._run("xdotool", "search", "--onlyvisible", "--name", pattern, check=False).stdout.split()
    return found[0] if found else None


def away_while_composing(session, window):
    """Another window takes the keyboard mid-code, for a second or for a
    blink: the character lands once or not at all, and the learner types on."""
    for seconds in (1.0, 0.03):
        compose_after(session, window, "一")
        away_and_back(session, window, seconds)
        wait_for(window.box_has_focus, "the box taking the keyboard back", TIMEOUT)
        window.wait_for_the_input_context()
        what = f"away for {seconds} s while {COMPOSING} composes"
        box = finish_a_code_on_show(session, window, what, expect_cut_cleanly(window, what, "一"))
        type_on(session, window, box)


def box_clicked_while_composing(session, window):
    """A character composed once lands once, or not at all. Chromium
    commits the composition itself as the button goes down, and resets the
    input method, before the page hears of the click
    (RenderWidgetHostViewEventHandler::FinishImeCompositionSession): the
    desktop's code composing on through the click cannot be had there, and
    the learner types the character again."""
    session.type_text(CODES[COMPOSING])
    window.click_input_box()
    what = f"the box clicked while {COMPOSING} composes"
    box = finish_a_code_on_show(session, window, what, expect_one_of(window, what, ("一", "一" + COMPOSING)))
    if box == "一":
        type_characters(session, window, [COMPOSING], already_in_box=box)
    window.expect(input="一" + COMPOSING, errors="0")


def the_drill(session, window):
    type_the_drill(session, window)
    cut_by_a_lesson_click(session, window)


def the_cuts(session, window):
    """The desktop's own cuts, in the page, in the desktop's order (the
    clicks last: a lesson clicked leaves the default line): each lands the
    character cut once or not at all, and the learner types on at once."""
    for scenario in (keys_while_composing, tab_while_composing, away_while_composing,
                     lesson_clicked_while_composing, box_clicked_while_composing):
        scenario(session, window)


def run(setup, browser, page, steps):
    session = session_for(setup).start()
    window = None
    try:
        window = PageWindow(session, browser, page)
        window.expect(line=DEFAULT_LINE, input="", errors="0", speed="0")
        window.give_keyboard()
        steps(session, window)
    finally:
        if window:
            window.close()
        session.stop()


def run_page_test(programs, test):
    """Runs `test()` as CTest runs a page's test: skipped where a program of
    `programs` (its name and its path, None if not found) or the browser
    drivers are missing, failed by a Failure or a timeout."""
    for name, path in programs:
        if not path or not os.path.exists(path):
            print(f"SKIP: {path or name} is not installed")
            sys.exit(SKIPPED)
    if not os.path.isdir(os.path.join(os.environ["KESTROVA_NODE_MODULES"], "playwright-core")):
        print("SKIP: no browser drivers: bash scripts/build-web.sh --tests")
        sys.exit(SKIPPED)
    try:
        test()
    except (Failure, TimedOut) as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("PASS")


def main():
    steps = the_drill
    if sys.argv[1] == "cuts":
        steps = the_cuts
        sys.argv.pop(1)
    setup, browser, page = sys.argv[1:4]
    run_page_test([(browser, BROWSERS[browser])], lambda: run(setup, browser, page, steps))


if __name__ == "__main__":
    main()
