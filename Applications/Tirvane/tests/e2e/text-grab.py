#!/usr/bin/env python3
"""Grabs of text-window.sh.

  text-grab.py photo GRAB X0 Y0 X1 Y1     prints the rectangle "x0 y0 x1 y1" (x1, y1 past the last pixel)
                                          where the generated photo shows within that one of the grab (the
                                          canvas: the film strip shows the photo too)
  text-grab.py white GRAB X0 Y0 X1 Y1     prints how many pixels of the rectangle are near white (the
                                          text's colour; the photo has none)
  text-grab.py dark GRAB X0 Y0 X1 Y1      prints how many pixels of the rectangle are near black (a balloon
                                          beneath a white text; the photo has none)
  text-grab.py png GRAB OUT               writes the grab as a PNG (to look at what the user saw)
"""
import importlib.util
import os
import sys

from xwd_grab import Grab, near

# The PNG writer of the save-format script's grabs.
_spec = importlib.util.spec_from_file_location(
    "save_format_grab", os.path.join(os.path.dirname(os.path.abspath(__file__)), "save-format-grab.py"))
_save_format = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_save_format)
write_png = _save_format.write_png

# The photo maker's quadrant and centre colours.
COLOURS = ((200, 40, 40), (40, 170, 60), (40, 70, 200), (230, 210, 40), (200, 60, 200))
TOLERANCE = 8
WHITE = 225
DARK = 40


def photo(grab, x0, y0, x1, y1):
    xs, ys = [], []
    for y in range(y0, min(y1, grab.height), 2):
        for x in range(x0, min(x1, grab.width), 2):
            if any(near(grab.pixel(x, y), colour, TOLERANCE) for colour in COLOURS):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise SystemExit("the photo does not show in the grab")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def white(grab, x0, y0, x1, y1):
    count = 0
    for y in range(max(y0, 0), min(y1, grab.height)):
        for x in range(max(x0, 0), min(x1, grab.width)):
            count += min(grab.pixel(x, y)) > WHITE
    return count


def dark(grab, x0, y0, x1, y1):
    count = 0
    for y in range(max(y0, 0), min(y1, grab.height)):
        for x in range(max(x0, 0), min(x1, grab.width)):
            count += max(grab.pixel(x, y)) < DARK
    return count


def main():
    what, grab = sys.argv[1], Grab(sys.argv[2])
    if what == "photo":
        print(*photo(grab, *map(int, sys.argv[3:7])))
    elif what == "white":
        print(white(grab, *map(int, sys.argv[3:7])))
    elif what == "dark":
        print(dark(grab, *map(int, sys.argv[3:7])))
    elif what == "png":
        write_png(grab, sys.argv[3])
    else:
        raise SystemExit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main())
