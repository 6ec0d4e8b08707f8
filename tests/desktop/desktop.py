"""The desktop the tests run the trainer on: a virtual X server (Xvfb) with a real window
manager (openbox), the trainer started on it, and the means to read what the server and
the window manager report about its windows (python3-xlib), to grab and compare what is
on screen (Pillow), and to drive it with real input (XTest through xdotool, window manager
requests through wmctrl).

Every session starts its own server on a display number the server picks itself (or the
first free one of MAILTRAINER_DISPLAYS), so tests may run in parallel, and stops
everything it started, whatever happens.
"""

import ctypes
import io
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

from PIL import Image, ImageChops
from Xlib import X, Xatom
from Xlib import display as xdisplay
from Xlib import error as xerror
from Xlib.ext import randr
from Xlib.protocol import event as xevent
from Xlib.protocol import request as xrequest

from checks import Failure  # noqa: F401  (raised here, caught by the scripts)

HERE = os.path.dirname(os.path.abspath(__file__))

# Generous: a loaded CI machine running every test at once must not fail a test that
# would pass. A passing run never waits this long: everything is polled.
DEADLINE = 20.0
POLL = 0.05

# The server repeats a held key after this many milliseconds, then at this interval.
REPEAT_DELAY = 250
REPEAT_INTERVAL = 30

# WM_NORMAL_HINTS flags
P_MIN_SIZE = 16
P_MAX_SIZE = 32


# Runs beside each other (two checkouts, a CI job next to a developer's) keep apart by
# giving each its own display numbers: MAILTRAINER_DISPLAYS=200-299 makes every server
# take the first free display of that range. Unset, the server picks any free one.
DISPLAYS_VARIABLE = "MAILTRAINER_DISPLAYS"


def display_numbers():
    text = os.environ.get(DISPLAYS_VARIABLE, "").strip()
    if not text:
        return [None]
    first, _, last = text.partition("-")
    try:
        first, last = int(first), int(last or first)
    except ValueError:
        raise Failure(f"{DISPLAYS_VARIABLE}={text!r}: give a range of display numbers, e.g. 200-299")
    if not 0 <= first <= last:
        raise Failure(f"{DISPLAYS_VARIABLE}={text!r}: give a range of display numbers, e.g. 200-299")
    return list(range(first, last + 1))


def require_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise Failure(f"missing {', '.join(missing)}: scripts/install-deps installs what the "
                      "desktop tests need")


def poll(probe, timeout=DEADLINE, every=POLL):
    """Calls probe() every `every` seconds until it returns something true or the deadline
    passes; returns the last result either way, so the caller can report what it saw."""
    end = time.monotonic() + timeout
    while True:
        result = probe()
        if result or time.monotonic() >= end:
            return result
        time.sleep(every)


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


MAP_STATES = {X.IsUnmapped: "unmapped", X.IsUnviewable: "unviewable", X.IsViewable: "viewable"}
XError = xerror.XError


def clip(rect, width, height):
    """rect = (x, y, w, h) cut to a width x height screen."""
    x, y, w, h = rect
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, width), min(y + h, height)
    return (x0, y0, max(x1 - x0, 0), max(y1 - y0, 0))


def _box(rect):
    """(x, y, w, h) as Pillow's (left, upper, right, lower)."""
    x, y, w, h = rect
    return (x, y, x + w, y + h)


