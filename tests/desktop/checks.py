"""What the test scripts share: the faults one run collects, and a command chosen on
the command line run to an exit code (0 passed, 1 failed, or the command's own, such
as 77 for skipped)."""

import argparse
import signal
import sys
import traceback


class Failure(AssertionError):
    """What was tested did not show what it should: the message says what was expected
    and what was seen instead. It ends the run."""


class Checks:
    """Collects what did not hold, so one run reports every fault it meets; subject
    names what was checked in the last line of the run."""

    def __init__(self, subject=""):
        self.subject = subject
        self.faults = []

    def expect(self, condition, message):
        if not condition:
            self.faults.append(message)
            print("  FAULT: " + message, flush=True)
        return condition


def argument_parser(doc):
    """A parser whose help is the script's own description, for subcommands to be added
    to; each sets run to the function that carries it out."""
    return argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)


def run(args):
    """Runs the chosen command, args.run(args), which returns its Checks or an exit code of
    its own; prints every fault found and returns the exit code."""
    # A test stopped from outside (a CTest timeout) still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    try:
        checks = args.run(args)
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    if isinstance(checks, int):
        return checks
    subject = f"{checks.subject}: " if checks.subject else ""
    if checks.faults:
        print(f"FAILED: {subject}{len(checks.faults)} fault(s):\n  " + "\n  ".join(checks.faults), flush=True)
        return 1
    print(f"{subject}passed", flush=True)
    return 0
