#!/usr/bin/env python3
"""The Windows build as a teacher meets it, run by Wine on the desktop tests' own Xvfb
with openbox (tests/desktop/desktop.py), each test in a Wine prefix of its own.

  walk EDITION
      Unpacks the zip and walks the edition through its four steps by mouse, then by
      keyboard. Each step must show with its exact title as the one window, in front, of
      its client size, at the place the placement rules give, and end with exit code 0
      after «Выход». On the mouse walk each step is grabbed and compared with the same
      step of the Linux build (--linux-bin) on the same desktop: everything but the text's
      glyphs, the controls' frames included, must be identical.
  guided EDITION
      Unpacks the zip and walks the edition given --guided as a struggling learner does
      (tests/desktop/guidedwalk.py): a wrong click, mismatched passwords and a wrong code
      mended, the give-up path after the retry count, «Ещё раз» back to an empty step 1,
      «Выход» with exit code 0. Then the same given --speak, which this build cannot do:
      step 1's band opens with another text than with --guided, and the walk goes the same.
  launchers --probe PROBE
      Unpacks the zip and starts each edition's guided launcher (mailtrainer-guided.exe,
      mailtrainer-compact-guided.exe): it must start the edition beside it with --guided
      and what it was given after that, and end with the edition's exit code; beside
      PROBE (commandprobe.exe) in the edition's place, the probe must get exactly that.
  install --setup SETUP --menu-folder NAME --entry NAME=PROGRAM.exe ...
      Runs the installer silently (/S): the programs and the Start-menu entries must
      appear, each starting its program, the installed wide edition must walk as above, and the uninstaller,
      silent too, must take away everything the installer put there.

Where a window is comes from Windows itself (winrect.exe, run in the same prefix), not
from the X server: Wine keeps Windows' own idea of a window's frame, which the X window
manager does not draw.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

import desktop_tests as walks  # noqa: E402
import guidedwalk  # noqa: E402
from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Failure, Program, poll  # noqa: E402
from stepimages import layouts_folder  # noqa: E402
from PIL import Image, ImageChops, ImageFilter  # noqa: E402

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
# Wine's first start in a fresh prefix takes seconds, more on a loaded machine; passing
# runs never wait this long, everything is polled.
WINE_DEADLINE = 120.0
BOOT_DEADLINE = 300.0
SCREEN = (1280, 1024)
# Pixels per channel by which a grab may differ from the Linux one and still count as equal.
TOLERANCE = 16
INSTALL_DIR = ("Program Files", "mailtrainer")
START_MENU = ("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
# The installer is a 32-bit program: Windows keeps what it registers in the 32-bit view.
UNINSTALL_KEY = r"HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\mailtrainer"


class WinePrefix:
    """A fresh Wine prefix on a desktop; its wineserver and every program in it are
    stopped when the block ends."""

    def __init__(self, desktop, winrect):
        self.desktop = desktop
        self.winrect = winrect
        self.path = tempfile.mkdtemp(prefix="mailtrainer-wine-")
        self.env = desktop.environment()
        # No offer to fetch Mono or Gecko (nothing here needs them, and nothing can be
        # downloaded); no menu entries written for the desktop outside.
        self.env.update(WINEPREFIX=self.path, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")

    def __enter__(self):
        started = time.monotonic()
        done = self.run(["wineboot", "--init"], timeout=BOOT_DEADLINE)
        if done.returncode != 0:
            raise Failure(f"wineboot --init failed ({done.returncode}): {done.stdout.strip()}")
        print(f"Wine prefix {self.path} made in {time.monotonic() - started:.1f} s", flush=True)
        return self

    def __exit__(self, *exc):
        subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-k"], env=self.env,
                       capture_output=True, timeout=60)
        shutil.rmtree(self.path, ignore_errors=True)
        return False

    def drive_c(self, *parts):
        return os.path.join(self.path, "drive_c", *parts)

    def run(self, argv, timeout=WINE_DEADLINE):
        try:
            return subprocess.run([WINE, *argv], env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                  text=True, errors="replace", timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"wine {' '.join(argv)} did not end within {timeout:.0f} s") from None

    def windows(self):
        """What Windows reports of its visible top-level windows (winrect.exe). Asked again
        should Wine keep it waiting on a program still starting."""
        end = time.monotonic() + WINE_DEADLINE
        while True:
            try:
                done = subprocess.run([WINE, self.winrect], env=self.env, stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=10)
                break
            except subprocess.TimeoutExpired:
                if time.monotonic() > end:
                    raise Failure(f"winrect.exe did not answer within {WINE_DEADLINE:.0f} s") from None
        if done.returncode != 0:
            raise Failure(f"winrect.exe failed ({done.returncode}): {done.stderr.strip()}")
        return json.loads(done.stdout)


class WindowsWindow:
    """One window as Windows reports it. Qt places a window the way Windows 10 and 11
    draw it, where the resize borders left, right and below are invisible: the corner
    the placement rules speak of is the visible frame's, the outer rectangle's less its
    left border."""

    def __init__(self, facts):
        self.title = facts["title"]
        self.outer = tuple(facts["outer"])
        self.client_position = tuple(facts["client_position"])
        self.client_size = tuple(facts["client_size"])
        self.foreground = facts["foreground"]
        border = (self.outer[2] - self.client_size[0]) // 2
        self.corner = (self.outer[0] + border, self.outer[1])

    def describe(self):
        return (f"{self.title!r}: outer {self.outer}, visible corner {self.corner}, client "
                f"{self.client_size[0]}x{self.client_size[1]} at {self.client_position}, "
                f"{'in front' if self.foreground else 'not in front'}")


class WineProgram(Program):
    """A Windows executable started in a prefix; stopped when the block ends if it still runs."""

    def __init__(self, prefix, executable, arguments=()):
        wine_variables = {k: v for k, v in prefix.env.items() if k.startswith("WINE")}
        super().__init__(prefix.desktop, executable, wrapper=(WINE,), environment=wine_variables,
                         arguments=arguments)
        self.prefix = prefix

    def alone_in_front(self, title):
        """Waits until the window titled so is the one visible step window and in front."""
        seen = []

        def probe():
            self.check_running()
            windows = [WindowsWindow(w) for w in self.prefix.windows()["windows"]]
            seen[:] = windows
            steps = [w for w in windows if w.title in walks.TITLES]
            return len(steps) == 1 and steps[0].title == title and steps[0].foreground and steps[0]
        window = poll(probe, timeout=WINE_DEADLINE)
        if not window:
            raise Failure(f"{title!r} should be the one step window, in front; Windows reports "
                          f"{[w.describe() for w in seen]}")
        return window


# The kinds whose controls draw a frame of the style's, focus frame included, within the
# outermost FRAME pixels of their rectangle; a label's text may reach its rectangle's edge.
FRAMED_KINDS = {"TEdit", "TMemo", "TComboBox", "TButton"}
FRAME = 3


def text_areas(layout_folder, number):
    """Where a step's layout lets text be drawn: each control's rectangle other than a
    picture's, inside its frame."""
    with open(os.path.join(layout_folder, f"TFORM{number}.json"), encoding="utf-8") as f:
        layout = json.load(f)
    areas = []
    for c in layout["controls"]:
        if c["kind"] == "TImage":
            continue
        inset = FRAME if c["kind"] in FRAMED_KINDS else 0
        if c["width"] > 2 * inset and c["height"] > 2 * inset:
            areas.append((c["left"] + inset, c["top"] + inset,
                          c["left"] + c["width"] - inset, c["top"] + c["height"] - inset))
    return areas


