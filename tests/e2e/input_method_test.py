#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real kestrova typed into as a learner does: key presses through a real
input method's Wubi 86 table, read back from the window over the accessibility
bus, in one of the set-ups a learner's desktop may be (desktop_session.SETUPS).

Run with Debian's own python3 (pyatspi lives there):
    input_method_test.py SETUP KESTROVA [ARGUMENT...]   (the command that starts it)
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import wait_for  # noqa: E402
from kestrova_window import (CODES, DEFAULT_LINE, TIMEOUT, Failure, drop_a_kept_code, main,  # noqa: E402
                             open_window, type_characters)


def choose_lesson_with_keys(session, window, *steps):
    """Tab from the input box into the one-line lesson list and press one key
    there; the learner types on once the new line is on show and the cursor
    back in the box."""
    line = window.shown()["line"]
    for step in steps:
        session.keys("Tab", step)
    wait_for(lambda: window.shown()["line"] != line and window.box_has_focus(), "the lesson chosen", TIMEOUT)


def run(setup, kestrova):
    session, window = open_window(setup, kestrova)
    try:
        type_the_drill(session, window)
    finally:
        session.stop()


def type_the_drill(session, window):
    """The drill every set-up is typed with, the window or the page."""
    for context in re.findall(r"IC \[.*", session.input_contexts()):
        print("input context:", context)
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
    choose_lesson_with_keys(session, window, "End")
    window.expect(line="清晨的小城很安静，街", input="")
    choose_lesson_with_keys(session, window, "Up")
    window.expect(line="忆子妇双比敢恨怪尼也", input="")

    # Two slips: 女 for 妇 (third) and 很 for 恨 (seventh).
    type_characters(session, window, ["忆", "子", "女", "双", "比", "敢", "很", "怪", "尼", "也"])
    window.expect(line="限取陛刀好妈姆马邓艰", input="", errors="2")
    type_characters(session, window, list("限取陛刀好妈姆马邓艰"))
    window.expect(line="纪弛绿经妇恨", input="", errors="2")
    print("two slips counted, and 妇 恨 came back at the end of the lesson")

    box = type_characters(session, window, list("纪弛绿经妇"))
    # The last code, its space and the first keys of the next code in one
    # burst, as a learner types on before seeing the message; OK a second later.
    if session.types_ahead:
        session.type_text(CODES["恨"] + " " + CODES["一"][:2])
    else:
        type_characters(session, window, ["恨"], already_in_box=box)
    message = wait_for(window.completion_message_up, "the completion message", TIMEOUT)
    texts = window.texts_of(message)
    if "练习完成！" not in texts:
        raise Failure("the completion message shows " + repr(texts))
    window.expect(line="", input="")
    time.sleep(1)
    session.keys("Return")
    window.expect(line=DEFAULT_LINE, input="")
    print("completion message answered; the default drill is back")
    # The burst's last keys may have reached the input method before the
    # message took the keyboard; one that keeps them shows them again.
    drop_a_kept_code(session, "the completion message")

    # Typing goes on through the input method at once, with no click:
    # the window took the keyboard back itself, with no window manager
    # to hand it over.
    type_characters(session, window, list(DEFAULT_LINE[:2]))
    window.expect(line=DEFAULT_LINE, input=DEFAULT_LINE[:2])
    print("after OK the input method types on into the box")

    # The article, where one code commits a two-character word at once.
    choose_lesson_with_keys(session, window, "End")
    window.expect(line="清晨的小城很安静，街", input="")
    box = type_characters(session, window, ["清晨", "的", "小城", "很", "安静"])
    session.keys("comma")
    window.expect(input=box + "，")
    type_characters(session, window, ["街"], already_in_box=box + "，")
    # The error count still shows the finished lesson's until the next slip.
    window.expect(line="边的早点铺刚刚升起热", input="", errors="2")
    print("words committed several characters at once and were judged as typed")


if __name__ == "__main__":
    main(run)
