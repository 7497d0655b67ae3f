#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page beside the window: each drawn at scale 1 on a private X server, and
the ink of each control found in both, which must lie within 2 pixels.

    page_layout_test.py BROWSER PAGE KESTROVA
"""

import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop_session import wait_for  # noqa: E402
from kestrova_window import SKIPPED  # noqa: E402
from x_server import start_x_server  # noqa: E402

BROWSERS = {"chromium": "/usr/bin/chromium", "firefox": "/usr/bin/firefox-esr"}
TOLERANCE = 2
# Where to look for each control's ink: its place with a margin, clear of
# its neighbours (x, y, width, height); the list's caption, clear of its
# scroll bar, which each toolkit draws its own way.
REGIONS = {
    "text": (20, 18, 330, 44), "inputtext": (20, 76, 322, 42), "Label1": (356, 4, 72, 24),
    "inputsd": (396, 28, 32, 36), "Label6": (430, 36, 62, 24), "Label3": (356, 68, 64, 24),
    "texterror": (428, 60, 30, 36), "Label5": (356, 100, 90, 22), "totletime": (396, 122, 32, 32),
    "Label8": (430, 124, 40, 24), "Image1": (20, 148, 408, 266), "label4": (20, 420, 72, 24),
    "List1": (92, 420, 96, 24), "Label2": (252, 460, 200, 32),
}


def ink(picture, region):
    """The box of what is drawn in `region`, the background trimmed off."""
    x, y, width, height = region
    found = subprocess.run(["convert", picture, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-fuzz", "8%",
                            "-trim", "-format", "%w %h %X %Y", "info:"],
                           capture_output=True, text=True, check=True).stdout
    w, h, left, top = (int(value) for value in re.findall(r"[-+]?\d+", found)[:4])
    return (x + left, y + top, w, h)


def window_shot(kestrova, env, path):
    program = subprocess.Popen([kestrova], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kestrova$"],
                                                 env=env, capture_output=True, text=True).stdout.split(),
                          "the window")[0]
        time.sleep(1)
        subprocess.run(["import", "-window", window, path], env=env, check=True)
    finally:
        program.terminate()
        program.wait()


def page_shot(browser, page, env, path):
    driver = subprocess.Popen(["node", os.path.join(HERE, "page_driver.mjs"), browser, page], env=env,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        said = driver.stdout.readline()
        if said != "ready\n":
            raise SystemExit("FAIL: the page did not open: " + said)
        driver.stdin.write(f"screenshot {path}\n")
        driver.stdin.flush()
        driver.stdout.readline()
        driver.stdin.write("quit\n")
        driver.stdin.flush()
    finally:
        driver.stdin.close()
        driver.wait(timeout=30)


def main():
    browser, page, kestrova = sys.argv[1:4]
    for needed in (BROWSERS[browser], kestrova, os.path.join(os.environ["KESTROVA_NODE_MODULES"], "playwright-core")):
        if not os.path.exists(needed):
            print(f"SKIP: {needed} is missing")
            sys.exit(SKIPPED)
    folder = tempfile.mkdtemp(prefix="kestrova-layout-")
    server, display = start_x_server(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", HOME=folder, QT_QPA_PLATFORM="xcb",
                   QT_SCALE_FACTOR="1")
        window, shown_page = os.path.join(folder, "window.png"), os.path.join(folder, "page.png")
        window_shot(kestrova, env, window)
        page_shot(browser, page, env, shown_page)
        off = []
        for control, region in REGIONS.items():
            drawn, placed = ink(window, region), ink(shown_page, region)
            edges = (drawn[0], drawn[1], drawn[0] + drawn[2], drawn[1] + drawn[3])
            page_edges = (placed[0], placed[1], placed[0] + placed[2], placed[1] + placed[3])
            worst = max(abs(a - b) for a, b in zip(edges, page_edges))
            print(f"{control}: window {edges}, page {page_edges}, {worst} px apart")
            if worst > TOLERANCE:
                off.append(control)
    finally:
        server.terminate()
        server.wait()
    if off:
        print(f"FAIL: more than {TOLERANCE} px from the window: {', '.join(off)} (pictures in {folder})")
        sys.exit(1)
    subprocess.run(["rm", "-rf", folder])
    print("PASS")


if __name__ == "__main__":
    main()
