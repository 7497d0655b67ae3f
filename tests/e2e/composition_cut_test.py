#!/usr/bin/python3
"""A composition (the input method's preedit) cut short by a key or a click
lands once, in the input box, or not at all: never twice, never as its code's
letters or with a control character, and never in the next lesson.

Run with Debian's own python3 (pyatspi lives there):
    composition_cut_test.py keys|clicks SETUP KESTROVA
Clicks need a pointer, which the headless Wayland compositor has not: there
the click scenarios are reported as skipped.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import session_for  # noqa: E402
from kestrova_window import CODES, DEFAULT_LINE, SKIPPED, Failure, main, open_window, type_characters  # noqa: E402

# A code that every set-up composes without committing it: 丁 waits for a space.
COMPOSING = "丁"
# A code after it that waits for a space everywhere too.
NEXT = "万"
# Rime through IBus keeps a composition whatever the window asks; the README
# tells the learner to drop it with Escape.
KEEPS_ITS_COMPOSITION = ("ibus-rime",)
SETTLE = 1.0  # long enough for a late commit from the input method to land


def box_after_settling(window):
    time.sleep(SETTLE)
    return window.shown()["input"]


def expect_one_of(window, what, allowed):
    box = box_after_settling(window)
    if box not in allowed:
        raise Failure(f"{what}: the box holds {box!r}, wanted one of {allowed!r}")
    print(f"{what}: the box holds {box!r}")
    return box


def back_to_the_box(session, window):
    """From the lesson list, the way a learner goes back: Tab."""
    if not window.box_has_focus():
        session.keys("Tab")
    if not window.box_has_focus():
        raise Failure("the input box did not take the focus back")


def tab_then_a_code(session, window):
    """Tab sits next to Q: pressed by accident, the next code must not turn
    into another character."""
    session.keys("Tab")
    session.type_text(CODES[NEXT])
    session.keys("space")
    box = expect_one_of(window, f"Tab, then the code of {NEXT}", ("", NEXT))
    window.expect(line=DEFAULT_LINE, errors="0")
    back_to_the_box(session, window)
    type_characters(session, window, ["丁"], already_in_box=box)


def tab_while_composing(session, window):
    """Tab may end the composition or leave it open in the input method (Rime
    keeps it): either way it lands once at the most, and without the tab."""
    window.session.keys("BackSpace", "BackSpace")
    window.expect(input="")
    session.type_text(CODES[COMPOSING])
    session.keys("Tab")
    box = expect_one_of(window, f"Tab while {COMPOSING} composes", ("", COMPOSING))
    back_to_the_box(session, window)
    session.type_text(CODES[NEXT])
    session.keys("space")
    expect_one_of(window, f"then the code of {NEXT}", (box + NEXT, COMPOSING + NEXT))
    window.expect(line=DEFAULT_LINE, errors="0")


def lesson_clicked_while_composing(session, window):
    """The composition belongs to no lesson: the new one starts with an empty box."""
    session.type_text(CODES[COMPOSING])
    window.click_lesson_list()
    window.expect(line="一丁卜匕了厂乙工丐正")
    expect_one_of(window, f"a lesson clicked while {COMPOSING} composes", ("",))
    if not window.box_has_focus():
        raise Failure("the input box lost the focus to the lesson list")
    if session.input_method in KEEPS_ITS_COMPOSITION:
        print(f"{session.input_method} keeps the composition: Escape drops it")
        session.keys("Escape")
    type_characters(session, window, ["一"])
    window.expect(input="一", errors="0")


def box_clicked_while_composing(session, window):
    """A character composed once lands once."""
    session.type_text(CODES[COMPOSING])
    window.click_input_box()
    box = expect_one_of(window, f"the box clicked while {COMPOSING} composes", ("一", "一" + COMPOSING))
    if box == "一":
        session.keys("space")
    window.expect(input="一" + COMPOSING, errors="0")


SCENARIOS = {
    "keys": [tab_then_a_code, tab_while_composing],
    "clicks": [lesson_clicked_while_composing, box_clicked_while_composing],
}


def run(kind, setup, kestrova):
    session, window = open_window(setup, kestrova)
    try:
        for scenario in SCENARIOS[kind]:
            scenario(session, window)
    finally:
        session.stop()


if __name__ == "__main__":
    kind = sys.argv.pop(1)
    if kind == "clicks" and not session_for(sys.argv[1]).has_pointer:
        print("SKIP: this session has no pointer to click with")
        sys.exit(SKIPPED)
    main(lambda setup, kestrova: run(kind, setup, kestrova))
