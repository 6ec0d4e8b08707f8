#!/usr/bin/env python3
"""The trainer started with --speak on a real desktop, speaking to a speech-dispatcher of
the test's own (tests/speech/speechservice.py), whose log shows what reached it.

  speak EDITION
      Step 1 shows and its prompt reaches the service; on step 2 a text is typed into the
      first box and F1 asks for the prompt again: the prompt comes again, the typed text
      never. Closing step 2 ends the program with exit code 0.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "speech"))

from checks import Checks, argument_parser, run  # noqa: E402
from desktop import Desktop, Program, poll  # noqa: E402
from desktop_tests import EDITIONS, EXECUTABLES, Walker  # noqa: E402
from speechservice import NULL_AUDIO, SpeechService  # noqa: E402

# What the learner types into step 2's first box: a word no prompt holds.
TYPED = "Zhuravlyova"
# The program given --speak before anything else on its command line.
SPEAK = ("/bin/sh", "-c", 'exec "$0" --speak "$@"')


def speak(args):
    executable = os.path.join(args.bin_dir, EXECUTABLES[args.edition])
    checks = Checks(f"{EXECUTABLES[args.edition]} --speak")
    with SpeechService(NULL_AUDIO) as service, Desktop(1280, 1024) as d, \
            Program(d, executable, wrapper=SPEAK, environment={"SPEECHD_ADDRESS": service.address()}) as p:
        w = Walker(d, p, args.edition, checks)
        step1, step2 = EDITIONS[args.edition][:2]
        window = w.arrive(step1)
        first = poll(service.spoken)
        checks.expect(first, f"no prompt of step 1 reached the speech service; the program says: {p.output()}")
        print(f"step 1 spoke: {first}", flush=True)

        w.press(step1, d.facts(window), "click")
        window = w.arrive(step2, window)
        w.pause()
        d.type(TYPED)
        before = len(service.spoken())
        # F1 repeats the band's prompt: once that is in the log, whatever typing made the
        # program say has been said too.
        d.keys("F1")
        repeated = poll(lambda: len(service.spoken()) > before)
        checks.expect(repeated, f"F1 on step 2 spoke nothing; the service got {service.spoken()}")
        print(f"step 2 spoke: {service.spoken()[len(first):]}", flush=True)
        checks.expect(TYPED.lower() not in service.log().lower(),
                      f"what was typed into step 2's first box ({TYPED!r}) reached the speech service")

        d.wm_close(window)
        code = p.wait_exit("step 2 was closed")
        checks.expect(code == 0, f"closing step 2 ended the program with {code}: {p.output()}")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shots")
    commands = parser.add_subparsers(required=True)
    command = commands.add_parser("speak")
    command.add_argument("edition", choices=sorted(EXECUTABLES))
    command.set_defaults(run=speak)
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
