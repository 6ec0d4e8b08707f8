#!/usr/bin/env python3
"""Nothing a learner types leaves the trainer: a whole walk through the four steps under
`strace -f`, a distinctive marker typed into every box on the way.

  privacy EDITION [--guided | --speak] [--no-runtime-dir]

With --guided the program runs in guided mode, where each step's button checks the boxes:
the walk presses it until it goes on, as a learner who gives up does. With --speak the
same, its prompts spoken by a speech-dispatcher of the test's own (tests/speech), which
must be seen to have been given some.

Checks, from the system calls of the program and every thread and child it starts:
  - no file is opened or made for writing, and none is renamed, linked or removed;
    with --no-runtime-dir (XDG_RUNTIME_DIR unset, TMPDIR a folder of the test's own) a
    folder may be made in TMPDIR while Qt starts, as long as it is removed again, and
    TMPDIR is as empty after the walk as before;
  - no socket is made but the connection to the X server and to the desktop's own
    session bus, and with --speak to the speech service: no network, no listening;
  - the marker passes through no system call at all (as UTF-8 or UTF-16).
And, from the X server: copying out of a password box (Ctrl+C, Ctrl+Insert, Ctrl+X,
Shift+Delete, selecting with the mouse, a middle-click elsewhere, dragging its text to
another box) makes the program take neither the clipboard nor the selection nor a drag's
selection, and puts nothing into the other box. After each attempt a probe is copied out
of a plain box: once it is on the clipboard, the program has handled the attempt, so
whatever the attempt took is known then, and a plain box's copy is seen to work.
"""

import contextlib
import os
import re
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "speech"))

from Xlib import X, Xatom  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402
from Xlib.ext import xfixes  # noqa: E402

from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Failure, Program, poll, require_tools  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES, Walker  # noqa: E402
from speechservice import NULL_AUDIO, SpeechService  # noqa: E402
from stepimages import step_images, step_layouts  # noqa: E402

# Letters only, so that strace prints it as it is, and unlike anything a program says.
MARKER = "QuxPrivacyMarkerZed"  # typed into the plain boxes
PASSWORD = "QuxSecretMarkerZed"  # typed into the password boxes
PROBE = "PlainCopyProbe"  # copied from a plain box on purpose: it may be seen
# What a copy out of a password box could put its text on.
SELECTIONS = ("CLIPBOARD", "PRIMARY", "XdndSelection")
GUIDED_PRESSES = 10  # more than any retry count a guide gives

UNFINISHED = " <unfinished ...>"
WRITE_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
# Opening these for writing writes no file.
DEVICES = re.compile(r'^[^"]*"/dev/(null|tty|pts/\d+)"')
FS_CHANGES = ("mkdir", "mkdirat", "rename", "renameat", "renameat2", "link", "linkat", "symlink",
              "symlinkat", "unlink", "unlinkat", "rmdir", "truncate", "mknod", "mknodat")


def boxes(bin_dir, edition, step):
    """The text boxes of a step from its layout: (name, client rect, is password box)."""
    layout = step_layouts(bin_dir, edition)[step - 1]
    return [(c["name"], (c["left"], c["top"], c["width"], c["height"]), "password char" in c)
            for c in layout["controls"] if c["kind"] in ("TEdit", "TMemo")]


def utf16(text):
    """How strace shows text kept as UTF-16: each letter followed by a NUL byte."""
    return "".join(ch + "\\0" for ch in text)