def unequal(a, b):
    """255 where two images differ by more than TOLERANCE in any channel."""
    diff = ImageChops.difference(a, b)
    worst = ImageChops.lighter(ImageChops.lighter(*diff.split()[:2]), diff.split()[2])
    return worst.point(lambda v: 255 if v > TOLERANCE else 0)


def ink(area):
    """255 where a grab's area differs from its commonest colour."""
    background = max(area.getcolors(area.width * area.height))[1]
    return unequal(area, Image.new(area.mode, area.size, background))


def glyph_mask(areas, *grabs):
    """255 on the glyphs: inside the text areas, where any of the grabs draws on the
    area's background, and one pixel around that for anti-aliased edges. Everything
    else, the controls' frames and backgrounds included, is the style's and the pictures'."""
    mask = Image.new("L", grabs[0].size, 0)
    for box in areas:
        drawn = Image.new("L", (box[2] - box[0], box[3] - box[1]), 0)
        for grab in grabs:
            drawn = ImageChops.lighter(drawn, ink(grab.crop(box)))
        mask.paste(drawn.filter(ImageFilter.MaxFilter(3)), box[:2])
    return mask


def differences(wine, linux, where):
    """The pixels where two client-area grabs differ by more than TOLERANCE within `where`
    (255): how many, and the rectangle holding them (None when there are none)."""
    differing = ImageChops.multiply(unequal(wine, linux), where)
    return differing.histogram()[255], differing.getbbox()


