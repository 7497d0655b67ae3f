#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures Kestrova against the bare Qt floor window, and against TIPP10 (a
Qt Widgets typing tutor) where it is installed, under a private Xvfb.

    measure_startup.py KESTROVA FLOOR [ROUNDS]
    measure_startup.py --wine PREFIX KESTROVA.exe FLOOR.exe [ROUNDS]

With --wine, the two programs built for Windows, each in a folder with the
DLLs it loads, run under Wine in PREFIX (its Wine server kept up throughout,
as on a desktop where Wine runs already); the start and the memory are
measured as above, the memory of the whole Wine process.

Runs them in turn, ROUNDS rounds of each, each run with a fresh HOME, and
measures for each run:
  - start: from exec to the first frame painted into one of its windows, seen
    as the X DAMAGE extension reports it; warm (right after an untimed start
    of the same program), and cold (the page cache dropped before each start:
    root only, and machine-wide);
  - resident and peak memory once the window is up, and what that memory is:
    the program, Qt's libraries, other libraries, font files, the heap and
    the rest, read from /proc/PID/smaps;
  - CPU time and repaints over 10 s of idle with the focus in the input box;
  - key press to repaint: a key sent with XTEST to the first damage of the
    input box that follows it (Kestrova and the floor).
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
        # A window may be gone by the time its damage is asked for (Qt makes
        # and drops a few as it starts): nothing to watch there.
        self.display.set_error_handler(lambda error, request: None)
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


# What resident memory is made of, by what is mapped.
MEMORY_PARTS = ["program", "Qt's libraries", "other libraries", "font files", "font caches", "heap and anonymous",
                "the rest"]


def memory_part(path, program):
    if path == program:
        return "program"
    name = os.path.basename(path)
    if ".so" in name:
        return "Qt's libraries" if name.startswith("libQt6") else "other libraries"
    if name.endswith((".ttf", ".otf", ".ttc", ".pcf.gz")):
        return "font files"
    if "fontconfig" in path:
        return "font caches"
    if not path or path == "[heap]":
        return "heap and anonymous"
    return "the rest"


def memory_parts(pid, program):
    """Resident MiB by part, and by file mapped."""
    parts, files = dict.fromkeys(MEMORY_PARTS, 0.0), {}
    path = ""
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5:  # a mapping's first line
                path = fields[5] if len(fields) > 5 else ""
            elif fields[0] == "Rss:":
                mib = int(fields[1]) / 1024
                parts[memory_part(path, program)] += mib
                files[path or "[anonymous]"] = files.get(path or "[anonymous]", 0) + mib
    return parts, files


def touches_input_box(event):
    x, y, width, height = INPUT_BOX
    area = event.area
    return area.x < x + width and x < area.x + area.width and area.y < y + height and y < area.y + area.height


def drop_page_cache():
    """Whether the page cache could be dropped (root only; machine-wide)."""
    try:
        subprocess.run(["sync"], check=True)
        with open("/proc/sys/vm/drop_caches", "w") as caches:
            caches.write("3\n")
        return True
    except OSError:
        return False


class Program:
    """A program measured: its command, and the home it starts in."""

    def __init__(self, name, argv, has_input_box=True, home_template=None):
        self.name, self.argv, self.has_input_box, self.home_template = name, argv, has_input_box, home_template

    def fresh_home(self):
        home = tempfile.mkdtemp(prefix="kestrova-bench-")
        if self.home_template:
            shutil.copytree(self.home_template, home, dirs_exist_ok=True)
        return home


