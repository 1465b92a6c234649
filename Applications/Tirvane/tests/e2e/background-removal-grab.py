#!/usr/bin/env python3
"""The photo of background-removal-window.sh and the checks of its grabs.

The photo is an 800 x 600 grey picture with a red disc of radius 150 in its middle; where the view shows it
is found from the disc in a grab of step 1 (locate), and photo points are turned into screen points by
that.

  background-removal-grab.py photo PATH            writes the photo (PNG)
  background-removal-grab.py locate GRAB           prints "centre-x centre-y scale" of the photo on screen
  background-removal-grab.py point MAP X Y         prints the screen point of a photo point
  background-removal-grab.py CHECK MAP GRAB [REF]  exits 0 when the grab shows what CHECK names:
    object-mark      the Brush (+) stroke over the disc's middle shows (tinted green)
    background-mark  the Brush (-) stroke on the grey at the left shows (tinted red)
    edge-mask        step 2: the disc clear, the grey around it covered
    covered          the disc's middle covered (a Mask (-) stroke)
    clear            the disc's middle clear again (a Mask (+) stroke)
    removed          the disc on transparency: the grey is gone, the disc as it was
    clean            as REF (step 3) outside the disc, the disc as it was: no marks, outline or overlay
    same             the photo shows as in REF
"""
import struct
import sys
import zlib

from xwd_grab import Grab, near

WIDTH, HEIGHT = 800, 600
CENTRE, RADIUS = (400, 300), 150
RED = (220, 30, 30)
GREY = (128, 128, 128)
SAME_TOLERANCE = 3


def write_photo(path):
    rows = []
    for y in range(HEIGHT):
        row = bytearray(b"\0")
        for x in range(WIDTH):
            inside = (x - CENTRE[0]) ** 2 + (y - CENTRE[1]) ** 2 <= RADIUS ** 2
            row += bytes(RED if inside else GREY)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def locate(grab):
    """The disc's box on screen (the largest red area: the film strip shows a small one too): its centre
    and the screen pixels per photo pixel."""
    step = 2
    red = {(x, y) for y in range(0, grab.height, step) for x in range(0, grab.width, step)
           if near(grab.pixel(x, y), RED, 12)}
    largest = []
    while red:
        seed = red.pop()
        area, todo = [seed], [seed]
        while todo:
            x, y = todo.pop()
            for neighbour in ((x + step, y), (x - step, y), (x, y + step), (x, y - step)):
                if neighbour in red:
                    red.remove(neighbour)
                    area.append(neighbour)
                    todo.append(neighbour)
        if len(area) > len(largest):
            largest = area
    if len(largest) < 50:
        raise SystemExit("no disc on the screen")
    xs = [x for x, _ in largest]
    ys = [y for _, y in largest]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    scale = ((right - left) + (bottom - top) + 4) / (4.0 * RADIUS)
    return (left + right) / 2.0, (top + bottom) / 2.0, scale


def read_map(path):
    cx, cy, scale = (float(v) for v in open(path).read().split())
    return lambda x, y: (int(round(cx + (x - CENTRE[0]) * scale)), int(round(cy + (y - CENTRE[1]) * scale)))


# Photo points outside the disc's box on its left (the tips of step 3 show on the right), where the background
# stroke went; and points across the photo.
OUTSIDE = [(40, 40), (40, 300), (200, 520), (150, 100)]
GRID = [(x, y) for y in range(30, HEIGHT, 60) for x in range(30, WIDTH, 60)]


def check(name, at, grab, ref):
    def pixel(x, y, image=grab):
        return image.pixel(*at(x, y))

    middle = pixel(*CENTRE)
    if name == "object-mark":
        return middle[1] > middle[0], f"the disc's middle shows {middle}"
    if name == "background-mark":
        seen = pixel(40, 300)
        return seen[0] > seen[1] + 50, f"the grey under the stroke shows {seen}"
    if name == "edge-mask":
        seen = pixel(200, 300)
        return (near(middle, RED, 10) and seen[2] > seen[1] + 20,
                f"the disc's middle shows {middle}, the grey beside it {seen}")
    if name == "covered":
        return not near(middle, RED, 40) and middle[0] < 150, f"the disc's middle shows {middle}"
    if name == "clear":
        return near(middle, RED, 10), f"the disc's middle shows {middle}"
    if name == "removed":
        seen = [pixel(x, y) for x, y in OUTSIDE]
        grey = [p for p in seen if near(p, GREY, 12)]
        return near(middle, RED, 10) and not grey, f"the middle shows {middle}, outside {seen}"
    if name == "clean":
        apart = [(p, q) for p, q in ((pixel(x, y), pixel(x, y, ref)) for x, y in OUTSIDE)
                 if not near(p, q, SAME_TOLERANCE)]
        return near(middle, RED, 10) and not apart, f"the middle shows {middle}; apart from step 3: {apart}"
    if name == "same":
        apart = [(p, q) for p, q in ((pixel(x, y), pixel(x, y, ref)) for x, y in GRID)
                 if not near(p, q, SAME_TOLERANCE)]
        return not apart, f"{len(apart)} of {len(GRID)} samples differ, e.g. {apart[:1]}"
    raise SystemExit(f"unknown check {name}")


def main():
    command = sys.argv[1]
    if command == "photo":
        write_photo(sys.argv[2])
        return 0
    if command == "locate":
        print("%.2f %.2f %.5f" % locate(Grab(sys.argv[2])))
        return 0
    at = read_map(sys.argv[2])
    if command == "point":
        print("%d %d" % at(float(sys.argv[3]), float(sys.argv[4])))
        return 0
    grab = Grab(sys.argv[3])
    ref = Grab(sys.argv[4]) if len(sys.argv) > 4 else None
    holds, words = check(command, at, grab, ref)
    if not holds:
        print(f"{command}: {words}", file=sys.stderr)
    return 0 if holds else 1


if __name__ == "__main__":
    sys.exit(main())
