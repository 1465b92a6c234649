"""Reads XWD screen and window grabs (24 or 32 bits a pixel) for the real-window scripts."""
import struct
import sys


class Grab:
    def __init__(self, path):
        data = open(path, "rb").read()
        f = struct.unpack(">25I", data[:100])
        if f[11] not in (24, 32):
            raise SystemExit(f"unsupported XWD: {f[11]} bits per pixel")
        self.data = data
        self.width, self.height = f[4], f[5]
        self.order = "little" if f[7] == 0 else "big"
        self.size = f[11] // 8
        self.line = f[12]
        self.offset = f[0] + f[19] * 12
        self.shifts = [self._shift(m) for m in (f[14], f[15], f[16])]

    @staticmethod
    def _shift(mask):
        shift = 0
        while mask and not mask & 1:
            mask >>= 1
            shift += 1
        return shift, mask

    def pixel(self, x, y):
        start = self.offset + y * self.line + x * self.size
        value = int.from_bytes(self.data[start:start + self.size], self.order)
        return tuple((value >> s) & m for s, m in self.shifts)


def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


# Where the canvas shows the photo in a 1600 x 1000 window at the top left of the screen.
CANVAS = (480, 170, 930, 470)
SAME_TOLERANCE = 3


def canvas(grab):
    """Samples of the canvas, every 15 pixels."""
    left, top, right, bottom = CANVAS
    return [grab.pixel(x, y) for y in range(top, bottom, 15) for x in range(left, right, 15)]


def same_canvas(a, b, stray=0.0):
    """Whether the canvas shows the same in both grabs: no more than the share stray of its samples
    differ (says how many did, when any)."""
    pairs = list(zip(canvas(a), canvas(b)))
    apart = [(p, q) for p, q in pairs if not near(p, q, SAME_TOLERANCE)]
    if apart:
        print(f"{len(apart)} of {len(pairs)} samples differ, e.g. {apart[0]}", file=sys.stderr)
    return len(apart) <= len(pairs) * stray


def compare(command, first, second, stray=0.0):
    """The exit status of the commands "same" and "differ" on two grab files."""
    shown_alike = same_canvas(Grab(first), Grab(second), stray)
    if command == "same":
        return 0 if shown_alike else 1
    if command == "differ":
        return 1 if shown_alike else 0
    raise SystemExit(f"unknown command {command}")
