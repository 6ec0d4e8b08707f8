"""What a step window must show once it is painted, read from the layouts the executables
embed: the pictures of its image controls, each at its place and clipped to its bounds,
and a mask of the pixels that only those pictures decide (the other controls are drawn
by the toolkit and left out).
"""

import json
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.normpath(os.path.join(HERE, "..", "..", "pictures"))


def layouts_folder(bin_dir=None):
    """The built layout sets: MAILTRAINER_LAYOUTS, or beside the executables' folder, or
    without one in the default build tree."""
    if os.environ.get("MAILTRAINER_LAYOUTS"):
        return os.environ["MAILTRAINER_LAYOUTS"]
    if bin_dir:
        return os.path.join(os.path.dirname(bin_dir), "layouts")
    return os.path.normpath(os.path.join(HERE, "..", "..", "build", "layouts"))


def _picture(name):
    for ending in (".jpg", ".bmp"):
        path = os.path.join(PICTURES, name + ending)
        if os.path.exists(path):
            with Image.open(path) as picture:
                return picture.convert("RGB")
    raise FileNotFoundError(f"no picture {name} in {PICTURES}")


class StepImage:
    """The expected client area of one step: image (RGB) and mask (L, 255 where the
    pictures alone decide the pixel)."""

    def __init__(self, layout):
        size = (layout["client width"], layout["client height"])
        self.image = Image.new("RGB", size)
        self.mask = Image.new("L", size, 0)
        controls = layout["controls"]
        for c in controls:
            if c["kind"] == "TImage" and c.get("picture"):
                picture = _picture(c["picture"])
                picture = picture.crop((0, 0, min(c["width"], picture.width), min(c["height"], picture.height)))
                self.image.paste(picture, (c["left"], c["top"]))
                right = min(c["left"] + picture.width, size[0])
                bottom = min(c["top"] + picture.height, size[1])
                self.mask.paste(255, (max(c["left"], 0), max(c["top"], 0), right, bottom))
        draw = ImageDraw.Draw(self.mask)
        for c in controls:
            if c["kind"] != "TImage":
                # A pixel of margin: focus frames and anti-aliased edges may reach it.
                draw.rectangle((c["left"] - 1, c["top"] - 1, c["left"] + c["width"], c["top"] + c["height"]), fill=0)


def step_layouts(bin_dir, edition):
    """The layouts of an edition's steps, in the order of the roster (steps.json beside
    the layout sets)."""
    folder = layouts_folder(bin_dir)
    with open(os.path.join(folder, "steps.json"), encoding="utf-8") as f:
        roster = json.load(f)
    layouts = []
    for step in roster:
        with open(os.path.join(folder, edition, step["layout"] + ".json"), encoding="utf-8") as f:
            layouts.append(json.load(f))
    return layouts


def step_images(bin_dir, edition):
    """StepImage of each step of an edition, in roster order."""
    return [StepImage(layout) for layout in step_layouts(bin_dir, edition)]
