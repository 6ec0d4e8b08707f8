#!/usr/bin/env python3
"""The trainer in a session that is stuck or odd: it shows its first window soon, or says
in one line why it cannot, and never waits on what does not answer.

  frozen-bus EDITION --bus stopped|silent
      The session bus takes connections but never answers: its daemon stopped with
      SIGSTOP, or a socket nobody reads. Step 1 must show within FIRST_WINDOW_BOUND
      seconds of the start (the time is printed), and closing it ends the program with 0.
  silent-display
      An X display whose socket takes the connection and never answers, named by DISPLAY
      and by -display: the program gives up by itself with one line in Russian and English
      that names the display, and exit code 1, within FIRST_WINDOW_BOUND seconds (printed).
  refused-platform
      Window systems that are no learner's desktop (vnc listens on the network, linuxfb
      and eglfs take the console), by QT_QPA_PLATFORM or -platform, alone or in a list:
      one line in Russian and English naming it and exit code 2, before Qt opens anything.
      A desktop one whose plugin is missing here (windows) ends in one line with exit code 1.
  closed-pipe
      With stderr (or stdout for --version) on a pipe whose reader has gone, the program
      still ends with its own exit code instead of dying of SIGPIPE.
"""

import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from checks import Checks, argument_parser, run  # noqa: E402
from desktop import DEADLINE, Desktop, Failure, Program, poll, require_tools, start, stop_process  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES, TITLES  # noqa: E402
from platform_tests import UnservedDisplay, clean_environment, lines, run_once  # noqa: E402

# Generous, for a loaded machine: the program itself gives up on a silent display after
# four seconds and on a silent bus after one.
FIRST_WINDOW_BOUND = 10.0


def one_line_in_both_languages(err):
    said = lines(err)
    return len(said) == 1 and re.search("[а-яА-Я]", said[0]) and re.search("[a-z]{3,}", said[0])


# -- a session bus that does not answer ----------------------------------------------------

