# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server for one run: Xvfb on a display number it picks itself."""

import os
import subprocess


def start_x_server(**popen_options):
    """Starts Xvfb and returns its process and its display name (":N")."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), **popen_options)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        return server, ":" + pipe.readline().strip()
