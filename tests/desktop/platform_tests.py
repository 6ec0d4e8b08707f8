#!/usr/bin/env python3
"""The trainer on the desktops a learner may have, and as a desktop program answers a
command line.

  frames EDITION
      Clicks through the four steps on Xvfb with openbox and checks what each frame
      offers: the tool window a close button only (no minimise, no maximise, and a
      minimise request changes nothing), a fixed-size window no maximise (a request
      leaves it as it is), the resizable window a maximise that fills the screen.
  theme EDITION
      Step 1 on the same desktop twice, once as it is and once under a dark GTK theme
      (QT_QPA_PLATFORMTHEME=gtk3, GTK_THEME=Adwaita:dark): the two must look the same to
      the pixel.
  scaled EDITION [--dpi DPI]
      Step 1 on a 3840 x 2160 desktop at Xft.dpi 192 (a scale of 2; 144 for 1.5, 120 for
      GNOME's large text, 1.25): its client area must be, pixel for pixel, what the same
      window shows on the offscreen platform on a screen of that device pixel ratio
      (grab-steps on tests/screens/dpr<scale>.json), and its frame lies where its rule
      places it in layout pixels, times the scale.
  command-line
      --help, --version, -h and -v print and exit 0 with no display at all; an unknown
      option and a stray argument are refused in one line with exit code 2; with no
      display the program says so in one line, in Russian and English, and exits 1; a
      dead display named on the command line is refused the same way; a window system the
      trainer does not know is refused in one line with exit code 2; -display reaches Qt,
      so the program shows its first window on the display it names.
  xwayland EDITION
      A headless Wayland compositor (weston) with XWayland: the program must talk X11
      there without being told to, and ask for step 1's place as on an X server.
  wayland-only
      The same compositor without XWayland: the program runs on Wayland itself and says
      once on stderr that the compositor places the windows.
  bare-session
      Started under strace with no session bus, no home and a runtime folder Qt cannot
      make: the program starts no other program (libdbus would launch a bus of its own),
      and what Qt said while it started comes out as Qt writes it, with no stray ": ".
  display-lost
      The X server goes away while step 2 is on screen: the program ends with exit code 1
      and says so in one line, in Russian and English.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageChops  # noqa: E402

from checks import Checks, argument_parser, run  # noqa: E402
from desktop import DEADLINE, Desktop, Failure, Program, poll, require_tools, start, stop_process  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES, INPUT_GUARD, TITLES, Walker, expected_outer  # noqa: E402

# _MOTIF_WM_HINTS fields: flags, functions, decorations
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x08, 0x10, 0x20
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40
MAXIMISE_ACTIONS = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}
# How long a program that said it runs on Wayland alone is watched for ending after all.
WATCHED_ON_WAYLAND = 1.5


def clean_environment(**extra):
    """The test's environment without any display, session or Qt setting of its own."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "WAYLAND_", "XDG_SESSION")) and k not in ("DISPLAY", "XAUTHORITY")}
    env.update(LANG="C.UTF-8", NO_AT_BRIDGE="1")
    env.update(extra)
    return env


class Launched:
    """The program started with arguments and an environment of the test's choosing."""

    def __init__(self, executable, args=(), env=None):
        if not os.access(executable, os.X_OK):
            raise Failure(f"{executable} is not built")
        self._out = tempfile.TemporaryFile(mode="w+")
        self._err = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen([executable, *args], stdin=subprocess.DEVNULL, stdout=self._out,
                                     stderr=self._err, env=env)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        stop_process(self.proc)
        self._out.close()
        self._err.close()
        return False

    def stderr(self):
        self._err.seek(0)
        return self._err.read()

    def running(self):
        return self.proc.poll() is None


class UnservedDisplay:
    """An X display number no server serves while the block runs. It holds the number's
    lock file, as a server would, so no server started meanwhile takes it: a number merely
    chosen unused could be served by the next test's Xvfb, and the program's window would
    show on that test's screen."""

    FIRST = 500  # above the numbers the tests' own servers are given

    def __enter__(self):
        for number in range(self.FIRST, self.FIRST + 500):
            lock = f"/tmp/.X{number}-lock"
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            try:
                fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            with os.fdopen(fd, "w") as f:
                f.write(f"{os.getpid():10d}\n")  # the format X servers write and check
            self.lock, self.display = lock, f":{number}"
            return self
        raise Failure("no free X display number to stand for a dead display")

    def __exit__(self, *exc):
        os.unlink(self.lock)
        return False


