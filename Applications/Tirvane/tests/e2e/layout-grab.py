#!/usr/bin/env python3
"""Measures in an XWD window grab how tall the end-to-end photo shows on the canvas: the longest run of
photo-coloured pixels down one column, as a share of the grab's height (the film strip's thumbnails are
far shorter). Usage: layout-grab.py <grab.xwd> <least share>; exit status 0 when the photo is at least
that tall, with the share printed."""
import sys

from xwd_grab import Grab

# The photo maker's quadrant and centre colours.
COLOURS = [(200, 40, 40), (40, 170, 60), (40, 70, 200), (230, 210, 40), (200, 60, 200)]
TOLERANCE = 8
# Scaling blends a few rows where two colours meet.
BLEND_ROWS = 4
STEP = 8


def photo_coloured(pixel):
    return any(all(abs(c - c0) <= TOLERANCE for c, c0 in zip(pixel, colour)) for colour in COLOURS)


def tallest_run(grab):
    best = 0
    for x in range(0, grab.width, STEP):
        run = gap = 0
        for y in range(grab.height):
            if photo_coloured(grab.pixel(x, y)):
                run += gap + 1
                gap = 0
            elif run and gap < BLEND_ROWS:
                gap += 1
            else:
                run = gap = 0
            best = max(best, run)
    return best


def main():
    grab = Grab(sys.argv[1])
    least = float(sys.argv[2])
    share = tallest_run(grab) / grab.height
    print(f"the photo shows {share:.2f} of the window's height")
    return 0 if share >= least else 1


if __name__ == "__main__":
    sys.exit(main())
