#!/usr/bin/env python3
"""Makes the guide's animations (GIF), its inline icons (PNG) and the step tips' animations (GIF) with the
standard library only. Run from src/resources of the plug-in."""
import math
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


# The step tips' animations: one per tip (brush, lasso, edge refinement, background removal, automatic
# selection), a little wider than the guide's, LZW-compressed.
TIP_W, TIP_H = 320, 160
TIP_PALETTE = [(38, 40, 46), (90, 94, 104), (179, 141, 247), (240, 240, 240), (60, 63, 71), (73, 209, 196),
               (128, 132, 142), (0, 0, 0)]
TIP_FRAMES = 8


def lzw(pixels, min_size):
    """The GIF flavour of LZW: variable code width from min_size + 1 up to 12 bits, least significant bit
    first, a clear code when the table is full."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    size, following, table = min_size + 1, end + 1, {}
    emit(clear, size)
    prefix = pixels[0]
    for pixel in pixels[1:]:
        key = (prefix, pixel)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, size)
        if following < 4096:
            if following == 1 << size and size < 12:
                size += 1
            table[key] = following
            following += 1
        else:
            emit(clear, size)
            size, following, table = min_size + 1, end + 1, {}
        prefix = pixel
    emit(prefix, size)
    emit(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def tip_gif(path, frames, delay_cs=25):
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", TIP_W, TIP_H, 0xF2, 0, 0))
    for colour in TIP_PALETTE:
        out += bytes(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        out += b"\x21\xF9\x04\x04" + struct.pack("<H", delay_cs) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, TIP_W, TIP_H, 0) + b"\x03"
        data = lzw([frame(x, y) for y in range(TIP_H) for x in range(TIP_W)], 3)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    out += b"\x3B"
    with open(path, "wb") as f:
        f.write(out)


CX, CY, RX, RY = 160, 82, 92, 50


def ellipse(x, y, grow=0.0):
    return ((x - CX) / (RX + grow)) ** 2 + ((y - CY) / (RY + grow)) ** 2


def ring(x, y, px, py, radius):
    return abs(((x - px) ** 2 + (y - py) ** 2) ** 0.5 - radius) < 1.5


def brush_path(t):
    """Zig-zag over the object, t in [0, 1]."""
    rows = 3
    row = min(int(t * rows), rows - 1)
    u = t * rows - row
    if row % 2:
        u = 1 - u
    return CX - 70 + 140 * u, CY - 28 + 28 * row


def tip_brush(step):
    marks = [brush_path(i / 40 * (step + 1) / TIP_FRAMES) for i in range(41)]
    px, py = marks[-1]

    def frame(x, y):
        if ring(x, y, px, py, 14):
            return 3
        if any((x - mx) ** 2 + (y - my) ** 2 <= 13 ** 2 for mx, my in marks):
            return 2
        return 1 if ellipse(x, y) <= 1 else 0
    return frame


def tip_lasso(step):
    turn = 2 * math.pi * min((step + 1) / (TIP_FRAMES - 2), 1.0)
    closed = step >= TIP_FRAMES - 2
    px, py = CX + (RX + 6) * math.cos(turn), CY + (RY + 6) * math.sin(turn)

    def frame(x, y):
        if (x - px) ** 2 + (y - py) ** 2 <= 16 and not closed:
            return 3
        angle = math.atan2((y - CY) / (RY + 6), (x - CX) / (RX + 6)) % (2 * math.pi)
        if abs(ellipse(x, y, 6) - 1) < 0.05 and (closed or angle <= turn):
            return 3
        if ellipse(x, y) <= 1:
            return 2 if closed else 1
        return 0
    return frame


def tip_edges(step):
    done = math.pi * (1 + (step + 1) / TIP_FRAMES)
    px, py = CX + RX * math.cos(done), CY + RY * math.sin(done)

    def frame(x, y):
        if ring(x, y, px, py, 16):
            return 3
        angle = math.atan2((y - CY) / RY, (x - CX) / RX) % (2 * math.pi)
        smooth = math.pi <= angle <= done
        edge = 1 + (0 if smooth else 0.12 * math.sin(14 * angle))
        value = ellipse(x, y)
        if smooth and abs(value - 1) < 0.05:
            return 5
        return 2 if value <= edge else 0
    return frame


def tip_remove(step):
    wipe = TIP_W * min((step + 1) / (TIP_FRAMES - 3), 1.0)
    coloured = step >= TIP_FRAMES - 2

    def frame(x, y):
        value = ellipse(x, y)
        if value <= 1:
            return 3 if ellipse(x + 30, y + 22, -64) <= 1 else 6
        if coloured:
            return 2
        if x < wipe:
            return 4 if (x // 16 + y // 16) % 2 else 0
        return 1 if (x // 40 + y // 24) % 2 else 6
    return frame


def tip_auto(step):
    scan = TIP_H * (step + 1) / (TIP_FRAMES - 3)
    found = step >= TIP_FRAMES - 3

    def frame(x, y):
        value = ellipse(x, y)
        if found and abs(value - 1) < 0.05:
            return 3
        if not found and abs(y - scan) < 2:
            return 5
        if value <= 1:
            return 2 if found else 1
        return 4 if (x // 40 + y // 24) % 2 else 0
    return frame


os.makedirs("ToolTip", exist_ok=True)
for name, make in (("0_0", tip_brush), ("0_1", tip_lasso), ("1_0", tip_edges), ("2_0", tip_remove),
                   ("auto", tip_auto)):
    tip_gif("ToolTip/BackgroundRemoveToolTip_%s_mac.gif" % name, [make(step) for step in range(TIP_FRAMES)])