class TraceReport:
    """What the system calls in an `strace -f` log did that a trainer must not."""

    def __init__(self, path, allowed_sockets, scratch=None):
        self.faults = []
        self.calls = 0
        self.scratch = scratch  # where a folder may be made, if it is removed again
        self.folders = {}  # a folder made there: the call that made it, until it is removed
        pending = {}  # thread id: the first half of a call another thread's call interrupted
        with open(path, errors="replace") as log:
            for line in log:
                line = line.rstrip("\n")
                for text in (MARKER, PASSWORD):
                    if text in line or utf16(text) in line:
                        self.faults.append(f"typed text in a system call: {line[:300]}")
                thread = line.split(" ", 1)[0]
                if line.endswith(UNFINISHED):
                    pending[thread] = line[:-len(UNFINISHED)]
                    continue
                resumed = re.match(r"\d+\s+<\.\.\. \w+ resumed>(.*)", line)
                if resumed:
                    line = pending.pop(thread, "") + resumed.group(1)
                self.calls += 1
                self._check(line, allowed_sockets)
        for made in self.folders.values():
            self.faults.append(f"a folder made and left behind: {made[:300]}")

    def _check(self, line, allowed_sockets):
        m = re.match(r"(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)", line)
        if not m:
            return
        call, arguments, result = m.group(2), m.group(3), m.group(4)
        succeeded = result != "?" and not result.startswith("-")
        if call in ("open", "openat", "openat2", "creat") and succeeded:
            if (call == "creat" or WRITE_FLAGS.search(arguments)) and not DEVICES.match(arguments):
                self.faults.append(f"a file opened for writing: {line[:300]}")
        elif call in ("mkdir", "rmdir") and succeeded and self._in_scratch(arguments):
            folder = arguments.split('"')[1]
            if call == "mkdir":
                self.folders[folder] = line
            elif self.folders.pop(folder, None) is None:
                self.faults.append(f"a folder removed that the program did not make: {line[:300]}")
        elif call in FS_CHANGES and succeeded:
            self.faults.append(f"the file system changed: {line[:300]}")
        elif call == "socket" and "AF_UNIX" not in arguments and "AF_LOCAL" not in arguments:
            self.faults.append(f"a socket other than a local one: {line[:300]}")
        elif call in ("bind", "listen"):
            self.faults.append(f"a socket made to be connected to: {line[:300]}")
        elif call == "connect" and succeeded:
            path = re.search(r'sun_path=(@?"[^"]*"|@[^,}]*)', arguments)
            where = path.group(1).replace('"', "") if path else arguments
            if where not in allowed_sockets:
                self.faults.append(f"a connection to {where}, neither the X server, the session bus nor the "
                                   f"speech service: "
                                   f"{line[:300]}")


    def _in_scratch(self, arguments):
        found = re.match(r'"([^"]*)"', arguments)
        return bool(self.scratch and found and os.path.dirname(found.group(1)) == self.scratch)


class SelectionTakers:
    """Every time a window takes one of SELECTIONS, as the X server reports it (XFixes),
    with the time the taker gave for it: the time of the input it answered."""

    def __init__(self, display_name):
        self._d = xdisplay.Display(display_name)
        if not self._d.has_extension("XFIXES"):
            raise Failure("the X server has no XFIXES extension to report who takes a selection")
        self._d.xfixes_query_version()
        self._notify = self._d.query_extension("XFIXES").first_event + xfixes.XFixesSelectionNotify
        root = self._d.screen().root
        self._names = {}
        for name in SELECTIONS:
            atom = self._d.intern_atom(name)
            self._names[atom] = name
            self._d.xfixes_select_selection_input(root, atom, xfixes.XFixesSetSelectionOwnerNotifyMask)
        self._clock = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
        self._tick = self._d.intern_atom("MAILTRAINER_TEST_CLOCK")
        self._taken = []  # (selection, time given)
        self._d.sync()

    def close(self):
        self._d.close()

    def _keep(self, event):
        if event.type != self._notify or event.sub_code != xfixes.XFixesSetSelectionOwnerNotify:
            return
        owner = event.owner if isinstance(event.owner, int) else event.owner.id
        if owner != X.NONE:
            self._taken.append((self._names.get(event.selection, event.selection), event.selection_timestamp))

    def now(self):
        """The X server's time, from the property change it reports on a window of ours."""
        self._clock.change_property(self._tick, Xatom.STRING, 8, b"")
        self._d.flush()
        while True:
            event = self._d.next_event()
            if event.type == X.PropertyNotify and event.window.id == self._clock.id:
                return event.time
            self._keep(event)

    def taken_before(self, time):
        """The selections taken for input older than time since the last call; forgets them all."""
        self._d.sync()
        while self._d.pending_events():
            self._keep(self._d.next_event())
        taken = [name for name, given in self._taken if given < time]
        self._taken.clear()
        return taken


