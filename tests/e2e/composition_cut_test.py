#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A composition (the input method's preedit) cut short lands once, in the
input box, or not at all: never twice, never as its code's letters or with a
control character, and never in the next lesson. Typing goes on through the
input method at once.

Run with Debian's own python3 (pyatspi lives there):
    composition_cut_test.py keys|focus|clicks SETUP KESTROVA
keys: keys the input method passes on, and Return; focus: the keyboard
leaving the window and coming back; clicks: the pointer, where the session can
click in the window (elsewhere the click scenarios are reported as skipped).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import TimedOut, session_for, wait_for  # noqa: E402
from input_method_habits import input_method_habit  # noqa: E402
from kestrova_window import (CODES, DEFAULT_LINE, SKIPPED, TIMEOUT, Failure, drop_a_kept_code,  # noqa: E402
                             keeps_the_code, main, open_window, type_characters)

# A code that every set-up composes without committing it: 丁 waits for a space.
COMPOSING = "丁"
# A code after it that waits for a space everywhere too.
NEXT = "万"
LATE_COMMIT_WAIT = 1.0  # long enough for a late commit from the input method to land

# Once what was wanted has landed, long enough for anything more to follow it.
AFTER_LANDING_WAIT = 0.5


def box_after_waiting(window, wait=LATE_COMMIT_WAIT):
    time.sleep(wait)
    return window.shown()["input"]


def expect_one_of(window, what, allowed, wait=LATE_COMMIT_WAIT):
    box = box_after_waiting(window, wait)
    if box not in allowed:
        raise Failure(f"{what}: the box holds {box!r}, wanted one of {allowed!r}")
    print(f"{what}: the box holds {box!r}")
    return box


def back_to_the_box(session, window):
    """From the lesson list, the way a learner goes back: Tab."""
    if not window.box_has_focus():
        session.keys("Tab")
    try:
        wait_for(window.box_has_focus, "the box taking the focus back", 5)
    except TimedOut:
        raise Failure("the input box did not take the focus back")


def tab_then_a_code(session, window):
    """Tab sits next to Q: pressed by accident, the next code must not turn
    into another character."""
    session.keys("Tab")
    # The input method hands Tab back before the focus moves: a learner's
    # next key comes later than that.
    wait_for(lambda: not window.box_has_focus(), "the focus leaving the box", TIMEOUT)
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
    drop_a_kept_code(session, "a click")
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


def empty_the_box(session, window):
    box = window.shown()["input"]
    if box:
        session.keys(*["BackSpace"] * len(box))
    window.expect(input="")


def compose_after(session, window, before):
    """The box holds `before`; the code of COMPOSING is typed and left open."""
    empty_the_box(session, window)
    type_characters(session, window, list(before))
    session.type_text(CODES[COMPOSING])
    time.sleep(0.5)
    window.expect(input=before)


def expect_cut_cleanly(window, what, before):
    """After a cut: the character once, or nothing."""
    return expect_one_of(window, what, (before, before + COMPOSING))


def type_on(session, window, box):
    """The learner's next step: the next code at once, and it lands where it
    belongs. The input method and the box agree on what is left of the cut
    code: nothing, or the code on show in both (Rime keeps it), which the next
    code then commits before its own."""
    session.type_text(CODES[NEXT])
    session.keys("space")
    allowed = (box + NEXT, box + COMPOSING + NEXT)
    try:
        wait_for(lambda: window.shown()["input"] in allowed, f"the code of {NEXT} landing", TIMEOUT)
    except TimedOut:
        raise Failure(f"then the code of {NEXT}: the box holds {window.shown()['input']!r}, wanted one of {allowed!r}")
    # Nothing more lands a moment later.
    expect_one_of(window, f"then the code of {NEXT}", allowed, wait=AFTER_LANDING_WAIT)
    window.expect(line=DEFAULT_LINE, errors="0")


def back_in_the_window(session, window):
    """The learner is back: the box has the keyboard, and the input method
    hears of it, as it does before the learner's next key."""
    wait_for(window.box_has_focus, "the box taking the keyboard back", TIMEOUT)
    session.wait_for_input_context()


