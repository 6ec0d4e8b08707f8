"""The guided walk of a struggling learner, shared by the desktop tests (guided_tests.py)
and the Windows build's under Wine (tests/windows/wine_tests.py): what is typed, mended
and given up on each step, and how each answer of the guide is waited for on screen.

  struggle(walk)
      Step 1: a click on the page beside the controls changes the band and leaves the step
      where it is; then its button. Step 2: every box filled, but the password repeated
      wrong and the picture code in the wrong case; each press of the button keeps the step,
      changes the band and puts the cursor into the wrong box, where the learner mends it,
      until the press goes on. Step 3: the button pressed with every box empty, once more
      than the layout's retry count allows: the last press goes on. Step 4: «Ещё раз» shows
      a fresh step 1, whose step 2 has every box empty again; that round is given up step by
      step, and «Выход» is pressed. The caller waits for the program's end.
"""

import json
import os
import time

from desktop import Failure, poll
from desktop_tests import EDITIONS, INPUT_GUARD
from stepimages import layouts_folder, step_layouts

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
        """screen: (width, height) of a screen too small for the windows at their own size,
        where they are drawn smaller; None where they fit."""
        self.d = desktop
        self.screen = screen
        self.factor = 1
        self.p = program
        self.checks = checks
        self.edition = edition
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
        position, size = self.client_area(number, facts)
        # The factor a window too large for the screen is drawn at: its client width's.
        self.factor = size[0] / layout["client width"]
        if self.screen is None or self.factor == 1:
            self.checks.expect(size == (layout["client width"], height),
                               f"step {number}: guided, its client size should be {layout['client width']}x{height}, "
                               f"is {size}")
        else:
            print(f"  step {number} drawn at {self.factor:.3f}", flush=True)
            self.checks.expect(abs(size[1] - height * self.factor) <= 1.5,
                               f"step {number}: guided, at {self.factor:.3f} its client height should be "
                               f"{height * self.factor:.0f}, is {size[1]}")
        if self.screen is not None:
            self.checks.expect(self.on_the_screen(facts),
                               f"step {number}: its window should lie on the {self.screen} screen, frame "
                               f"included; {facts.describe()}")
        poll(lambda: d.active() == window)
        self.origin = position
        self.arrived = time.monotonic()
        self.band = self.on_screen(tuple(self.guides[number - 1]["band"][k] for k in ("left", "top", "width", "height")))
        d.point(self.origin[0] + 2, self.origin[1] + 2)
        self.shot = d.settled(self.band)
        return self.origin

    def client_area(self, number, facts):
        """Where step `number`'s client area is on screen, and its size: (x, y), (w, h)."""
        return facts.client_position, facts.client_size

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

    def type_into(self, number, name, text):
        """Clicks into a box and types there once the box shows the click taken (its focus
        frame, its cursor): under Wine keys sent sooner can reach the box before."""
        rect = self.on_screen(self.control(number, name))
        before = self.d.screenshot()
        self.click(self.control(number, name))
        poll(lambda: self.d.screenshot().changed_box(before, rect) is not None, timeout=3.0)
        self.d.type(text)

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

    def band_image(self, shot=None):
        x, y, width, height = self.band
        return (shot or self.shot or self.d.screenshot()).image.crop((x, y, x + width, y + height))


def opening_band(w):
    """Step 1's band as it opens, held still."""
    w.arrive(1)
    return w.band_image()


def expect_no_speech(w, guided, stderr=True):
    """Step 1 of a program given --speak where speech cannot be had: its band comes to show
    another text than `guided`, the same band of a program given --guided alone; with
    `stderr`, the program says once there why."""
    w.arrive(1)
    shown = poll(lambda: w.band_image(w.d.screenshot()).tobytes() != guided.tobytes())
    w.shot = w.d.settled(w.band) or w.d.screenshot()
    w.checks.expect(shown, "with --speak and no speech to be had, step 1's band should open with another text "
                           "than with --guided alone")
    if stderr:
        poll(lambda: "Озвучивание подсказок" in w.p.output())
        said = w.p.output().count("Озвучивание подсказок")
        w.checks.expect(said == 1, f"the program should say once on stderr that prompts cannot be spoken, said "
                                   f"{said} times: {w.p.output()}")


def struggle(w, shots=None, to=None):
    """Two rounds of the lesson as a struggling learner takes them, ending with «Выход»
    pressed. Keeps step 1's band as the first round found it in w.opening_band. With `to`
    (width, height), step 1 is shown first and the screen then set to that size by RandR,
    so step 1 is fitted anew while shown, its guide with it."""
    d = w.d
    for round_ in (1, 2):
        print(f"round {round_}: step 1", flush=True)
        w.arrive(1)
        if round_ == 1 and to:
            w.screen = to
            d.set_screen_size(*to)
            print(f"the screen set to {to[0]}x{to[1]}", flush=True)
            w.arrive(1)
        if round_ == 1:
            w.opening_band = w.band_image()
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
                w.type_into(2, name, text)
            w.click(w.control(2, "ComboBox1"))
            d.keys("Down", "Return")
            # Once chosen, the band moves on; a press while the list is still open only
            # closes it (Wine opens it slowly).
            w.band_changes("a question chosen")
            for name, text in STEP2_MENDED.items():
                w.press(2)
                w.band_changes(f"the press with {name} wrong")
                w.stays(2, f"a press with {name} wrong")
                # The cursor went into the wrong box: the learner types it anew there.
                d.keys("End", *["BackSpace"] * len(STEP2_TYPED[name]))
                d.type(text)
                w.band_changes(f"{name} mended")
            w.press(2)
        else:
            w.checks.expect([a.tobytes() for a in untouched] == [b.tobytes() for b in w.first_round_boxes],
                          "step 2 of the second round should show every box as empty as the first round's")
            w.give_up(2, "Edit6")

        print(f"round {round_}: step 3", flush=True)
        w.arrive(3)
        w.give_up(3, "Edit2")

        print(f"round {round_}: step 4", flush=True)
        w.arrive(4)
        if shots:
            os.makedirs(shots, exist_ok=True)
            suffix = "" if w.screen is None else f"-{w.screen[0]}x{w.screen[1]}"
            d.screenshot().save(os.path.join(shots, f"guided-{w.edition}{suffix}-round{round_}-step4.png"))
        w.pause()
        if round_ == 1:
            again = w.guides[3]["again"]
            w.click((again["left"], again["top"], again["width"], again["height"]))
        else:
            w.press(4)
