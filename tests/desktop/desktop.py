"""The desktop the tests run the trainer on: a virtual X server (Xvfb) with a real window
manager (openbox), the trainer started on it, and the means to read what the server and
the window manager report about its windows and to drive it with real input (XTest
through xdotool, window manager requests through wmctrl).

Every session starts its own server on a display number the server picks itself, so
tests may run in parallel, and stops everything it started, whatever happens.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

import xproto

HERE = os.path.dirname(os.path.abspath(__file__))

# Generous: a loaded CI machine running every test at once must not fail a test that
# would pass. A passing run never waits this long: everything is polled.
DEADLINE = 20.0
POLL = 0.05

# WM_NORMAL_HINTS flags
P_MIN_SIZE = 16
P_MAX_SIZE = 32


class Failure(AssertionError):
    """The desktop did not show what it should: the message says what was expected
    and what the server or window manager reported."""


def require_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise Failure(f"missing {', '.join(missing)}: scripts/install-deps installs what the "
                      "desktop tests need")


def poll(probe, timeout=DEADLINE):
    """Calls probe() until it returns something true or the deadline passes; returns the
    last result either way, so the caller can report what it saw."""
    end = time.monotonic() + timeout
    while True:
        result = probe()
        if result or time.monotonic() >= end:
            return result
        time.sleep(POLL)


def _die_with_parent():
    """Runs in a child before it starts: it gets SIGTERM should the test itself be killed,
    so no server outlives its test."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def start(argv, log, **kwargs):
    return subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            preexec_fn=_die_with_parent, **kwargs)


def stop_process(proc, timeout=5.0):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


@dataclass
class WindowFacts:
    """One top-level window as the server and the window manager report it."""
    window: int
    title: str
    map_state: str
    client_size: tuple
    client_position: tuple  # client area's top-left on the root window
    extents: tuple  # _NET_FRAME_EXTENTS: left, right, top, bottom; None before the WM framed it
    hints: tuple  # WM_NORMAL_HINTS as 18 cardinals, or None
    types: list = field(default_factory=list)
    actions: list = field(default_factory=list)
    icon_sizes: list = field(default_factory=list)

    @property
    def outer(self):
        """The frame's top-left corner: the client position less the left and top extents."""
        if self.extents is None:
            return None
        return (self.client_position[0] - self.extents[0], self.client_position[1] - self.extents[2])

    @property
    def min_size(self):
        if self.hints and self.hints[0] & P_MIN_SIZE:
            return (self.hints[5], self.hints[6])
        return None

    @property
    def max_size(self):
        if self.hints and self.hints[0] & P_MAX_SIZE:
            return (self.hints[7], self.hints[8])
        return None

    @property
    def fixed(self):
        return self.min_size is not None and self.min_size == self.max_size

    def describe(self):
        return (f"window 0x{self.window:x} {self.title!r}: {self.map_state}, client "
                f"{self.client_size[0]}x{self.client_size[1]} at {self.client_position}, frame extents "
                f"{self.extents}, outer corner {self.outer}, min size {self.min_size}, max size "
                f"{self.max_size}")