def run_once(executable, args, env):
    """Runs the program to its end: (exit code, stdout, stderr)."""
    done = subprocess.run([executable, *args], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          env=env, timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


def lines(text):
    return [line for line in text.splitlines() if line.strip()]


# -- frames ------------------------------------------------------------------------------

def wm_request(desktop, *argv):
    subprocess.run(argv, env=desktop.environment(), capture_output=True, timeout=DEADLINE, check=True)


def motif(desktop, window):
    hints = desktop.x.cardinals(window, "_MOTIF_WM_HINTS") or (0, 0, 0)
    return hints[1], hints[2]


def check_tool_window(d, window, name, checks):
    facts = d.facts(window)
    functions, decorations = motif(d, window)
    checks.expect(facts.types[:1] == ["_NET_WM_WINDOW_TYPE_TOOLBAR"] and "_NET_WM_WINDOW_TYPE_UTILITY" in facts.types,
                  f"{name}: should be declared a toolbar, then a utility window; its types are {facts.types}")
    checks.expect(functions & MWM_FUNC_CLOSE and not functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)
                  and not decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
                  f"{name}: Motif hints should offer close only; functions {functions:#x}, decorations "
                  f"{decorations:#x}")
    checks.expect("_NET_WM_ACTION_CLOSE" in facts.actions and "_NET_WM_ACTION_MINIMIZE" not in facts.actions
                  and not MAXIMISE_ACTIONS & set(facts.actions),
                  f"{name}: the window manager should allow closing but neither minimising nor maximising; "
                  f"it allows {facts.actions}")
    wm_request(d, "xdotool", "windowminimize", str(window))
    d.wm_caught_up()
    checks.expect(d.map_state(window) == "viewable",
                  f"{name}: a minimise request should leave it on screen; it is {d.map_state(window)}")


def check_fixed_window(d, window, name, checks):
    before = d.facts(window)
    functions, decorations = motif(d, window)
    checks.expect(functions & MWM_FUNC_MINIMIZE and not functions & MWM_FUNC_MAXIMIZE
                  and not decorations & MWM_DECOR_MAXIMIZE,
                  f"{name}: Motif hints should offer minimise but no maximise; functions {functions:#x}, "
                  f"decorations {decorations:#x}")
    checks.expect(not MAXIMISE_ACTIONS & set(before.actions),
                  f"{name}: a fixed-size window should not offer maximise; the window manager allows "
                  f"{before.actions}")
    wm_request(d, "wmctrl", "-i", "-r", f"0x{window:x}", "-b", "add,maximized_vert,maximized_horz")
    d.wm_caught_up()
    after = d.facts(window)
    checks.expect((after.client_size, after.outer) == (before.client_size, before.outer),
                  f"{name}: a maximise request should change nothing; {before.describe()} became "
                  f"{after.describe()}")


def check_sizeable_window(d, window, name, checks):
    facts = d.facts(window)
    checks.expect(MAXIMISE_ACTIONS <= set(facts.actions),
                  f"{name}: a resizable window should offer maximise; the window manager allows {facts.actions}")
    wm_request(d, "wmctrl", "-i", "-r", f"0x{window:x}", "-b", "add,maximized_vert,maximized_horz")
    filled = poll(lambda: (f := d.facts(window)).extents and f.outer == (0, 0)
                  and f.client_size[0] + f.extents[0] + f.extents[1] == d.width and f)
    checks.expect(filled, f"{name}: maximised, it should fill the screen's width from (0, 0); it is "
                          f"{d.facts(window).describe()}")