class StoppedBus:
    """A dbus-daemon of the test's own, stopped with SIGSTOP once it listens."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "stopped-bus")
        self.address = f"unix:path={self.path}"
        self._log = open(os.path.join(folder, "stopped-bus.log"), "w")
        self._proc = start(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={self.address}"],
                           self._log)
        if not poll(lambda: self._proc.poll() is not None or os.path.exists(self.path)) or self._proc.poll():
            raise Failure("the bus to be stopped did not start")
        self._proc.send_signal(signal.SIGSTOP)

    def close(self):
        self._proc.send_signal(signal.SIGCONT)
        stop_process(self._proc)
        self._log.close()


class SilentSocket:
    """A socket that takes connections (the kernel completes them) and never reads."""

    def __init__(self, path):
        self.path = path
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.bind(path)
        self._socket.listen(16)

    def close(self):
        self._socket.close()
        os.unlink(self.path)


def frozen_bus(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    with tempfile.TemporaryDirectory(prefix="mailtrainer-bus-") as folder, Desktop(1280, 1024) as d:
        if args.bus == "stopped":
            bus = StoppedBus(folder)
            address = bus.address
        else:
            bus = SilentSocket(os.path.join(folder, "silent-bus"))
            address = f"unix:path={bus.path}"
        try:
            started = time.monotonic()
            with Program(d, executable, environment={"DBUS_SESSION_BUS_ADDRESS": address}) as p:
                window = p.wait_window(TITLES[0])
                shown = time.monotonic() - started
                print(f"step 1 showed {shown:.2f} s after the start, the session bus {args.bus}", flush=True)
                checks.expect(shown < FIRST_WINDOW_BOUND,
                              f"with a {args.bus} session bus step 1 should show within {FIRST_WINDOW_BOUND:g} s, "
                              f"it took {shown:.2f} s")
                d.wm_close(window)
                code = p.wait_exit("step 1 was closed")
                checks.expect(code == 0, f"closing step 1 should end the program with 0, got {code}; its output: "
                                         f"{p.output()}")
        finally:
            bus.close()
    return checks


# -- an X display that does not answer -----------------------------------------------------

class SilentDisplay(UnservedDisplay):
    """An X display number whose socket takes connections and never answers."""

    def __enter__(self):
        super().__enter__()
        os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
        try:
            self._socket = SilentSocket(f"/tmp/.X11-unix/X{self.display.lstrip(':')}")
        except BaseException:
            super().__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self._socket.close()
        return super().__exit__(*exc)


def silent_display(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, "mailtrainer")
    with SilentDisplay() as silent:
        for what, argv, env in ((f"DISPLAY={silent.display}", [], clean_environment(DISPLAY=silent.display)),
                                (f"-display {silent.display}", ["-display", silent.display], clean_environment())):
            started = time.monotonic()
            code, _, err = run_once(executable, argv, env)
            took = time.monotonic() - started
            print(f"{what}: gave up after {took:.2f} s with exit code {code}: {err.strip()!r}", flush=True)
            checks.expect(code == 1 and one_line_in_both_languages(err) and "no display" in err
                          and silent.display in err,
                          f"{what}, a display that never answers: one line in Russian and English naming it and "
                          f"exit code 1 expected; exit code {code}, stderr {err!r}")
            checks.expect(took < FIRST_WINDOW_BOUND, f"{what}: the program should give up within "
                                                     f"{FIRST_WINDOW_BOUND:g} s, it took {took:.2f} s")
    return checks


# -- window systems that are no desktop ----------------------------------------------------

REFUSED = (
    ("vnc", [], {"QT_QPA_PLATFORM": "vnc"}),
    ("vnc", [], {"QT_QPA_PLATFORM": "vnc:size=800x600"}),
    ("vnc", ["-platform", "vnc"], {}),
    ("vnc", [], {"QT_QPA_PLATFORM": "xcb;vnc"}),
    ("linuxfb", [], {"QT_QPA_PLATFORM": "linuxfb"}),
    ("eglfs", [], {"QT_QPA_PLATFORM": "eglfs"}),
    ("nonexistent", ["-platform", "nonexistent"], {}),
)


def refused_platform(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, "mailtrainer")
    for name, argv, extra in REFUSED:
        what = " ".join([*(f"{k}={v}" for k, v in extra.items()), *argv])
        code, out, err = run_once(executable, argv, clean_environment(**extra))
        checks.expect(code == 2 and not out and one_line_in_both_languages(err) and f"«{name}»" in err
                      and "unsupported window system" in err,
                      f"{what}: one line in Russian and English refusing {name!r} and exit code 2 expected; exit "
                      f"code {code}, stdout {out!r}, stderr {err!r}")
    # A desktop the trainer runs on, whose plugin this system lacks: Qt's abort in one line.
    code, _, err = run_once(executable, ["-platform", "windows"], clean_environment())
    checks.expect(code == 1 and len(lines(err)) == 1 and "windows" in err and "einstall" not in err,
                  f"-platform windows on Linux: one line naming it and exit code 1 expected; exit code {code}, "
                  f"stderr {err!r}")
    return checks


# -- output nobody reads -------------------------------------------------------------------

CLOSED_PIPE = (
    ("no display", [], {}, "stderr", 1),
    ("a refused option", ["--bogus"], {}, "stderr", 2),
    ("a refused window system", [], {"QT_QPA_PLATFORM": "vnc"}, "stderr", 2),
    ("--version", ["--version"], {}, "stdout", 0),
)


def closed_pipe(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, "mailtrainer")
    for what, argv, extra, stream, expected in CLOSED_PIPE:
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            streams = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, stream: write_end}
            done = subprocess.run([executable, *argv], stdin=subprocess.DEVNULL, env=clean_environment(**extra),
                                  timeout=DEADLINE, **streams)
        finally:
            os.close(write_end)
        code = done.returncode
        shown = f"killed by {signal.Signals(-code).name}" if code < 0 else f"exit code {code}"
        print(f"{what}, {stream} on a closed pipe: {shown}", flush=True)
        checks.expect(code == expected, f"{what} with {stream} on a closed pipe should end with exit code "
                                        f"{expected}, it ended {shown}")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True, help="where mailtrainer and mailtrainer-compact are")
    parser.add_argument("--shots", help="unused: these tests take no pictures")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("frozen-bus")
    p.add_argument("edition", choices=EDITIONS)
    p.add_argument("--bus", choices=("stopped", "silent"), required=True)
    p.set_defaults(run=frozen_bus)
    sub.add_parser("silent-display").set_defaults(run=silent_display)
    sub.add_parser("refused-platform").set_defaults(run=refused_platform)
    sub.add_parser("closed-pipe").set_defaults(run=closed_pipe)
    require_tools("dbus-daemon")
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
