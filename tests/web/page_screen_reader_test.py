#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A learner who cannot see the screen does the drill in the page with Orca,
in Debian's Chromium or Firefox ESR: Orca hears what it hears from the
window. Wubi is typed through IBus's table; what Orca says is read from its
debug file, as the window's own screen-reader test reads it.

    page_screen_reader_test.py BROWSER PAGE     BROWSER: chromium or firefox
"""

import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop_session import session_for, wait_for  # noqa: E402
from kestrova_window import DEAF_MOMENT, DEAF_MOMENT_MARGIN, DEFAULT_LINE, TIMEOUT, type_characters  # noqa: E402
from page_input_method_test import BROWSERS, PageWindow, run_page_test  # noqa: E402
from screen_reader_test import Listener, choose_lessons_in_the_list, where_am_i  # noqa: E402


def run(browser, page):
    session = session_for("x11-ibus-table").start()
    window = None
    try:
        session.start_screen_reader()
        # Firefox asks the session whether a screen reader is about; Chromium is told on its command line.
        session.env.update(GNOME_ACCESSIBILITY="1", KESTROVA_SCREEN_READER="1")
        window = PageWindow(session, browser, page)
        window.expect(line=DEFAULT_LINE, input="", errors="0", speed="0")
        window.give_keyboard()
        listener = Listener(session)
        listener.expect("the box takes the focus", DEFAULT_LINE)

        type_characters(session, window, list(DEFAULT_LINE))
        window.expect(line="邪互巧上忐卡叔督止些", errors="0")
        listener.expect("a clean chunk", "邪互巧上忐卡叔督止些", never=("错字数",), once=("邪互巧上忐卡叔督止些",))
        where_am_i(session, listener, "after a chunk", "邪互巧上忐卡叔督止些", DEFAULT_LINE)

        # The list and the caption on show; Orca says "未选中" of a page's
        # option that is not selected, as nothing is yet.
        session.keys("Tab")
        listener.expect("Tab to the lesson list", "课程选择", "简单一区", once=("简单一区",))
        choose_lessons_in_the_list(session, window, listener)

        # 女 for 妇, the third.
        type_characters(session, window, ["忆", "子", "女", "双", "比", "敢", "恨", "怪", "尼", "也"])
        window.expect(line="限取陛刀好妈姆马邓艰", errors="1")
        listener.expect("a chunk with a miss", "错字数 1", "限取陛刀好妈姆马邓艰", once=("限取陛刀好妈姆马邓艰",))

        type_characters(session, window, list("限取陛刀好妈姆马邓艰"))
        listener.expect("the next chunk", "纪弛绿经妇", never=("错字数",))
        type_characters(session, window, list("纪弛绿经妇"))
        wait_for(window.completion_message_up, "the completion message", TIMEOUT)
        # Chromium tells of the message as it comes up twice, as it moves it
        # above the page, and Orca says an alert each time as well as its OK.
        listener.expect("the drill is finished", "练习完成！", once=("练习完成！",) if browser == "firefox" else ())
        time.sleep(DEAF_MOMENT + DEAF_MOMENT_MARGIN)
        session.keys("Return")
        window.expect(line=DEFAULT_LINE)
        listener.expect("after OK", DEFAULT_LINE, never=("纪弛绿经妇", "限取陛刀好妈姆马邓艰"))
        where_am_i(session, listener, "after OK", DEFAULT_LINE, "纪弛绿经妇")
    finally:
        if window:
            window.close()
        session.stop()


def main():
    browser, page = sys.argv[1:3]
    run_page_test([(browser, BROWSERS[browser]), ("orca", shutil.which("orca"))], lambda: run(browser, page))


if __name__ == "__main__":
    main()
