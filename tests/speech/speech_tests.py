#!/usr/bin/env python3
"""The program's speaker (speak-prompts) against a real speech-dispatcher with espeak-ng,
started by each test in a folder of its own, and against services that fail it. The
service's log (level 5 holds every command a client sends) shows what reached it.

  speech_tests.py --driver build/bin/speak-prompts spoken|no-audio|silent-socket|no-service|screen-reader
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from checks import Checks, Failure, argument_parser, run  # noqa: E402
from speechservice import DEADLINE, NULL_AUDIO, SpeechService  # noqa: E402


PROMPTS = ["Шаг 2 из 4. Напишите своё имя, например: Анна.",
           "Здесь нажимать не нужно. Нужное место обведено жёлтым.",
           "Нажмите «Отправить».",
           "Молодец! Шаг 4 из 4."]


class SilentSocket:
    """A Unix socket that takes every connection and never answers."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="mailtrainer-silent-")
        self.path = os.path.join(self.work, "speechd.sock")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(8)
        self.taken = []
        self._thread = threading.Thread(target=self._take, daemon=True)
        self._thread.start()

    def _take(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.taken.append(connection)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.server.close()
        for connection in self.taken:
            connection.close()
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def address(self):
        return "unix_socket:" + self.path


class FakeAccessibilityBus:
    """org.a11y.Bus on the session bus saying whether a screen reader runs, as the
    accessibility bus launcher does once Orca has said so."""

    SCRIPT = r"""
import sys
from gi.repository import Gio, GLib
enabled = sys.argv[1] == "on"
node = Gio.DBusNodeInfo.new_for_xml('''<node><interface name="org.a11y.Status">
  <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  <property name="IsEnabled" type="b" access="readwrite"/></interface></node>''')
def get(connection, sender, path, interface, name):
    return GLib.Variant("b", enabled)
def acquired(connection, name):
    print("owned", flush=True)
def bus_acquired(connection, name):
    connection.register_object("/org/a11y/bus", node.interfaces[0], None, get, None)
Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired, None)
GLib.MainLoop().run()
"""

    def __init__(self, screen_reader):
        self.proc = subprocess.Popen([sys.executable, "-c", self.SCRIPT, "on" if screen_reader else "off"],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)

    def __enter__(self):
        if self.proc.stdout.readline().strip() != "owned":
            raise Failure("the stand-in accessibility bus could not take its name on the session bus")
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(5)
        return False


class Driven:
    """One run of speak-prompts: its lines, exit code and wall time."""

    def __init__(self, driver, address, prompts, ready=True):
        self.prompts = prompts
        env = dict(os.environ, SPEECHD_ADDRESS=address, QT_QPA_PLATFORM="offscreen")
        started = time.monotonic()
        try:
            done = subprocess.run([driver, *(["--ready"] if ready else []), *prompts], env=env,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"speak-prompts still ran {DEADLINE:.0f} s after it started: its caller "
                          "was kept waiting by the speech service") from None
        self.seconds = time.monotonic() - started
        self.code = done.returncode
        self.lines = done.stdout.decode("utf-8", "replace").splitlines()
        self.errors = done.stderr.decode("utf-8", "replace")
        print(f"  speak-prompts ({self.seconds:.1f} s, exit code {self.code}):\n    " + "\n    ".join(self.lines),
              flush=True)

    def fates(self, prompt):
        return [line.split(":", 1)[0] for line in self.lines if line.endswith(": " + prompt)]

    def figure(self, name):
        for line in self.lines:
            if line.startswith(name + ": "):
                return int(line.split()[1])
        raise Failure(f"speak-prompts reported no {name!r}: {self.lines}")


def expect_unblocked(checks, driven):
    """Every prompt ended one way or the other, and the caller's thread never waited."""
    checks.expect(driven.code == 0, f"speak-prompts ended with exit code {driven.code}: {driven.errors}")
    for prompt in driven.prompts:
        checks.expect(len(driven.fates(prompt)) == 1 and driven.fates(prompt)[0] in ("accepted", "dropped"),
                      f"{prompt!r} was neither taken nor dropped: {driven.fates(prompt)}")
    # The GUI thread waiting on the service would wait at least as long as the service
    # takes to list its voices; one that never answers would keep it for good.
    stalled = driven.figure("stalled")
    checks.expect(stalled < 2000, f"the caller's thread went {stalled} ms without its timer: it waited on the service")


def drive(args, address, prompts, ready=True):
    return Driven(args.driver, address, prompts, ready)


def test_spoken(args):
    checks = Checks("spoken")
    with SpeechService(NULL_AUDIO) as service:
        driven = drive(args, service.address(), PROMPTS[:2])
        expect_unblocked(checks, driven)
        for prompt in PROMPTS[:2]:
            checks.expect(driven.fates(prompt) == ["accepted"], f"{prompt!r}: {driven.fates(prompt)}")
        commands = service.commands()
        said = [c for c in commands if c in PROMPTS]
        checks.expect(said == PROMPTS[:2], f"the service got the prompts {said}, not {PROMPTS[:2]}")
        # What was in force at the first prompt: a Russian voice, slower than its own rate.
        before = commands[:commands.index(PROMPTS[0])] if PROMPTS[0] in commands else commands
        voices = [c.split(" ", 3)[3] for c in before if c.startswith("SET SELF SYNTHESIS_VOICE ")]
        rates = [c.split()[3] for c in before if c.startswith("SET SELF RATE ")]
        checks.expect(voices and voices[-1].startswith("Russian"), f"the voice set before speaking: {voices}")
        checks.expect(rates and int(rates[-1]) < 0, f"the rate set before speaking: {rates}")
    return checks


def test_no_audio(args):
    """The module cannot open its audio device; the service takes a prompt or two, then
    mostly hangs with it and stops answering (a socket that never answers is the test of
    that for certain)."""
    checks = Checks("no-audio")
    with SpeechService('AudioOutputMethod "alsa"\nAudioALSADevice "hw:99"') as service:
        driven = drive(args, service.address(), PROMPTS + [prompt + " Ещё раз." for prompt in PROMPTS])
        expect_unblocked(checks, driven)
        checks.expect("Opening audio failed" in service.log(), "the service's audio device opened after all")
    return checks


def test_silent_socket(args):
    checks = Checks("silent-socket")
    with SilentSocket() as silent:
        driven = drive(args, silent.address(), PROMPTS[:2], ready=False)
        expect_unblocked(checks, driven)
        checks.expect(silent.taken, "the speaker never connected to the socket")
        for prompt in PROMPTS[:2]:
            checks.expect(driven.fates(prompt) == ["dropped"], f"{prompt!r}: {driven.fates(prompt)}")
    return checks


def expect_unavailable(args, name, address):
    """Speech cannot be had: said once, on stderr and by the signal, and every prompt dropped."""
    checks = Checks(name)
    driven = drive(args, address, PROMPTS[:2], ready=False)
    expect_unblocked(checks, driven)
    said = [line for line in driven.lines if line.startswith("unavailable: ")]
    checks.expect(len(said) == 1, f"the speaker should say once that speech is unavailable: {said}")
    checks.expect(driven.errors.count("Озвучивание подсказок") == 1,
                  f"stderr should say it once: {driven.errors!r}")
    for prompt in PROMPTS[:2]:
        checks.expect(driven.fates(prompt) == ["dropped"], f"{prompt!r}: {driven.fates(prompt)}")
    return checks


def test_no_service(args):
    work = tempfile.mkdtemp(prefix="mailtrainer-speech-")
    try:
        return expect_unavailable(args, "no-service", "unix_socket:" + os.path.join(work, "none.sock"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_unbuilt(args):
    """A build without the speech module, against a service that would speak."""
    with SpeechService(NULL_AUDIO) as service:
        checks = expect_unavailable(args, "unbuilt", service.address())
        checks.expect(not any(c in PROMPTS for c in service.commands()), "a build without speech spoke")
        return checks


def test_screen_reader(args):
    """Where a screen reader runs the trainer says nothing; the same stand-in saying that
    none runs lets the prompt through, so the first half proves something."""
    checks = Checks("screen-reader")
    for screen_reader in (True, False):
        with SpeechService(NULL_AUDIO) as service, \
                FakeAccessibilityBus(screen_reader):
            driven = drive(args, service.address(), PROMPTS[:1])
            expect_unblocked(checks, driven)
            reached = PROMPTS[0] in service.commands()
            if screen_reader:
                checks.expect(not reached, "the prompt was spoken over a running screen reader")
                checks.expect(driven.fates(PROMPTS[0]) == ["dropped"], f"with a screen reader: {driven.lines}")
            else:
                checks.expect(reached, f"without a screen reader the prompt did not reach the service: {driven.lines}")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--driver", required=True)
    commands = parser.add_subparsers(required=True)
    for name, function in (("spoken", test_spoken), ("no-audio", test_no_audio),
                           ("silent-socket", test_silent_socket), ("no-service", test_no_service),
                           ("unbuilt", test_unbuilt),
                           ("screen-reader", test_screen_reader)):
        commands.add_parser(name).set_defaults(run=function)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
