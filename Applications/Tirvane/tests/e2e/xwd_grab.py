"""Reads XWD screen and window grabs (24 or 32 bits a pixel) for the real-window scripts."""
import struct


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
