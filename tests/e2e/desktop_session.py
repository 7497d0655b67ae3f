"""A private desktop for one test run: an X server, a session bus, the
accessibility bus and IBus with the Wubi 86 table, all started here and all
stopped here, in a fresh home so that no earlier typing reorders candidates."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={runtime}</listen>
  <auth>EXTERNAL</auth>
  <!-- No service directories: nothing on this bus is started on demand
       (no portals, no FUSE mounts); the session starts what it needs itself. -->
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

WUBI_ENGINE = "table:wubi-jidian86"


class DesktopSession:
    def __init__(self):
        self._processes = []
        self.root = tempfile.mkdtemp(prefix="kestrova-desktop-")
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

    def _folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _start(self, argv, **kwargs):
        log = open(os.path.join(self.root, os.path.basename(argv[0]) + ".log"), "ab")
        process = subprocess.Popen(argv, env=self.env, stdout=kwargs.pop("stdout", log), stderr=log,
                                   start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def _run(self, *argv, check=True):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, check=check, timeout=30)

    def start(self):
        self._start_x_server()
        self._start_session_bus()
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._start(["ibus-daemon", "--replace", "--panel=disable", "--emoji-extension=disable", "--config=disable"])
        self._wait_for(lambda: WUBI_ENGINE in self._run("ibus", "list-engine", check=False).stdout,
                       "IBus listing the Wubi 86 table")
        self._wait_for(lambda: self._run("ibus", "engine", WUBI_ENGINE, check=False).returncode == 0,
                       "IBus switching to the Wubi 86 table")
        return self

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        self._start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                    pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display:
            self.env["DISPLAY"] = ":" + display.readline().strip()

    def _start_session_bus(self):
        config = os.path.join(self.root, "session-bus.conf")
        with open(config, "w") as file:
            file.write(BUS_CONFIG.format(runtime=self.env["XDG_RUNTIME_DIR"]))
        bus = self._start(["dbus-daemon", "--nofork", "--config-file=" + config, "--print-address=1"],
                          stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()

    def launch(self, argv, extra_env):
        self.env.update(extra_env)
        return self._start(argv)

    def _wait_for(self, ready, what, seconds=30):
        deadline = time.monotonic() + seconds
        while not ready():
            if time.monotonic() > deadline:
                raise RuntimeError("timed out waiting for " + what)
            time.sleep(0.2)

    def xdotool(self, *args):
        self._run("xdotool", *args)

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
        shutil.rmtree(self.root, ignore_errors=True)
