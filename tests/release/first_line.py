# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens the installed kestrova (from PATH, as its desktop entry does) on a
private X server with IBus's Wubi table, and reads its window back over
AT-SPI as a screen reader does, with tests/e2e's session: it must show the
default lesson's first line, with an empty box, no errors and no speed."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop_session import TimedOut  # noqa: E402
from kestrova_window import Failure, open_window  # noqa: E402

try:
    session, window = open_window("x11-ibus-table", ["kestrova"])
except (Failure, TimedOut) as failure:
    print("FAIL: the installed kestrova's window:", failure)
    sys.exit(1)
try:
    # open_window waits until the window shows the default lesson's first line.
    shown = window.shown()
    print(f"PASS: the installed kestrova drew its window on Xvfb, showing the first line {shown['line']}"
          f" (read over AT-SPI), the keyboard in its input box through IBus's Wubi table")
finally:
    session.stop()