class Desktop:
    """Xvfb of the given size with openbox managing it."""

    def __init__(self, width, height):
        require_tools("Xvfb", "openbox", "xdotool", "wmctrl")
        self.width = width
        self.height = height
        self._work = tempfile.mkdtemp(prefix="mailtrainer-desktop-")
        self._xvfb = None
        self._wm = None
        self.x = None
        self.display = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.x is not None:
            self.x.close()
        stop_process(self._wm)
        stop_process(self._xvfb)
        shutil.rmtree(self._work, ignore_errors=True)
        return False

    def _start(self):
        read_end, write_end = os.pipe()
        try:
            with open(self._path("xvfb.log"), "w") as log:
                self._xvfb = start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                    f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
                                   log, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            end = time.monotonic() + DEADLINE
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(end - time.monotonic(), 0))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    raise Failure("Xvfb did not start: " + self._log("xvfb.log"))
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.x = xproto.Display(self.display)

        with open(self._path("openbox.log"), "w") as log:
            self._wm = start(["openbox", "--sm-disable", "--config-file", os.path.join(HERE, "openbox-rc.xml")],
                             log, env=self.environment())
        if not poll(self._wm_running):
            raise Failure("openbox did not start managing the screen: " + self._log("openbox.log"))

    def _wm_running(self):
        if self._wm.poll() is not None:
            raise Failure(f"openbox ended with {self._wm.returncode}: " + self._log("openbox.log"))
        check = self.x.cardinals(self.x.root, "_NET_SUPPORTING_WM_CHECK")
        return bool(check) and self.x.cardinals(check[0], "_NET_SUPPORTING_WM_CHECK") == check

    def _path(self, name):
        return os.path.join(self._work, name)

    def _log(self, name):
        with open(self._path(name), errors="replace") as f:
            return f.read().strip() or "(nothing logged)"

    def environment(self):
        """The environment of everything started on this desktop: only this display, no
        settings of the user's own."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "WAYLAND_", "DBUS_")) and k not in ("DISPLAY", "XAUTHORITY")}
        runtime = self._path("runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(DISPLAY=self.display, XAUTHORITY=self._path("no-xauthority"), LANG="C.UTF-8",
                   XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=self._path("config"),
                   XDG_CACHE_HOME=self._path("cache"), XDG_DATA_HOME=self._path("data"),
                   NO_AT_BRIDGE="1")
        env.pop("LC_ALL", None)
        return env

    # -- windows --------------------------------------------------------------------------

    def managed(self):
        """The windows the window manager manages (mapped top-levels), oldest first."""
        return list(self.x.cardinals(self.x.root, "_NET_CLIENT_LIST") or ())

    def title(self, window):
        try:
            return self.x.text(window, "_NET_WM_NAME")
        except xproto.XError:
            return None

    def managed_titles(self):
        return [self.title(w) for w in self.managed()]

    def find(self, title):
        """The managed window whose title is exactly title, or None."""
        for window in self.managed():
            if self.title(window) == title:
                return window
        return None

    def facts(self, window):
        x = self.x
        geometry = x.geometry(window)
        icon = x.cardinals(window, "_NET_WM_ICON") or ()
        sizes, i = [], 0
        while i + 1 < len(icon):
            w, h = icon[i], icon[i + 1]
            sizes.append((w, h))
            i += 2 + w * h
        return WindowFacts(
            window=window, title=self.title(window), map_state=x.map_state(window),
            client_size=geometry[2:], client_position=x.root_position(window),
            extents=x.cardinals(window, "_NET_FRAME_EXTENTS"),
            hints=x.cardinals(window, "WM_NORMAL_HINTS"),
            types=[x.atom_name(a) for a in x.cardinals(window, "_NET_WM_WINDOW_TYPE") or ()],
            actions=[x.atom_name(a) for a in x.cardinals(window, "_NET_WM_ALLOWED_ACTIONS") or ()],
            icon_sizes=sizes)

    def map_state(self, window):
        try:
            return self.x.map_state(window)
        except xproto.XError:
            return "destroyed"

    def active(self):
        active = self.x.cardinals(self.x.root, "_NET_ACTIVE_WINDOW")
        return active[0] if active else None

    def screenshot(self):
        return self.x.screenshot()

    # -- input ----------------------------------------------------------------------------

    def _run(self, *argv):
        done = subprocess.run(argv, env=self.environment(), capture_output=True, text=True, timeout=DEADLINE)
        if done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")

    def click(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"cannot click at ({x}, {y}): off the {self.width}x{self.height} screen")
        self._run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def point(self, x, y):
        """Moves the pointer there, or to the nearest point of the screen."""
        x, y = min(max(x, 0), self.width - 1), min(max(y, 0), self.height - 1)
        self._run("xdotool", "mousemove", str(x), str(y))

    def keys(self, *names):
        self._run("xdotool", "key", "--delay", "30", *names)

    def type(self, text):
        self._run("xdotool", "type", "--delay", "30", text)

    def wm_close(self, window):
        """The window manager's close, as from the title bar: _NET_CLOSE_WINDOW to openbox,
        which asks the program with WM_DELETE_WINDOW."""
        self._run("wmctrl", "-i", "-c", f"0x{window:x}")

    def wm_move_resize(self, window, x=-1, y=-1, width=-1, height=-1):
        """_NET_MOVERESIZE_WINDOW through the window manager; -1 keeps a value."""
        self._run("wmctrl", "-i", "-r", f"0x{window:x}", "-e", f"0,{x},{y},{width},{height}")


class Program:
    """An executable started on a desktop; stopped when the block ends if it still runs."""

    def __init__(self, desktop, executable):
        if not os.access(executable, os.X_OK):
            raise Failure(f"{executable} is not built")
        self.desktop = desktop
        self.name = os.path.basename(executable)
        self._log = tempfile.TemporaryFile(mode="w+")
        env = desktop.environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        self.proc = start([executable], self._log, env=env)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        stop_process(self.proc)
        self._log.close()
        return False

    def output(self):
        self._log.seek(0)
        return self._log.read().strip() or "(no output)"

    def check_running(self):
        if self.proc.poll() is not None:
            raise Failure(f"{self.name} ended unexpectedly with exit code {self.proc.returncode}; "
                          f"its output: {self.output()}")

    def wait_window(self, title):
        """Waits until a managed window has exactly this title and returns it."""
        def probe():
            self.check_running()
            return self.desktop.find(title)
        window = poll(probe)
        if not window:
            raise Failure(f"no window titled {title!r} appeared within {DEADLINE:.0f} s; the window "
                          f"manager manages {self.desktop.managed_titles()}")
        return window

    def wait_exit(self, after):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            return self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            titles = self.desktop.managed_titles()
            stop_process(self.proc)
            raise Failure(f"{self.name} still ran {DEADLINE:.0f} s after {after}; windows on screen: "
                          f"{titles}; its output: {self.output()}") from None
