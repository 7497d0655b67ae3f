# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop for one test run: a display (an X server, or a headless
Wayland compositor), a session bus, the accessibility bus and one input method
with its Wubi 86 tables, all started here and all stopped here, in a fresh home
so that no earlier typing reorders candidates.

    session = session_for("x11-ibus-table").start()
    ...
    session.stop()
"""

import fcntl
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty

from input_method_habits import setup_habit
from x_server import start_x_server

CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "config")
WINDOWS_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows")

# The set-ups the learner's desktop may be: display, input method, and the
# Qt input method module that reaches it (None: QT_IM_MODULE unset, and Qt
# speaks the compositor's own text-input protocol).
SETUPS = {
    "x11-ibus-table": ("x11", "ibus-table", "ibus"),
    "x11-fcitx5-wbx": ("x11", "fcitx5-wbx", "fcitx"),
    "x11-ibus-rime": ("x11", "ibus-rime", "ibus"),
    "x11-fcitx5-rime": ("x11", "fcitx5-rime", "fcitx"),
    "wayland-ibus-table": ("wayland", "ibus-table", "ibus"),
    "wayland-fcitx5-wbx": ("wayland", "fcitx5-wbx", "fcitx"),
    "wayland-fcitx5-native": ("wayland", "fcitx5-wbx", None),
    "kwin-fcitx5-native": ("kwin", "fcitx5-wbx", None),
    "kwin-ibus-table": ("kwin", "ibus-table", "ibus"),
    "gnome-ibus-table": ("gnome", "ibus-table", "ibus"),
    "gnome-ibus-native": ("gnome", "ibus-table", None),
    # Kestrova for Windows under Wine, which hands the X input method's
    # commits (XIM) to the program as a Windows input method's; fcitx5 draws
    # the code itself (over the spot), as it does by default.
    "wine-fcitx5-wbx": ("wine", "fcitx5-wbx", None),
}
# Qt's Wayland client speaks text-input-v3 from Qt 6.7 on.
NEEDS_QT = {"wayland-fcitx5-native": (6, 7), "gnome-ibus-native": (6, 7)}

IBUS_WUBI_TABLE = "table:wubi-jidian86"
# sway refuses to run as root; it runs as this unprivileged user.
COMPOSITOR_USER = "nobody"
# Orca's launcher refuses to start while another Orca of the same user runs
# anywhere on the machine, in a Debian root made for the tests too: each run's
# screen reader takes this lock first, under /dev/shm, which such a root shares
# (test-debian13.sh binds /dev into it), and holds it until its session stops.
ORCA_LOCK = "/dev/shm/kestrova-orca.lock"
# Long enough for another run's screen-reader tests, each a minute or so.
ORCA_LOCK_WAIT = 420


class TimedOut(Exception):
    pass


def wait_for(ready, what, seconds=30):
    """Polls `ready` until it gives something true, and returns that."""
    deadline = time.monotonic() + seconds
    while True:
        found = ready()
        if found:
            return found
        if time.monotonic() > deadline:
            raise TimedOut("timed out waiting for " + what)
        time.sleep(0.1)


def config_text(name, **fields):
    with open(os.path.join(CONFIG, name)) as file:
        text = file.read()
    return text.format(**fields) if fields else text


def session_for(setup, candidate_windows=False):
    """`candidate_windows`: the input method shows its candidates in windows
    of its own, as on a desktop (IBus's panel, fcitx5's classic UI)."""
    kind = {"x11": X11Session, "wayland": WaylandSession, "kwin": KWinSession,
            "gnome": GnomeSession, "wine": WineSession}[SETUPS[setup][0]]
    return kind(setup, candidate_windows)


class DesktopSession:
    """What every session has, whatever its display: the buses, the input
    method, the programs launched into it, and their stopping."""

    # Where the program writes down what its window shows, if it does
    # (kestrova_window.ReportedWindow); None: it is read over AT-SPI.
    window_report = None

    def __init__(self, setup, candidate_windows=False):
        self.setup = setup
        # Whether the learner may type the next code before the last has landed.
        self.types_ahead = setup_habit(setup, "typesAhead", True)
        self.candidate_windows = candidate_windows
        _, self.input_method, self.qt_im_module = SETUPS[setup]
        self._processes = []
        self._terminals = []

    def start(self):
        self.root = tempfile.mkdtemp(prefix="kestrova-desktop-")
        os.chmod(self.root, 0o755)
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "HOME": self._folder("home"),
            "XDG_RUNTIME_DIR": self._folder("runtime"),
            "XDG_CONFIG_HOME": self._folder("home/.config"),
            "XDG_CACHE_HOME": self._folder("home/.cache"),
            "XDG_DATA_HOME": self._folder("home/.local/share"),
            "GSETTINGS_BACKEND": "memory",
        }
        # The bus first: a desktop shell uses it from its start.
        self._start_session_bus()
        self._start_display()
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._start_input_method()
        return self

    def _start_input_method(self):
        {
            "ibus-table": self._start_ibus_table,
            "ibus-rime": self._start_ibus_rime,
            "fcitx5-wbx": lambda: self._start_fcitx5("wbx"),
            "fcitx5-rime": lambda: self._start_fcitx5("rime"),
        }[self.input_method]()

    def _folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _write(self, name, text):
        path = os.path.join(self.env["HOME"], name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)
        return path

    def _log(self, name):
        return open(os.path.join(self.root, name + ".log"), "ab")

    def _start(self, argv, env=None, log_name=None, **kwargs):
        log = self._log(log_name or os.path.basename(argv[0]))
        process = subprocess.Popen(argv, env=env or self.env, stdout=kwargs.pop("stdout", log), stderr=log,
                                   start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def _start_helper(self, argv, log_name):
        """A helper that reads lines and answers "ok" to each once done (`_tell`)."""
        return self._start(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, log_name=log_name)

    def _tell(self, helper, line, log_name):
        helper.stdin.write((line + "\n").encode())
        helper.stdin.flush()
        if helper.stdout.readline() != b"ok\n":
            raise TimedOut(f"the compositor did not take {line!r}: see {log_name}.log in {self.root}")

    def _run(self, *argv, check=True):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, check=check, timeout=30)

    def _start_session_bus(self):
        config = os.path.join(self.root, "session-bus.conf")
        with open(config, "w") as file:
            file.write(config_text("session-bus.conf", runtime=self.env["XDG_RUNTIME_DIR"]))
        bus = self._start(["dbus-daemon", "--nofork", "--config-file=" + config, "--print-address=1"],
                          stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()

    def _start_ibus(self):
        panel = "/usr/libexec/ibus-ui-gtk3" if self.candidate_windows else "disable"
        self._start(["ibus-daemon", "--replace", "--panel=" + panel, "--emoji-extension=disable", "--config=disable"])

    def _switch_ibus_engine(self, engine):
        wait_for(lambda: engine in self._run("ibus", "list-engine", check=False).stdout,
                 "IBus listing " + engine)

        # `ibus engine NAME` may report failure although it switched: read it back.
        def switched():
            self._run("ibus", "engine", engine, check=False)
            return self._run("ibus", "engine", check=False).stdout.strip() == engine
        wait_for(switched, "IBus switching to " + engine)

    def _start_ibus_table(self):
        self._start_ibus()
        self._switch_ibus_engine(IBUS_WUBI_TABLE)

    # The engine IBus types Latin letters with, as its hot key switches to.
    IBUS_KEYBOARD_LAYOUT = "xkb:us::eng"

    def input_method_off(self):
        """As the learner's hot key does: fcitx5's Ctrl+Space, or IBus
        switched from its Wubi engine to a keyboard layout."""
        if self.input_method.startswith("fcitx5"):
            self.keys("ctrl+space")
        else:
            self._engine_in_use = self._run("ibus", "engine").stdout.strip()
            self._switch_ibus_engine(self.IBUS_KEYBOARD_LAYOUT)

    def input_method_on(self):
        if self.input_method.startswith("fcitx5"):
            self.keys("ctrl+space")
        else:
            self._switch_ibus_engine(self._engine_in_use)

    def _deploy_rime(self, user_folder):
        self._write(os.path.join(user_folder, "default.custom.yaml"), config_text("rime-default.custom.yaml"))
        folder = os.path.join(self.env["HOME"], user_folder)
        self._run("rime_deployer", "--build", folder, "/usr/share/rime-data", os.path.join(folder, "build"))

    def _start_ibus_rime(self):
        self._deploy_rime(".config/ibus/rime")
        self._start_ibus()
        self._switch_ibus_engine("rime")

    def _configure_fcitx5(self, im):
        if im == "rime":
            self._deploy_rime(".local/share/fcitx5/rime")
        self._write(".config/fcitx5/profile", config_text("fcitx5-profile", im=im))
        self._write(".config/fcitx5/config", config_text("fcitx5-config"))

    # No tray or notifications, and no candidate windows unless asked for.
    def _fcitx5_argv(self):
        disabled = "kimpanel,notificationitem,notifications" + ("" if self.candidate_windows else ",classicui")
        return ["fcitx5", "--disable=" + disabled]

    def _start_fcitx5(self, im):
        self._configure_fcitx5(im)
        self._start(self._fcitx5_argv())
        self._wait_for_fcitx5()

    def _wait_for_fcitx5(self):
        wait_for(lambda: self._run("fcitx5-remote", check=False).stdout.strip() in ("1", "2"),
                 "fcitx5 answering")

    def wait_for_input_context(self, refocus=None):
        """Until the window's input context exists and has the focus: keys typed
        before then bypass the input method. (fcitx5-remote is no sign of it:
        with one shared state it answers "active" with no context at all.)
        Under load fcitx5 now and then creates the context unfocused at the
        window's start; the learner then moves the focus away and back, as
        `refocus` does. Without it, the context must come by itself."""
        if not self.input_method.startswith("fcitx5"):
            wait_for(self._ibus_context_focused, "an input context focused in IBus")
            time.sleep(1)
            return
        context = self._fcitx5_context()
        attempts = 3 if refocus else 1
        for attempt in range(attempts):
            try:
                wait_for(lambda: re.search(context, self._fcitx5_contexts()),
                         "the window's input context focused in fcitx5", 5 if refocus else 15)
                break
            except TimedOut:
                if attempt == attempts - 1:
                    raise TimedOut("timed out waiting for the window's input context focused in fcitx5: "
                                   + self._fcitx5_contexts())
                refocus()
        if not self.qt_im_module and "program:kestrova" in self._fcitx5_contexts():
            raise TimedOut("the window reached fcitx5 through its D-Bus front end: " + self._fcitx5_contexts())
        # The program's side learns of its context a moment after fcitx5; a
        # learner's first key comes later than that anyway.
        time.sleep(1)

    def _fcitx5_context(self):
        """The window's input context in fcitx5's account of them, focused.
        Through fcitx5's own Wayland front end the context has no program name:
        the window is the only client of the compositor."""
        return r"program:kestrova .*focus:1" if self.qt_im_module else r"frontend:wayland\S* .*focus:1"

    def _ibus_context_focused(self):
        address = self._run("ibus", "address", check=False).stdout.strip()
        current = self._run("gdbus", "call", "--address", address, "--dest", "org.freedesktop.IBus",
                            "--object-path", "/org/freedesktop/IBus", "--method",
                            "org.freedesktop.DBus.Properties.Get", "org.freedesktop.IBus", "CurrentInputContext",
                            check=False).stdout
        return "InputContext_" in current

    def input_contexts(self):
        """The input method's own account of its contexts, where it gives one."""
        return self._fcitx5_contexts() if self.input_method.startswith("fcitx5") else ""

    def _fcitx5_contexts(self):
        return self._run("dbus-send", "--session", "--dest=org.fcitx.Fcitx5", "--print-reply", "/controller",
                         "org.fcitx.Fcitx.Controller1.DebugInfo", check=False).stdout

    def chinese_locale(self):
        """The variables that put a program in Simplified Chinese, UTF-8: the
        locale is made here, for this session alone."""
        locales = self._folder("locales")
        if not os.path.exists(os.path.join(locales, "zh_CN.UTF-8")):
            self._run("localedef", "--inputfile=zh_CN", "--charmap=UTF-8", os.path.join(locales, "zh_CN.UTF-8"))
        return {"LOCPATH": locales, "LANG": "zh_CN.UTF-8"}

    def start_screen_reader(self):
        """Orca with its default settings, speaking Simplified Chinese through
        speech-dispatcher and espeak-ng into a null audio device; what it says
        is read from its debug file (`spoken`). Start it before the program,
        as a learner's desktop does."""
        # espeak reads ideographs as such only in a Chinese locale.
        self.env.update(self.chinese_locale())
        speech = os.path.join(self.env["HOME"], ".config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", speech)
        with open(os.path.join(speech, "speechd.conf"), "a") as file:
            file.write(config_text("speechd-audio.conf"))
        self._write(".libao", config_text("libao"))
        self._take_orca_lock()
        self._orca_log = os.path.join(self.root, "orca-debug.out")
        self._start(["orca", "--debug-file", self._line_buffered_file(self._orca_log)])
        wait_for(lambda: self.spoken(), "Orca speaking")

    def _take_orca_lock(self):
        # Read only: any user may take a lock on it, whoever made it.
        self._orca_lock = os.open(ORCA_LOCK, os.O_RDONLY | os.O_CREAT, 0o644)

        def taken():
            try:
                fcntl.flock(self._orca_lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                return False
        if not taken():
            print(f"another run's Orca is running: waiting for {ORCA_LOCK}", flush=True)
            started = time.monotonic()
            wait_for(taken, f"another run's Orca to end ({ORCA_LOCK})", ORCA_LOCK_WAIT)
            print(f"took {ORCA_LOCK} after {time.monotonic() - started:.0f} s", flush=True)

    def _line_buffered_file(self, path):
        """A terminal whose lines are copied into `path` as they come. Orca
        leaves its debug file's buffer unflushed: while Orca is idle the last
        things it said would stay there, unread. Python writes each line to a
        terminal at once."""
        leader, follower = os.openpty()
        tty.setraw(follower)  # no carriage return added to each line

        def copy():
            with open(path, "ab") as file:
                while True:
                    try:
                        data = os.read(leader, 65536)
                    except OSError:
                        return
                    if not data:
                        return
                    file.write(data)
                    file.flush()
        copying = threading.Thread(target=copy)
        copying.start()
        # The follower stays open until the session stops: the copy ends once
        # no follower is open.
        self._terminals.append((leader, follower, copying))
        return os.ttyname(follower)

    def spoken(self):
        """Everything Orca has said so far, in order."""
        try:
            with open(self._orca_log, errors="replace") as file:
                return re.findall(r"SPEECH OUTPUT: '(.*?)'", file.read())
        except FileNotFoundError:
            return []

    def launch(self, argv, extra_env):
        self.env.update(extra_env)
        if self.qt_im_module:
            self.env["QT_IM_MODULE"] = self.qt_im_module
        return self._start(argv)

    def stop(self):
        # Each was started in a process group of its own: the group takes the
        # helpers it spawned (the engine, the accessibility bus) with it.
        for process in reversed(self._processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self._processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        for leader, follower, copying in self._terminals:
            os.close(follower)
            copying.join()
            os.close(leader)
        # Once Orca has ended, another run's may start.
        if getattr(self, "_orca_lock", None) is not None:
            os.close(self._orca_lock)
        # KEEP_SESSION=1 keeps the session's folder, with every program's log, for a look after a failure.
        if os.environ.get("KEEP_SESSION"):
            print("session kept in", self.root)
            return
        shutil.rmtree(self.root, ignore_errors=True)


class X11Session(DesktopSession):
    """Xvfb with no window manager; keys and clicks from xdotool's XTEST."""

    cannot_click = None

    def _start_display(self):
        server, self.env["DISPLAY"] = start_x_server(stdout=self._log("Xvfb"), stderr=subprocess.STDOUT,
                                                     start_new_session=True)
        self._processes.append(server)

    def give_keyboard_to(self, window):
        """With no window manager the keyboard goes to the window under the pointer."""
        window.click_input_box()
        self.wait_for_input_context(refocus=lambda: self.keys("Tab", "Tab"))

    def type_text(self, text):
        self._run("xdotool", "type", "--delay", "60", text)

    def keys(self, *names):
        self._run("xdotool", "key", "--delay", "60", *names)

    def chord(self, modifiers, key, let_go):
        """`modifiers` pressed in order, `key`, then the modifiers let go of in the order `let_go`."""
        argv = ["xdotool"]
        for modifier in modifiers:
            argv += ["keydown", MODIFIER_KEYS[modifier]]
        argv += ["key", key]
        for modifier in let_go:
            argv += ["keyup", MODIFIER_KEYS[modifier]]
        self._run(*argv)

    def click(self, x, y):
        self._run("xdotool", "mousemove", str(x), str(y), "click", "1")

    # Qt on X11 does not tell a window of the keyboard going away when it
    # comes back within this many seconds.
    FOCUS_CHANGE_UNNOTICED_WITHIN = 0.1

    def away_and_back(self, seconds):
        """Another window takes the keyboard for `seconds`, then the learner
        comes back to Kestrova's: with no window manager, the focus is set
        on each window by hand. Says whether Kestrova's window was told."""
        other = self._start(["xmessage", "-geometry", "+600+500", "away"])
        try:
            other_window = wait_for(lambda: self._window_named("xmessage"), "the other window")
            self._run("xdotool", "windowfocus", other_window)
            time.sleep(seconds)
            self.focus_window_named("Kestrova")
        finally:
            os.killpg(other.pid, signal.SIGTERM)
        return seconds > self.FOCUS_CHANGE_UNNOTICED_WITHIN

    def focus_window_named(self, name):
        """Gives the window the keyboard, as a window manager does on a click."""
        self._run("xdotool", "windowfocus", wait_for(lambda: self._window_named(name), name + "'s window"))

    def _window_named(self, name):
        found = self._run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).stdout.split()
        return found[0] if found else None


MODIFIER_KEYS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


class WineSession(X11Session):
    """Kestrova for Windows under Wine on Xvfb, in a Chinese locale, with
    fcitx5 as the X input method (XIM) that Wine bridges to the program: a
    learner on Linux who drills with the Windows program. The command that
    starts it is the Windows build's emulator (tests/windows/wine.sh) and the
    program built to report what its window shows; the tests' Wine prefix
    (KESTROVA_WINE_PREFIX) is copied for this session alone."""

    def _start_display(self):
        super()._start_display()
        # Wine leaves the focus of its windows to a window manager: with none,
        # a new window (the completion message) would never have the keyboard.
        self._start(["metacity", "--sm-disable", "--compositor=none"])

    def launch(self, argv, extra_env):
        template = os.environ["KESTROVA_WINE_PREFIX"]
        subprocess.run([os.path.join(WINDOWS_TESTS, "make_prefix.sh"), template], check=True, timeout=300)
        self._prefix = os.path.join(self.root, "wine-prefix")
        shutil.copytree(template, self._prefix, symlinks=True)
        self.window_report = os.path.join(self.root, "window-report.jsonl")
        self.env.update(extra_env)
        wine = dict(self.env, **self.chinese_locale(), WINEPREFIX=self._prefix, XMODIFIERS="@im=fcitx",
                    QT_QPA_PLATFORM="windows")
        return self._start(argv + ["Z:" + self.window_report], env=wine, log_name="wine")

    def give_keyboard_to(self, window):
        """A click in the box: the window manager gives the window the keyboard."""
        window.click_input_box()
        self.wait_for_input_context()

    def _fcitx5_context(self):
        return r"frontend:xim .*focus:1"

    def stop(self):
        prefix = getattr(self, "_prefix", None)
        if prefix:
            subprocess.run(["wineserver", "--kill"], env=dict(os.environ, WINEPREFIX=prefix), timeout=30)
        super().stop()


class WaylandDesktopSession(DesktopSession):
    """A Wayland compositor, Kestrova on Qt's Wayland platform."""

    def launch(self, argv, extra_env):
        self.env["QT_QPA_PLATFORM"] = "wayland"
        return super().launch(argv, extra_env)

    def give_keyboard_to(self, window):
        """The compositor gives a new window the keyboard itself."""
        self.wait_for_input_context(refocus=lambda: None)


class WaylandSession(WaylandDesktopSession):
    """A headless sway with Kestrova on Qt's Wayland platform; keys from a
    virtual keyboard (wtype), clicks from a virtual pointer
    (wlr_virtual_pointer, built with the tests): the headless outputs have
    neither."""

    cannot_click = None
    SCREEN = (800, 600)  # sway.conf's output

    def _start_display(self):
        user = pwd.getpwnam(COMPOSITOR_USER)
        runtime = os.path.join(self.root, "compositor")
        os.makedirs(runtime, mode=0o700)
        os.chown(runtime, user.pw_uid, user.pw_gid)
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as file:
            file.write(config_text("sway.conf"))
        os.chmod(config, 0o644)
        env = {"PATH": self.env["PATH"], "HOME": runtime, "XDG_RUNTIME_DIR": runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self._start(["setpriv", "--reuid", str(user.pw_uid), "--regid", str(user.pw_gid), "--clear-groups",
                     "sway", "--config", config], env=env, log_name="sway")
        socket = wait_for(lambda: next((os.path.join(runtime, name) for name in sorted(os.listdir(runtime))
                                        if name.startswith("wayland-") and not name.endswith(".lock")), None),
                          "sway's Wayland socket")
        self.env["WAYLAND_DISPLAY"] = socket
        self._sway_socket = wait_for(lambda: next((os.path.join(runtime, name) for name in os.listdir(runtime)
                                                   if name.startswith("sway-ipc.")), None), "sway's IPC socket")
        # Each wtype is a new virtual keyboard, and when the last one goes sway
        # takes the keyboard focus from the window: one stays for the session.
        self._start(["wtype", "-s", "86400000"])
        self._pointer = self._start_helper([os.environ["KESTROVA_VIRTUAL_POINTER"], *map(str, self.SCREEN)],
                                           "pointer")

    def click(self, x, y):
        """A click at `x`, `y` in Kestrova's window (where Qt on Wayland
        places everything: it does not know where its window is)."""
        left, top = self._window_origin()
        for line in (f"move {left + x} {top + y}", "button 272 1", "button 272 0"):  # 272: the left button
            self._tell(self._pointer, line, "pointer")

    def _window_origin(self):
        """Where sway has put Kestrova's window: the top left of its content."""
        def windows(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from windows(child)
        tree = json.loads(self._run("swaymsg", "-s", self._sway_socket, "-t", "get_tree").stdout)
        window = next(node for node in windows(tree) if node.get("name") == "Kestrova")
        return window["rect"]["x"] + window["window_rect"]["x"], window["rect"]["y"] + window["window_rect"]["y"]

    def type_text(self, text):
        self._run("wtype", "-d", "60", text)

    def keys(self, *names):
        """Keys as xdotool names them: "Home", or a chord such as "ctrl+a"."""
        argv = ["wtype", "-d", "60"]
        for name in names:
            *modifiers, key = name.split("+")
            # A keyboard sends the modifier's own key as well as its state.
            for modifier in modifiers:
                argv += ["-M", modifier, "-P", MODIFIER_KEYS[modifier]]
            argv += ["-k", key]
            for modifier in reversed(modifiers):
                argv += ["-p", MODIFIER_KEYS[modifier], "-m", modifier]
        self._run(*argv)

    def chord(self, modifiers, key, let_go):
        """`modifiers` pressed in order, `key`, then the modifiers let go of in the order `let_go`."""
        argv = ["wtype", "-d", "60"]
        for modifier in modifiers:
            argv += ["-M", modifier, "-P", MODIFIER_KEYS[modifier]]
        argv += ["-k", key]
        for modifier in let_go:
            argv += ["-p", MODIFIER_KEYS[modifier], "-m", modifier]
        self._run(*argv)

    def away_and_back(self, seconds):
        """The keyboard leaves the window for `seconds`, to an empty
        workspace, and comes back: sway's own focus change."""
        self._run("swaymsg", "-s", self._sway_socket, "workspace", "away")
        time.sleep(seconds)
        self._run("swaymsg", "-s", self._sway_socket, "workspace", "1")
        return True


# Linux input event codes of the keys the tests press, by xdotool's names.
KEY_CODES = {
    **{letter: code for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44))
       for code, letter in enumerate(row, first)},
    "Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "Control_L": 29, "Shift_L": 42, "comma": 51,
    "Alt_L": 56, "space": 57, "Home": 102, "Up": 103, "Left": 105, "Right": 106, "End": 107, "Down": 108,
    "Delete": 111,
}
CHARACTER_KEYS = {" ": "space", ",": "comma"}


class DeviceKeyboardSession(WaylandDesktopSession):
    """A desktop whose compositor takes keys from an input device of its own
    offering: a helper holds the device for the whole session and reads
    "key CODE 1|0" lines, answering "ok" to each."""

    def _start_keyboard(self, argv):
        self._keyboard = self._start_helper(argv, "keyboard")

    def _key(self, name, pressed):
        self._send_to_keyboard(f"key {KEY_CODES[name]} {int(pressed)}")

    def _send_to_keyboard(self, line):
        self._tell(self._keyboard, line, "keyboard")

    def _press_and_release(self, name):
        """A key as xdotool names it: "Home", or a chord such as "ctrl+a"."""
        *modifiers, key = name.split("+")
        held = [MODIFIER_KEYS[modifier] for modifier in modifiers]
        for modifier in held:
            self._key(modifier, True)
        self._key(key, True)
        self._key(key, False)
        for modifier in reversed(held):
            self._key(modifier, False)
        time.sleep(0.06)

    def type_text(self, text):
        for character in text:
            self._press_and_release(CHARACTER_KEYS.get(character, character))

    def keys(self, *names):
        for name in names:
            self._press_and_release(name)

    def chord(self, modifiers, key, let_go):
        """`modifiers` pressed in order, `key`, then the modifiers let go of in the order `let_go`."""
        for modifier in modifiers:
            self._key(MODIFIER_KEYS[modifier], True)
        self._key(key, True)
        self._key(key, False)
        for modifier in let_go:
            self._key(MODIFIER_KEYS[modifier], False)
        time.sleep(0.06)

    def away_and_back(self, seconds):
        """Another window opens and takes the keyboard for `seconds`; when it
        closes, the compositor gives the keyboard back to Kestrova's."""
        other = self._start(["/usr/bin/python3", OTHER_WINDOW, str(seconds)],
                            env={**self.env, "GDK_BACKEND": "wayland"}, stdout=subprocess.PIPE)
        try:
            if other.stdout.readline() != b"active\n":
                raise TimedOut("the other window never took the keyboard: see python3.log in " + self.root)
            other.wait(timeout=TIMEOUT_OF_OTHER_WINDOW + seconds)
        finally:
            if other.poll() is None:
                os.killpg(other.pid, signal.SIGTERM)
        return True


OTHER_WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "other_window.py")
TIMEOUT_OF_OTHER_WINDOW = 10


