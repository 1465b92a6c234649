#!/usr/bin/env python3
"""Reads xwd grabs of the editor for adjust-window.sh.

  adjust-grab.py sliders GRAB        prints "x y" of the right end of each filled slider groove, top first
  adjust-grab.py same GRAB1 GRAB2    exits 0 when the photo on the canvas shows the same in both grabs
  adjust-grab.py differ GRAB1 GRAB2  exits 0 when it shows differently
"""
import sys

from xwd_grab import Grab, compare, near

GROOVE = (45, 76, 116)
GROOVE_TOLERANCE = 8
MIN_GROOVE = 40
# Rows from a groove's top to its bottom, at most; grooves stand further apart.
GROOVE_HEIGHT = 27


def sliders(grab):
    # The grooves share their right end; their captions never reach it.
    right = None
    for y in range(grab.height):
        run = 0
        for x in range(grab.width * 2 // 3, grab.width):
            if near(grab.pixel(x, y), GROOVE, GROOVE_TOLERANCE):
                run += 1
            else:
                if run >= MIN_GROOVE:
                    right = x - 1
                    break
                run = 0
        if right is not None:
            break
    if right is None:
        return []
    # Rows of groove at its right end; a long caption may cut one groove into pieces a few rows apart.
    spans = []
    for y in range(grab.height):
        if all(near(grab.pixel(x, y), GROOVE, GROOVE_TOLERANCE) for x in range(right - 8, right - 1)):
            if spans and y - spans[-1][0] < GROOVE_HEIGHT:
                spans[-1][1] = y
            else:
                spans.append([y, y])
    return [(right, (top + bottom) // 2) for top, bottom in spans]


def main():
    command = sys.argv[1]
    if command == "sliders":
        for x, y in sliders(Grab(sys.argv[2])):
            print(x, y)
        return 0
    return compare(command, sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    sys.exit(main())
