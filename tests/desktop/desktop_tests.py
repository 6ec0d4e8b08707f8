#!/usr/bin/env python3
"""The trainer as a learner meets it: both editions on a real X server under a real
window manager, driven by real input.

  walk EDITION WxH --by click|keys|keypad [--move-main X,Y] [--under COMMAND]
      Goes through the four steps, pressing each step's button with the mouse at its
      centre or from the keyboard, and checks every window on the way: its exact title,
      client size, outer position (frame included), fixed or resizable frame, window type,
      icon sizes, that it has the focus and where typing goes, and that the previous step
      is gone. Saves a screenshot of every step. --move-main moves step 1 through the
      window manager before its button is pressed (the compact edition places the later
      steps around it).
      --under runs the program under another one, e.g. "valgrind --leak-check=full".
  close EDITION STEP
      Goes to the step and closes it through the window manager: the program must end
      with exit code 0.
  screen-reader EDITION
      Runs the program with accessibility on and an accessibility bus (AT-SPI) of its own,
      reads every step as a screen reader does and goes on by the buttons' Press action:
      each window is a frame named by its title and announced by it as it comes to the
      front, the focus then moves into the first field, every field has its name (the
      caption it stands under labels it on step 2), and each page picture says what it
      shows.
Every step's title, size, frame, button, first box and tab chain comes from the built
layouts (stepimages), where the steps go from the program's own placement rules
(place-window), the input guard's time from ui/window/inputguard.h.
  twice EDITION --keys "Return Return" | --hold Return
      Presses step 3's «Отправить» from the keyboard the way a hasty hand does: a key
      pressed twice in quick succession, or held until it repeats. Step 4 must show and
      stay; its «Выход» must not take the second press.
  double-click EDITION --gap MS [--clicks N]
      Double-clicks step 1's button and then step 2's, the second click GAP ms after the
      first: it lands on the step the first one showed and must act on nothing there. The
      focus stays in that step's first box, where typing then goes, and nothing else. With
      --clicks, N clicks GAP ms apart (a triple click): none after the first acts.
  quick-spaces EDITION
      Presses Space four times in quick succession on step 1's button: step 2 shows and its
      first box holds only what is typed once the step has settled.
  restored EDITION
      Minimises step 1 and brings it back as the task bar does, then presses Space on its
      button 0.15 s later: the press acts, since only Show starts the step's input guard.
  screen-shrinks EDITION
      Shows step 1 on a 1920 x 1200 screen, then sets the screen to 1024 x 768 by RandR:
      the step moves left and up just enough to lie on the smaller screen, its button can
      be clicked there, and step 2 is placed on the screen as it is now.
"""

import contextlib
import json
import os
import re
import shlex
import subprocess
import sys
import time
from collections.abc import Mapping, Sequence
from dataclasses import dataclass

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from atspi import AccessibilityBus  # noqa: E402
from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Failure, Program, poll  # noqa: E402
from stepimages import layouts_folder, step_images, step_layouts  # noqa: E402

ICON_SIZES = {(s, s) for s in (256, 128, 64, 48, 32, 16)}


@dataclass
class Step:
    """What a step's layout says that the walks check and use."""
    number: int
    title: str
    client: tuple  # client width, height
    placement: str  # the layout's placement mode
    stored: tuple  # the layout's left and top
    button: tuple  # Button1's client rectangle x, y, w, h
    first_box: tuple = None  # the control typing goes into when the step shows
    tabs_to_button: int = 0  # Tab presses from the first control to Button1
    resizable: bool = False
    tool_window: bool = False


def _bounds(control):
    return (control["left"], control["top"], control["width"], control["height"])


