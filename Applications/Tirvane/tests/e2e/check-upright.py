#!/usr/bin/env python3
"""Checks in an XWD window grab that the end-to-end photo shows upright: the four quadrant colours in
their corners around the centre patch, in a landscape 3:2 picture. Exit status 0 when it does."""
import sys

from xwd_grab import Grab

# Upright: top left, top right, bottom left, bottom right, centre patch (as the photo maker paints them).
COLOURS = {
    "top left": (200, 40, 40),
    "top right": (40, 170, 60),
    "bottom left": (40, 70, 200),
    "bottom right": (230, 210, 40),
    "centre": (200, 60, 200),
}
TOLERANCE = 6
STEP = 3


def read_pixels(path):
    grab = Grab(path)
    rows = [[grab.pixel(x, y) for x in range(0, grab.width, STEP)] for y in range(0, grab.height, STEP)]
    return grab.width, grab.height, rows


def main():
    quiet = "--quiet" in sys.argv
    path = [a for a in sys.argv[1:] if a != "--quiet"][0]
    width, height, rows = read_pixels(path)
    samples = {name: [] for name in COLOURS}
    for yi, row in enumerate(rows):
        y = yi * STEP
        for xi, pixel in enumerate(row):
            r, g, b = pixel
            for name, (r0, g0, b0) in COLOURS.items():
                if abs(r - r0) <= TOLERANCE and abs(g - g0) <= TOLERANCE and abs(b - b0) <= TOLERANCE:
                    samples[name].append((xi * STEP, y))
                    break
    # The window may show the photo more than once (the film strip's thumbnails under the canvas): keep
    # the band of rows holding the most samples, the canvas.
    per_row = {}
    for points in samples.values():
        for _, y in points:
            per_row[y] = per_row.get(y, 0) + 1
    runs = []
    for y in sorted(per_row):
        if runs and y - runs[-1][1] <= STEP:
            runs[-1][1] = y
            runs[-1][2] += per_row[y]
        else:
            runs.append([y, y, per_row[y]])
    first, last = (max(runs, key=lambda run: run[2])[:2]) if runs else (0, -1)
    found = {name: [0, 0, 0, width, height, 0, 0] for name in COLOURS}  # count, sum x, sum y, bbox
    for name, points in samples.items():
        f = found[name]
        for x, y in points:
            if first <= y <= last:
                f[0] += 1
                f[1] += x
                f[2] += y
                f[3], f[4] = min(f[3], x), min(f[4], y)
                f[5], f[6] = max(f[5], x), max(f[6], y)
    problems = []
    centres = {}
    for name, f in found.items():
        if f[0] < 200:
            problems.append(f"{name} colour {COLOURS[name]} not found ({f[0]} samples)")
        else:
            centres[name] = (f[1] / f[0], f[2] / f[0])
    if not problems:
        tl, tr, bl, br, c = (centres[n] for n in COLOURS)
        checks = [
            (tl[0] < c[0] < tr[0], "centre patch not between the left and right quadrants"),
            (bl[0] < c[0] < br[0], "centre patch not between the lower quadrants"),
            (tl[1] < c[1] < bl[1], "centre patch not between the upper and lower quadrants"),
            (tr[1] < c[1] < br[1], "centre patch not between the right quadrants"),
        ]
        problems += [text for ok, text in checks if not ok]
        left = min(found[n][3] for n in COLOURS)
        top = min(found[n][4] for n in COLOURS)
        right = max(found[n][5] for n in COLOURS)
        bottom = max(found[n][6] for n in COLOURS)
        ratio = (right - left + STEP) / max(1, bottom - top + STEP)
        if not 1.4 <= ratio <= 1.6:
            problems.append(f"picture is {right - left} x {bottom - top}, not landscape 3:2")
        else:
            mid = ((left + right) / 2, (top + bottom) / 2)
            if abs(mid[0] - c[0]) > 0.05 * (right - left) or abs(mid[1] - c[1]) > 0.05 * (bottom - top):
                problems.append("centre patch not at the picture's centre")
    if problems:
        if not quiet:
            print(f"{path} ({width} x {height}):")
            for p in problems:
                print("  " + p)
        return 1
    if not quiet:
        print("The photo shows upright.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