def frames(args):
    checks = Checks()
    steps = EDITIONS[args.edition]
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    with Desktop(1280, 1024) as d:
        env = d.environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        with Launched(executable, env=env) as p:
            for step in steps:
                name = f"step {step.number}"

                def shown():
                    if not p.running():
                        raise Failure(f"the program ended with {p.proc.returncode}: {p.stderr()}")
                    w = d.find(step.title)
                    return w if w and (f := d.facts(w)).map_state == "viewable" and f.extents else None
                window = poll(shown)
                if not window:
                    raise Failure(f"{name} did not show; the window manager manages {d.managed_titles()}")
                arrived = time.monotonic()
                print(f"{name}: {d.facts(window).describe()}", flush=True)
                if args.shots:  # the title bar's buttons, for a person to look at
                    os.makedirs(args.shots, exist_ok=True)
                    d.screenshot().save(os.path.join(args.shots, f"frames-{args.edition}-step{step.number}.png"))
                if step.tool_window:
                    check_tool_window(d, window, name, checks)
                elif step.resizable:
                    check_sizeable_window(d, window, name, checks)
                else:
                    check_fixed_window(d, window, name, checks)
                if step.number == len(steps):
                    break
                facts = d.facts(window)
                x, y, w, h = step.button
                time.sleep(max(arrived + INPUT_GUARD - time.monotonic(), 0))  # a step ignores a hasty click
                d.click(facts.client_position[0] + x + w // 2, facts.client_position[1] + y + h // 2)
    return checks


# -- a dark desktop theme ----------------------------------------------------------------

DARK_GTK = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}
GTK_THEME_PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so"


def step1_as_shown(executable, extra_env):
    """Step 1's client area once it holds still, as a Pillow image."""
    return step1_shown(executable, extra_env)[0]


def step1_shown(executable, extra_env, size=(1280, 1024), resources=None):
    """Step 1's client area once it holds still, as a Pillow image, and what the window
    manager says of the window then, on a desktop of `size` whose X resources are
    `resources`."""
    with Desktop(*size) as d:
        if resources:
            d.x.set_resources(resources)
        env = d.environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(extra_env)
        with Launched(executable, env=env) as p:
            def shown():
                if not p.running():
                    raise Failure(f"the program ended with {p.proc.returncode}: {p.stderr()}")
                w = d.find(TITLES[0])
                return w if w and (f := d.facts(w)).map_state == "viewable" and f.extents else None
            window = poll(shown)
            if not window:
                raise Failure(f"step 1 did not show; the window manager manages {d.managed_titles()}")
            facts = d.facts(window)
            d.point(0, 0)  # nothing under the pointer lights up
            area = facts.client_position + facts.client_size
            shot = d.settled(area)
            if shot is None:
                raise Failure(f"step 1 did not hold still: {facts.describe()}")
            x, y, w, h = area
            return shot.image.crop((x, y, x + w, y + h)), d.facts(window)


def theme(args):
    checks = Checks()
    if not os.path.exists(GTK_THEME_PLUGIN):
        raise Failure(f"{GTK_THEME_PLUGIN} is missing: scripts/install-deps installs qt6-gtk-platformtheme")
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    plain = step1_as_shown(executable, {})
    dark = step1_as_shown(executable, DARK_GTK)
    changed = ImageChops.difference(plain, dark).getbbox()
    if changed and args.shots:
        os.makedirs(args.shots, exist_ok=True)
        for name, image in (("plain", plain), ("dark-theme", dark)):
            image.save(os.path.join(args.shots, f"theme-{args.edition}-{name}.png"))
    checks.expect(changed is None, f"step 1 under a dark GTK theme differs from step 1 as it is, within "
                                   f"{changed} of the client area")
    return checks


# -- a scaled desktop ---------------------------------------------------------------------

def offscreen_step1(args, screens):
    """Step 1 as grab-steps draws it offscreen on the screens of tests/screens/<screens>.json."""
    grabber = os.path.join(args.bin_dir, "grab-steps" + ("" if args.edition == "wide" else "-" + args.edition))
    config = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens", screens + ".json")
    with tempfile.TemporaryDirectory() as folder:
        env = clean_environment(QT_QPA_PLATFORM=f"offscreen:configfile={config}")
        code, out, err = run_once(grabber, [folder], env)
        if code != 0:
            raise Failure(f"{grabber} failed with {code}: {out}{err}")
        with Image.open(os.path.join(folder, "step1.png")) as grab:
            return grab.convert("RGB")