class KWinSession(DeviceKeyboardSession):
    """A headless KWin (KDE Plasma's compositor) on a virtual screen; keys
    from its fake input device (kwin_fake_input). Where Qt reaches the
    input method through the compositor, KWin starts fcitx5 itself."""

    def _start_display(self):
        # Debian 12's kwin_wayland carries a file capability, which a
        # container may refuse to run; a plain copy runs, under its own name.
        kwin = os.path.join(self._folder("kwin"), "kwin_wayland")
        shutil.copy("/usr/bin/kwin_wayland", kwin)
        argv = [kwin, "--virtual", "--width", "1024", "--height", "768", "--socket", "wayland-kestrova"]
        if not self.qt_im_module:
            self._configure_fcitx5(self.input_method.removeprefix("fcitx5-"))
            launcher = os.path.join(self.root, "kwin", "input-method")
            with open(launcher, "w") as file:
                file.write("#!/bin/sh\nexec " + " ".join(self._fcitx5_argv()) + "\n")
            os.chmod(launcher, 0o755)
            argv += ["--inputmethod", launcher]
        # What KWin's scripts print goes to its log (window_origin reads it there).
        self._start(argv, env={**self.env, "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1",
                               "QT_LOGGING_RULES": "kwin_scripting=true"}, log_name="kwin")
        self.env["WAYLAND_DISPLAY"] = "wayland-kestrova"
        wait_for(lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], "wayland-kestrova")),
                 "KWin's Wayland socket")
        self._start_keyboard([os.environ["KESTROVA_FAKE_INPUT"]])

    cannot_click = None

    def launch(self, argv, extra_env):
        # A Plasma desktop draws the window's frame itself; this KWin, without
        # its decoration plug-ins, leaves that to Qt, which would shift the
        # window's content within where KWin put it.
        self.env["QT_WAYLAND_DISABLE_WINDOWDECORATION"] = "1"
        # As Plasma starts it: no platform named, Qt picks one from the
        # session's type, and on Wayland's only where its plug-in is installed.
        self.env["XDG_SESSION_TYPE"] = "wayland"
        process = DesktopSession.launch(self, argv, extra_env)
        wait_for(lambda: self._platform_plugin(process), "Kestrova loading a Qt platform plug-in")
        if "libqwayland" not in self._platform_plugin(process):
            raise TimedOut(f"Kestrova is no native Wayland window: Qt loaded {self._platform_plugin(process)}")
        return process

    @staticmethod
    def _platform_plugin(process):
        """The Qt platform plug-in the program has loaded, if any yet."""
        if process.poll() is not None:
            raise TimedOut(f"Kestrova exited with {process.returncode} on starting: see kestrova.log")
        with open(f"/proc/{process.pid}/maps") as file:
            return next((line.split("/")[-1].strip() for line in file if "/platforms/libq" in line), None)

    def click(self, x, y):
        """A click at `x`, `y` in Kestrova's window (where Qt on Wayland
        places everything: it does not know where its window is)."""
        left, top = self._window_origin()
        for line in (f"move {left + x} {top + y}", "button 272 1", "button 272 0"):  # 272: the left button
            self._send_to_keyboard(line)

    def _window_origin(self):
        """Where KWin has put Kestrova's window, from a script run in KWin."""
        self._scripts = getattr(self, "_scripts", 0) + 1
        name = f"kestrova-window-origin-{self._scripts}"
        script = os.path.join(self.root, "kwin", name + ".js")
        with open(script, "w") as file:
            file.write(config_text("kwin-window-origin.js", script=name))
        log = os.path.join(self.root, "kwin.log")
        scripting = ["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", "/Scripting",
                     "--method"]
        self._run(*scripting, "org.kde.kwin.Scripting.loadScript", script, name)
        self._run(*scripting, "org.kde.kwin.Scripting.start")

        def printed():
            with open(log, errors="replace") as file:
                found = re.search(name + r" (-?[0-9]+) (-?[0-9]+)", file.read())
            return found and (int(found.group(1)), int(found.group(2)))
        try:
            return wait_for(printed, "KWin telling where Kestrova's window is", 10)
        finally:
            self._run(*scripting, "org.kde.kwin.Scripting.unloadScript", name, check=False)

    def _start_input_method(self):
        if self.qt_im_module:
            super()._start_input_method()
        else:
            self._wait_for_fcitx5()


