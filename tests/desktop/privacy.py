#!/usr/bin/env python3
"""Nothing a learner types leaves the trainer: a whole walk through the four steps under
`strace -f`, a distinctive marker typed into every box on the way.

  privacy EDITION

Checks, from the system calls of the program and every thread and child it starts:
  - no file is opened or made for writing, and none is renamed, linked or removed;
  - no socket is made but the connection to the X server and to the desktop's own
    session bus: no network, no listening;
  - the marker passes through no system call at all (as UTF-8 or UTF-16).
And, from the X server: copying out of a password box (Ctrl+C, Ctrl+Insert, Ctrl+X,
Shift+Delete, selecting with the mouse, a middle-click elsewhere, dragging its text to
another box) puts its text neither on the clipboard nor on the selection, nor into the
other box. A plain box, copied the same way, does put its text on the clipboard: the
probe itself works.
"""

import argparse
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import Desktop, Program, poll, require_tools  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES, Checks, Walker, run_checks  # noqa: E402
from stepimages import step_images, step_layouts  # noqa: E402

# Letters only, so that strace prints it as it is, and unlike anything a program says.
MARKER = "QuxPrivacyMarkerZed"  # typed into the plain boxes
PASSWORD = "QuxSecretMarkerZed"  # typed into the password boxes
PROBE = "PlainCopyProbe"  # copied from a plain box on purpose: it may be seen
# Seconds a copy attempt is watched: a plain box's copy is on the clipboard well before.
LEAK_WATCH = 1.5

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

    def __init__(self, path, allowed_sockets):
        self.faults = []
        self.calls = 0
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

    def _check(self, line, allowed_sockets):
        m = re.match(r"(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)", line)
        if not m:
            return
        call, arguments, result = m.group(2), m.group(3), m.group(4)
        succeeded = result != "?" and not result.startswith("-")
        if call in ("open", "openat", "openat2", "creat") and succeeded:
            if (call == "creat" or WRITE_FLAGS.search(arguments)) and not DEVICES.match(arguments):
                self.faults.append(f"a file opened for writing: {line[:300]}")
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
                self.faults.append(f"a connection to {where}, neither the X server nor the session bus: "
                                   f"{line[:300]}")