def client_grab(desktop, position, size):
    x, y = position
    return desktop.screenshot().image.crop((x, y, x + size[0], y + size[1]))


def typed_grab(desktop, walker, step, window):
    """The client area once the walk's text has been typed into the step's first box and
    the screen holds still."""
    walker.check_typing(step, window, desktop.screenshot())
    (x, y), (width, height) = window.client_position, window.client_size
    shot = desktop.settled((x, y, width, height)) or desktop.screenshot()
    return shot.image.crop((x, y, x + width, y + height))


def compare_with_linux(expect, name, grab, reference, layouts, number):
    """Everything but the glyphs must be the Linux build's pixels; how many glyph pixels
    differ is said, not judged."""
    if not expect(reference.size == grab.size, f"{name}: the client area is {grab.size}, on Linux {reference.size}"):
        return
    glyphs = glyph_mask(text_areas(layouts, number), grab, reference)
    count, box = differences(grab, reference, ImageChops.invert(glyphs))
    expect(count == 0, f"{name}: {count} pixels other than the text's glyphs differ from the Linux grab, "
                       f"within client rectangle {box}")
    count, box = differences(grab, reference, glyphs)
    print(f"  {name}: {count} of {glyphs.histogram()[255]} glyph pixels differ from the Linux grab"
          + (f", within {box}" if box else ""), flush=True)


def linux_grabs(desktop, linux_bin, edition):
    """The Linux build's client area of each step once painted, and for a step with a
    first box once typed into, walked by mouse on the same desktop."""
    checks = Checks()
    grabs = []
    with Program(desktop, os.path.join(linux_bin, walks.EXECUTABLES[edition])) as p:
        w = walks.Walker(desktop, p, edition, checks, images=walks.step_images(linux_bin, edition))
        previous = None
        for step in w.steps:
            window = w.arrive(step, previous)
            facts = desktop.facts(window)
            desktop.point(facts.client_position[0] + 2, facts.client_position[1] + 2)
            w.wait_painted(step, facts)
            painted = client_grab(desktop, facts.client_position, facts.client_size)
            typed = typed_grab(desktop, w, step, facts) if step.first_box else None
            grabs.append((painted, typed))
            w.press(step, facts, "click")
            previous = window
        p.wait_exit("step 4's button was pressed")
    if checks.faults:
        raise Failure("the Linux build, walked for the grabs to compare with, showed faults: "
                      + "; ".join(checks.faults))
    return grabs


def give_keyboard(desktop, step, window):
    """Windows puts a program's new window in front with the keyboard; openbox keeps the
    keyboard from a tool window that Wine maps without a user's action, so the compact
    step 1 gets it by a click on its picture, which takes no input, as a learner's would."""
    xwin = poll(lambda: desktop.find(step.title))
    if xwin and desktop.x.input_focus() == xwin:
        return
    print(f"  the X server gives the keyboard to {desktop.x.input_focus():#x}, not to the step's {xwin or 0:#x}: "
          f"clicking its picture", flush=True)
    desktop.click(window.client_position[0] + 2, window.client_position[1] + 2)
    if not poll(lambda: desktop.x.input_focus() == xwin, timeout=5.0):
        raise Failure(f"step {step.number}: a click on its picture left the keyboard with "
                      f"{desktop.x.input_focus():#x}, not the step's window {xwin or 0:#x}")


