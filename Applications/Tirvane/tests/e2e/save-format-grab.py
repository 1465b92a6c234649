#!/usr/bin/env python3
"""Grabs and files for save-format-window.sh.

  save-format-grab.py png GRAB OUT      writes the xwd grab as a PNG (to look at what the user saw)
  save-format-grab.py bmp FILE W H      exits 0 when FILE is a BMP of W x H pixels whose corners show the
                                        generated photo's quadrants (red, green, blue, white), upright
  save-format-grab.py shows GRAB X Y W H exits 0 when the rectangle of the grab is not of one colour
"""
import struct
import sys
import zlib

from xwd_grab import Grab, near

# The generated photo's quadrants, as MakeQuadrantPhoto paints them: top left, top right, bottom left,
# bottom right.
QUADRANTS = ((200, 40, 40), (40, 170, 60), (40, 70, 200), (230, 210, 40))
QUADRANT_TOLERANCE = 40


def write_png(grab, path):
    rows = []
    for y in range(grab.height):
        row = bytearray(b"\0")
        for x in range(grab.width):
            row += bytes(grab.pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", grab.width, grab.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def check_bmp(path, width, height):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        return f"{path} is not a BMP (starts with {data[:4]!r})"
    offset = struct.unpack("<I", data[10:14])[0]
    _, w, h, _, bits = struct.unpack("<IiiHH", data[14:30])
    if (w, abs(h)) != (width, height):
        return f"{path} is {w} x {abs(h)}, not {width} x {height}"
    if bits not in (24, 32):
        return f"{path} has {bits} bits a pixel"
    size = bits // 8
    stride = (w * size + 3) // 4 * 4

    def pixel(x, y):
        row = (h - 1 - y) if h > 0 else y
        start = offset + row * stride + x * size
        b, g, r = data[start:start + 3]
        return r, g, b

    inset = 10
    corners = ((inset, inset), (w - inset, inset), (inset, abs(h) - inset), (w - inset, abs(h) - inset))
    for (x, y), expected in zip(corners, QUADRANTS):
        seen = pixel(x, y)
        if not near(seen, expected, QUADRANT_TOLERANCE):
            return f"{path} shows {seen} at ({x}, {y}), not the photo's {expected}"
    return None


def main():
    how = sys.argv[1]
    if how == "png":
        write_png(Grab(sys.argv[2]), sys.argv[3])
        return 0
    if how == "bmp":
        error = check_bmp(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
        if error:
            print(error, file=sys.stderr)
            return 1
        return 0
    if how == "shows":
        grab = Grab(sys.argv[2])
        x, y, w, h = (int(v) for v in sys.argv[3:7])
        colours = {grab.pixel(i, j) for j in range(y, y + h, 2) for i in range(x, x + w, 2)}
        return 0 if len(colours) > 1 else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
