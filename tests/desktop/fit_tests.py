#!/usr/bin/env python3
"""The trainer on screens its windows do not fit at their own size, and under scale
settings no desktop should have: every step's window must lie inside the usable area
(the screen less its panels, frame included) and its button must be clickable where the
step draws it; the program ends with exit code 0 after step 4's button.

  walk EDITION WxH [--dpi N] [--panel PX] [--env NAME=VALUE] [--geometry WxH+X+Y]
      Clicks every step's button at the centre of its field, read from the built layout
      and scaled by the window's drawn size. --dpi sets Xft.dpi, --panel puts a dock
      window reserving PX pixels at the bottom (_NET_WM_STRUT_PARTIAL), --env sets a
      variable for the program, --geometry passes Qt's -geometry option.
      Prints the factor each step is drawn at in device pixels a layout pixel.
  shrinks EDITION WxH --to WxH
      Shows step 1 on the first screen size, then sets the screen to the second by RandR,
      where step 1 no longer fits: it is fitted again, and the walk goes on as above.
  refused EDITION [--dpi N] [--env NAME=VALUE] --names TEXT
      The program must either end with exit code 2 and a line naming TEXT, or say so in
      a line on stderr and walk as above.
"""

import os
import shlex
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from Xlib import Xatom  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402

from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Failure, Program, poll  # noqa: E402
from stepimages import step_layouts  # noqa: E402

EXECUTABLES = {"wide": "mailtrainer", "compact": "mailtrainer-compact"}
# The input guard (ui/window/inputguard.h) takes clicks once the double-click interval
# after the step showed has passed; a little more than that.
INPUT_GUARD = 0.6


class Panel:
    """A dock window along the bottom of the screen reserving `height` pixels, as a
    desktop's task bar does; the window manager leaves that strip out of the work area."""

    def __init__(self, desktop, height):
        self.height = height
        self._display = xdisplay.Display(desktop.display)
        screen = self._display.screen()
        w, h = screen.width_in_pixels, screen.height_in_pixels
        self._window = screen.root.create_window(0, h - height, w, height, 0, screen.root_depth,
                                                 background_pixel=screen.black_pixel)
        atom = self._display.intern_atom
        self._window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                     [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        # left, right, top, bottom, then the start and end of each along its edge
        self._window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                                     [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, w - 1])
        self._window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
        root = desktop.x.root
        # Mapped again should the window manager miss it, as a loaded one starting up can.
        for _ in range(3):
            self._window.map()
            self._display.sync()
            reserved = poll(lambda: (area := desktop.x.cardinals(root, "_NET_WORKAREA")) and area[3] == h - height,
                            timeout=5)
            if reserved:
                break
            self._window.unmap()
            self._display.sync()
        if not reserved:
            raise Failure(f"the window manager did not leave the panel out of the work area: "
                          f"{desktop.x.cardinals(root, '_NET_WORKAREA')}")

    def close(self):
        self._display.close()


def environment(args):
    env = {}
    for item in args.env or ():
        name, _, value = item.partition("=")
        env[name] = value
    return env


def start_program(d, args):
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    wrapper = ()
    if getattr(args, "geometry", None):
        wrapper = ("sh", "-c", f'exec "$0" -geometry {shlex.quote(args.geometry)}')
    return Program(d, executable, wrapper, environment(args))


def inside(rect, area):
    return (area[0] <= rect[0] and area[1] <= rect[1] and rect[0] + rect[2] <= area[0] + area[2]
            and rect[1] + rect[3] <= area[1] + area[3])