def scaled(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    scale = args.dpi / 96
    expected = offscreen_step1(args, f"dpr{scale:g}")
    screen = (3840, 2160)
    shown, facts = step1_shown(executable, {}, size=screen, resources=f"Xft.dpi:\t{args.dpi}\n")
    # Placed by its rule in layout pixels, on the screen's size in layout pixels, then scaled.
    step1 = EDITIONS[args.edition][0]
    placed = expected_outer(step1, tuple(int(n / scale) for n in screen), None, None)
    checks.expect(facts.outer == tuple(round(n * scale) for n in placed),
                  f"step 1 at Xft.dpi {args.dpi} should have its outer corner at {scale:g} x {placed}: "
                  f"{facts.describe()}")
    same_size = shown.size == expected.size
    changed = ImageChops.difference(shown, expected).getbbox() if same_size else None
    if (changed or not same_size) and args.shots:
        os.makedirs(args.shots, exist_ok=True)
        for name, image in ((f"xft-dpi-{args.dpi}", shown), (f"offscreen-dpr-{scale:g}", expected)):
            image.save(os.path.join(args.shots, f"scaled-{args.edition}-{name}.png"))
    checks.expect(same_size, f"step 1 at Xft.dpi {args.dpi} is {shown.size[0]} x {shown.size[1]} device pixels, "
                             f"offscreen at a ratio of {scale:g} {expected.size[0]} x {expected.size[1]}")
    checks.expect(changed is None, f"step 1 at Xft.dpi {args.dpi} differs from step 1 offscreen at a ratio of "
                                   f"{scale:g} within {changed} of the client area")
    return checks


# -- the command line --------------------------------------------------------------------

def command_line(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, "mailtrainer")
    no_display = clean_environment()
    for option in ("--help", "-h", "--version", "-v"):
        code, out, err = run_once(executable, [option], no_display)
        checks.expect(code == 0 and out.strip() and not err,
                      f"{option} with no display should print on stdout and exit 0; exit code {code}, stdout "
                      f"{out!r}, stderr {err!r}")
    code, out, _ = run_once(executable, ["--version"], no_display)
    checks.expect(re.fullmatch(r"mailtrainer \d+\.\d+\.\d+\n", out), f"--version should print one line "
                                                                    f"'mailtrainer X.Y.Z', printed {out!r}")
    code, out, _ = run_once(executable, ["--help"], no_display)
    checks.expect("--version" in out and re.search("[а-яА-Я]", out), f"--help should list --version in "
                                                                     f"Russian, printed {out!r}")

    for refused in (["--bogus"], ["-x"], ["letter.txt"]):
        code, out, err = run_once(executable, refused, no_display)
        checks.expect(code == 2 and len(lines(err)) == 1 and not out,
                      f"{refused} should be refused in one line on stderr with exit code 2; exit code {code}, "
                      f"stdout {out!r}, stderr {err!r}")

    def one_clear_line(what, code, err):
        ok = (code == 1 and len(lines(err)) == 1 and re.search("[а-яА-Я]", err) and "no display" in err
              and "einstall" not in err)
        checks.expect(ok, f"{what}: one line in Russian and English and exit code 1 expected; exit code {code}, "
                          f"stderr {err!r}")
    code, _, err = run_once(executable, [], no_display)
    one_clear_line("no display at all", code, err)
    # A window system the trainer does not know is refused before Qt is asked for it.
    code, _, err = run_once(executable, ["-platform", "nonexistent"], no_display)
    checks.expect(code == 2 and len(lines(err)) == 1 and "nonexistent" in err and "einstall" not in err,
                  f"-platform nonexistent: one line naming it and exit code 2 expected; exit code {code}, "
                  f"stderr {err!r}")
    with Desktop(640, 480) as d, UnservedDisplay() as unserved:
        dead = unserved.display
        code, _, err = run_once(executable, ["-display", dead], no_display)
        one_clear_line(f"-display {dead}", code, err)
        code, _, err = run_once(executable, [], clean_environment(DISPLAY=dead, QT_QPA_PLATFORM="xcb"))
        one_clear_line(f"QT_QPA_PLATFORM=xcb with DISPLAY={dead}", code, err)

        # Only the command line names the display: Qt must have been given it.
        env = {k: v for k, v in d.environment().items() if k != "DISPLAY"}
        with Launched(executable, ["-display", d.display], env) as p:
            window = poll(lambda: p.running() and d.find(TITLES[0]))
            checks.expect(window, f"with -display {d.display} and no DISPLAY step 1 should show there; "
                                  f"the program {'runs' if p.running() else 'ended'}, stderr {p.stderr()!r}")
            if window:
                d.wm_close(window)
                try:
                    code = p.proc.wait(DEADLINE)
                except subprocess.TimeoutExpired:
                    code = None
                checks.expect(code == 0, f"closing step 1 should end the program with 0, got {code}")
    return checks


# -- Wayland -----------------------------------------------------------------------------

class Weston:
    """A headless weston, with XWayland when asked, on a socket and runtime folder of its own."""

    def __init__(self, xwayland):
        require_tools("weston", "xwininfo", "xprop")
        if xwayland:
            require_tools("Xwayland")
        self.xwayland = xwayland
        self.runtime = tempfile.mkdtemp(prefix="mailtrainer-weston-")
        os.chmod(self.runtime, 0o700)
        self.socket = "mailtrainer-wayland"
        self.display = None
        self._log_path = os.path.join(self.runtime, "weston.log")
        self._proc = None

    def __enter__(self):
        argv = ["weston", "--backend=headless-backend.so", f"--socket={self.socket}", "--width=1280",
                "--height=1024", "--idle-time=0"]
        if self.xwayland:
            argv.append("--xwayland")
        with open(self._log_path, "w") as log:
            self._proc = start(argv, log, env=clean_environment(XDG_RUNTIME_DIR=self.runtime))
        try:
            if not poll(self._ready):
                raise Failure("weston did not get ready: " + self.log())
        except BaseException:
            self.__exit__()
            raise
        return self

    def _ready(self):
        if self._proc.poll() is not None:
            raise Failure(f"weston ended with {self._proc.returncode}: {self.log()}")
        if not os.path.exists(os.path.join(self.runtime, self.socket)):
            return False
        if not self.xwayland:
            return True
        found = re.search(r"xserver listening on display (:\d+)", self.log())
        self.display = found and found.group(1)
        return bool(self.display)

    def log(self):
        with open(self._log_path, errors="replace") as f:
            return f.read()[-3000:]

    def __exit__(self, *exc):
        stop_process(self._proc)
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def session(self):
        """The environment of a program started in this compositor's session."""
        env = clean_environment(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                                XDG_SESSION_TYPE="wayland")
        if self.display:
            env["DISPLAY"] = self.display
        return env


def x_window_titled(display, title):
    """The X window with this exact name on the display, by its tree, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=clean_environment(DISPLAY=display),
                          capture_output=True, text=True, timeout=DEADLINE).stdout
    for line in tree.splitlines():
        found = re.match(r'\s*(0x[0-9a-f]+) "(.*)": ', line)
        if found and found.group(2) == title:
            return found.group(1)
    return None


def requested_position(display, window):
    hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env=clean_environment(DISPLAY=display),
                           capture_output=True, text=True, timeout=DEADLINE).stdout
    found = re.search(r"user specified location: (-?\d+), (-?\d+)", hints)
    return (int(found.group(1)), int(found.group(2))) if found else None


def expected_step1(edition, screen):
    """Where the placement rules put step 1 before any frame is known."""
    return expected_outer(EDITIONS[edition][0], screen, None, None)


def xwayland(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    with Weston(xwayland=True) as w, Launched(executable, env=w.session()) as p:
        def shown():
            if not p.running():
                raise Failure(f"the program ended with {p.proc.returncode}: {p.stderr()}")
            return x_window_titled(w.display, TITLES[0])
        window = poll(shown)
        checks.expect(window, f"step 1 should show as an X11 window on XWayland {w.display}; stderr "
                              f"{p.stderr()!r}")
        if window:
            at = requested_position(w.display, window)
            want = expected_step1(args.edition, (1280, 1024))
            print(f"step 1 is X11 window {window}, placed at {at}", flush=True)
            checks.expect(at == want, f"step 1 should be placed at {want} as on an X server, asked for {at}")
        checks.expect("Wayland" not in p.stderr(), f"with XWayland at hand the program should not run on "
                                                   f"Wayland itself; stderr {p.stderr()!r}")
    return checks


def wayland_only(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, "mailtrainer")
    with Weston(xwayland=False) as w, Launched(executable, env=w.session()) as p:
        said = poll(lambda: not p.running() or "композитор" in p.stderr())
        time.sleep(WATCHED_ON_WAYLAND)
        err = p.stderr()
        checks.expect(p.running(), f"without X the program should run on Wayland; it ended with "
                                   f"{p.proc.returncode}: {err!r}")
        checks.expect(said and len(lines(err)) == 1 and "compositor places the windows" in err,
                      f"it should say once, in one line, that the compositor places the windows; stderr {err!r}")
    return checks


# -- sessions that lack something, or lose it ----------------------------------------

def bare_session(args):
    checks = Checks()
    require_tools("strace")
    executable = os.path.join(args.bin_dir, "mailtrainer")
    with Desktop(1280, 1024) as d, tempfile.TemporaryDirectory() as work:
        env = {k: v for k, v in d.environment().items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        # Each under a folder that does not exist, inside this test's own: whoever runs it,
        # and whatever was run before, the runtime folder cannot be made.
        env.update(HOME=os.path.join(work, "no-home", "home"), XDG_RUNTIME_DIR=os.path.join(work, "no-run", "run"),
                   QT_QPA_PLATFORM="xcb")
        # A build with the leak checker would stop at exit: it cannot work under a tracer.
        env["ASAN_OPTIONS"] = ":".join(filter(None, (env.get("ASAN_OPTIONS"), "detect_leaks=0")))
        trace = os.path.join(work, "execve")
        with Launched(shutil.which("strace"), ["-f", "-qq", "-e", "trace=execve", "-o", trace, executable],
                      env) as p:
            window = poll(lambda: p.running() and d.find(TITLES[0]))
            if not window:
                raise Failure(f"step 1 did not show; the program {'runs' if p.running() else 'ended'}, "
                              f"stderr {p.stderr()!r}")
            d.wm_close(window)
            try:
                code = p.proc.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                code = None
            err = lines(p.stderr())
        checks.expect(code == 0, f"closing step 1 should end the program with 0, got {code}")
        with open(trace) as f:
            started = [line.strip() for line in f if "execve(" in line]
        checks.expect(len(started) == 1, "the program should start no other program; it tried "
                                         + "\n".join(started[1:]))
    checks.expect(any(line.startswith("QStandardPaths: ") for line in err),
                  f"Qt's word on the runtime folder it cannot make should come out as Qt writes it; stderr {err!r}")
    checks.expect(not any(line.startswith(":") for line in err),
                  f"no line of Qt's should begin with a stray ':'; stderr {err!r}")
    return checks


def display_lost(args):
    checks = Checks()
    executable = os.path.join(args.bin_dir, EXECUTABLES["wide"])
    with Desktop(1280, 1024) as d, Program(d, executable) as p:
        w = Walker(d, p, "wide", checks)
        step1, step2 = w.steps[:2]
        window = w.arrive(step1, None)
        w.press(step1, d.facts(window), "click")
        w.arrive(step2, window)
        d.stop_server()
        code = p.wait_exit("its X server went away")
        said = lines(p.output())
        checks.expect(code == 1, f"a lost display should end the program with exit code 1, got {code}")
        checks.expect(len(said) == 1 and re.search("[а-яА-Я]", said[0]) and "lost the display" in said[0],
                      f"the program should say in one line, in Russian and English, that it lost the display; "
                      f"it said {said!r}")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True, help="where mailtrainer and mailtrainer-compact are")
    parser.add_argument("--shots", help="folder for screenshots of the frames")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("frames")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=frames)
    p = sub.add_parser("theme")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=theme)
    p = sub.add_parser("scaled")
    p.add_argument("edition", choices=EDITIONS)
    p.add_argument("--dpi", type=int, choices=(120, 144, 192), default=192)
    p.set_defaults(run=scaled)
    sub.add_parser("command-line").set_defaults(run=command_line)
    p = sub.add_parser("xwayland")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=xwayland)
    sub.add_parser("wayland-only").set_defaults(run=wayland_only)
    sub.add_parser("bare-session").set_defaults(run=bare_session)
    sub.add_parser("display-lost").set_defaults(run=display_lost)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