def tipp10(display_name):
    """TIPP10, with its lessons' database made once and its welcome off, as
    for a learner who has started it before: each run starts from a copy."""
    if not shutil.which("tipp10"):
        return None
    template = tempfile.mkdtemp(prefix="kestrova-bench-tipp10-")
    config = os.path.join(template, ".config", "TIPP10")
    os.makedirs(config)
    with open(os.path.join(config, "TIPP10.conf"), "w") as settings:
        settings.write("[main]\nlanguage_layout=us_qwerty_win\nlanguage_lesson=en_us_qwerty\ncheck_illustration=false\n")
    env = {"PATH": "/usr/bin:/bin", "DISPLAY": display_name, "HOME": template, "LANG": "C.UTF-8",
           "XDG_RUNTIME_DIR": template, "QT_QPA_PLATFORM": "xcb"}
    first = subprocess.Popen(["tipp10"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    database = os.path.join(template, ".local", "share", "TIPP10", "TIPP10", "tipp10v2.db")
    deadline = time.monotonic() + 60
    while not os.path.exists(database) and time.monotonic() < deadline:
        time.sleep(0.5)
    time.sleep(5)  # the database is filled before the window comes up
    first.terminate()
    first.wait()
    return Program("TIPP10", ["tipp10"], has_input_box=False, home_template=template)


# Set by --wine: the environment Wine runs the programs in.
WINE_ENV = None


def wine_env(prefix):
    return {"WINEPREFIX": prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


def measure(program, observer, display_name, cold=False, start_only=False):
    """The figures of one run; of its start alone if `cold` (the page cache
    dropped first) or `start_only`."""
    home = program.fresh_home()
    env = {"PATH": "/usr/bin:/bin", "DISPLAY": display_name, "HOME": home, "LANG": "C.UTF-8",
           "XDG_RUNTIME_DIR": home, "QT_QPA_PLATFORM": "xcb", **(WINE_ENV or {})}
    observer.forget_windows()
    figures = {}
    if cold:
        drop_page_cache()
    started = time.monotonic()
    process = subprocess.Popen(program.argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for now, event in observer.events(started + 20):
            if observer.is_damage(event):
                figures["start_ms"] = (now - started) * 1000
                window = event.drawable
                break
        else:
            raise RuntimeError(program.name + " painted nothing within 20 s")
        if cold or start_only:
            return figures

        # Give its window the keyboard, as a window manager would, and let it settle; then look at it idle.
        observer.pointer_to(INPUT_BOX[0] + 100, INPUT_BOX[1] + 15)
        observer.display.set_input_focus(window.id, X.RevertToParent, X.CurrentTime)
        observer.display.sync()
        for _ in observer.events(time.monotonic() + 1.5):
            pass
        figures["resident_mib"], figures["peak_mib"] = memory_mib(process.pid)
        if not WINE_ENV:
            figures["parts"], figures["files"] = memory_parts(process.pid, shutil.which(program.argv[0]))
        cpu_before = cpu_seconds(process.pid)
        repaints = 0
        for _, event in observer.events(time.monotonic() + IDLE_SECONDS):
            repaints += observer.is_damage(event)
        figures["idle_cpu_ms"] = (cpu_seconds(process.pid) - cpu_before) * 1000
        figures["idle_repaints"] = repaints

        latencies = []
        for press in range(KEY_PRESSES if program.has_input_box else 0):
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
    ("start_ms", "start to first frame, warm (ms)", 1.00),
    ("cold_start_ms", "start to first frame, cold (ms)", 1.05),
    ("resident_mib", "resident memory (MiB)", 1.02),
    ("peak_mib", "peak memory (MiB)", None),
    ("idle_cpu_ms", "CPU over 10 s idle (ms)", None),
    ("idle_repaints", "repaints over 10 s idle", None),
    ("key_to_repaint_ms", "key press to repaint (ms)", 1.00),
]


def spread(values):
    values = [value for value in values if value == value]  # not NaN
    if not values:
        return "–"
    return f"{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f}"


def median_ratio(results, name, key):
    ratios = [a[key] / b[key] for a, b in zip(results[name], results["floor"])
              if key in a and key in b and b[key] and a[key] == a[key]]
    return f"{statistics.median(ratios):.3f}" if ratios else "–"


def print_figures(results, names, rounds, cold):
    print(f"{rounds} rounds, each program in turn, each warm start after an untimed one"
          + ("" if cold else "; cold starts not measured (the page cache can be dropped by root only)") + "\n")
    header = " | ".join(f"{name} min / median / max" for name in names)
    ratios = " | ".join(f"{name} / floor" for name in names if name != "floor")
    print(f"| figure | {header} | {ratios} | goal |")
    print("|---" * (2 + len(names) + len(names) - 1) + "|")
    for key, title, goal in FIGURES:
        cells = [spread([run.get(key, float("nan")) for run in results[name]]) for name in names]
        quotients = [median_ratio(results, name, key) for name in names if name != "floor"]
        print(f"| {title} | {' | '.join(cells)} | {' | '.join(quotients)} | {f'≤ {goal:.2f}' if goal else '–'} |")


def print_memory_account(results, names):
    print("\nResident memory once the window is up, by what is mapped (MiB, medians):\n")
    print(f"| part | {' | '.join(names)} | Kestrova − floor |")
    print("|---" * (len(names) + 2) + "|")
    medians = {name: {part: statistics.median(run["parts"][part] for run in results[name]) for part in MEMORY_PARTS}
               for name in names}
    for part in MEMORY_PARTS + ["all"]:
        values = {name: sum(medians[name].values()) if part == "all" else medians[name][part] for name in names}
        cells = " | ".join(f"{values[name]:.2f}" for name in names)
        print(f"| {part} | {cells} | {values['Kestrova'] - values['floor']:+.2f} |")
    print("\nThe files whose resident share differs most between Kestrova and the floor (MiB, last round):\n")
    kestrova, floor = results["Kestrova"][-1]["files"], results["floor"][-1]["files"]
    differences = sorted(((kestrova.get(path, 0) - floor.get(path, 0), path) for path in set(kestrova) | set(floor)),
                         key=lambda item: -abs(item[0]))
    for difference, path in differences[:12]:
        print(f"- {difference:+.2f} {path}")


def main():
    global WINE_ENV
    arguments = sys.argv[1:]
    launcher = []
    if arguments[0] == "--wine":
        WINE_ENV = wine_env(os.path.abspath(arguments[1]))
        launcher = ["wine"]
        arguments = arguments[2:]
    kestrova, floor = arguments[0], arguments[1]
    rounds = int(arguments[2]) if len(arguments) > 2 else 5
    server, display_name = start_x_server(stderr=subprocess.DEVNULL)
    peer = None
    if WINE_ENV:
        subprocess.run(["wineserver", "--persistent"], env={**os.environ, **WINE_ENV}, check=True)
    try:
        observer = Observer(display_name)
        programs = [Program("Kestrova", launcher + [os.path.abspath(kestrova)]),
                    Program("floor", launcher + [os.path.abspath(floor)])]
        peer = None if WINE_ENV else tipp10(display_name)
        if peer:
            programs.append(peer)
        results = {program.name: [] for program in programs}
        cold = drop_page_cache()
        for round_number in range(rounds):
            for program in programs:
                # Each cold start drops every program's pages (its binary, its
                # fonts): an untimed start first brings this one's back, so
                # that warm means warm for every program alike.
                measure(program, observer, display_name, start_only=True)
                figures = measure(program, observer, display_name)
                if cold:
                    figures["cold_start_ms"] = measure(program, observer, display_name, cold=True)["start_ms"]
                results[program.name].append(figures)
            print(f"round {round_number + 1} of {rounds} done", file=sys.stderr)
    finally:
        if WINE_ENV:
            subprocess.run(["wineserver", "--kill"], env={**os.environ, **WINE_ENV})
        server.terminate()
        server.wait()
        if peer:
            shutil.rmtree(peer.home_template, ignore_errors=True)

    names = [program.name for program in programs]
    print_figures(results, names, rounds, cold)
    if WINE_ENV:
        return
    print_memory_account(results, names)
    if not peer:
        print("\nTIPP10 is not installed: it was not measured.")


if __name__ == "__main__":
    main()