class GnomeSession(DeviceKeyboardSession):
    """A headless gnome-shell on a virtual monitor, which starts IBus itself
    and picks the Wubi table as its input source; keys through mutter's
    remote desktop API (mutter_keyboard.py)."""

    cannot_click = None

    # The tests' own extension (config/gnome-pointer.js), as each release of
    # the shell loads extensions: modules from 45 on, scripts before.
    EXTENSION = "kestrova-tests@kestrova.org"
    EXTENSION_FORMS = {
        "modules": ("import Clutter from 'gi://Clutter';\nimport GLib from 'gi://GLib';\nimport Gio from 'gi://Gio';\n"
                    "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';",
                    "export default class KestrovaTests extends Extension", ""),
        "scripts": ("const {Clutter, GLib, Gio} = imports.gi;", "class KestrovaTests",
                    "function init() {\n    return new KestrovaTests();\n}"),
    }

    def _install_extension(self):
        release = int(re.search(r"([0-9]+)", self._run("gnome-shell", "--version").stdout).group(1))
        imports, wrapping, entry = self.EXTENSION_FORMS["modules" if release >= 45 else "scripts"]
        folder = os.path.join(".local", "share", "gnome-shell", "extensions", self.EXTENSION)
        text = config_text("gnome-pointer.js")
        self._write(os.path.join(folder, "extension.js"),
                    text.replace("IMPORTS", imports).replace("CLASS", wrapping).replace("FUNCTION", entry))
        self._write(os.path.join(folder, "metadata.json"), json.dumps({
            "uuid": self.EXTENSION, "name": "Kestrova's tests", "description": "Window origins and clicks",
            "shell-version": [str(release)]}))

    def _start_display(self):
        # gnome-shell does not start without a system bus: an empty one serves.
        config = os.path.join(self.root, "system-bus.conf")
        with open(config, "w") as file:
            file.write(config_text("session-bus.conf", runtime=self._folder("system-bus")))
        bus = self._start(["dbus-daemon", "--nofork", "--config-file=" + config, "--print-address=1"],
                          stdout=subprocess.PIPE, log_name="system-bus")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        self._write(".config/glib-2.0/settings/keyfile",
                    config_text("gnome-settings", engine=IBUS_WUBI_TABLE, extension=self.EXTENSION))
        self._install_extension()
        self._start(["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
                     "--wayland-display", "wayland-kestrova"])
        self.env["WAYLAND_DISPLAY"] = "wayland-kestrova"
        # Until its start-up animation has run, the shell covers the screen
        # with a pane that takes every click; the overview closed before its
        # first layout stops that animation for good, and the pane stays.
        log = os.path.join(self.root, "gnome-shell.log")

        def started():
            with open(log, errors="replace") as file:
                return "GNOME Shell started at" in file.read()
        wait_for(started, "gnome-shell's start-up animation", 60)
        # The shell opens its overview once started; it takes every key until closed.
        wait_for(lambda: self._shell_property("OverviewActive") == "(<true>,)", "gnome-shell's overview", 60)
        self._run("gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                  "--method", "org.freedesktop.DBus.Properties.Set", "org.gnome.Shell", "OverviewActive", "<false>")
        wait_for(lambda: self._shell_property("OverviewActive") == "(<false>,)", "gnome-shell's overview closing")
        self._start_keyboard(["/usr/bin/python3", MUTTER_KEYBOARD])

    def launch(self, argv, extra_env):
        # Without a frame of its own drawn by Qt, the window's content starts
        # where its surface does (the shell draws none for it either).
        self.env["QT_WAYLAND_DISABLE_WINDOWDECORATION"] = "1"
        return super().launch(argv, extra_env)

    def click(self, x, y):
        """A click at `x`, `y` in Kestrova's window."""
        tests = ["gdbus", "call", "--session", "--dest", "org.kestrova.Tests", "--object-path",
                 "/org/kestrova/Tests", "--method"]
        origin = wait_for(lambda: self._run(*tests, "org.kestrova.Tests.WindowOrigin", "Kestrova",
                                            check=False).stdout.strip(), "the shell telling where the window is", 10)
        left, top = (int(number) for number in re.findall(r"-?[0-9]+", origin))
        self._run(*tests, "org.kestrova.Tests.Click", str(float(left + x)), str(float(top + y)))

    def _shell_property(self, name):
        return self._run("gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                         "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell",
                         name, check=False).stdout.strip()

    def _start_input_method(self):
        wait_for(lambda: self._run("ibus", "engine", check=False).stdout.strip() == IBUS_WUBI_TABLE,
                 "gnome-shell switching IBus to " + IBUS_WUBI_TABLE, 60)


MUTTER_KEYBOARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mutter_keyboard.py")
