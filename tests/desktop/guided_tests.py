#!/usr/bin/env python3
"""Guided mode (--guided) as a struggling learner meets it, on a real X server under a
real window manager, driven by real input.

  walk EDITION [WxH] [--to WxH]
      The struggling learner's two rounds (guidedwalk.struggle): a wrong click, mismatched
      passwords and a wrong code mended, the give-up path after the retry count, «Ещё раз»
      back to an empty step 1; «Выход» ends the program with exit code 0. On a screen of
      WxH (1280x1024 unless given); on one too small for the windows they are drawn smaller,
      and every place the walk clicks or looks at is scaled alike, each window checked to
      lie on the screen, frame included. With --to, step 1 is shown first and the screen
      then set to that size by RandR, so step 1 is fitted anew while shown.
  no-speech EDITION
      --speak where the speech service cannot be reached: the program says so once on
      stderr, step 1's band opens with another text than it does with --guided alone, and
      the struggling learner's rounds go as with --guided.
  screen-reader EDITION
      With an accessibility bus (AT-SPI) of its own: on step 2 the box with the cursor
      carries the band's text as its description, the band is a label that says the same,
      and after a wrong press the box the cursor went to carries the band's new text.
"""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from atspi import AccessibilityBus  # noqa: E402
from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Program, poll  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES  # noqa: E402
from guidedwalk import GuidedWalk, expect_no_speech, guide_of, opening_band, struggle  # noqa: E402
from stepimages import layouts_folder, step_layouts  # noqa: E402

SCREEN = (1280, 1024)


def size(text):
    return tuple(int(v) for v in text.split("x"))


def walk(args):
    screen = size(args.screen) if args.screen else SCREEN
    checks = Checks(f"guided walk, {args.edition} on {screen[0]}x{screen[1]}")
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    with Desktop(*screen) as d, Program(d, executable, arguments=("--guided",)) as p:
        w = GuidedWalk(d, p, args.edition, checks, args.bin_dir, None if screen == SCREEN else screen)
        struggle(w, args.shots, size(args.to) if args.to else None)
        code = p.wait_exit("«Выход» was pressed")
        checks.expect(code == 0, f"«Выход» should end the program with exit code 0, it ended with {code}; "
                                 f"its output: {p.output()}")
    return checks


def no_speech(args):
    checks = Checks(f"--speak without speech, {args.edition}")
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    work = tempfile.mkdtemp(prefix="mailtrainer-nospeech-")
    with Desktop(*SCREEN) as d:
        with Program(d, executable, arguments=("--guided",)) as p:
            w = GuidedWalk(d, p, args.edition, checks, args.bin_dir)
            guided = opening_band(w)
            d.wm_close(w.window)
            p.wait_exit("step 1 was closed")
        # No service listens there: the engine does not open.
        nowhere = {"SPEECHD_ADDRESS": "unix_socket:" + os.path.join(work, "none.sock")}
        with Program(d, executable, arguments=("--speak",), environment=nowhere) as p:
            w = GuidedWalk(d, p, args.edition, checks, args.bin_dir)
            expect_no_speech(w, guided)
            struggle(w)
            code = p.wait_exit("«Выход» was pressed")
            checks.expect(code == 0, f"«Выход» should end the program with exit code 0, it ended with {code}; "
                                     f"its output: {p.output()}")
    os.rmdir(work)
    return checks


def screen_reader(args):
    checks = Checks(f"guided screen reader, {args.edition}")
    expect = checks.expect
    executable = EXECUTABLES[args.edition]
    layouts = step_layouts(args.bin_dir, args.edition)
    guide = guide_of(layouts[1], layouts_folder(args.bin_dir))
    asks = {box["control"]: box for box in guide["boxes"]}
    with Desktop(*SCREEN) as d, AccessibilityBus(d) as bus, \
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
    p.add_argument("screen", nargs="?", help="WxH, 1280x1024 unless given")
    p.add_argument("--to", help="WxH the screen is set to under step 1")
    p.set_defaults(run=walk)
    p = sub.add_parser("no-speech")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=no_speech)
    p = sub.add_parser("screen-reader")
    p.add_argument("edition", choices=EDITIONS)
    p.set_defaults(run=screen_reader)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
