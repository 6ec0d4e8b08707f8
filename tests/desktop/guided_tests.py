#!/usr/bin/env python3
"""Guided mode (--guided) as a struggling learner meets it, on a real X server under a
real window manager, driven by real input.

  walk EDITION [WxH] [--to WxH]
      On a screen of WxH (1280x1024 unless given); on one too small for the windows they
      are drawn smaller, and every place the walk clicks or looks at is scaled alike, each
      window checked to lie on the screen, frame included. With --to, step 1 is shown first
      and the screen then set to that size by RandR, so step 1 is fitted anew while shown,
      its guide with it. Step 1: a click on the page beside the controls changes the band and leaves the step
      where it is; then its button. Step 2: every box filled, but the password repeated
      wrong and the picture code in the wrong case; each press of the button keeps the step,
      changes the band and puts the cursor into the wrong box, where the learner mends it,
      until the press goes on. Step 3: the button pressed with every box empty, once more
      than the layout's retry count allows: the last press goes on. Step 4: «Ещё раз» shows
      a fresh step 1, whose step 2 has every box empty again; that round is given up step by
      step, and «Выход» ends the program with exit code 0.
  screen-reader EDITION
      With an accessibility bus (AT-SPI) of its own: on step 2 the box with the cursor
      carries the band's text as its description, the band is a label that says the same,
      and after a wrong press the box the cursor went to carries the band's new text.
"""

import json
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from atspi import AccessibilityBus  # noqa: E402
from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Failure, Program, poll  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES, INPUT_GUARD  # noqa: E402
from stepimages import layouts_folder, step_layouts  # noqa: E402

SCREEN = "1280x1024"
# What the learner types on step 2, box by box: the repeat and the code are wrong at first.
STEP2_TYPED = {"Edit1": "Anna", "Edit2": "Petrova", "Edit3": "anna.p", "Edit4": "secret7", "Edit5": "secret8",
               "Edit6": "Murka", "Edit7": "rtw12u"}
STEP2_MENDED = {"Edit5": "secret7", "Edit7": "RtW12U"}


def guide_of(layout, folder):
    """A layout's guide section with the shared guide it names."""
    guide = dict(layout["guide"])
    shared = guide.pop("shared", None)
    if shared:
        with open(os.path.join(folder, "guide", shared + ".json"), encoding="utf-8") as f:
            guide.update(json.load(f))
    return guide


