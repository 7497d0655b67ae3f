#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A window of another program that, once it has the keyboard, says "active"
and keeps it for SECONDS, then closes.

    other_window.py SECONDS
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

seconds = float(sys.argv[1])
window = Gtk.Window(title="away")
window.add(Gtk.Label(label="away"))


def on_active(window, _):
    if window.is_active():
        window.disconnect(watching)
        print("active", flush=True)
        GLib.timeout_add(int(seconds * 1000), Gtk.main_quit)


watching = window.connect("notify::is-active", on_active)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
