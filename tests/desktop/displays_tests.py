#!/usr/bin/env python3
"""The test desktops' display numbers, when the caller names a range of them
(MAILTRAINER_DISPLAYS): each server takes the first free one, the next in turn while the
first is taken, and none starts once all are, with a message naming the variable.

  displays_tests.py --bin-dir B range
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

from checks import Checks, argument_parser, run  # noqa: E402
from desktop import DISPLAYS_VARIABLE, Desktop, Failure  # noqa: E402


def free_pair():
    """Two neighbouring display numbers no server holds, away from the low ones a server
    picks for itself."""
    start = 700 + (os.getpid() % 100) * 2
    for first in range(start, start + 400, 2):
        if not any(os.path.exists(f"/tmp/.X{n}-lock") for n in (first, first + 1)):
            return first
    raise Failure("no two free display numbers between 700 and 1300")


def starts(checks, message):
    try:
        with Desktop(320, 240):
            pass
    except Failure as failure:
        return str(failure)
    checks.expect(False, message)
    return ""


def displays_range(args):
    checks = Checks()
    first = free_pair()
    os.environ[DISPLAYS_VARIABLE] = f"{first}-{first + 1}"
    with Desktop(320, 240) as one:
        checks.expect(one.display == f":{first}", f"the first desktop should take :{first}, took {one.display}")
        with Desktop(320, 240) as two:
            checks.expect(two.display == f":{first + 1}",
                          f"with :{first} taken the next desktop should take :{first + 1}, took {two.display}")
            refused = starts(checks, f"with {first}-{first + 1} taken a third desktop should not start")
            checks.expect(DISPLAYS_VARIABLE in refused,
                          f"a desktop with no free display should say {DISPLAYS_VARIABLE}; it said {refused!r}")
    for wrong in ("two-three", "9-3"):
        os.environ[DISPLAYS_VARIABLE] = wrong
        refused = starts(checks, f"{DISPLAYS_VARIABLE}={wrong} should be refused")
        checks.expect(DISPLAYS_VARIABLE in refused and "range" in refused,
                      f"{DISPLAYS_VARIABLE}={wrong}: the refusal should name the variable and ask for a range, "
                      f"it said {refused!r}")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", help="unused: the desktop alone is tested")
    parser.add_argument("--shots", help="unused")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("range").set_defaults(run=displays_range)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