def wine_walk(desktop, prefix, executable, edition, by, checks, linux_bin, shots=None, linux=None):
    """Walks an edition under Wine by click or keys; compares each step with the Linux
    grabs when given."""
    expect = checks.expect
    label = f"wine-{edition}-{by}"
    steps = walks.EDITIONS[edition]
    # The Linux build's layouts: the same data as the Windows build embeds.
    images = walks.step_images(linux_bin, edition)
    layouts = os.path.join(layouts_folder(linux_bin), edition)
    with WineProgram(prefix, executable) as p:
        w = walks.Walker(desktop, p, edition, checks, images=images)
        main_corner = None
        for step in steps:
            print(f"{label}: step {step.number} {step.title!r}", flush=True)
            window = p.alone_in_front(step.title)
            w.arrived = time.monotonic()
            want = walks.expected_outer(step, SCREEN, main_corner, steps[0].client)
            placed = poll(lambda: (win := p.alone_in_front(step.title)).corner == want
                          and win.client_size == step.client and win, timeout=walks.SETTLE)
            window = placed or p.alone_in_front(step.title)
            print(f"  {window.describe()}", flush=True)
            name = f"{label} step {step.number}"
            expect(window.client_size == step.client,
                   f"{name}: client size should be {step.client}, Windows reports {window.client_size}")
            expect(window.corner == want,
                   f"{name}: the window's corner should be at {want} by the placement rules; Windows "
                   f"reports {window.describe()}")
            if step.number == 1:
                main_corner = window.corner
            desktop.point(window.client_position[0] + 2, window.client_position[1] + 2)
            w.wait_painted(step, window)
            grab = client_grab(desktop, window.client_position, window.client_size)
            if shots:
                os.makedirs(shots, exist_ok=True)
                grab.save(os.path.join(shots, f"{label}-step{step.number}.png"))
            if linux:
                reference, typed_reference = linux[step.number - 1]
                if shots:
                    reference.save(os.path.join(shots, f"linux-{edition}-step{step.number}.png"))
                compare_with_linux(expect, name, grab, reference, layouts, step.number)
            if step.first_box and by == "click":
                typed = typed_grab(desktop, w, step, window)
                if linux:
                    if shots:
                        typed.save(os.path.join(shots, f"{label}-step{step.number}-typed.png"))
                        typed_reference.save(os.path.join(shots, f"linux-{edition}-step{step.number}-typed.png"))
                    compare_with_linux(expect, f"{name}, typed into", typed, typed_reference, layouts, step.number)
            if by == "keys":
                give_keyboard(desktop, step, window)
            w.press(step, window, by)
        code = p.wait_exit("step 4's button was pressed", timeout=WINE_DEADLINE)
        expect(code == 0, f"{label}: pressing step 4's button should end the program with exit code 0, it "
                          f"ended with {code}; its output: {p.output()}")


def walk(args):
    checks = Checks()
    with Desktop(*SCREEN) as d:
        linux = linux_grabs(d, args.linux_bin, args.edition)
        with WinePrefix(d, args.winrect) as prefix:
            folder = prefix.drive_c("mailtrainer")
            with zipfile.ZipFile(args.zip) as archive:
                archive.extractall(folder)
            tops = os.listdir(folder)
            if len(tops) != 1:
                raise Failure(f"the zip should hold one folder, holds {tops}")
            executable = os.path.join(folder, tops[0], walks.EXECUTABLES[args.edition] + ".exe")
            wine_walk(d, prefix, executable, args.edition, "click", checks, args.linux_bin, args.shots, linux)
            wine_walk(d, prefix, executable, args.edition, "keys", checks, args.linux_bin)
    return checks


