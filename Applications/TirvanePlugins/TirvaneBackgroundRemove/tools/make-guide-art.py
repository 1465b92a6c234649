#!/usr/bin/env python3
"""Makes the guide's animations (GIF) and inline icons (PNG) with the standard library only.
Run from src/resources of the plug-in."""
import os
import struct
import zlib

W, H = 200, 120
PALETTE = [(38, 40, 46), (90, 94, 104), (179, 141, 247), (240, 240, 240)]


def gif(path, frames):
    """frames: functions (x, y) -> palette index. Codes are written 8 bits wide (a clear code every 126
    pixels keeps them so), which needs no bit packing."""
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF6, 0, 0))
    for colour in PALETTE + [(0, 0, 0)] * (128 - len(PALETTE)):
        out += bytes(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        out += b"\x21\xF9\x04\x04\x28\x00\x00\x00"  # 400 ms
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, W, H, 0) + b"\x07"
        codes = bytearray()
        pixels = [frame(x, y) for y in range(H) for x in range(W)]
        for i in range(0, len(pixels), 126):
            codes.append(0x80)
            codes += bytes(pixels[i:i + 126])
        codes.append(0x81)
        for i in range(0, len(codes), 255):
            block = codes[i:i + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    out += b"\x3B"
    with open(path, "wb") as f:
        f.write(out)


def png(path, size, pixel):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def frames_of(kind):
    result = []
    for step in range(4):
        def frame(x, y, step=step):
            inside = (x - 100) ** 2 / 60 ** 2 + (y - 60) ** 2 / 35 ** 2 <= 1
            if kind == 3:
                return 2 if inside else (1 + step % 2 if (x // 20 + y // 20) % 2 else 0)
            bx, by = 40 + step * 40, 60
            if (x - bx) ** 2 + (y - by) ** 2 <= 12 ** 2:
                return 3
            if kind == 2 and abs(((x - 100) ** 2 / 60 ** 2 + (y - 60) ** 2 / 35 ** 2) - 1) < 0.08:
                return 2
            return 1 if inside else 0
        result.append(frame)
    return result


os.makedirs("Background/GuideWidget/GIFs", exist_ok=True)
for name, kind in (("1", 1), ("2", 2), ("3_mac", 3)):
    gif("Background/GuideWidget/GIFs/%s.gif" % name, frames_of(kind))

SHAPES = {
    "brushPlus": lambda x, y: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 49 and (abs(x - 7.5) < 1.5 or abs(y - 7.5) < 1.5),
    "brushMinus": lambda x, y: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 49 and abs(y - 7.5) < 1.5,
    "lassoPlus": lambda x, y: abs(((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5 - 6) < 1 or (abs(x - 7.5) < 1 and abs(y - 7.5) < 3),
    "lassoMinus": lambda x, y: abs(((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5 - 6) < 1 or (abs(y - 7.5) < 1 and abs(x - 7.5) < 3),
    "edge": lambda x, y: abs(x + y - 15) < 1.5 or (x - 4) ** 2 + (y - 11) ** 2 < 5,
    "brush": lambda x, y: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 36,
    "lasso": lambda x, y: abs(((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5 - 6) < 1,
}
for name, shape in SHAPES.items():
    os.makedirs("Background/GuideWidget/smalIcons/" + name, exist_ok=True)
    for state, colour in (("normal", (200, 200, 200, 255)), ("hover", (179, 141, 247, 255))):
        png("Background/GuideWidget/smalIcons/%s/%s.png" % (name, state), 16,
            lambda x, y: colour if shape(x, y) else (0, 0, 0, 0))
