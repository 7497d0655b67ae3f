#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A learner who cannot see the screen does the drill with Orca: what Orca
says at each step, read from its debug file, with Wubi typed through the
session's input method. Orca runs with its default settings.

Run with Debian's own python3 (pyatspi lives there):
    screen_reader_test.py SETUP KESTROVA [--candidate-windows]
--candidate-windows: the input method shows its candidates in windows of its
own, as on a desktop (IBus's panel, fcitx5's classic UI).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import wait_for  # noqa: E402
from kestrova_window import (CODES, DEAF_MOMENT, DEAF_MOMENT_MARGIN, DEFAULT_LINE, TIMEOUT, Failure,  # noqa: E402
                             TimedOut, main, open_window, type_characters)


class Listener:
    """What Orca says from one step of the drill to the next."""

    def __init__(self, session):
        self.session = session
        self.heard = 0

    def expect(self, event, *texts, never=(), once=()):
        """Waits until Orca has said each of `texts`, in order, since the last
        step, nothing that contains any of `never`, and each of `once` no more
        than once."""
        def said():
            new = self.session.spoken()[self.heard:]
            joined, at = " | ".join(new), 0
            for text in texts:
                at = joined.find(text, at)
                if at < 0:
                    return None
            return new
        try:
            new = wait_for(said, f"Orca saying {texts}", TIMEOUT)
        except TimedOut:
            raise Failure(f"{event}: Orca did not say {texts}; it said {self.session.spoken()[self.heard:]}")
        # A moment for the rest of what the step makes it say.
        time.sleep(1)
        new = self.session.spoken()[self.heard:]
        self.heard += len(new)
        print(f"{event}: {' | '.join(new)}")
        unwanted = [text for text in never if any(text in utterance for utterance in new)]
        if unwanted:
            raise Failure(f"{event}: Orca also said {unwanted}")
        repeated = [text for text in once if sum(utterance.count(text) for utterance in new) > 1]
        if repeated:
            raise Failure(f"{event}: Orca said {repeated} more than once")


def where_am_i(session, listener, when, line, line_before):
    """The learner asks Orca where they are (KP_Enter in its desktop layout),
    the focus still in the box: it says the line on show, never the one before."""
    session.keys("KP_Enter")
    listener.expect(f"where am I {when}", line, never=(line_before,))


def choose_lessons_in_the_list(session, window, listener):
    """With the focus in the lesson list, after the first chunk of the default
    drill: End chooses 文章练习, Tab goes back to the list and Up chooses
    五笔五区. Each choice sends the focus back to the box, which says its new
    line, then the caption; where-am-I says the line on show."""
    session.keys("End")
    window.expect(line="清晨的小城很安静，街")
    # The box says its new line as it takes the focus back, then the caption.
    listener.expect("文章练习 chosen with End in the list", "清晨的小城很安静，街", "文章练习",
                    never=(DEFAULT_LINE, "邪互巧上忐卡叔督止些"), once=("清晨的小城很安静，街",))
    session.keys("Tab")
    listener.expect("Tab to the lesson list again", "课程选择", "文章练习", once=("文章练习",))
    session.keys("Up")
    window.expect(line="忆子妇双比敢恨怪尼也")
    listener.expect("五笔五区 chosen with Up in the list", "忆子妇双比敢恨怪尼也", "五笔五区",
                    never=(DEFAULT_LINE, "清晨的小城很安静，街"), once=("忆子妇双比敢恨怪尼也",))
    if not window.box_has_focus():
        raise Failure("the input box does not have the focus after a lesson choice")
    where_am_i(session, listener, "after a lesson choice", "忆子妇双比敢恨怪尼也", "清晨的小城很安静，街")


def run(setup, kestrova, candidate_windows):
    session, window = open_window(setup, kestrova, screen_reader=True, candidate_windows=candidate_windows)
    try:
        listener = Listener(session)
        listener.expect("the window appears", DEFAULT_LINE)

        # A learner who hesitates over a code, its candidates on show for a
        # while, drops it, and then types the line right.
        session.type_text(CODES["丐"][:2])
        time.sleep(2)
        session.keys("Escape")
        time.sleep(0.5)
        window.expect(input="")
        type_characters(session, window, list(DEFAULT_LINE))
        window.expect(line="邪互巧上忐卡叔督止些", errors="0")
        listener.expect("a clean chunk", "邪互巧上忐卡叔督止些", never=("错字数",), once=("邪互巧上忐卡叔督止些",))
        where_am_i(session, listener, "after a chunk", "邪互巧上忐卡叔督止些", DEFAULT_LINE)

        # A learner who cannot see the list listens for it, and the caption on show,
        # before choosing.
        # The list of all nine lessons, though it shows one: nothing is chosen
        # yet, which is nothing wrong.
        session.keys("Tab")
        listener.expect("Tab to the lesson list", "课程选择", "简单一区", once=("简单一区",),
                        never=("1 个项目", "未选中"))
        choose_lessons_in_the_list(session, window, listener)

        # 女 for 妇, the third.
        type_characters(session, window, ["忆", "子", "女", "双", "比", "敢", "恨", "怪", "尼", "也"])
        window.expect(line="限取陛刀好妈姆马邓艰", errors="1")
        listener.expect("a chunk with a miss", "错字数 1", "限取陛刀好妈姆马邓艰", once=("限取陛刀好妈姆马邓艰",))

        # Away to the list and back to the box: the line on show, and no other.
        session.keys("Tab")
        listener.expect("Tab to the lesson list once more", "课程选择")
        session.keys("Tab")
        wait_for(window.box_has_focus, "the box taking the focus back", TIMEOUT)
        listener.expect("Tab back to the box", "限取陛刀好妈姆马邓艰",
                        never=("错字数", DEFAULT_LINE, "忆子妇双比敢恨怪尼也"))

        type_characters(session, window, list("限取陛刀好妈姆马邓艰"))
        listener.expect("the next chunk", "纪弛绿经妇", never=("错字数",))
        type_characters(session, window, list("纪弛绿经妇"))
        wait_for(window.completion_message_up, "the completion message", TIMEOUT)
        listener.expect("the drill is finished", "练习完成！", once=("练习完成！",))
        time.sleep(DEAF_MOMENT + DEAF_MOMENT_MARGIN)
        session.keys("Return")
        window.expect(line=DEFAULT_LINE)
        listener.expect("after OK", DEFAULT_LINE, never=("纪弛绿经妇", "限取陛刀好妈姆马邓艰"))
        where_am_i(session, listener, "after OK", DEFAULT_LINE, "纪弛绿经妇")

        minutes = [text for text in session.spoken() if "总练习时间" in text]
        if minutes:
            raise Failure(f"the minutes were announced: {minutes}")
    finally:
        session.stop()


if __name__ == "__main__":
    candidate_windows = "--candidate-windows" in sys.argv
    if candidate_windows:
        sys.argv.remove("--candidate-windows")
    main(lambda setup, kestrova: run(setup, kestrova, candidate_windows))