def unpacked(prefix, archive_path):
    """The folder of the programs, the zip unpacked into the prefix's drive C."""
    folder = prefix.drive_c("mailtrainer")
    with zipfile.ZipFile(archive_path) as archive:
        archive.extractall(folder)
    tops = os.listdir(folder)
    if len(tops) != 1:
        raise Failure(f"the zip should hold one folder, holds {tops}")
    return os.path.join(folder, tops[0])


class WineGuidedWalk(guidedwalk.GuidedWalk):
    """The guided walk with each step's client area where Windows has it."""

    def client_area(self, number, facts):
        window = self.p.alone_in_front(self.steps[number - 1].title)
        return window.client_position, window.client_size


def guided(args):
    checks = Checks(f"guided under Wine, {args.edition}")
    steps = walks.EDITIONS[args.edition]
    with Desktop(*SCREEN) as d, WinePrefix(d, args.winrect) as prefix:
        executable = os.path.join(unpacked(prefix, args.zip), walks.EXECUTABLES[args.edition] + ".exe")
        opened = None
        for option in ("--guided", "--speak"):
            print(f"{args.edition} {option}", flush=True)
            with WineProgram(prefix, executable, arguments=(option,)) as p:
                # Wine's first window takes longer than the walk waits for a step.
                p.alone_in_front(steps[0].title)
                w = WineGuidedWalk(d, p, args.edition, checks, args.linux_bin)
                if option == "--speak":
                    # What this build writes on stderr is in the system's 8-bit code page,
                    # not to be read back here: the band is what the learner sees.
                    guidedwalk.expect_no_speech(w, opened, stderr=False)
                guidedwalk.struggle(w, args.shots)
                opened = opened or w.opening_band
                code = p.wait_exit("«Выход» was pressed", timeout=WINE_DEADLINE)
                checks.expect(code == 0, f"{option}: «Выход» should end the program with exit code 0, it ended "
                                         f"with {code}; its output: {p.output()}")
    return checks


def launchers(args):
    """What each launcher ends with is what its edition ends with when given --guided and
    the launcher's arguments: the version asked for, and an option no program takes."""
    checks = Checks("the guided launchers")
    with Desktop(*SCREEN) as d, WinePrefix(d, args.winrect) as prefix:
        folder = prefix.drive_c("mailtrainer")
        with zipfile.ZipFile(args.zip) as archive:
            archive.extractall(folder)
        top = os.path.join(folder, os.listdir(folder)[0])
        for edition, program in walks.EXECUTABLES.items():
            launcher = os.path.join(top, program + "-guided.exe")
            if not checks.expect(os.path.exists(launcher), f"the zip holds no {os.path.basename(launcher)}"):
                continue
            for arguments in (["--version"], ["--no-such-option"]):
                direct = prefix.run([os.path.join(top, program + ".exe"), "--guided", *arguments]).returncode
                launched = prefix.run([launcher, *arguments]).returncode
                print(f"  {program}.exe --guided {' '.join(arguments)}: {direct}; "
                      f"{program}-guided.exe {' '.join(arguments)}: {launched}", flush=True)
                checks.expect(launched == direct, f"{program}-guided.exe {' '.join(arguments)} ended with {launched}, "
                                                  f"{program}.exe --guided {' '.join(arguments)} with {direct}")
            checks.expect(direct == 2, f"{program}.exe took an option no program takes ({direct})")

            probed = os.path.join(prefix.drive_c("probe"), program)
            os.makedirs(probed)
            shutil.copy(launcher, probed)
            shutil.copy(args.probe, os.path.join(probed, program + ".exe"))
            done = prefix.run([os.path.join(probed, program + "-guided.exe"), "два слова", "-x"])
            record = os.path.join(probed, "commandline.txt")
            got = open(record, encoding="utf-8").read() if os.path.exists(record) else None
            checks.expect(done.returncode == 7, f"{program}-guided.exe ended with {done.returncode}, its program with 7")
            checks.expect(got is not None and got.endswith(f'{program}.exe" --guided "два слова" -x'),
                          f"{program}-guided.exe started its program as {got!r}")
    return checks