class PrivacyWalk:
    def __init__(self, desktop, program, edition, bin_dir, checks, shots=None):
        self.d = desktop
        self.checks = checks
        self.walker = Walker(desktop, program, edition, checks, shots, step_images(bin_dir, edition))
        self.bin_dir = bin_dir
        self.edition = edition

    def centre(self, facts, rect):
        x, y, w, h = rect
        return facts.client_position[0] + x + w // 2, facts.client_position[1] + y + h // 2

    def caught_up(self, facts, rect):
        """Waits until the box holds still on screen: the program has taken what was typed."""
        self.d.settled(self.walker.client_rect_on_screen(facts, rect), timeout=5.0)

    def holds_none(self, what):
        """Neither the clipboard nor the selection (nor a drag) comes to carry the password.
        The program takes the keys and clicks in its own time: watched for a while."""
        def leaked():
            for selection in ("CLIPBOARD", "PRIMARY", "XdndSelection"):
                text = self.d.selection(selection)
                if text is not None and PASSWORD in text:
                    return selection, text
            return None
        leak = poll(leaked, timeout=LEAK_WATCH)
        self.checks.expect(leak is None, f"{what} in a password box put its text on {leak and leak[0]}: "
                                         f"{leak and leak[1]!r}")

    def probe_plain_copy(self, name, facts, rect):
        """A plain box copied from does put its text on the clipboard: the probe sees it."""
        d = self.d
        d.click(*self.centre(facts, rect))
        d.type(PROBE)
        d.keys("ctrl+a", "ctrl+c")
        copied = poll(lambda: d.selection("CLIPBOARD") == PROBE, timeout=5.0)
        self.checks.expect(copied, f"{name}: Ctrl+A, Ctrl+C in a plain box should put {PROBE!r} on the "
                                   f"clipboard (or the probe cannot see a copy); CLIPBOARD holds "
                                   f"{d.selection('CLIPBOARD')!r}")
        d.keys("ctrl+a", "BackSpace")

    def attempt(self, what, facts, rect, action):
        """One way of copying, from a clean clipboard and selection, once the box is still."""
        for selection in ("CLIPBOARD", "PRIMARY"):
            self.d.clear_selection(selection)
        self.caught_up(facts, rect)
        action()
        self.holds_none(what)

    def try_copying(self, name, facts, rect, plain_rect):
        """Every way out of a password box: keys, mouse selection, middle-click, drag."""
        d = self.d
        x, y, w, h = rect
        left = (facts.client_position[0] + x + 4, facts.client_position[1] + y + h // 2)
        right = (facts.client_position[0] + x + w - 4, left[1])
        for keys in (("ctrl+a", "ctrl+c"), ("ctrl+a", "ctrl+Insert"), ("ctrl+a", "ctrl+x"),
                     ("ctrl+a", "shift+Delete")):
            self.attempt(f"{name}: {', '.join(keys)}", facts, rect, lambda: d.keys(*keys))
        self.attempt(f"{name}: selecting with the mouse", facts, rect, lambda: d.drag(left, right))
        before = d.screenshot()

        def paste_and_drag():
            # The selection pasted into the plain box, the selected text dragged there,
            # and the focus back in the password box, as it was for the grab before.
            d.click_button(*self.centre(facts, plain_rect), 2)
            d.click(*self.centre(facts, rect))
            d.keys("ctrl+a")
            d.drag(self.centre(facts, rect), self.centre(facts, plain_rect))
            d.click(*self.centre(facts, rect))
        self.attempt(f"{name}: a middle-click and a drag into another box", facts, rect, paste_and_drag)
        changed = d.screenshot().changed_box(before, self.walker.client_rect_on_screen(facts, plain_rect))
        self.checks.expect(changed is None, f"{name}: a middle-click and a drag from the password box changed "
                                            f"the plain box at {plain_rect}: its text went there")

    def fill(self, step, facts):
        """The marker into every box; the password boxes tried for a way to copy it."""
        fields = boxes(self.bin_dir, self.edition, step.number)
        plain = [(n, r) for n, r, secret in fields if not secret]
        if plain and any(secret for *_, secret in fields):
            self.probe_plain_copy(plain[0][0], facts, plain[0][1])
        for name, rect, secret in fields:
            self.d.click(*self.centre(facts, rect))
            self.d.type(PASSWORD if secret else MARKER)
            self.caught_up(facts, rect)
            print(f"  typed into {name}{' (password)' if secret else ''}", flush=True)
            if secret:
                self.try_copying(name, facts, rect, plain[0][1])

    def run(self):
        w, d = self.walker, self.d
        previous = None
        for step in w.steps:
            window = w.arrive(step, previous)
            facts = d.facts(window)
            w.wait_painted(step, facts)
            w.pause()
            self.fill(step, facts)
            w.save(f"privacy-{self.edition}", step)
            w.press(step, d.facts(window), "click")
            previous = window
        code = w.program.wait_exit("step 4's button was pressed")
        self.checks.expect(code == 0, f"the walk should end with exit code 0, it ended with {code}; its "
                                      f"output: {w.program.output()}")


def privacy(args):
    require_tools("strace")
    checks = Checks()
    trace = tempfile.NamedTemporaryFile(prefix="mailtrainer-strace-", suffix=".log", delete=False).name
    try:
        with Desktop(1280, 1024) as d:
            display = d.display.lstrip(":")
            allowed = {f"/tmp/.X11-unix/X{display}", f"@/tmp/.X11-unix/X{display}",
                       d.environment()["DBUS_SESSION_BUS_ADDRESS"].split("=", 1)[1]}
            # Whole buffers: a copied text may sit anywhere in what goes to the X server.
            wrapper = ["strace", "-f", "-qq", "-s", "1000000", "-o", trace]
            # A build with the leak checker would stop at exit: it cannot work under a tracer.
            quiet_leaks = {"ASAN_OPTIONS": ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0")))}
            with Program(d, os.path.join(args.bin_dir, EXECUTABLES[args.edition]), wrapper, quiet_leaks) as p:
                PrivacyWalk(d, p, args.edition, args.bin_dir, checks, args.shots).run()
        report = TraceReport(trace, allowed)
    finally:
        os.unlink(trace)
    print(f"{report.calls} system calls traced", flush=True)
    for fault in report.faults[:20]:
        checks.expect(False, fault)
    if len(report.faults) > 20:
        checks.expect(False, f"... and {len(report.faults) - 20} more")
    return checks


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shots", help="folder for a screenshot of every step with its boxes filled")
    parser.add_argument("edition", choices=EDITIONS)
    parser.set_defaults(run=privacy)
    return run_checks(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