class GuidedWalk:
    def __init__(self, desktop, program, edition, checks, bin_dir, screen=None):
        self.d = desktop
        self.screen = screen
        self.p = program
        self.checks = checks
        self.steps = EDITIONS[edition]
        self.layouts = step_layouts(bin_dir, edition)
        folder = layouts_folder(bin_dir)
        self.guides = [guide_of(layout, folder) for layout in self.layouts]
        self.window = None

    def control(self, step, name):
        c = next(c for c in self.layouts[step - 1]["controls"] if c["name"] == name)
        return (c["left"], c["top"], c["width"], c["height"])

    def arrive(self, number):
        """Waits until step `number` is the one window on screen and settled; returns its client origin."""
        d = self.d
        step = self.steps[number - 1]
        previous = self.window
        window = self.p.wait_window(step.title)
        if previous is not None and previous != window:
            poll(lambda: d.map_state(previous) in ("unmapped", "destroyed"))
        self.window = window
        # Placed, framed and, on a small screen, fitted: a window may be fitted again once
        # its frame is known.
        facts = poll(lambda: (f := d.facts(window)).map_state == "viewable" and f.extents is not None
                     and (self.screen is None or self.on_the_screen(f)) and f)
        if not facts:
            facts = d.facts(window)
            if facts.map_state != "viewable" or facts.extents is None:
                raise Failure(f"step {number} did not become viewable: {facts.describe()}")
        layout = self.layouts[number - 1]
        height = self.guides[number - 1].get("client height", layout["client height"])
        # The factor a window too large for the screen is drawn at: its client width's.
        self.factor = facts.client_size[0] / layout["client width"]
        if self.screen is None or self.factor == 1:
            self.checks.expect(facts.client_size == (layout["client width"], height),
                               f"step {number}: guided, its client size should be {layout['client width']}x{height}, "
                               f"is {facts.client_size}")
        else:
            print(f"  step {number} drawn at {self.factor:.3f}", flush=True)
            self.checks.expect(abs(facts.client_size[1] - height * self.factor) <= 1.5,
                               f"step {number}: guided, at {self.factor:.3f} its client height should be "
                               f"{height * self.factor:.0f}, is {facts.client_size[1]}")
        if self.screen is not None:
            self.checks.expect(self.on_the_screen(facts),
                               f"step {number}: its window should lie on the {self.screen} screen, frame "
                               f"included; {facts.describe()}")
        poll(lambda: d.active() == window)
        self.origin = facts.client_position
        self.arrived = time.monotonic()
        self.band = self.on_screen(tuple(self.guides[number - 1]["band"][k] for k in ("left", "top", "width", "height")))
        d.point(self.origin[0] + 2, self.origin[1] + 2)
        self.shot = d.settled(self.band)
        return self.origin

    def on_the_screen(self, facts):
        left, right, top, bottom = facts.extents
        x, y = facts.outer
        return (x >= 0 and y >= 0 and x + facts.client_size[0] + left + right <= self.screen[0]
                and y + facts.client_size[1] + top + bottom <= self.screen[1])

    def on_screen(self, rect):
        """A rectangle of the layout on the screen, at the window's factor."""
        f = self.factor
        left, top = round(rect[0] * f), round(rect[1] * f)
        return (self.origin[0] + left, self.origin[1] + top, round((rect[0] + rect[2]) * f) - left,
                round((rect[1] + rect[3]) * f) - top)

    def pause(self):
        time.sleep(max(self.arrived + INPUT_GUARD - time.monotonic(), 0))

    def click(self, rect):
        x, y, w, h = self.on_screen(rect)
        self.d.click(x + w // 2, y + h // 2)

    def band_changes(self, what):
        """Waits until the band shows something else than at the last look, and holds still."""
        before = self.shot
        changed = poll(lambda: self.d.screenshot().changed_box(before, self.band) is not None)
        self.shot = self.d.settled(self.band) or self.d.screenshot()
        return self.checks.expect(changed, f"the band should change after {what}")

    def stays(self, number, what):
        """After the band answered, no other step has appeared."""
        titles = self.d.managed_titles()
        self.checks.expect(titles == [self.steps[number - 1].title],
                           f"step {number} should stay after {what}; the windows are {titles}")

    def press(self, number):
        self.pause()
        self.click(self.steps[number - 1].button)

    def give_up(self, number, other):
        """Presses the step's button with wrong boxes until it goes on: each press but the
        last keeps the step. Between presses a click into `other` moves the band on, so each
        press is seen to be answered."""
        retries = self.guides[number - 1]["retries"]
        for attempt in range(1, retries + 1):
            self.press(number)
            self.band_changes(f"press {attempt} of step {number}'s button with wrong boxes")
            self.stays(number, f"press {attempt} with wrong boxes")
            self.click(self.control(number, other))
            self.band_changes(f"a click into {other}")
        self.press(number)

    def boxes_image(self, number, names):
        shot = self.d.screenshot()
        return [shot.image.crop(self.box(self.on_screen(self.control(number, n)))) for n in names]

    @staticmethod
    def box(rect):
        return (rect[0] + 3, rect[1] + 3, rect[0] + rect[2] - 3, rect[1] + rect[3] - 3)


def walk(args):
    checks = Checks(f"guided walk, {args.edition} on {args.screen}")
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    screen = tuple(int(v) for v in args.screen.split("x"))
    with Desktop(*screen) as d, Program(d, executable, arguments=("--guided",)) as p:
        w = GuidedWalk(d, p, args.edition, checks, args.bin_dir, None if args.screen == SCREEN else screen)
        for round_ in (1, 2):
            print(f"round {round_}: step 1", flush=True)
            w.arrive(1)
            if round_ == 1 and args.to:
                w.screen = tuple(int(v) for v in args.to.split("x"))
                d.set_screen_size(*w.screen)
                print(f"the screen set to {args.to}", flush=True)
                w.arrive(1)
            if round_ == 1:
                # Beside every control, on the drawn page: the band says where to act.
                image = w.control(1, "Image1")
                w.pause()
                w.click((image[0] + 149, image[1] + 439, 2, 2))
                w.band_changes("a click on the page beside the controls")
                w.stays(1, "a click beside the controls")
            w.press(1)

            print(f"round {round_}: step 2", flush=True)
            w.arrive(2)
            untouched = w.boxes_image(2, ["Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"])
            if round_ == 1:
                w.first_round_boxes = untouched
                w.pause()
                for name, text in STEP2_TYPED.items():
                    w.click(w.control(2, name))
                    d.type(text)
                w.click(w.control(2, "ComboBox1"))
                d.keys("Down", "Return")
                for name, text in STEP2_MENDED.items():
                    w.press(2)
                    w.band_changes(f"the press with {name} wrong")
                    w.stays(2, f"a press with {name} wrong")
                    # The cursor went into the wrong box: the learner types it anew there.
                    d.keys("ctrl+a")
                    d.type(text)
                    w.band_changes(f"{name} mended")
                w.press(2)
            else:
                checks.expect([a.tobytes() for a in untouched] == [b.tobytes() for b in w.first_round_boxes],
                              "step 2 of the second round should show every box as empty as the first round's")
                w.give_up(2, "Edit6")

            print(f"round {round_}: step 3", flush=True)
            w.arrive(3)
            w.give_up(3, "Edit2")

            print(f"round {round_}: step 4", flush=True)
            w.arrive(4)
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                suffix = "" if args.screen == SCREEN else f"-{args.screen}"
                d.screenshot().save(os.path.join(args.shots, f"guided-{args.edition}{suffix}-round{round_}-step4.png"))
            w.pause()
            if round_ == 1:
                again = w.guides[3]["again"]
                w.click((again["left"], again["top"], again["width"], again["height"]))
            else:
                w.press(4)
        code = p.wait_exit("«Выход» was pressed")
        checks.expect(code == 0, f"«Выход» should end the program with exit code 0, it ended with {code}; "
                                 f"its output: {p.output()}")
    return checks


def screen_reader(args):
    checks = Checks(f"guided screen reader, {args.edition}")
    expect = checks.expect
    executable = EXECUTABLES[args.edition]
    layouts = step_layouts(args.bin_dir, args.edition)
    guide = guide_of(layouts[1], layouts_folder(args.bin_dir))
    asks = {box["control"]: box for box in guide["boxes"]}
    with Desktop(*(int(v) for v in SCREEN.split("x"))) as d, AccessibilityBus(d) as bus, \
            Program(d, os.path.join(args.bin_dir, executable), arguments=("--guided",),
                    environment={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}) as p:
        app = bus.application(executable)
        step1 = bus.shown_window(app, EDITIONS[args.edition][0].title)
        bus.press(next(c for c in bus.children(step1.accessible) if c.role == "push button"))
        window = bus.shown_window(app, EDITIONS[args.edition][1].title)

        def heard():
            controls = bus.children(window.accessible)
            focused = [c for c in controls if "focused" in c.states]
            band = [c for c in controls if c.role == "label" and c.name.startswith(guide["praise"])
                    or c.role == "label" and any(c.name == b["ask"] or c.name == b["mend"] for b in asks.values())]
            return focused, band
        focused, band = poll(lambda: (r := heard())[0] and r[1] and r) or heard()
        print(f"  focused {[c.describe() for c in focused]}, band {[c.describe() for c in band]}", flush=True)
        first = guide["boxes"][0]["ask"]
        expect(len(focused) == 1 and focused[0].description.endswith(first),
               f"the box with the cursor should be described by the band's text ending {first!r}; "
               f"{[c.describe() for c in focused]}")
        expect(len(band) == 1 and focused and band[0].name == focused[0].description,
               f"the band should be a label saying what the focused box's description says; {[c.describe() for c in band]}")
        fillers = [c.describe() for c in bus.children(window.accessible) if c.role in ("filler", "panel")]
        expect(not fillers, f"the highlight is drawing, not a control: a screen reader should not meet it; {fillers}")
        # A press with every box empty: the first box's mend, on the first box.
        bus.press(next(c for c in bus.children(window.accessible) if c.role == "push button"))
        mend = asks["Edit1"]["mend"]
        mended = poll(lambda: [c for c in bus.children(window.accessible)
                               if "focused" in c.states and c.description == mend])
        expect(mended, f"after a press with empty boxes the focused box should carry {mend!r}; the focused "
                       f"controls are {[c.describe() for c in bus.children(window.accessible) if 'focused' in c.states]}")
        p.check_running()
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True, help="where mailtrainer and mailtrainer-compact are")
    parser.add_argument("--shots", help="folder for the screenshots")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("walk")
    p.add_argument("edition", choices=EDITIONS)
    p.add_argument("screen", nargs="?", default=SCREEN)
    p.add_argument("--to")
    p.set_defaults(run=walk)
    p = sub.add_parser("screen-reader")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=screen_reader)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
