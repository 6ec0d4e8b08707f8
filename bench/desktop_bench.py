#!/usr/bin/python3
"""How soon the trainer is on screen, set against a bare Qt program, on a real X server.

Starts a private Xvfb with openbox and, alternately, the floor, the text-less window and
the trainer. The floor (bench/bare/, bare-window --button) shows what step 1 shows: a
picture of a step's size and one push button with step 1's caption, where the button is
in step 1's layout; a program that shows a word reads the system's font configuration.
The text-less window is the same program without the button, printed beside it.

Each start-up is timed from exec to the first drawing the X server reports (XDamage) in
the window with the expected title; the process's CPU time and memory are read at that
moment, resident memory split into anonymous, file-backed and shared (the X server's
shared-memory images). Then one trainer walks through its steps by real clicks (XTest),
timing each click to the next step's first drawing and reading the memory once each step
has settled (and the floor does the same with a second window of its own, shown by its
button: the floor for a click), and another types into its fields holding texts of
growing length. Last, the figures are set beside the budget's marks.

It fails only when it cannot measure.

    bench/desktop_bench.py --trainer build/bin/mailtrainer --bare build/bench/bare-window \
        --layouts build/layouts/wide [--runs 20] [--scale 2]

With --scale 2 the desktop is a 3840 x 2160 one at Xft.dpi 192, where every program draws
at twice the size, and the floor and the text-less window draw the picture's double-size
JPEG.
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

BARE_TITLE = "bare window"  # the floor's and the text-less window's
BARE_SECOND_TITLE = "bare window 2"
DEADLINE = 20.0
SETTLE = 0.7  # the trainer ignores presses in a window's first half second
TEXT_LENGTHS = (1000, 10000, 20000, 100000)
KEYSTROKES = 9
CPU_CLOCK_SCHED = 2
# The budget: start-up to step 1 drawn against the floor's, wall and CPU; peak anonymous
# memory over the walk above the floor's; a click above the floor's own click.
BUDGET_WALL = 1.2
BUDGET_CPU = 1.4
BUDGET_ANON_MIB = 25
BUDGET_CLICK_MS = 3
MEMORY_KEYS = ("VmRSS", "VmHWM", "RssAnon", "RssFile", "RssShmem")


class BenchError(Exception):
    pass


def process_cpu_seconds(pid):
    """CPU time of every thread the process has had, exited ones included."""
    clock = (~pid << 3) | CPU_CLOCK_SCHED  # the kernel's clock id for another process
    return time.clock_gettime(clock)


def memory_kib(pid):
    """Resident memory now (VmRSS) and at its peak (VmHWM), and now split into anonymous,
    file-backed and shared pages."""
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in MEMORY_KEYS:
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
        """Starts the program and waits for its first drawing: (wall s, cpu s, memory KiB)."""
        x = self.desktop.x
        x.forget_damage()
        started = time.monotonic()
        self.proc = self.desktop.spawn(self.argv, env=self.desktop.env)
        pid = self.proc.pid
        when, window = x.pump(lambda: x.take_damage(self.title, started) or self.check_alive())
        cpu = process_cpu_seconds(pid)
        memory = memory_kib(pid)
        self.window = window
        return when - started, cpu, memory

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


def bare_argv(args, button=None, *extra):
    """The bare program; with `button` (step 1's Button1 of the layout) the floor."""
    argv = [args.bare, *(["--double-size"] if args.scale == 2 else []), *extra]
    if button:
        argv += ["--button", button["caption"],
                 ",".join(str(button[k]) for k in ("left", "top", "width", "height"))]
    return argv


def settled_memory(program):
    time.sleep(SETTLE)
    return memory_kib(program.proc.pid)


def start_up(desktop, args, layouts):
    """Start-ups of the three programs, in turn; the medians, by program."""
    button = control(layouts[0], "Button1")
    programs = {
        "text-less": Program(desktop, bare_argv(args), BARE_TITLE),
        "floor": Program(desktop, bare_argv(args, button), BARE_TITLE),
        "trainer": Program(desktop, [args.trainer], layouts[0]["caption"]),
        "guided": Program(desktop, [args.trainer, "--guided"], layouts[0]["caption"]),
    }
    runs = {name: [] for name in programs}
    for run in range(args.runs + 2):  # the first rounds fill the caches and are not counted
        for name, program in programs.items():
            result = program.start()
            time.sleep(0.3)  # let it finish what it does after its first drawing
            program.stop()
            if run >= 2:
                runs[name].append(result)
    print(f"Start-up, exec to the first drawing in the window (median of {args.runs}); "
          "memory then, MiB:")
    print(f"  {'':10} {'wall ms':>8} {'CPU ms':>8} {'peak':>7} {'anon':>7} {'file':>7} {'shared':>7}")
    med = {}
    for name, results in runs.items():
        m = med[name] = {
            "wall": median([r[0] for r in results]),
            "cpu": median([r[1] for r in results]),
            **{key: median([r[2].get(key, 0) for r in results]) for key in MEMORY_KEYS},
        }
        print(f"  {name:10} {m['wall'] * 1e3:8.1f} {m['cpu'] * 1e3:8.1f} {mib(m['VmHWM']):7.1f} "
              f"{mib(m['RssAnon']):7.1f} {mib(m['RssFile']):7.1f} {mib(m['RssShmem']):7.1f}")
    for name, against in (("trainer", "floor"), ("guided", "floor"), ("floor", "text-less")):
        a, b = med[name], med[against]
        print(f"  {name} / {against}: wall {a['wall'] / b['wall']:.2f}x, CPU {a['cpu'] / b['cpu']:.2f}x, "
              f"peak {mib(a['VmHWM'] - b['VmHWM']):+.1f} MiB, anon {mib(a['RssAnon'] - b['RssAnon']):+.1f} MiB, "
              f"file {mib(a['RssFile'] - b['RssFile']):+.1f} MiB")
    wall_ratios = [t[0] / f[0] for t, f in zip(runs["trainer"], runs["floor"])]
    print(f"  trainer / floor, wall run by run: min {min(wall_ratios):.2f}, median {median(wall_ratios):.2f}, "
          f"max {max(wall_ratios):.2f}")
    return med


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


def walk(desktop, args, layouts):
    """Clicks through the steps, several times over; memory once each step has settled.
    The floor likewise, clicking its button to its second window."""
    titles = [l["caption"] for l in layouts]
    last = len(layouts)
    clicks = {n: [] for n in range(1, last)}
    memory = {n: [] for n in range(1, last + 1)}
    peak_anon = []
    x = desktop.x
    for _ in range(args.walks):
        trainer = Program(desktop, [args.trainer], titles[0])
        trainer.start()
        window = trainer.window
        for step in range(1, last + 1):
            memory[step].append(settled_memory(trainer))
            if step == last:
                break
            button = control(layouts[step - 1], "Button1")
            px, py = centre_of(x, window, button, args.scale)
            x.forget_damage()
            released = x.click(px, py)
            when, window = x.pump(lambda: x.take_damage(titles[step], released) or trainer.check_alive())
            clicks[step].append(when - released)
        peak_anon.append(max(memory[step][-1]["RssAnon"] for step in memory))
        trainer.stop()
    button = control(layouts[0], "Button1")
    floor_clicks, floor_memory = [], {"one window": [], "after the click": []}
    for _ in range(args.walks):
        bare = Program(desktop, bare_argv(args, button, "--second"), BARE_TITLE)
        bare.start()
        floor_memory["one window"].append(settled_memory(bare))
        px, py = centre_of(x, bare.window, button, args.scale)
        x.forget_damage()
        released = x.click(px, py)
        when, _ = x.pump(lambda: x.take_damage(BARE_SECOND_TITLE, released) or bare.check_alive())
        floor_clicks.append(when - released)
        floor_memory["after the click"].append(settled_memory(bare))
        bare.stop()
    print(f"Walk, click (button released) to the next step's first drawing (median of {args.walks}):")
    for step, times in clicks.items():
        print(f"  step {step} -> {step + 1}: {median(times) * 1e3:6.1f} ms   (max {max(times) * 1e3:.1f})")
    print(f"  floor, click to its second window's first drawing: {median(floor_clicks) * 1e3:6.1f} ms   "
          f"(max {max(floor_clicks) * 1e3:.1f})")
    print("Memory once settled (median), MiB: resident now, peak so far, anonymous, file-backed, shared")
    rows = [(f"step {step}", figures) for step, figures in memory.items()]
    rows += [(f"floor, {when}", figures) for when, figures in floor_memory.items()]
    for name, figures in rows:
        m = {key: mib(median([f.get(key, 0) for f in figures])) for key in MEMORY_KEYS}
        print(f"  {name:22} {m['VmRSS']:6.1f} {m['VmHWM']:6.1f} {m['RssAnon']:6.1f} {m['RssFile']:6.1f} "
              f"{m['RssShmem']:6.1f}")
    floor_anon = median([max(one["RssAnon"], two["RssAnon"])
                         for one, two in zip(floor_memory["one window"], floor_memory["after the click"])])
    print(f"  peak anonymous over the walk: {mib(median(peak_anon)):.1f} MiB, "
          f"{mib(median(peak_anon) - floor_anon):+.1f} above the floor's over its own walk")
    return {
        "clicks": [median(times) for times in clicks.values()],
        "floor click": median(floor_clicks),
        "anon above floor": median(peak_anon) - floor_anon,
    }


def budget(start, walked, scale):
    """The figures beside the budget's marks; memory has a mark at scale 1 only."""
    print("Budget:")
    lines = []
    if start:
        t, f = start["trainer"], start["floor"]
        lines.append(("step 1 drawn, wall, trainer / floor", t["wall"] / f["wall"], BUDGET_WALL, "x"))
        lines.append(("CPU until then, trainer / floor", t["cpu"] / f["cpu"], BUDGET_CPU, "x"))
    if walked and scale == 1:
        lines.append(("peak anonymous over the walk, above the floor's", mib(walked["anon above floor"]),
                      BUDGET_ANON_MIB, " MiB"))
    if walked:
        worst = max(walked["clicks"])
        lines.append(("slowest click, above the floor's", (worst - walked["floor click"]) * 1e3,
                      BUDGET_CLICK_MS, " ms"))
    for name, value, mark, unit in lines:
        print(f"  {name:50} {value:6.2f}{unit}  mark {mark}{unit}  {'within' if value <= mark else 'above'}")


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
        start = walked = None
        if args.only in (None, "start"):
            start = start_up(desktop, args, layouts)
        if args.only in (None, "walk"):
            walked = walk(desktop, args, layouts)
        if args.only in (None, "typing"):
            typing(desktop, args, layouts)
        budget(start, walked, args.scale)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BenchError as error:
        print(f"desktop_bench: cannot measure: {error}", file=sys.stderr)
        sys.exit(1)
