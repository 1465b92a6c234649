"""Writes the two object-removal tip animations: simple drawn scenes, a few frames each.

Usage: make-object-removal-tips.py <ObjectRemoveToolTip.gif> <StampToolTip.gif>
(the files under Applications/TirvanePlugins/TirvaneObjectRemove/src/resources/ToolTip/)."""
import struct, sys
import numpy as np

W, H = 160, 100
PALETTE = [
    (0x2b, 0x2f, 0x36),  # 0 frame dark
    (0x8e, 0xc5, 0xe8),  # 1 sky
    (0x6a, 0xa8, 0x4f),  # 2 grass
    (0x4e, 0x86, 0x3a),  # 3 grass dark
    (0x3a, 0x3a, 0x3a),  # 4 object (post)
    (0xe0, 0x4f, 0x4f),  # 5 brush mark
    (0xff, 0xff, 0xff),  # 6 white (cursor ring)
    (0xf2, 0xc9, 0x4c),  # 7 sun
    (0x26, 0x26, 0x26),  # 8 cursor outline
    (0xf0, 0x9a, 0x9a),  # 9 brush mark light
]
while len(PALETTE) < 16:
    PALETTE.append((0, 0, 0))

yy, xx = np.mgrid[0:H, 0:W]


def scene(with_object=True):
    img = np.full((H, W), 1, np.uint8)
    img[yy >= 62] = 2
    img[(yy >= 62) & (((xx // 6) + (yy // 6)) % 2 == 0)] = 3
    img[(xx - 130) ** 2 + (yy - 20) ** 2 <= 81] = 7
    if with_object:
        img[(xx >= 74) & (xx <= 84) & (yy >= 28) & (yy <= 74)] = 4
        img[(xx - 79) ** 2 + (yy - 28) ** 2 <= 49] = 4
    return img


def ring(img, cx, cy, r, colour, width=1.5):
    d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2)
    img[np.abs(d - r) <= width / 2 + 0.3] = colour


def brush(img, path, r, colour):
    for cx, cy in path:
        img[((xx - cx) ** 2 + (yy - cy) ** 2 <= r * r) & (img == 4)] = colour
        img[((xx - cx) ** 2 + (yy - cy) ** 2 <= r * r) & (img != 4) & (img != colour)] = 9 if colour == 5 else colour


def object_removal():
    frames = []
    strokes = [(79, 24 + 6 * i) for i in range(9)]
    frames.append((scene(), 70))
    for step in (3, 6, 9):
        img = scene()
        brush(img, strokes[:step], 8, 5)
        cx, cy = strokes[step - 1]
        ring(img, cx, cy, 8, 8, 2.5)
        ring(img, cx, cy, 8, 6)
        frames.append((img, 35))
    img = scene()
    brush(img, strokes, 8, 5)
    frames.append((img, 45))
    frames.append((scene(False), 110))
    return frames


def stamp():
    frames = []
    source = (40, 50)
    target = (79, 50)
    frames.append((scene(), 70))
    img = scene()
    ring(img, *source, 8, 8, 2.5)
    ring(img, *source, 8, 6)
    frames.append((img, 50))
    base = scene()
    clean = scene(False)
    done = base.copy()
    for i, dy in enumerate((-24, -12, 0, 12, 24)):
        # The patch around the source is laid over the target, row band by row band.
        band = (yy >= target[1] + dy - 6) & (yy <= target[1] + dy + 6) & (np.abs(xx - target[0]) <= 9)
        shifted = np.roll(clean, target[0] - source[0], axis=1)
        done[band] = shifted[band]
        img = done.copy()
        ring(img, source[0], source[1] + dy, 8, 8, 2.5)
        ring(img, source[0], source[1] + dy, 8, 6)
        ring(img, target[0], target[1] + dy, 8, 8, 2.5)
        ring(img, target[0], target[1] + dy, 8, 6)
        frames.append((img, 30))
    frames.append((done, 110))
    return frames


def lzw_uncompressed(indices, min_code=4):
    # Codes of a fixed width: a clear code before the table would grow wider, so no compression is needed.
    clear = 1 << min_code
    end = clear + 1
    width = min_code + 1
    limit = (1 << width) - 2 - (clear + 2)
    out, bits, nbits = bytearray(), 0, 0

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    run = 0
    put(clear)
    for value in indices:
        if run == limit:
            put(clear)
            run = 0
        put(int(value))
        run += 1
    put(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write(path, frames):
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF3, 0, 0))
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for img, delay in frames:
        data += b"\x21\xf9\x04\x04" + struct.pack("<H", delay) + b"\x00\x00"
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0)
        data += bytes((4,))
        body = lzw_uncompressed(img.flatten())
        for i in range(0, len(body), 255):
            chunk = body[i:i + 255]
            data += bytes((len(chunk),)) + chunk
        data += b"\x00"
    data += b"\x3b"
    open(path, "wb").write(data)


write(sys.argv[1], object_removal())
write(sys.argv[2], stamp())