def walk_steps(d, p, args, checks, usable):
    """Every step in turn: inside `usable` (x, y, w, h) with its frame, its button clicked."""
    previous = None
    for layout in step_layouts(args.bin_dir, args.edition):
        title = layout["caption"]
        window = p.wait_window(title)
        if previous is not None:
            poll(lambda: d.map_state(previous) in ("unmapped", "destroyed"))
        shown = time.monotonic()

        def settled():
            f = d.facts(window)
            if f.map_state != "viewable" or f.extents is None:
                return None
            left, right, top, bottom = f.extents
            outer = (f.outer[0], f.outer[1], f.client_size[0] + left + right, f.client_size[1] + top + bottom)
            return (f, outer) if inside(outer, usable) else None
        # Placed, framed and fitted: a window may be fitted again once its frame is known.
        found = poll(settled)
        facts = d.facts(window)
        if not found:
            checks.expect(False, f"{title!r}: should lie inside the usable area {usable}, frame included; "
                                 f"{facts.describe()}")
            return False
        facts, outer = found
        factor = facts.client_size[0] / layout["client width"]
        print(f"  {title!r}: drawn at {factor:.3f} device pixels a layout pixel, outer {outer}", flush=True)
        button = next(c for c in layout["controls"] if c["kind"] == "TButton")
        x = facts.client_position[0] + round((button["left"] + button["width"] / 2) * factor)
        y = facts.client_position[1] + round((button["top"] + button["height"] / 2) * factor)
        time.sleep(max(shown + INPUT_GUARD - time.monotonic(), 0))
        d.click(x, y)
        previous = window
    code = p.wait_exit("step 4's button was clicked")
    return checks.expect(code == 0, f"clicking step 4's button should end the program with exit code 0, it ended "
                                    f"with {code}; its output: {p.output()}")


def on_desktop(args, body):
    width, height = (int(v) for v in args.screen.split("x"))
    with Desktop(width, height) as d:
        if args.dpi:
            d.x.set_resources(f"Xft.dpi:\t{args.dpi}\n")
        panel = Panel(d, args.panel) if args.panel else None
        try:
            usable = (0, 0, width, height - (args.panel or 0))
            with start_program(d, args) as p:
                return body(d, p, usable)
        finally:
            if panel:
                panel.close()


def walk(args):
    checks = Checks(f"{args.edition} on {args.screen}")

    def body(d, p, usable):
        walk_steps(d, p, args, checks, usable)
        return checks
    return on_desktop(args, body)


def shrinks(args):
    checks = Checks(f"{args.edition} from {args.screen} to {args.to}")
    width, height = (int(v) for v in args.to.split("x"))

    def body(d, p, usable):
        first = step_layouts(args.bin_dir, args.edition)[0]
        window = p.wait_window(first["caption"])
        poll(lambda: (f := d.facts(window)).map_state == "viewable" and f.extents is not None)
        d.set_screen_size(width, height)
        print(f"the screen set to {args.to}", flush=True)
        walk_steps(d, p, args, checks, (0, 0, width, height))
        return checks
    return on_desktop(args, body)


def refused(args):
    checks = Checks(f"{args.edition} with {args.names}")

    def body(d, p, usable):
        # Either the program ends at once, refusing, or it says what it ignores and walks.
        ended = poll(lambda: p.proc.poll() is not None or d.managed())
        if p.proc.poll() is not None:
            code = p.proc.returncode
            checks.expect(code == 2 and args.names in p.output(),
                          f"a program that refuses should end with exit code 2 and a line naming "
                          f"{args.names}; it ended with {code}: {p.output()}")
            return checks
        if not ended:
            raise Failure(f"neither a window nor an end: {p.output()}")
        if walk_steps(d, p, args, checks, usable):
            lines = [line for line in p.output().splitlines() if args.names in line]
            checks.expect(len(lines) == 1, f"one line on stderr should name {args.names}; the output: {p.output()}")
        return checks
    return on_desktop(args, body)


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shots")
    sub = parser.add_subparsers(dest="command", required=True)
    for name, function in (("walk", walk), ("shrinks", shrinks), ("refused", refused)):
        p = sub.add_parser(name)
        p.add_argument("edition", choices=sorted(EXECUTABLES))
        p.add_argument("screen", nargs="?", default="1280x1024")
        p.add_argument("--dpi", type=int)
        p.add_argument("--panel", type=int)
        p.add_argument("--env", action="append")
        p.add_argument("--geometry")
        if name == "shrinks":
            p.add_argument("--to", required=True)
        if name == "refused":
            p.add_argument("--names", required=True)
        p.set_defaults(run=function)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
