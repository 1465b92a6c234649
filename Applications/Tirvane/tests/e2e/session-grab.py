#!/usr/bin/env python3
"""Reads xwd grabs of the editor and its session thumbnail for killed-session-window.sh.

  session-grab.py find GRAB THUMBNAIL   prints "x y", the centre of the thumbnail (a PNG) where the grab
                                        shows it pixel for pixel; exits 1 when it shows nowhere
  session-grab.py same GRAB1 GRAB2      exits 0 when the photo on the canvas shows the same in both grabs
  session-grab.py differ GRAB1 GRAB2    exits 0 when it shows differently
"""
import struct
import sys
import zlib

from xwd_grab import Grab, compare, near

# The thumbnail's rounded corners are blended with the page under them: its inner part is compared.
INSET = 6
MATCH_TOLERANCE = 2


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as rows of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: unsupported PNG (depth {depth}, colour {colour})")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def find(grab, thumbnail):
    inner = [row[INSET:-INSET] for row in thumbnail[INSET:-INSET]]
    first = inner[0]
    # Candidates: where the grab's pixel equals the inner part's first pixel; then the first row, then all.
    for y in range(grab.height - len(inner)):
        for x in range(grab.width - len(first)):
            if not near(grab.pixel(x, y), first[0], MATCH_TOLERANCE):
                continue
            if not all(near(grab.pixel(x + i, y), p, MATCH_TOLERANCE) for i, p in enumerate(first)):
                continue
            if all(near(grab.pixel(x + i, y + j), p, MATCH_TOLERANCE)
                   for j, row in enumerate(inner) for i, p in enumerate(row)):
                return x - INSET + len(thumbnail[0]) // 2, y - INSET + len(thumbnail) // 2
    return None


# Samples of the canvas that may differ between two grabs of the same picture: a tip or the pointer's
# highlight can come and go over a corner of the view on a busy machine. Another picture differs nearly
# everywhere.
STRAY_SAMPLES = 1 / 50


def main():
    command = sys.argv[1]
    if command == "find":
        found = find(Grab(sys.argv[2]), read_png(sys.argv[3]))
        if not found:
            print("The thumbnail shows nowhere in the grab", file=sys.stderr)
            return 1
        print(*found)
        return 0
    return compare(command, sys.argv[2], sys.argv[3], STRAY_SAMPLES)


if __name__ == "__main__":
    sys.exit(main())