class PrivacyWalk:
    def __init__(self, desktop, program, edition, bin_dir, takers, checks, shots=None, guided=False):
        self.d = desktop
        self.guided = guided
        self.takers = takers
        self.checks = checks
        self.walker = Walker(desktop, program, edition, checks, shots, step_images(bin_dir, edition))
        self.bin_dir = bin_dir
        self.edition = edition

    def centre(self, facts, rect):
        x, y, w, h = rect
        return facts.client_position[0] + x + w // 2, facts.client_position[1] + y + h // 2

    def caught_up(self):
        """Returns once the program has taken the input sent so far. Keys sent right after a
        click could still reach the box focused before it, and a click right after typing
        could take the last letters along."""
        for _ in range(2):  # a ping is answered before the input read with it is handled
            self.d.x.ping(self.window)

    def click(self, rect):
        """Clicks the middle of a box of the step, once the program has taken it."""
        self.d.click(*self.centre(self.facts, rect))
        self.caught_up()

    def copy_probe(self, what):
        """Copies the probe out of the plain box. Once it is on the clipboard the program has
        handled all input sent before: the X server time just before the copy is returned."""
        d = self.d
        since = self.takers.now()
        self.click(self.probe_rect)
        d.keys("ctrl+a", "ctrl+c")
        copied = poll(lambda: d.selection("CLIPBOARD") == PROBE, timeout=5.0, every=0.005)  # a cheap question
        if not copied:
            raise Failure(f"after {what}: Ctrl+A, Ctrl+C in a plain box should put {PROBE!r} on the clipboard, "
                          f"or the probe cannot tell when the program has caught up; CLIPBOARD holds "
                          f"{d.selection('CLIPBOARD')!r}")
        return since

    def attempt(self, what, rect, action):
        """One way of copying, from a clean clipboard and selection, in the
        password box clicked first; then what it made the program take."""
        for selection in ("CLIPBOARD", "PRIMARY"):
            self.d.clear_selection(selection)
        self.click(rect)
        action()
        taken = self.takers.taken_before(self.copy_probe(what))
        self.checks.expect(not taken, f"{what} in a password box made the program take {', '.join(taken)}")

    def try_copying(self, name, rect, plain_rect):
        """Every way out of a password box: keys, mouse selection, middle-click, drag."""
        d, facts = self.d, self.facts
        x, y, w, h = rect
        left = (facts.client_position[0] + x + 4, facts.client_position[1] + y + h // 2)
        right = (facts.client_position[0] + x + w - 4, left[1])
        for keys in (("ctrl+a", "ctrl+c"), ("ctrl+a", "ctrl+Insert"), ("ctrl+a", "ctrl+x"),
                     ("ctrl+a", "shift+Delete")):
            self.attempt(f"{name}: {', '.join(keys)}", rect, lambda: d.keys(*keys))
        self.attempt(f"{name}: selecting with the mouse", rect, lambda: d.drag(left, right))
        before = d.screenshot()
        # The selection pasted into the plain box, the selected text dragged there, and the
        # focus back in the password box, as it was for the grab before.
        box, plain = self.centre(facts, rect), self.centre(facts, plain_rect)

        def paste_and_drag():
            d.click_button(*plain, 2)
            self.click(rect)
            d.keys("ctrl+a")
            d.drag(box, plain)
            self.click(rect)
        self.attempt(f"{name}: a middle-click and a drag into another box", rect, paste_and_drag)
        changed = d.screenshot().changed_box(before, self.walker.client_rect_on_screen(facts, plain_rect))
        self.checks.expect(changed is None, f"{name}: a middle-click and a drag from the password box changed "
                                            f"the plain box at {plain_rect}: its text went there")

    def type_into(self, name, rect, text):
        self.click(rect)
        self.d.type(text)
        self.caught_up()
        print(f"  typed into {name}{' (password)' if text == PASSWORD else ''}", flush=True)

    def fill(self, step, facts):
        """The marker into every box; the password boxes tried for a way to copy it. The
        last plain box holds the probe while they are tried, the first takes the pastes
        and drags; the probe gives way to the marker once the tries are over."""
        self.facts = facts
        fields = boxes(self.bin_dir, self.edition, step.number)
        plain = [(n, r) for n, r, secret in fields if not secret]
        probe = plain[-1] if len(plain) > 1 and any(secret for *_, secret in fields) else None
        if probe:
            self.probe_rect = probe[1]
            self.type_into(probe[0], probe[1], PROBE)
        for name, rect, secret in fields:
            if probe and name == probe[0]:
                continue
            self.type_into(name, rect, PASSWORD if secret else MARKER)
            if secret:
                self.try_copying(name, rect, plain[0][1])
        if probe:
            self.click(probe[1])
            self.d.keys("ctrl+a", "BackSpace")
            self.type_into(probe[0], probe[1], MARKER)

    def go_on(self, step, window):
        """Presses the step's button; guided, again until the next step shows (the boxes hold
        no right answers, so only the presses the guide allows before it gives up go on)."""
        w, d = self.walker, self.d
        w.press(step, d.facts(window), "click")
        if not self.guided or step.number == len(w.steps):
            return
        following = w.steps[step.number].title
        for _ in range(GUIDED_PRESSES):
            if poll(lambda: d.find(following), timeout=1.0):
                return
            self.caught_up()
            w.press(step, d.facts(window), "click")

    def run(self):
        w, d = self.walker, self.d
        previous = None
        for step in w.steps:
            window = w.arrive(step, previous)
            self.window = window
            facts = d.facts(window)
            if self.guided:  # the band lies over the page: the pictures are not all there is to see
                d.settled(w.client_rect_on_screen(facts, (0, 0) + facts.client_size))
            else:
                w.wait_painted(step, facts)
            w.pause()
            self.fill(step, facts)
            w.save(f"privacy-{self.edition}{'-guided' if self.guided else ''}", step)
            self.go_on(step, window)
            previous = window
        code = w.program.wait_exit("step 4's button was pressed")
        self.checks.expect(code == 0, f"the walk should end with exit code 0, it ended with {code}; its "
                                      f"output: {w.program.output()}")


def privacy(args):
    require_tools("strace")
    checks = Checks()
    trace = tempfile.NamedTemporaryFile(prefix="mailtrainer-strace-", suffix=".log", delete=False).name
    scratch = tempfile.mkdtemp(prefix="mailtrainer-tmpdir-") if args.no_runtime_dir else None
    try:
        with Desktop(1280, 1024) as d:
            display = d.display.lstrip(":")
            allowed = {f"/tmp/.X11-unix/X{display}", f"@/tmp/.X11-unix/X{display}",
                       d.environment()["DBUS_SESSION_BUS_ADDRESS"].split("=", 1)[1]}
            # Whole buffers: a copied text may sit anywhere in what goes to the X server.
            wrapper = ["strace", "-f", "-qq", "-s", "1000000", "-o", trace]
            # A build with the leak checker would stop at exit: it cannot work under a tracer.
            environment = {"ASAN_OPTIONS": ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0")))}
            if scratch:
                environment.update(XDG_RUNTIME_DIR=None, TMPDIR=scratch)
            options = ("--guided",) if args.guided else ("--speak",) if args.speak else ()
            with contextlib.ExitStack() as speech:
                service = speech.enter_context(SpeechService(NULL_AUDIO)) if args.speak else None
                if service:
                    allowed.add(service.socket)
                    environment["SPEECHD_ADDRESS"] = service.address()
                takers = SelectionTakers(d.display)
                try:
                    with Program(d, os.path.join(args.bin_dir, EXECUTABLES[args.edition]), wrapper, environment,
                                 arguments=options) as p:
                        PrivacyWalk(d, p, args.edition, args.bin_dir, takers, checks, args.shots,
                                    bool(options)).run()
                finally:
                    takers.close()
                if service:
                    print(f"the speech service was given {len(service.commands())} texts", flush=True)
                    checks.expect(service.commands(), f"with --speak the speech service was given nothing: "
                                                      f"{service.log()[-2000:]}")
                    heard = service.log()
                    checks.expect(MARKER not in heard and PASSWORD not in heard,
                                  "a typed text reached the speech service")
        report = TraceReport(trace, allowed, scratch)
        if scratch:
            left = sorted(os.listdir(scratch))
            checks.expect(not left, f"without XDG_RUNTIME_DIR the walk left {left} in TMPDIR {scratch}")
    finally:
        os.unlink(trace)
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"{report.calls} system calls traced", flush=True)
    for fault in report.faults[:20]:
        checks.expect(False, fault)
    if len(report.faults) > 20:
        checks.expect(False, f"... and {len(report.faults) - 20} more")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shots", help="folder for a screenshot of every step with its boxes filled")
    parser.add_argument("edition", choices=EDITIONS)
    parser.add_argument("--no-runtime-dir", action="store_true",
                        help="walk with XDG_RUNTIME_DIR unset and TMPDIR a folder of the test's own")
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--guided", action="store_true", help="the program in guided mode")
    modes.add_argument("--speak", action="store_true", help="the program in guided mode, speaking its prompts")
    parser.set_defaults(run=privacy)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