# Keys that move the cursor, select or leave the box: they mean nothing while
# a code composes, and the learner's next code is typed at once.
CUTTING_KEYS = ("Home", "End", "Delete", "ctrl+a", "shift+Tab")


def takes_the_key(session, key):
    """Whether the input method takes `key` for its own mid-code (keysItTakes):
    the code composes on, on show in both, and the learner finishes it."""
    return key in input_method_habit(session.input_method, "keysItTakes", ())


def keys_while_composing(session, window):
    for key in CUTTING_KEYS:
        compose_after(session, window, "一")
        session.keys(key)
        box = expect_cut_cleanly(window, f"{key} while {COMPOSING} composes", "一")
        if not window.box_has_focus():
            raise Failure(f"{key} while {COMPOSING} composes took the focus from the box")
        if takes_the_key(session, key):
            session.keys("space")
            box = expect_one_of(window, f"then {COMPOSING} finished", ("一" + COMPOSING,))
        else:
            drop_a_kept_code(session, key)
        type_on(session, window, box)


def chord_while_composing(session, window):
    """Ctrl+Shift+End, Ctrl let go of before Shift, and the next code typed at
    once: told to forget the code while Shift was still down, IBus's table
    would take Shift's release for its switch to Latin letters, and the next
    code would land as its letters."""
    chord = "ctrl+shift+End"
    compose_after(session, window, "一")
    session.chord(("ctrl", "shift"), "End", let_go=("ctrl", "shift"))
    what = f"{chord}, Ctrl let go first, while {COMPOSING} composes"
    if takes_the_key(session, chord):
        box = expect_cut_cleanly(window, what, "一")
        session.keys("space")
        box = expect_one_of(window, f"then {COMPOSING} finished", ("一" + COMPOSING,))
    elif keeps_the_code(session, chord):
        box = expect_cut_cleanly(window, what, "一")
        drop_a_kept_code(session, chord)
    else:
        # The next code at once: the character of the cut one lands once at most.
        box = "一"
    type_on(session, window, box)


def return_while_composing(session, window):
    compose_after(session, window, "一")
    session.keys("Return")
    # What the input method commits then is its choice, judged like any other commit.
    commits = {"letters": CODES[COMPOSING]}[input_method_habit(session.input_method, "returnCommits")]
    expect_one_of(window, f"Return while {COMPOSING} composes", ("一" + commits,))
    window.expect(line=DEFAULT_LINE, errors="0")


def input_method_off_while_composing(session, window):
    """The learner switches the input method off and on again, as a hot key
    does: fcitx5's Ctrl+Space, or IBus switched to a keyboard layout and back."""
    compose_after(session, window, "一")
    session.input_method_off()
    box = expect_cut_cleanly(window, f"the input method off while {COMPOSING} composes", "一")
    session.input_method_on()
    type_on(session, window, box)


def away_while_composing(session, window):
    """Another window takes the keyboard, for a second or for a blink."""
    for seconds in (1.0, 0.03):
        compose_after(session, window, "一")
        noticed = session.away_and_back(seconds)
        back_in_the_window(session, window)
        box = expect_cut_cleanly(window, f"away for {seconds} s while {COMPOSING} composes", "一")
        if not noticed:
            # Nothing cut the code: the learner finishes it as it composes on.
            session.keys("space")
            box = expect_one_of(window, f"then {COMPOSING} finished", ("一" + COMPOSING,))
        type_on(session, window, box)


def away_between_codes(session, window):
    empty_the_box(session, window)
    type_characters(session, window, ["一"])
    session.away_and_back(1.0)
    back_in_the_window(session, window)
    type_on(session, window, "一")


SCENARIOS = {
    "keys": [tab_then_a_code, tab_while_composing, keys_while_composing, chord_while_composing,
             return_while_composing, input_method_off_while_composing],
    "focus": [away_while_composing, away_between_codes],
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
    cannot_click = session_for(sys.argv[1]).cannot_click
    if kind == "clicks" and cannot_click:
        print("SKIP: no clicks here:", cannot_click)
        sys.exit(SKIPPED)
    main(lambda setup, kestrova: run(kind, setup, kestrova))
