#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends the keys read from standard input, one per line, to gnome-shell
through mutter's remote desktop API, and answers each line with "ok" once
mutter has taken it:
    key CODE 1|0        a key (Linux input code) pressed or released
One remote desktop session serves the whole desktop session: mutter ends it
when its caller leaves the bus.
"""

import sys

from gi.repository import Gio, GLib

REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, arguments=None, reply=None):
    return bus.call_sync(REMOTE_DESKTOP, path, interface, method, arguments,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, -1, None)


session = call("/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP, "CreateSession", reply="(o)").unpack()[0]
call(session, REMOTE_DESKTOP + ".Session", "Start")


def key(code, pressed):
    call(session, REMOTE_DESKTOP + ".Session", "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, pressed)))


# Mutter drops the first key of a new session, but not always: a right Ctrl,
# pressed and released, which no input method and no program acts upon alone.
# (A Shift now and then reached IBus's Wubi table as the window took the
# keyboard, and the table switched to Latin.)
key(97, True)
key(97, False)

for line in sys.stdin:
    verb, code, pressed = line.split()
    if verb != "key":
        sys.exit(f"mutter_keyboard: cannot read {line!r}")
    key(int(code), pressed == "1")
    print("ok", flush=True)