def step_of(number, layout):
    """A step as its layout describes it: the focus starts in the first control of the tab
    order, and the step goes on by its Button1; no border style means a sizeable window."""
    controls = {c["name"]: c for c in layout["controls"]}
    chain = [c["name"] for c in sorted((c for c in layout["controls"] if "tab order" in c),
                                       key=lambda c: c["tab order"])]
    border = layout.get("border style", "bsSizeable")
    return Step(number=number, title=layout["caption"], client=(layout["client width"], layout["client height"]),
                placement=layout["placement"], stored=(layout["left"], layout["top"]),
                button=_bounds(controls["Button1"]),
                first_box=None if chain[0] == "Button1" else _bounds(controls[chain[0]]),
                tabs_to_button=chain.index("Button1"), resizable=border == "bsSizeable",
                tool_window=border == "bsToolWindow")


EXECUTABLES = {"wide": "mailtrainer", "compact": "mailtrainer-compact"}


class _Editions(Mapping):
    """Each edition's steps in roster order, read from its built layouts (stepimages) when
    first asked for."""

    def __init__(self):
        self._steps = {}

    def __iter__(self):
        return iter(EXECUTABLES)

    def __len__(self):
        return len(EXECUTABLES)

    def __contains__(self, edition):
        return edition in EXECUTABLES

    def __getitem__(self, edition):
        if edition not in EXECUTABLES:
            raise KeyError(edition)
        if edition not in self._steps:
            self._steps[edition] = [step_of(n, layout) for n, layout in enumerate(step_layouts(None, edition), 1)]
        return self._steps[edition]


EDITIONS = _Editions()


class _Titles(Sequence):
    """The steps' titles, the same in both editions."""

    def __getitem__(self, index):
        return [step.title for step in EDITIONS["wide"]][index]

    def __len__(self):
        return len(EDITIONS["wide"])


TITLES = _Titles()
SETTLE = 2.0  # seconds a window may take to reach its place once it is framed
# Share of picture pixels a painted step may show otherwise: none do today, the slack
# only keeps a stray pixel (a cursor trail) from failing a walk.
MISMATCH_ALLOWED = 0.001
PRESS_KEYS = {"keys": "space", "keypad": "KP_Enter", "return": "Return"}
HELD_REPEATS = 5  # how often a hasty hand's held key repeats


def _input_guard():
    """The program's input guard (ui/window/inputguard.h), in seconds: a step takes keys
    once it has shown for this long, and clicks once the desktop's double-click interval
    (0.4 s, less) has passed since the click that showed it. Both start before the step
    counts as arrived, so input sent this long after the arrival is input the step takes."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui", "window", "inputguard.h")
    with open(header, encoding="utf-8") as f:
        found = re.search(r"kKeyGuard\{(\d+)\}", f.read())
    if not found:
        raise Failure(f"no kKeyGuard{{milliseconds}} in {header}")
    return int(found.group(1)) / 1000


INPUT_GUARD = _input_guard()


def _placed(*arguments):
    """The corner place-window (beside the layouts' executables) prints for these
    arguments: the program's own placement rules, which tst_placement checks case by case."""
    tool = os.path.join(os.path.dirname(layouts_folder()), "bin", "place-window")
    done = subprocess.run([tool, *arguments], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"{tool} {' '.join(arguments)} failed: {done.stderr.strip()}")
    x, y = done.stdout.split()
    return int(x), int(y)


def _frame(extents):
    """Frame extents (left, right, top, bottom) as place-window takes them."""
    left, right, top, bottom = extents or (0, 0, 0, 0)
    return f"{left},{top},{right},{bottom}"


def expected_outer(step, screen, main_outer, main_client, extents=None):
    """Where step's outer corner goes on a screen of that size, by its layout's mode, around
    the main window (step 1) at main_outer with main_client, frame extents included."""
    main = "main-form" if step.number == 1 else (
        f"{main_outer[0]},{main_outer[1]},{main_client[0]},{main_client[1]}" if main_outer else None)
    return _placed("place", f"{screen[0]}x{screen[1]}", step.placement, f"{step.client[0]}x{step.client[1]}",
                   f"{step.stored[0]},{step.stored[1]}", _frame(extents), *([main] if main else []))


def kept_on_screen(outer, client, extents, screen):
    """Where a shown window with its frame's corner at outer is moved to lie on the screen."""
    return _placed("keep", f"{screen[0]}x{screen[1]}", f"{outer[0]},{outer[1]}", f"{client[0]}x{client[1]}",
                   _frame(extents))


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1]
            and inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


