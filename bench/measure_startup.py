#!/usr/bin/python3
"""Measures Kestrova against the bare Qt floor window under a private Xvfb.

    measure_startup.py KESTROVA FLOOR [ROUNDS]

Runs them in turn (a warm-up, then ROUNDS rounds of Kestrova then the floor),
each with a fresh HOME, and measures for each run:
  - start: from exec to the first frame painted into one of its windows, seen
    as the X DAMAGE extension reports it;
  - resident and peak memory once the window is up;
  - CPU time and repaints over 10 s of idle with the focus in the input box;
  - key press to repaint: a key sent with XTEST to the first damage of the
    input box that follows it.
Prints min, median and max of each figure and the median of the per-round
ratios to the floor. Prints figures only; fails on nothing.
"""

import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from x_server import start_x_server  # noqa: E402

INPUT_BOX = (24, 80, 313, 33)  # where both windows keep their input box
IDLE_SECONDS = 10
KEY_PRESSES = 16


class Observer:
    """Watches windows being created on the server and the damage done to them."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.damage_query_version()
        self.damage_objects = []
        self.display.sync()

    def events(self, until):
        """Yields (time, event) as they arrive, until the monotonic time `until`."""
        while True:
            while self.display.pending_events():
                event = self.display.next_event()
                now = time.monotonic()
                if event.type == X.CreateNotify:
                    self.damage_objects.append(event.window.damage_create(damage.DamageReportRawRectangles))
                    self.display.flush()
                yield now, event
            remaining = until - time.monotonic()
            if remaining <= 0:
                return
            select.select([self.display.fileno()], [], [], remaining)

    @staticmethod
    def is_damage(event):
        return event.__class__.__name__ == "DamageNotify"

    def forget_windows(self):
        self.damage_objects.clear()

    def key(self, keysym_name):
        keycode = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        xtest.fake_input(self.display, X.KeyPress, keycode)
        xtest.fake_input(self.display, X.KeyRelease, keycode)
        self.display.sync()

    def pointer_to(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        self.display.sync()


def cpu_seconds(pid):
    """CPU time of all the process's threads, to the nanosecond."""
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{thread}/schedstat") as schedstat:
            total += int(schedstat.read().split()[0])
    return total / 1e9


def memory_mib(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(value.split()[0]) / 1024
    return values["VmRSS"], values["VmHWM"]


def touches_input_box(event):
    x, y, width, height = INPUT_BOX
    area = event.area
    return area.x < x + width and x < area.x + area.width and area.y < y + height and y < area.y + area.height


def measure(program, observer, display_name):
    home = tempfile.mkdtemp(prefix="kestrova-bench-")
    env = {"PATH": "/usr/bin:/bin", "DISPLAY": display_name, "HOME": home, "LANG": "C.UTF-8",
           "XDG_RUNTIME_DIR": home, "QT_QPA_PLATFORM": "xcb"}
    observer.forget_windows()
    figures = {}
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for now, event in observer.events(started + 20):
            if observer.is_damage(event):
                figures["start_ms"] = (now - started) * 1000
                window = event.drawable
                break
        else:
            raise RuntimeError(program + " painted nothing within 20 s")

        # Give its window the keyboard, as a window manager would, and let it settle; then look at it idle.
        observer.pointer_to(INPUT_BOX[0] + 100, INPUT_BOX[1] + 15)
        observer.display.set_input_focus(window.id, X.RevertToParent, X.CurrentTime)
        observer.display.sync()
        for _ in observer.events(time.monotonic() + 1.5):
            pass
        figures["resident_mib"], figures["peak_mib"] = memory_mib(process.pid)
        cpu_before = cpu_seconds(process.pid)
        repaints = 0
        for _, event in observer.events(time.monotonic() + IDLE_SECONDS):
            repaints += observer.is_damage(event)
        figures["idle_cpu_ms"] = (cpu_seconds(process.pid) - cpu_before) * 1000
        figures["idle_repaints"] = repaints

        latencies = []
        for press in range(KEY_PRESSES):
            observer.key("a" if press < KEY_PRESSES // 2 else "BackSpace")
            pressed = time.monotonic()
            for now, event in observer.events(pressed + 1.0):
                if observer.is_damage(event) and touches_input_box(event):
                    latencies.append((now - pressed) * 1000)
                    break
            for _ in observer.events(time.monotonic() + 0.15):
                pass
        figures["key_to_repaint_ms"] = statistics.median(latencies) if latencies else float("nan")
    finally:
        process.terminate()
        process.wait()
        shutil.rmtree(home, ignore_errors=True)
        for _ in observer.events(time.monotonic() + 0.3):
            pass
    return figures


FIGURES = [
    ("start_ms", "start to first frame (ms)", 1.10),
    ("peak_mib", "peak memory (MiB)", 1.10),
    ("resident_mib", "resident memory (MiB)", None),
    ("idle_cpu_ms", "CPU over 10 s idle (ms)", 1.20),
    ("idle_repaints", "repaints over 10 s idle", None),
    ("key_to_repaint_ms", "key press to repaint (ms)", 1.10),
]


def main():
    kestrova, floor = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    server, display_name = start_x_server(stderr=subprocess.DEVNULL)
    try:
        observer = Observer(display_name)
        measure(kestrova, observer, display_name)  # warm-up: page cache, font cache
        measure(floor, observer, display_name)
        results = {"kestrova": [], "floor": []}
        for round_number in range(rounds):
            for name, program in (("kestrova", kestrova), ("floor", floor)):
                results[name].append(measure(program, observer, display_name))
            print(f"round {round_number + 1} of {rounds} done", file=sys.stderr)
    finally:
        server.terminate()
        server.wait()

    print(f"{rounds} rounds, Kestrova then the floor, each after a warm-up run of both\n")
    print("| figure | Kestrova min / median / max | floor min / median / max | median ratio | budget |")
    print("|---|---|---|---|---|")
    for key, title, budget in FIGURES:
        cells = []
        for name in ("kestrova", "floor"):
            values = [run[key] for run in results[name]]
            cells.append(f"{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f}")
        ratios = [a[key] / b[key] for a, b in zip(results["kestrova"], results["floor"]) if b[key]]
        ratio = f"{statistics.median(ratios):.2f}" if ratios else "–"
        limit = f"≤ {budget:.2f}" if budget else "–"
        print(f"| {title} | {cells[0]} | {cells[1]} | {ratio} | {limit} |")


if __name__ == "__main__":
    main()