class Shot:
    """A grab of the whole screen: an RGB Pillow image (.image) and the comparisons the
    tests make on it."""

    def __init__(self, image):
        self.image = image
        self.width, self.height = image.size

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def colours(self, rect, step=1):
        """The distinct colours inside rect = (x, y, w, h), sampling every step-th pixel."""
        part = self.image.crop(_box(clip(rect, self.width, self.height)))
        if step > 1:
            part = part.resize((max(part.width // step, 1), max(part.height // step, 1)), Image.NEAREST)
        return {colour for _, colour in part.getcolors(part.width * part.height or 1) or ()}

    def changed_box(self, other, rect):
        """The smallest rectangle (x, y, w, h) holding every pixel inside rect that
        differs from other's, or None when they are equal there."""
        assert (self.width, self.height) == (other.width, other.height)
        area = clip(rect, self.width, self.height)
        bbox = ImageChops.difference(self.image.crop(_box(area)), other.image.crop(_box(area))).getbbox()
        if bbox is None:
            return None
        return (area[0] + bbox[0], area[1] + bbox[1], bbox[2] - bbox[0], bbox[3] - bbox[1])

    def mismatch(self, expected, mask, at, tolerance=16):
        """How many pixels of the mask differ by more than tolerance (in any channel) from
        expected, both placed with their top-left corner at screen point at, and how many
        pixels of the mask lie on screen. Parts off screen are left out."""
        area = clip((at[0], at[1]) + expected.size, self.width, self.height)
        if not area[2] or not area[3]:
            return 0, 0
        inner = (area[0] - at[0], area[1] - at[1], area[2], area[3])
        diff = ImageChops.difference(self.image.crop(_box(area)), expected.crop(_box(inner)).convert("RGB"))
        worst = ImageChops.lighter(ImageChops.lighter(*diff.split()[:2]), diff.split()[2])
        off = worst.point(lambda v: 255 if v > tolerance else 0)
        known = mask.crop(_box(inner))
        wrong = ImageChops.multiply(off, known).histogram()[255]
        return wrong, known.histogram()[255]

    def png(self):
        out = io.BytesIO()
        self.image.save(out, "PNG")
        return out.getvalue()

    def save(self, path):
        self.image.save(path, "PNG")


class Server:
    """The X server as the tests read it: properties, geometry, map state, focus, selections
    and screen grabs, with exact values rather than the text xprop prints for people."""

    def __init__(self, name):
        self._display = xdisplay.Display(name)
        self.root = self._display.screen().root.id
        self._root = self._display.screen().root
        self._atoms = {}
        self._requestor = None
        self._pinger = None
        self._pings = 0

    def close(self):
        if self._pinger is not None:
            self._pinger.close()
        self._display.close()

    def _window(self, window):
        return self._display.create_resource_object("window", window)

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self._display.intern_atom(name)
        return self._atoms[name]

    def atom_name(self, atom):
        return self._display.get_atom_name(atom)

    def property(self, window, name):
        """(type name, format, value) of a property, or None when the window lacks it.
        The value is bytes for format 8 and a tuple of integers for formats 16 and 32."""
        prop = self._window(window).get_full_property(self.atom(name), X.AnyPropertyType)
        if prop is None:
            return None
        value = prop.value
        value = value.encode() if isinstance(value, str) else bytes(value) if prop.format == 8 else tuple(value)
        return self.atom_name(prop.property_type), prop.format, value

    def cardinals(self, window, name):
        prop = self.property(window, name)
        return None if prop is None else tuple(prop[2])

    def text(self, window, name):
        prop = self.property(window, name)
        return None if prop is None else bytes(prop[2]).decode("utf-8", errors="replace")

    def map_state(self, window):
        state = self._window(window).get_attributes().map_state
        return MAP_STATES.get(state, str(state))

    def geometry(self, window):
        """(x, y, width, height) of a window inside its parent."""
        g = self._window(window).get_geometry()
        return (g.x, g.y, g.width, g.height)

    def root_position(self, window):
        """Where the window's client area begins on the root window."""
        at = self._root.translate_coords(self._window(window), 0, 0)
        return (at.x, at.y)

    def set_resources(self, text):
        """The X resources programs read at their start (RESOURCE_MANAGER, as xrdb sets it)."""
        self._root.change_property(self.atom("RESOURCE_MANAGER"), Xatom.STRING, 8, text.encode())
        self._display.sync()

    def input_focus(self):
        focus = self._display.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def screenshot(self):
        """The whole root window."""
        g = self._root.get_geometry()
        raw = self._root.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
        if raw.depth != 24:
            raise NotImplementedError("screen grabs need a 24-bit TrueColor screen")
        return Shot(Image.frombytes("RGB", (g.width, g.height), raw.data, "raw", "BGRX"))

    def ping(self, window, timeout=DEADLINE):
        """Returns once the program owning window answers the window manager's ping
        (_NET_WM_PING), which it does from its event loop after the events before it.
        Asked over a connection of its own, which hears what is sent to the root window."""
        if self._pinger is None:
            self._pinger = xdisplay.Display(self._display.get_display_name())
            self._pinger.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
        d = self._pinger
        protocols, ping = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("_NET_WM_PING")
        self._pings += 1
        target = d.create_resource_object("window", window)
        target.send_event(xevent.ClientMessage(window=target, client_type=protocols,
                                               data=(32, [ping, self._pings, window, 0, 0])))
        d.flush()
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            while d.pending_events():
                e = d.next_event()
                if e.type == X.ClientMessage and e.client_type == protocols and \
                        list(e.data[1][:2]) == [ping, self._pings]:
                    return
            select.select([d.fileno()], [], [], POLL)
        raise Failure(f"window 0x{window:x} did not answer a ping within {timeout:.0f} s")

    def set_screen_size(self, width, height):
        """Sets the screen to width x height by RandR, as a display settings tool does: a mode
        of that size on the one output, then the screen itself. Xvfb goes no larger than the
        size it was started with."""
        root = self._root
        resources = randr.get_screen_resources(root)
        crtc, output = resources.crtcs[0], resources.outputs[0]
        mode = next((m.id for m in resources.modes if (m.width, m.height) == (width, height)), None)
        if mode is None:
            mode = randr.create_mode(root, (0, width, height) + (0,) * 10, f"{width}x{height}").mode
            randr.add_output_mode(self._display, output, mode)
        info = randr.get_crtc_info(self._display, crtc, resources.config_timestamp)

        def output_mode():
            randr.set_crtc_config(self._display, crtc, info.timestamp, 0, 0, mode, randr.Rotate_0, [output],
                                  resources.config_timestamp)

        def screen_size():  # at 96 dots per inch
            randr.set_screen_size(root, width, height, width * 254 // 960, height * 254 // 960)
        # The output always fits the screen: a shrinking screen waits for its output.
        steps = (output_mode, screen_size) if width * height < info.width * info.height else (screen_size, output_mode)
        for step in steps:
            step()
        self._display.sync()

    def clear_selection(self, name):
        """Leaves selection name (PRIMARY, CLIPBOARD) without an owner, as if never set."""
        xrequest.SetSelectionOwner(display=self._display.display, window=X.NONE,
                                   selection=self.atom(name), time=X.CurrentTime)
        self._display.sync()

    def selection(self, name, timeout=5.0):
        """The text the owner of selection name (PRIMARY, CLIPBOARD, XdndSelection) hands
        out as UTF8_STRING, or None when nobody owns it or the owner refuses."""
        d = self._display
        if self._requestor is None:
            self._requestor = self._root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        owner = d.get_selection_owner(self.atom(name))
        if (owner if isinstance(owner, int) else owner.id) == X.NONE:
            return None
        target = self.atom("MAILTRAINER_TEST_SELECTION")
        self._requestor.convert_selection(self.atom(name), self.atom("UTF8_STRING"), target, X.CurrentTime)
        d.flush()
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            while d.pending_events():
                event = d.next_event()
                if event.type == X.SelectionNotify and event.requestor.id == self._requestor.id:
                    if event.property == X.NONE:
                        return None
                    prop = self._requestor.get_full_property(target, X.AnyPropertyType)
                    if prop is None:
                        return None
                    value = prop.value
                    return value if isinstance(value, str) else bytes(value).decode("utf-8", errors="replace")
            time.sleep(POLL / 5)
        raise Failure(f"the owner of {name} did not answer within {timeout:.0f} s")


def click_input(x, y, button=1):
    """xdotool's commands for a click at (x, y)."""
    return ["mousemove", str(x), str(y), "click", "--delay", "0", str(button)]


def drag_input(start, end, button=1):
    """xdotool's commands for button pressed at start, moved to end in small steps at a
    hand's pace and released there."""
    words = ["mousemove", str(start[0]), str(start[1]), "mousedown", str(button)]
    for i in range(1, 9):
        words += ["sleep", "0.01", "mousemove", str(start[0] + (end[0] - start[0]) * i // 8),
                  str(start[1] + (end[1] - start[1]) * i // 8)]
    return words + ["mouseup", str(button)]


class Desktop:
    """Xvfb of the given size with openbox managing it."""

    def __init__(self, width, height):
        require_tools("Xvfb", "openbox", "xdotool", "wmctrl", "dbus-daemon")
        self.width = width
        self.height = height
        self._work = tempfile.mkdtemp(prefix="mailtrainer-desktop-")
        self._xvfb = None
        self._wm = None
        self._bus = None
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
        stop_process(self._bus)
        stop_process(self._xvfb)
        shutil.rmtree(self._work, ignore_errors=True)
        return False

    def stop_server(self):
        """Ends the X server under whatever runs on it, as a crash or a lost remote display
        would; the window manager goes with it."""
        self.x.close()
        self.x = None
        stop_process(self._xvfb)

    def _start(self):
        number = None
        for display in display_numbers():
            number = self._start_xvfb(display)
            if number is not None:
                break
        if number is None:
            raise Failure("Xvfb did not start" + (f" on any display of {DISPLAYS_VARIABLE}="
                                                 f"{os.environ[DISPLAYS_VARIABLE]}" if os.environ.get(DISPLAYS_VARIABLE)
                                                 else "") + ": " + self._log("xvfb.log"))
        self.display = ":" + number
        self.x = Server(self.display)
        self._start_bus()

        with open(self._path("openbox.log"), "w") as log:
            self._wm = start(["openbox", "--sm-disable", "--config-file", os.path.join(HERE, "openbox-rc.xml")],
                             log, env=self.environment())
        if not poll(self._wm_running):
            raise Failure("openbox did not start managing the screen: " + self._log("openbox.log"))

    def _start_xvfb(self, display):
        """Starts Xvfb on display (a number), or on one it picks itself (None); returns the
        number it serves, or None when it ended without serving one (the display taken)."""
        read_end, write_end = os.pipe()
        try:
            with open(self._path("xvfb.log"), "w") as log:
                self._xvfb = start(["Xvfb"] + ([f":{display}"] if display is not None else []) +
                                   ["-displayfd", str(write_end), "-screen", "0",
                                    f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset",
                                    "-ardelay", str(REPEAT_DELAY), "-arinterval", str(REPEAT_INTERVAL)],
                                   log, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            end = time.monotonic() + DEADLINE
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(end - time.monotonic(), 0))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    if display is not None:
                        try:
                            self._xvfb.wait(timeout=DEADLINE)
                            return None
                        except subprocess.TimeoutExpired:
                            pass
                    raise Failure("Xvfb did not start: " + self._log("xvfb.log"))
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        return number.decode().strip()

    def _start_bus(self):
        """A session bus of this desktop's own, so nothing Qt starts looks for the user's
        bus or launches one that writes into the user's home."""
        with open(self._path("bus.log"), "w") as log:
            self._bus = start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               f"--address=unix:path={self._path('bus')}"], log, env=self.environment())
        if not poll(lambda: self._bus.poll() is not None or os.path.exists(self._path("bus"))) \
                or self._bus.poll() is not None:
            raise Failure("the session bus did not start: " + self._log("bus.log"))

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
        """The environment of everything started on this desktop: only this display and
        its own session bus, a home of its own, no settings of the user's own."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "WAYLAND_", "DBUS_")) and k not in ("DISPLAY", "XAUTHORITY")}
        runtime, home = self._path("runtime"), self._path("home")
        for folder in (runtime, home):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        env.update(DISPLAY=self.display, HOME=home,
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={self._path('bus')}", XAUTHORITY=self._path("no-xauthority"), LANG="C.UTF-8",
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
        except XError:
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
        except XError:
            return "destroyed"

    def active(self):
        active = self.x.cardinals(self.x.root, "_NET_ACTIVE_WINDOW")
        return active[0] if active else None

    def screenshot(self):
        return self.x.screenshot()

    def set_screen_size(self, width, height):
        """A new resolution for the screen, by RandR."""
        self.x.set_screen_size(width, height)
        self.width, self.height = width, height

    def settled(self, rect, probe=lambda shot: True, timeout=DEADLINE):
        """A grab once the screen inside rect shows what probe(shot) accepts and holds
        still: two grabs in a row that probe accepts and that are equal inside rect.
        None when that did not happen before the deadline."""
        last = None

        def steady():
            nonlocal last
            shot = self.screenshot()
            if not probe(shot):
                last = None
                return None
            if last is not None and shot.changed_box(last, rect) is None:
                return shot
            last = shot
            return None
        return poll(steady, timeout)

    def selection(self, name):
        """The text on selection name (PRIMARY, CLIPBOARD, XdndSelection), or None."""
        return self.x.selection(name)

    def clear_selection(self, name):
        self.x.clear_selection(name)

    # -- input ----------------------------------------------------------------------------

    def _run(self, *argv):
        done = subprocess.run(argv, env=self.environment(), capture_output=True, text=True, timeout=DEADLINE)
        if done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")

    def click(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"cannot click at ({x}, {y}): off the {self.width}x{self.height} screen")
        self._run("xdotool", *click_input(x, y))

    def double_click(self, x, y, gap, clicks=2):
        """Two clicks (or as many as asked) at one point, gap milliseconds between them."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"cannot click at ({x}, {y}): off the {self.width}x{self.height} screen")
        self._run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(clicks), "--delay", str(gap),
                  "1")

    def point(self, x, y):
        """Moves the pointer there, or to the nearest point of the screen."""
        x, y = min(max(x, 0), self.width - 1), min(max(y, 0), self.height - 1)
        self._run("xdotool", "mousemove", str(x), str(y))

    def keys(self, *names, delay=10):
        """Presses and releases each key in turn, delay milliseconds apart."""
        self._run("xdotool", "key", "--delay", str(delay), *names)

    def hold(self, name, repeats):
        """Holds key name down until the server has repeated it that many times."""
        self.key_down(name)
        time.sleep((REPEAT_DELAY + REPEAT_INTERVAL * repeats) / 1000)
        self.key_up(name)

    def key_down(self, name):
        self._run("xdotool", "keydown", name)

    def key_up(self, name):
        self._run("xdotool", "keyup", name)

    def drag(self, start, end, button=1):
        """Presses button at start, moves to end in small steps and releases it there."""
        self._run("xdotool", *drag_input(start, end, button))

    def click_button(self, x, y, button):
        self._run("xdotool", *click_input(x, y, button))

    def type(self, text, delay=10):
        """Types text a key at a time, delay milliseconds apart: the X server queues what
        the program has yet to take, so a quick hand loses nothing."""
        self._run("xdotool", "type", "--delay", str(delay), text)

    def wm_close(self, window):
        """The window manager's close, as from the title bar: _NET_CLOSE_WINDOW to openbox,
        which asks the program with WM_DELETE_WINDOW."""
        self._run("wmctrl", "-i", "-c", f"0x{window:x}")

    def wm_caught_up(self):
        """Returns once the window manager has handled every request sent to it before: it
        handles them in turn, and says on the root window when it has changed the number of
        desktops, which is asked of it here (one desktop more or less: nothing is on them)."""
        root = self.x.root
        count = poll(lambda: self.x.cardinals(root, "_NET_NUMBER_OF_DESKTOPS"))
        if not count:
            raise Failure("the window manager does not say how many desktops there are")
        wanted = (count[0] % 2 + 1,)
        self._run("wmctrl", "-n", str(wanted[0]))
        if not poll(lambda: self.x.cardinals(root, "_NET_NUMBER_OF_DESKTOPS") == wanted):
            raise Failure(f"the window manager did not go from {count[0]} to {wanted[0]} desktops")

    def minimise(self, window):
        """Iconifies the window as its title bar's button does (WM_CHANGE_STATE to the
        window manager)."""
        self._run("xdotool", "windowminimize", str(window))

    def restore(self, window):
        """Brings a minimised window back as the task bar does (_NET_ACTIVE_WINDOW)."""
        self._run("wmctrl", "-i", "-a", f"0x{window:x}")

    def wm_move_resize(self, window, x=-1, y=-1, width=-1, height=-1):
        """_NET_MOVERESIZE_WINDOW through the window manager; -1 keeps a value."""
        self._run("wmctrl", "-i", "-r", f"0x{window:x}", "-e", f"0,{x},{y},{width},{height}")


class Program:
    """An executable started on a desktop; stopped when the block ends if it still runs."""

    def __init__(self, desktop, executable, wrapper=(), environment=None, arguments=()):
        """wrapper: a command line the executable runs under (strace, valgrind);
        environment: variables set for it beyond the desktop's own (None: unset); arguments:
        the program's own (--guided)."""
        # Under a wrapper (Wine) the executable need not be one for this system.
        if not (os.path.exists(executable) if wrapper else os.access(executable, os.X_OK)):
            raise Failure(f"{executable} is not built")
        self.desktop = desktop
        self.name = os.path.basename(executable)
        self._log = tempfile.TemporaryFile(mode="w+")
        env = desktop.environment()
        env.update(environment or {})
        env = {k: v for k, v in env.items() if v is not None}
        env["QT_QPA_PLATFORM"] = "xcb"
        self.proc = start([*wrapper, executable, *arguments], self._log, env=env)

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

    def wait_exit(self, after, timeout=DEADLINE):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            titles = self.desktop.managed_titles()
            stop_process(self.proc)
            raise Failure(f"{self.name} still ran {timeout:.0f} s after {after}; windows on screen: "
                          f"{titles}; its output: {self.output()}") from None
