#!/usr/bin/env python3
"""Compares the screens one walk saved (desktop_tests.py walk --shots) with another's:
the bundle's walk on the older system against the native build's, step by step.

Pictures, window frames and positions must be equal to the pixel. Inside the controls the
toolkit draws (buttons, boxes, labels), text is rasterised by the system's FreeType, and
another version places and smooths glyph edges a little differently: there a share of
the pixels may differ, at most TEXT_TOLERANCE of each step's control area.

  compare_grabs.py <reference shots> <other shots> <edition>   (MAILTRAINER_LAYOUTS: the layouts)
"""

import json
import os
import sys

from PIL import Image, ImageChops, ImageDraw

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "desktop"))

from stepimages import step_layouts  # noqa: E402

# Measured: the faces are the program's own, so bullseye's FreeType 2.10.4 and bookworm's
# 2.12.1 draw them alike; at most 10 of the 97 098 pixels inside step 2's controls differ
# (0.01 %, the caret's edge). 1 % still fails a wrong face, size or hinting, which
# changes a tenth of the text's pixels or more.
TEXT_TOLERANCE = 0.01


def control_mask(size, at, layout):
    """255 on the screen where a control other than a picture lies (one pixel of margin
    for focus frames and anti-aliased edges)."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    for c in layout["controls"]:
        if c["kind"] != "TImage":
            left, top = at[0] + c["left"] - 1, at[1] + c["top"] - 1
            draw.rectangle((left, top, left + c["width"] + 1, top + c["height"] + 1), fill=255)
    return mask


def compare(reference, other, edition):
    layouts = step_layouts(reference, edition)
    names = sorted(n[:-4] for n in os.listdir(reference) if n.startswith(edition + "-") and n.endswith(".png"))
    if not names:
        return [f"no screens of the {edition} edition in {reference}"]
    faults = []
    for name in names:
        step = int(name.rsplit("step", 1)[1])
        with open(os.path.join(reference, name + ".json")) as f:
            want = json.load(f)
        try:
            with open(os.path.join(other, name + ".json")) as f:
                got = json.load(f)
            theirs = Image.open(os.path.join(other, name + ".png")).convert("RGB")
        except FileNotFoundError:
            faults.append(f"{name}: saved by the reference walk, not by the other")
            continue
        if got != want:
            faults.append(f"{name}: the client area is at {got}, in the reference at {want}")
            continue
        ours = Image.open(os.path.join(reference, name + ".png")).convert("RGB")
        if ours.size != theirs.size:
            faults.append(f"{name}: screens of {ours.size} and {theirs.size}")
            continue
        mask = control_mask(ours.size, want["client position"], layouts[step - 1])
        differs = ImageChops.difference(ours, theirs).convert("L").point(lambda v: 255 if v else 0)
        outside = ImageChops.subtract(differs, mask)
        inside = ImageChops.multiply(differs, mask)
        wrong_outside = outside.histogram()[255]
        wrong_inside, area = inside.histogram()[255], mask.histogram()[255]
        share = wrong_inside / area if area else 0.0
        print(f"{name}: {wrong_outside} pixels differ outside the controls, {wrong_inside} of {area} "
              f"({share:.1%}) inside", flush=True)
        if wrong_outside:
            faults.append(f"{name}: {wrong_outside} pixels differ outside the controls, within {outside.getbbox()}")
        if share > TEXT_TOLERANCE:
            faults.append(f"{name}: {share:.1%} of the controls' pixels differ, more than {TEXT_TOLERANCE:.0%}")
    return faults


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    faults = compare(*sys.argv[1:])
    for fault in faults:
        print("FAIL: " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
