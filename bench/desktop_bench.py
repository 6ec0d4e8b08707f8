#!/usr/bin/python3
"""How soon the trainer is on screen, set against a bare Qt window, on a real X server.

Starts a private Xvfb with openbox and, alternately, the bare window and the trainer.
Each start-up is timed from exec to the first drawing the X server reports (XDamage)
in the window with the expected title; the process's CPU time and peak RSS are read at
that moment. Then one trainer walks through its steps by real clicks (XTest), timing
each click to the next step's first drawing and reading the memory after each step
(and the bare window does the same with a second window of its own, the floor for a
click), and another types into its fields holding texts of growing length.

It prints figures and judges none of them; it fails only when it cannot measure.

    bench/desktop_bench.py --trainer build/bin/mailtrainer --bare build/bench/bare-window \
        --layouts build/layouts/wide [--runs 20] [--scale 2]

With --scale 2 the desktop is a 3840 x 2160 one at Xft.dpi 192, where both programs draw
at twice the size, and the bare window draws the picture's double-size JPEG.
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display
from Xlib.ext import damage, xtest
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "desktop"))
import desktop as shared_desktop  # noqa: E402

BARE_TITLE = "bare window"
BARE_SECOND_TITLE = "bare window 2"
DEADLINE = 20.0
SETTLE = 0.7  # the trainer ignores presses in a window's first half second
TEXT_LENGTHS = (1000, 10000, 20000, 100000)
KEYSTROKES = 9
CPU_CLOCK_SCHED = 2


class BenchError(Exception):
    pass


def process_cpu_seconds(pid):
    """CPU time of every thread the process has had, exited ones included."""
    clock = (~pid << 3) | CPU_CLOCK_SCHED  # the kernel's clock id for another process
    return time.clock_gettime(clock)


def memory_kib(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                figures[key] = int(value.split()[0])
    return figures


def mib(kib):
    return kib / 1024.0


class Desktop:
    """The desktop tests' own private desktop (tests/desktop/desktop.py: Xvfb, openbox and
    a session bus), with the programs this run starts on it and a watcher of their drawing."""

    def __init__(self, width=1280, height=1024, resources=None):
        self.shared = shared_desktop.Desktop(width, height)
        self.resources = resources
        self.work = tempfile.mkdtemp(prefix="mailtrainer-bench-")
        self.procs = []
        self.env = None

    def __enter__(self):
        try:
            self.shared.__enter__()
        except shared_desktop.Failure as error:
            shutil.rmtree(self.work, ignore_errors=True)
            raise BenchError(str(error)) from None
        if self.resources:
            self.shared.x.set_resources(self.resources)
        self.env = dict(self.shared.environment(), QT_QPA_PLATFORM="xcb")
        self.x = Watcher(self.shared.display)
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            shared_desktop.stop_process(proc)
        self.shared.__exit__(*exc)
        shutil.rmtree(self.work, ignore_errors=True)

    def spawn(self, argv, **kwargs):
        log = open(os.path.join(self.work, os.path.basename(argv[0]) + ".log"), "a")
        kwargs.setdefault("stdout", log)
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stderr=log, **kwargs)
        log.close()
        self.procs.append(proc)
        return proc


class Watcher:
    """One X connection that follows every new top-level window's drawing, serves the
    clipboard and sends real input."""

    def __init__(self, name):
        self.d = display.Display(name)
        # Short-lived windows vanish before their damage is set up; that is no fault.
        self.d.set_error_handler(lambda error, request: None)
        if not self.d.has_extension("DAMAGE"):
            raise BenchError("the X server has no DAMAGE extension")
        self.d.damage_query_version()
        self.damage_notify = self.d.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.atom = lambda name: self.d.intern_atom(name)
        self.utf8 = self.atom("UTF8_STRING")
        self.net_wm_name = self.atom("_NET_WM_NAME")
        self.titles = {}
        self.damages = []  # (time, window, x, y, width, height) since the last take
        self.clipboard_text = None
        self.owner = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.d.sync()

    def title(self, window):
        """The window's title, asked of the server once and then kept up to date from its
        PropertyNotify events: a round trip per drawing reported would hold up reading the
        events, and the drawings would be timed late."""
        if window in self.titles:
            return self.titles[window]
        try:
            prop = self.d.create_resource_object("window", window).get_full_property(self.net_wm_name, self.utf8)
        except Exception:
            prop = None
        title = prop.value.decode("utf-8", "replace") if prop else ""
        self.titles[window] = title
        return title

    def pump(self, until, timeout=DEADLINE):
        """Handles events until until() returns something true; returns it."""
        end = time.monotonic() + timeout
        while True:
            result = until()
            if result:
                return result
            if not self.d.pending_events():
                left = end - time.monotonic()
                if left <= 0:
                    raise BenchError("timed out waiting for the X server")
                select.select([self.d.fileno()], [], [], min(left, 0.05))
            while self.d.pending_events():
                self.handle(self.d.next_event(), time.monotonic())

    def handle(self, e, now):
        if e.type == X.CreateNotify and e.parent == self.root:
            e.window.damage_create(damage.DamageReportRawRectangles)
            e.window.change_attributes(event_mask=X.PropertyChangeMask)
            self.titles.pop(e.window.id, None)  # ids come back when a program has ended
        elif e.type == X.PropertyNotify and e.atom == self.net_wm_name:
            self.titles.pop(e.window.id, None)
        elif e.type == self.damage_notify:
            a = e.area
            self.damages.append((now, e.drawable.id, a.x, a.y, a.width, a.height))
        elif e.type == X.SelectionRequest:
            self.serve_selection(e)

    def take_damage(self, title, since, wider_than=0, within=None):
        """The time of the first drawing into a window with this title after `since`."""
        for when, window, x, y, width, height in self.damages:
            if when < since or width <= wider_than:
                continue
            if within and not (x < within[0] + within[2] and within[0] < x + width
                               and y < within[1] + within[3] and within[1] < y + height):
                continue
            if self.title(window) == title:
                return when, window
        return None

    def forget_damage(self):
        """Drops what was reported so far, including what is still on its way."""
        self.d.sync()
        while self.d.pending_events():
            self.handle(self.d.next_event(), time.monotonic())
        self.damages.clear()

    def client_origin(self, window):
        w = self.d.create_resource_object("window", window)
        t = self.root.translate_coords(w, 0, 0)
        return t.x, t.y

    # Input through XTest, as a person's mouse and keyboard would give it.
    def click(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        self.d.sync()
        time.sleep(0.03)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        return time.monotonic()

    def keycode(self, keysym_name):
        from Xlib import XK
        return self.d.keysym_to_keycode(XK.string_to_keysym(keysym_name))

    def key(self, name, modifiers=()):
        codes = [self.keycode(m) for m in modifiers]
        for code in codes:
            xtest.fake_input(self.d, X.KeyPress, code)
        code = self.keycode(name)
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()
        pressed = time.monotonic()
        xtest.fake_input(self.d, X.KeyRelease, code)
        for code in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()
        return pressed

    # The clipboard, so that long texts arrive in one paste.
    def offer_clipboard(self, text):
        self.clipboard_text = text.encode("utf-8")
        self.owner.set_selection_owner(self.atom("CLIPBOARD"), X.CurrentTime)
        self.d.sync()

    def serve_selection(self, e):
        targets = self.atom("TARGETS")
        texts = (self.utf8, self.atom("text/plain;charset=utf-8"), Xatom.STRING)
        prop = e.property or e.target
        if e.target == targets:
            e.requestor.change_property(prop, Xatom.ATOM, 32, [targets, *texts])
        elif e.target in texts and self.clipboard_text is not None:
            e.requestor.change_property(prop, e.target, 8, self.clipboard_text)
        else:
            prop = X.NONE
        reply = xevent.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                       target=e.target, property=prop)
        e.requestor.send_event(reply)
        self.d.flush()


class Program:
    def __init__(self, desktop, argv, title):
        self.desktop = desktop
        self.argv = argv
        self.title = title
        self.proc = None

    def start(self):
        """Starts the program and waits for its first drawing: (wall s, cpu s, peak KiB)."""
        x = self.desktop.x
        x.forget_damage()
        started = time.monotonic()
        self.proc = self.desktop.spawn(self.argv, env=self.desktop.env)
        pid = self.proc.pid
        when, window = x.pump(lambda: x.take_damage(self.title, started) or self.check_alive())
        cpu = process_cpu_seconds(pid)
        peak = memory_kib(pid)["VmHWM"]
        self.window = window
        return when - started, cpu, peak

    def check_alive(self):
        if self.proc.poll() is not None:
            raise BenchError(f"{self.argv[0]} ended with {self.proc.returncode} before it drew")
        return None

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(10)
        self.desktop.procs.remove(self.proc)


def median(values):
    return statistics.median(values)


def bare_argv(args, *extra):
    return [args.bare, *(["--double-size"] if args.scale == 2 else []), *extra]


def start_up(desktop, args, titles):
    bare = Program(desktop, bare_argv(args), BARE_TITLE)
    trainer = Program(desktop, [args.trainer], titles[0])
    guided = Program(desktop, [args.trainer, "--guided"], titles[0])
    figures = {"bare": [], "trainer": [], "guided": []}
    for run in range(args.runs + 2):  # the first round fills the caches and is not counted
        for name, program in (("bare", bare), ("trainer", trainer), ("guided", guided)):
            result = program.start()
            time.sleep(0.3)  # let it finish what it does after its first drawing
            program.stop()
            if run >= 2:
                figures[name].append(result)
    print(f"Start-up, exec to the first drawing in the window (median of {args.runs}):")
    print(f"  {'':10} {'wall ms':>9} {'CPU ms':>9} {'peak MiB':>9}")
    med = {}
    for name in ("bare", "trainer", "guided"):
        runs = figures[name]
        med[name] = [median([r[i] for r in runs]) for i in range(3)]
        wall, cpu, peak = med[name]
        print(f"  {name:10} {wall * 1e3:9.1f} {cpu * 1e3:9.1f} {mib(peak):9.1f}")
    b = med["bare"]
    for name in ("trainer", "guided"):  # guided: --guided, every step with its guide
        t = med[name]
        print(f"  {name + ' ratio':16} {t[0] / b[0]:9.2f}x {t[1] / b[1]:8.2f}x {mib(t[2] - b[2]):+8.1f}")
        wall_ratios = [t_[0] / b_[0] for t_, b_ in zip(figures[name], figures["bare"])]
        print(f"  {name} wall ratio run by run: min {min(wall_ratios):.2f}, median {median(wall_ratios):.2f}, "
              f"max {max(wall_ratios):.2f}")
    return b[2]


def load_layouts(folder):
    """The layouts of the steps in `folder`, in the order of the roster beside it."""
    with open(os.path.join(os.path.dirname(folder), "steps.json"), encoding="utf-8") as f:
        roster = json.load(f)
    layouts = []
    for step in roster:
        with open(os.path.join(folder, step["layout"] + ".json"), encoding="utf-8") as f:
            layouts.append(json.load(f))
    return layouts


def control(layout, name):
    for c in layout["controls"]:
        if c["name"] == name:
            return c
    raise BenchError(f"{layout['name']} has no {name}")


def centre_of(x, window, c, scale):
    ox, oy = x.client_origin(window)
    return ox + int((c["left"] + c["width"] / 2) * scale), oy + int((c["top"] + c["height"] / 2) * scale)


def walk(desktop, args, layouts, bare_peak):
    """Clicks through the steps, several times over; memory after each step."""
    titles = [l["caption"] for l in layouts]
    last = len(layouts)
    clicks = {n: [] for n in range(1, last)}
    memory = {n: [] for n in range(1, last + 1)}
    x = desktop.x
    for _ in range(args.walks):
        trainer = Program(desktop, [args.trainer], titles[0])
        trainer.start()
        window = trainer.window
        pid = trainer.proc.pid
        for step in range(1, last + 1):
            time.sleep(SETTLE)
            memory[step].append(memory_kib(pid))
            if step == last:
                break
            button = control(layouts[step - 1], "Button1")
            px, py = centre_of(x, window, button, args.scale)
            x.forget_damage()
            released = x.click(px, py)
            when, window = x.pump(lambda: x.take_damage(titles[step], released) or trainer.check_alive())
            clicks[step].append(when - released)
        trainer.stop()
    floor = []
    for _ in range(args.walks):
        bare = Program(desktop, bare_argv(args, "--second"), BARE_TITLE)
        bare.start()
        time.sleep(SETTLE)
        px, py = x.client_origin(bare.window)
        x.forget_damage()
        released = x.click(px + 100, py + 100)
        when, _ = x.pump(lambda: x.take_damage(BARE_SECOND_TITLE, released) or bare.check_alive())
        floor.append(when - released)
        bare.stop()
    print(f"Walk, click (button released) to the next step's first drawing (median of {args.walks}):")
    for step, times in clicks.items():
        print(f"  step {step} -> {step + 1}: {median(times) * 1e3:6.1f} ms   (max {max(times) * 1e3:.1f})")
    print(f"  bare window, click to a second window's first drawing: {median(floor) * 1e3:6.1f} ms   "
          f"(max {max(floor) * 1e3:.1f})")
    print("Memory, each step settled (median): RSS now / peak so far, and the peak above the bare window's")
    for step, figures in memory.items():
        rss = median([f["VmRSS"] for f in figures])
        hwm = median([f["VmHWM"] for f in figures])
        print(f"  step {step}: {mib(rss):5.1f} / {mib(hwm):5.1f} MiB   peak {mib(hwm - bare_peak):+5.1f} MiB")


def typing(desktop, args, layouts):
    """Keystroke to drawn, in fields already holding a long text (pasted in one go)."""
    titles = [l["caption"] for l in layouts]
    x = desktop.x
    trainer = Program(desktop, [args.trainer], titles[0])
    trainer.start()
    window = trainer.window
    for step in (1, 2):  # on to step 3, where the letter is written
        time.sleep(SETTLE)
        x.forget_damage()
        released = x.click(*centre_of(x, window, control(layouts[step - 1], "Button1"), args.scale))
        _, window = x.pump(lambda: x.take_damage(titles[step], released) or trainer.check_alive())
    time.sleep(SETTLE)
    fields = [("Edit (one line)", control(layouts[2], "Edit1")), ("Memo (one paragraph)", control(layouts[2], "Memo1"))]
    words = "письмо другу о погоде и новостях "
    print(f"Typing, key pressed to drawn, in step 3 (median of {KEYSTROKES} keys):")
    print(f"  {'characters':>10} " + " ".join(f"{name:>22}" for name, _ in fields))
    rows = {n: [] for n in TEXT_LENGTHS}
    for name, field in fields:
        for length in TEXT_LENGTHS:
            text = (words * (length // len(words) + 1))[:length]
            x.click(*centre_of(x, window, field, args.scale))
            x.key("a", ("Control_L",))
            x.key("Delete")
            x.offer_clipboard(text)
            x.key("v", ("Control_L",))
            settled = time.monotonic() + 1.0  # the paste lays out the whole text once
            x.pump(lambda: time.monotonic() >= settled)
            x.key("End", ("Control_L",))
            times = []
            rect = tuple(v * args.scale for v in (field["left"], field["top"], field["width"], field["height"]))
            for _ in range(KEYSTROKES):
                time.sleep(0.12)
                x.forget_damage()
                pressed = x.key("x")
                when, _ = x.pump(lambda: x.take_damage(titles[2], pressed, wider_than=2, within=rect)
                                 or trainer.check_alive(), timeout=5)
                times.append(when - pressed)
            rows[length].append(median(times))
    for length in TEXT_LENGTHS:
        print(f"  {length:10} " + " ".join(f"{t * 1e3:19.1f} ms" for t in rows[length]))
    trainer.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trainer", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--layouts", required=True, help="the trainer's layout folder (TFORM1.json ...)")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--walks", type=int, default=5)
    parser.add_argument("--only", choices=("start", "walk", "typing"))
    parser.add_argument("--scale", type=int, choices=(1, 2), default=1,
                        help="the desktop's scale: 2 is a 3840 x 2160 desktop at Xft.dpi 192")
    args = parser.parse_args()
    layouts = load_layouts(args.layouts)
    print(f"{os.path.basename(args.trainer)} on {os.cpu_count()} cores, allowed {len(os.sched_getaffinity(0))}, "
          f"desktop scale {args.scale}")
    scaled = {"width": 3840, "height": 2160, "resources": "Xft.dpi:\t192\n"} if args.scale == 2 else {}
    with Desktop(**scaled) as desktop:
        bare_peak = 0
        if args.only in (None, "start"):
            bare_peak = start_up(desktop, args, [l["caption"] for l in layouts])
        if args.only in (None, "walk"):
            if not bare_peak:
                bare = Program(desktop, bare_argv(args), BARE_TITLE)
                bare_peak = bare.start()[2]
                bare.stop()
            walk(desktop, args, layouts, bare_peak)
        if args.only in (None, "typing"):
            typing(desktop, args, layouts)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BenchError as error:
        print(f"desktop_bench: cannot measure: {error}", file=sys.stderr)
        sys.exit(1)