def files_below(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


def install(args):
    checks = Checks()
    expect = checks.expect
    with Desktop(*SCREEN) as d, WinePrefix(d, args.winrect) as prefix:
        done = prefix.run([args.setup, "/S"])
        expect(done.returncode == 0, f"the silent installer ended with {done.returncode}: {done.stdout.strip()}")
        installed = prefix.drive_c(*INSTALL_DIR)
        with zipfile.ZipFile(args.zip) as archive:
            top = archive.namelist()[0].split("/")[0]
            packed = sorted(os.path.relpath(n, top) for n in archive.namelist() if not n.endswith("/"))
        have = files_below(installed) if os.path.isdir(installed) else []
        expect(set(packed) <= set(have) and "Uninstall.exe" in have,
               f"{installed} should hold what the zip holds and Uninstall.exe; missing "
               f"{sorted(set(packed + ['Uninstall.exe']) - set(have))}")
        menu = prefix.drive_c(*START_MENU, args.menu_folder)
        entries = sorted(os.listdir(menu)) if os.path.isdir(menu) else []
        shortcuts = dict(entry.rsplit("=", 1) for entry in args.entry)
        want = sorted(name + ".lnk" for name in shortcuts) + ["Удалить тренажёр.lnk"]
        expect(entries == sorted(want), f"the Start menu folder {menu} should hold {sorted(want)}, holds {entries}")
        for name, executable in shortcuts.items():
            path = os.path.join(menu, name + ".lnk")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    link = f.read()
                expect(executable.encode() in link or executable.encode("utf-16-le") in link,
                       f"{path} should start {executable}")
        expect(prefix.run(["reg", "query", UNINSTALL_KEY]).returncode == 0,
               f"the installer should have registered its uninstaller under {UNINSTALL_KEY}")
        if not checks.faults:
            wine_walk(d, prefix, os.path.join(installed, "mailtrainer.exe"), "wide", "click", checks,
                      args.linux_bin)

        prefix.run([os.path.join(installed, "Uninstall.exe"), "/S"])
        # The uninstaller copies itself away and goes on from there, so the first one
        # returns at once: the folder going is the sign it is done.
        gone = poll(lambda: not os.path.exists(os.path.join(installed, "Uninstall.exe")), timeout=WINE_DEADLINE)
        expect(gone, f"the silent uninstaller left {files_below(installed) if os.path.isdir(installed) else []}")
        left = [path for path in (installed, menu) if poll(lambda: not os.path.exists(path), timeout=10) is False]
        expect(not left, f"the uninstaller left {left}")
        expect(prefix.run(["reg", "query", UNINSTALL_KEY]).returncode != 0,
               f"the uninstaller left {UNINSTALL_KEY} in the registry")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--winrect", required=True, help="winrect.exe of the Windows build")
    parser.add_argument("--linux-bin", required=True,
                        help="where the Linux build's executables are (its layouts lie beside them)")
    parser.add_argument("--zip", required=True, help="mailtrainer-<version>-windows-x64.zip")
    parser.add_argument("--shots", help="folder for the grabs of every step")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("walk")
    p.add_argument("edition", choices=walks.EDITIONS)
    p.set_defaults(run=walk)
    p = sub.add_parser("guided")
    p.add_argument("edition", choices=walks.EDITIONS)
    p.set_defaults(run=guided)
    p = sub.add_parser("launchers")
    p.add_argument("--probe", required=True, help="commandprobe.exe of the Windows build")
    p.set_defaults(run=launchers)
    p = sub.add_parser("install")
    p.add_argument("--setup", required=True, help="mailtrainer-<version>-windows-x64-setup.exe")
    p.add_argument("--menu-folder", required=True, help="the Start-menu folder the installer makes")
    p.add_argument("--entry", action="append", required=True,
                   help="a Start-menu entry as NAME=PROGRAM.exe: its name and the program it starts")
    p.set_defaults(run=install)
    args = parser.parse_args()
    for path in (args.zip, getattr(args, "setup", None), os.path.join(args.linux_bin, "mailtrainer")):
        if path and not os.path.exists(path):
            print(f"FAILED: {path} is not built: scripts/build and scripts/build-windows make it", flush=True)
            return 1
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