class Walker:
    def __init__(self, desktop, program, edition, checks, shots=None, images=None):
        self.desktop = desktop
        self.images = images
        self.program = program
        self.edition = edition
        self.steps = EDITIONS[edition]
        if images is not None and len(images) != len(self.steps):
            raise Failure(f"the roster has {len(images)} steps, but EDITIONS[{edition!r}] describes "
                          f"{len(self.steps)}")
        self.checks = checks
        self.shots = shots

    def arrive(self, step, previous=None):
        """Waits until step's window is the one window on screen, focused, and returns it."""
        d = self.desktop
        window = self.program.wait_window(step.title)
        if previous is not None:
            gone = poll(lambda: d.map_state(previous) in ("unmapped", "destroyed")
                        and step.title in d.managed_titles() and len(d.managed()) == 1)
            if not gone:
                raise Failure(f"after step {step.number - 1}'s button step {step.number} should be the only "
                              f"window; step {step.number - 1} is {d.map_state(previous)} and the window "
                              f"manager manages {d.managed_titles()}")
        self.arrived = time.monotonic()
        focused = poll(lambda: d.active() == window and d.x.input_focus() == window)
        self.checks.expect(focused, f"step {step.number} ({window:#x}) should have the focus when it shows; "
                                    f"active window {d.active() or 0:#x}, input focus {d.x.input_focus():#x}")
        return window

    def check_window(self, step, window, main_outer):
        """Title, size, place, frame kind, type and icon of a step window once it settled."""
        d = self.desktop
        expect = self.checks.expect
        main_client = self.steps[0].client
        # Framed and shown first; then a moment more in case the program or the window
        # manager still moves it.
        framed = poll(lambda: (f := d.facts(window)).map_state == "viewable" and f.extents is not None and f)
        want = expected_outer(step, (d.width, d.height), main_outer, main_client, framed.extents if framed else None)
        facts = poll(lambda: (f := d.facts(window)).outer == want and f.client_size == step.client and f,
                     timeout=SETTLE) or d.facts(window)
        name = f"step {step.number}"
        print(f"  {facts.describe()}", flush=True)
        expect(facts.title == step.title, f"{name}: title should be {step.title!r}, is {facts.title!r}")
        expect(facts.map_state == "viewable", f"{name}: should be viewable, is {facts.map_state}")
        expect(facts.client_size == step.client,
               f"{name}: client size should be {step.client[0]}x{step.client[1]}, the server reports "
               f"{facts.client_size[0]}x{facts.client_size[1]}")
        expect(facts.outer == want,
               f"{name}: outer top-left corner (frame included) should be {want}; the client area is at "
               f"{facts.client_position} with frame extents (left, right, top, bottom) {facts.extents}, so "
               f"the frame's corner is at {facts.outer}")
        if step.resizable:
            expect(not facts.fixed and "_NET_WM_ACTION_RESIZE" in facts.actions,
                   f"{name}: should be resizable; size hints min {facts.min_size} max {facts.max_size}, "
                   f"window manager allows {facts.actions}")
        else:
            expect(facts.fixed and facts.min_size == step.client and "_NET_WM_ACTION_RESIZE" not in facts.actions,
                   f"{name}: should have a fixed size {step.client}; size hints min {facts.min_size} max "
                   f"{facts.max_size}, window manager allows {facts.actions}")
        if step.tool_window:
            expect(facts.types[:2] == ["_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"],
                   f"{name}: should be a tool window (_NET_WM_WINDOW_TYPE_TOOLBAR, then _UTILITY), its types "
                   f"are {facts.types}")
        else:
            expect(facts.types[:1] in ([], ["_NET_WM_WINDOW_TYPE_NORMAL"]),
                   f"{name}: should be an ordinary window, its types are {facts.types}")
        expect(set(facts.icon_sizes) == ICON_SIZES and len(facts.icon_sizes) == len(ICON_SIZES),
               f"{name}: _NET_WM_ICON should hold the sizes {sorted(ICON_SIZES, reverse=True)}, holds "
               f"{facts.icon_sizes}")
        return facts

    def client_rect_on_screen(self, facts, rect):
        return (facts.client_position[0] + rect[0], facts.client_position[1] + rect[1], rect[2], rect[3])

    def wait_painted(self, step, facts):
        """A grab once the window shows its own pictures where its layout puts them and the
        screen holds still. Leftovers of the previous step cannot pass for it: they differ
        from this step's pictures."""
        expected = self.images[step.number - 1]
        at = facts.client_position
        area = self.client_rect_on_screen(facts, (0, 0) + facts.client_size)
        seen = {}

        def shows_its_pictures(shot):
            wrong, known = shot.mismatch(expected.image, expected.mask, at)
            seen.update(wrong=wrong, known=known)
            return known and wrong <= known * MISMATCH_ALLOWED
        shot = self.desktop.settled(area, shows_its_pictures)
        if shot is None:
            self.checks.expect(False, f"step {step.number}: the client area {area} did not come to show the "
                                      f"step's pictures and hold still; at the last grab {seen.get('wrong')} of "
                                      f"{seen.get('known')} picture pixels differed")
            shot = self.desktop.screenshot()
        return shot

    def check_typing(self, step, facts, before):
        """Typing once the step has shown must land in its first box, and only there."""
        d = self.desktop
        self.pause()
        d.type("Ivanov")
        box_on_screen = self.client_rect_on_screen(facts, step.first_box)
        client = self.client_rect_on_screen(facts, (0, 0) + facts.client_size)

        def changed():
            box = d.screenshot().changed_box(before, client)
            return box if box and box[2] >= 30 else None
        box = poll(changed, timeout=5.0)
        cx, cy = facts.client_position
        if not self.checks.expect(box is not None,
                                  f"step {step.number}: typing 'Ivanov' once the step showed changed "
                                  f"nothing on screen; it should appear in the box at client {step.first_box}"):
            return
        self.checks.expect(inside(box, box_on_screen),
                           f"step {step.number}: typing should go into the first box at client "
                           f"{step.first_box}; the screen changed at client "
                           f"{(box[0] - cx, box[1] - cy, box[2], box[3])}")

    def save(self, label, step, facts=None):
        """The screen, and beside it where the step's client area lies on it (when its facts
        are given), for comparing one build's walk with another's."""
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            path = os.path.join(self.shots, f"{label}-step{step.number}.png")
            self.desktop.screenshot().save(path)
            if facts is not None:
                with open(os.path.join(self.shots, f"{label}-step{step.number}.json"), "w") as f:
                    json.dump({"client position": facts.client_position, "client size": facts.client_size}, f)
            print(f"  screenshot {path}", flush=True)

    def pause(self):
        """Waits until the step takes a learner's input: its guard has run out."""
        time.sleep(max(self.arrived + INPUT_GUARD - time.monotonic(), 0))

    def press(self, step, facts, by):
        d = self.desktop
        if by == "click":
            self.pause()
            x, y, w, h = step.button
            cx, cy = facts.client_position
            d.click(cx + x + w // 2, cy + y + h // 2)
        else:
            self.focus_button(step)
            d.keys(PRESS_KEYS[by])

    def focus_button(self, step):
        """Tabs to step's button once it takes keys."""
        self.pause()
        if step.tabs_to_button:
            self.desktop.keys(*(["Tab"] * step.tabs_to_button))


def walk(args):
    screen = parse_size(args.screen)
    label = f"{args.edition}{'-moved' if args.move_main else ''}-{args.screen}"
    checks = Checks()
    with Desktop(*screen) as d, Program(d, os.path.join(args.bin_dir, EXECUTABLES[args.edition]),
                                        shlex.split(args.under or "")) as p:
        w = Walker(d, p, args.edition, checks, args.shots, step_images(args.bin_dir, args.edition))
        previous, main_outer = None, None
        for step in w.steps:
            print(f"step {step.number} {step.title!r}", flush=True)
            window = w.arrive(step, previous)
            facts = w.check_window(step, window, main_outer)
            if step.number == 1:
                main_outer = facts.outer
                if args.move_main:
                    target = tuple(int(v) for v in args.move_main.split(","))
                    d.wm_move_resize(window, *target)
                    moved = poll(lambda: d.facts(window).outer == target and d.facts(window))
                    if not moved:
                        raise Failure(f"the window manager did not move step 1 to {target}: "
                                      + d.facts(window).describe())
                    facts = moved
                    main_outer = facts.outer
                    print(f"  moved: {facts.describe()}", flush=True)
            # Keep the pointer off every control, so nothing but typing changes the screen.
            d.point(facts.client_position[0] + 2, facts.client_position[1] + 2)
            shot = w.wait_painted(step, facts)
            if step.first_box:
                w.check_typing(step, facts, shot)
            w.save(label, step, facts)
            if step.resizable:
                # No larger than the screen: the step's maximum size is what the screens show.
                bigger = (min(step.client[0] + 40, d.width), min(step.client[1] + 30, d.height))
                d.wm_move_resize(window, width=bigger[0], height=bigger[1])
                resized = poll(lambda: d.facts(window).client_size == bigger and d.facts(window))
                checks.expect(resized, f"step {step.number}: resizing through the window manager to {bigger} "
                                       f"left {d.facts(window).describe()}")
                facts = resized or d.facts(window)
            w.press(step, facts, args.by)
            previous = window
        code = p.wait_exit("step 4's button was pressed")
        checks.expect(code == 0, f"pressing step 4's button should end the program with exit code 0, it "
                                 f"ended with {code}; its output: {p.output()}")
    return checks


def close(args):
    """Goes on to the step by clicking the buttons, then closes it through the window manager."""
    step_number = int(args.step)
    checks = Checks()
    with Desktop(1280, 1024) as d, Program(d, os.path.join(args.bin_dir, EXECUTABLES[args.edition])) as p:
        w = Walker(d, p, args.edition, checks)
        previous = None
        for step in w.steps[:step_number]:
            window = w.arrive(step, previous)
            if step.number == step_number:
                break
            w.press(step, d.facts(window), "click")
            previous = window
        print(f"closing {d.facts(window).describe()}", flush=True)
        d.wm_close(window)
        code = p.wait_exit(f"the window manager closed step {step_number}, the only window on screen")
        checks.expect(code == 0, f"closing step {step_number} should end the program with exit code 0, it "
                                 f"ended with {code}; its output: {p.output()}")
    return checks


def twice(args):
    """Clicks through steps 1 and 2, then presses step 3's button from the keyboard twice
    or holds its key: step 4 must show and stay until its own button is pressed."""
    checks = Checks()
    with Desktop(1280, 1024) as d, Program(d, os.path.join(args.bin_dir, EXECUTABLES[args.edition])) as p:
        w = Walker(d, p, args.edition, checks)
        step1, step2, step3, step4 = w.steps
        window = w.arrive(step1)
        w.press(step1, d.facts(window), "click")
        window = w.arrive(step2, window)
        w.press(step2, d.facts(window), "click")
        window = w.arrive(step3, window)
        w.focus_button(step3)
        if args.hold:
            how = f"{args.hold} held until it repeated {HELD_REPEATS} times"
            d.hold(args.hold, HELD_REPEATS)
        else:
            keys = args.keys.split()
            how = f"{' '.join(keys)} {args.gap} ms apart"
            d.keys(*keys, delay=args.gap)
        print(f"step 3's button pressed: {how}", flush=True)
        window = w.arrive(step4, window)
        # Every press was sent before step 4 appeared. Once the program has answered two
        # pings in turn it has handled them all, and a press step 4 took would have ended it.
        for _ in range(2):
            d.x.ping(window)
        if p.proc.poll() is not None or d.find(step4.title) != window:
            raise Failure(f"step 4 should stay on screen after {how} on step 3's button: the program "
                          f"{'ended with exit code %d' % p.proc.returncode if p.proc.poll() is not None else 'runs'}"
                          f", the window manager manages {d.managed_titles()}")
        print("step 4 stayed", flush=True)
        w.press(step4, d.facts(window), "return")
        code = p.wait_exit("step 4's button was pressed with Return")
        checks.expect(code == 0, f"Return on step 4's button should end the program with exit code 0, it "
                                 f"ended with {code}; its output: {p.output()}")
    return checks


def typed_text(d, what):
    """The whole text of the focused box, copied out of it with Ctrl+A, Ctrl+C."""
    d.clear_selection("CLIPBOARD")
    d.keys("ctrl+a", "ctrl+c")
    copied = poll(lambda: d.selection("CLIPBOARD"), timeout=5.0)
    if copied is None:
        raise Failure(f"Ctrl+A, Ctrl+C in {what} put nothing on the clipboard")
    return copied


def check_first_box_holds(w, step, facts, shot, checks):
    """Typing goes into the step's first box, which then holds that and nothing else."""
    w.check_typing(step, facts, shot)
    text = typed_text(w.desktop, f"step {step.number}'s first box")
    checks.expect(text == "Ivanov", f"step {step.number}: its first box should hold 'Ivanov' alone, holds "
                                    f"{text!r}")


@contextlib.contextmanager
def walker_on(args, checks, screen=(1280, 1024)):
    """A Walker for the edition args name, started on a desktop of its own."""
    with Desktop(*screen) as d, Program(d, os.path.join(args.bin_dir, EXECUTABLES[args.edition])) as p:
        yield Walker(d, p, args.edition, checks, images=step_images(args.bin_dir, args.edition))


def double_click(args):
    """Double-clicks the buttons of steps 1 and 2; each next step keeps the focus in its
    first box, and the second click acts on nothing."""
    checks = Checks()
    with walker_on(args, checks) as w:
        d = w.desktop
        window = w.arrive(w.steps[0])
        for step, next_step in zip(w.steps[:2], w.steps[1:3]):
            w.pause()
            facts = d.facts(window)
            x, y, width, height = step.button
            d.double_click(facts.client_position[0] + x + width // 2, facts.client_position[1] + y + height // 2,
                           args.gap, args.clicks)
            print(f"step {step.number}'s button clicked {args.clicks} times, {args.gap} ms apart", flush=True)
            window = w.arrive(next_step, window)
            facts = d.facts(window)
            shot = w.wait_painted(next_step, facts)
            check_first_box_holds(w, next_step, facts, shot, checks)
            w.save(f"clicks-{args.clicks}x{args.gap}-{args.edition}", next_step, facts)
    return checks


def quick_spaces(args):
    """Four quick Spaces on step 1's button: step 2 shows, and none of the other three
    reaches its first box."""
    checks = Checks()
    with walker_on(args, checks) as w:
        d = w.desktop
        step1, step2 = w.steps[:2]
        window = w.arrive(step1)
        w.pause()
        d.keys("space", "space", "space", "space", delay=60)
        print("step 1's button: Space four times, 60 ms apart", flush=True)
        window = w.arrive(step2, window)
        facts = d.facts(window)
        shot = w.wait_painted(step2, facts)
        check_first_box_holds(w, step2, facts, shot, checks)
    return checks


def restored(args):
    """A step brought back from the task bar takes a key press at once."""
    checks = Checks()
    with walker_on(args, checks) as w:
        d = w.desktop
        step1, step2 = w.steps[:2]
        window = w.arrive(step1)
        w.pause()
        d.minimise(window)
        if not poll(lambda: d.map_state(window) == "unmapped"):
            raise Failure(f"step 1 was not minimised: it is {d.map_state(window)}")
        d.restore(window)
        if not poll(lambda: d.map_state(window) == "viewable" and d.x.input_focus() == window):
            raise Failure(f"step 1 did not come back with the focus: it is {d.map_state(window)}, the input "
                          f"focus is on {d.x.input_focus():#x}")
        for _ in range(2):  # the program has taken the restore: a ping is answered after what came before
            d.x.ping(window)
        d.keys("space")
        print("step 1 restored; Space as soon as the program has taken that", flush=True)
        w.arrive(step2, window)
    return checks


def screen_shrinks(args):
    """A screen that shrinks under a shown step: the step stays reachable on it."""
    checks = Checks()
    with walker_on(args, checks, (1920, 1200)) as w:
        d = w.desktop
        step1, step2 = w.steps[:2]
        window = w.arrive(step1)
        before = w.check_window(step1, window, None)
        d.set_screen_size(1024, 768)
        print("the screen set to 1024x768", flush=True)
        want = kept_on_screen(before.outer, step1.client, before.extents, (d.width, d.height))
        facts = poll(lambda: (f := d.facts(window)).outer == want and f) or d.facts(window)
        print(f"  {facts.describe()}", flush=True)
        checks.expect(facts.outer == want, f"step 1 should have moved from {before.outer} to {want} to lie on "
                                           f"the 1024x768 screen; its frame's corner is at {facts.outer}")
        button = w.client_rect_on_screen(facts, step1.button)
        if not checks.expect(inside(button, (0, 0, d.width, d.height)),
                             f"step 1's button at {button} should lie on the 1024x768 screen"):
            return checks
        w.save(f"screen-shrinks-{args.edition}", step1, facts)
        w.press(step1, facts, "click")
        window = w.arrive(step2, window)
        w.check_window(step2, window, facts.outer)
    return checks


ROLES = {"TButton": "push button", "TEdit": "text", "TComboBox": "combo box", "TMemo": "text"}


def spoken(layout):
    """What a screen reader should say for each focusable control of a step, in tab order
    (the first has the focus when the step shows): (role, name, whether the caption of the
    label standing for it names it). A button says its caption, a box its accessible name
    or its label's caption; a password box is a "password text"."""
    labels = {c["focus control"]: c["caption"] for c in layout["controls"] if "focus control" in c}
    said = []
    for c in sorted((c for c in layout["controls"] if "tab order" in c), key=lambda c: c["tab order"]):
        role = "password text" if "password char" in c else ROLES[c["kind"]]
        name = c["caption"] if c["kind"] == "TButton" else c.get("accessible name", labels.get(c["name"]))
        said.append((role, name, c["name"] in labels))
    return said


def screen_reader(args):
    checks = Checks()
    expect = checks.expect
    executable = EXECUTABLES[args.edition]
    with Desktop(1280, 1024) as d, AccessibilityBus(d) as bus, \
            Program(d, os.path.join(args.bin_dir, executable),
                    environment={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}) as p:
        app = bus.application(executable)
        since = 0
        for step, layout in zip(EDITIONS[args.edition], step_layouts(args.bin_dir, args.edition)):
            window = bus.shown_window(app, step.title)
            name = f"step {step.number}"
            print(f"{name}: {window.role} {window.name!r}", flush=True)
            expect(window.role == "frame", f"{name}: the window should be a frame, is a {window.role}")

            said = spoken(layout)
            role, first = said[0][:2]
            # What a screen reader says as the step appears: the window's title, then the field.
            announcement = [("window:activate", 0, "frame", step.title),
                            ("object:state-changed:focused", 1, role, first)]
            expect(bus.announced(since, *announcement),
                   f"{name}: a screen reader should hear {announcement} in that order; it heard "
                   f"{bus.events[since:]}")
            since = len(bus.events)
            focused = poll(lambda: [c for c in bus.children(window.accessible) if "focused" in c.states])
            expect([c.name for c in focused] == [first],
                   f"{name}: {first!r} should have the focus, {[c.describe() for c in focused]} has it")

            controls = bus.children(window.accessible)
            for c in controls:
                print(f"  {c.describe()}", flush=True)
            heard = sorted((c.role, c.name, c.labelled_by == (c.name,)) for c in controls if "focusable" in c.states)
            expect(heard == sorted(said), f"{name}: the focusable controls should be {sorted(said)}, "
                                          f"a screen reader hears {heard}")
            unnamed = [c.role for c in controls if "focusable" in c.states and not c.name.strip()]
            expect(not unnamed, f"{name}: controls without a name: {unnamed}")

            pictures = [c for c in controls if c.role == "image"]
            expect(len(pictures) == 1 and pictures[0].name and pictures[0].description,
                   f"{name}: the page picture alone should be exposed, with a name and a description; "
                   f"the pictures exposed are {[(c.name, c.description) for c in pictures]}")
            page = next(c for c in layout["controls"] if c["name"] == "Image1")
            told = (page["accessible name"], page["accessible description"])
            if pictures:
                expect((pictures[0].name, pictures[0].description) == told,
                       f"{name}: the page should say {told}, says {(pictures[0].name, pictures[0].description)}")

            button = [c for c in controls if c.role == "push button"]
            if not button:
                raise Failure(f"{name}: no button to go on with")
            bus.press(button[0])
        code = p.wait_exit("step 4's button was pressed through its Press action")
        expect(code == 0, f"step 4's Press action should end the program with exit code 0, it ended with "
                          f"{code}; its output: {p.output()}")
    return checks


def parse_size(text):
    width, height = text.split("x")
    return int(width), int(height)


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True, help="where mailtrainer and mailtrainer-compact are")
    parser.add_argument("--shots", help="folder for the screenshots of every step")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("walk")
    p.add_argument("edition", choices=EDITIONS)
    p.add_argument("screen")
    p.add_argument("--by", choices=("click", "keys", "keypad"), required=True,
                   help="the mouse, or Tab and then Space (keys) or keypad Enter (keypad)")
    p.add_argument("--under", help="a command line the program runs under, e.g. 'valgrind --leak-check=full'")
    p.add_argument("--move-main", help="X,Y: move step 1's outer corner there before pressing its button")
    p.set_defaults(run=walk)
    p = sub.add_parser("close")
    p.add_argument("edition", choices=EDITIONS)
    p.add_argument("step", choices=("1", "2", "3", "4"))
    p.set_defaults(run=close)
    p = sub.add_parser("screen-reader")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=screen_reader)
    p = sub.add_parser("twice")
    p.add_argument("edition", choices=EDITIONS)
    how = p.add_mutually_exclusive_group(required=True)
    how.add_argument("--keys", help="keys pressed one after another, e.g. 'Return Return'")
    how.add_argument("--hold", help=f"a key held down until it repeats {HELD_REPEATS} times")
    p.add_argument("--gap", type=int, default=150, help="milliseconds between the keys")
    p.set_defaults(run=twice)
    p = sub.add_parser("double-click")
    p.add_argument("edition", choices=EDITIONS)
    p.add_argument("--gap", type=int, required=True, help="milliseconds between the clicks")
    p.add_argument("--clicks", type=int, default=2, help="how many clicks")
    p.set_defaults(run=double_click)
    p = sub.add_parser("restored")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=restored)
    p = sub.add_parser("screen-shrinks")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=screen_shrinks)
    p = sub.add_parser("quick-spaces")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=quick_spaces)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
