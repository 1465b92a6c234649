#!/usr/bin/env python3
"""Draws the stock effects' built-in pictures: twelve textures and five bokeh shapes.

Every picture is drawn here from simple shapes and seeded noise, so running the script again gives the
same files. Run it from this folder: python3 make_pictures.py
"""
import math
import random
import struct
import zlib

GREY, RGB = 0, 2


def write_png(path, width, height, colour_type, rows, bit_depth=8):
    """rows: a list of rows, each a list of samples (grey) or (r, g, b) tuples."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        if bit_depth == 1:
            for x in range(0, width, 8):
                byte = 0
                for bit, value in enumerate(row[x:x + 8]):
                    if value:
                        byte |= 0x80 >> bit
                raw.append(byte)
        elif colour_type == GREY:
            raw.extend(clamp(v) for v in row)
        else:
            for r, g, b in row:
                raw.extend((clamp(r), clamp(g), clamp(b)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(round(v))))


def value_noise(width, height, cell, seed):
    """Smooth noise in 0..1: random values on a grid of cell pixels, interpolated."""
    rnd = random.Random(seed)
    gw, gh = width // cell + 2, height // cell + 2
    grid = [[rnd.random() for _ in range(gw)] for _ in range(gh)]

    def at(x, y):
        gx, gy = x / cell, y / cell
        ix, iy = int(gx), int(gy)
        fx, fy = gx - ix, gy - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
        bottom = grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx
        return top * (1 - fy) + bottom * fy

    return at


def fractal(width, height, seed, cells=(40, 16, 6)):
    layers = [value_noise(width, height, c, seed + i) for i, c in enumerate(cells)]
    weights = [0.55, 0.3, 0.15][:len(layers)]
    return lambda x, y: sum(w * layer(x, y) for w, layer in zip(weights, layers))


def discs(width, height, count, seed, radii, palette):
    """Soft glowing discs over a dark ground."""
    rnd = random.Random(seed)
    spots = [(rnd.uniform(0, width), rnd.uniform(0, height), rnd.uniform(*radii), rnd.choice(palette),
              rnd.uniform(0.4, 1.0)) for _ in range(count)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b = 12 + y * 20 // height, 10, 24
            for cx, cy, radius, (pr, pg, pb), strength in spots:
                d = math.hypot(x - cx, y - cy) / radius
                if d < 1.0:
                    k = strength * (1.0 - d ** 4)
                    r, g, b = r + pr * k, g + pg * k, b + pb * k
            row.append((r, g, b))
        rows.append(row)
    return rows


def tinted(width, height, noise, dark, light):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            t = noise(x, y)
            row.append(tuple(d + (l - d) * t for d, l in zip(dark, light)))
        rows.append(row)
    return rows


def grey_rows(width, height, f):
    return [[f(x, y) for x in range(width)] for y in range(height)]


def heart_inside(u, v):
    """u, v in -1..1 (v up): inside the classic heart curve."""
    u, v = u * 1.25, v * 1.25 + 0.25
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def polygon_inside(points, x, y):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def shape(size, inside, samples=3):
    """A white shape on black, its edge smoothed by supersampling."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / size * 2 - 1
                    v = 1 - (y + (sy + 0.5) / samples) / size * 2
                    hits += inside(u, v)
            row.append(255 * hits / samples ** 2)
        rows.append(row)
    return rows


def star_points(spikes, outer, inner):
    points = []
    for i in range(spikes * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 + i * math.pi / spikes
        points.append((radius * math.cos(angle), radius * math.sin(angle)))
    return points


def main():
    w = 210
    write_png("texture/Bokeh.png", w, 210, RGB,
              discs(w, 210, 30, 1, (10, 38), [(200, 140, 60), (220, 200, 120), (120, 160, 230)]))
    write_png("texture/BokehNew.png", w, 140, RGB,
              discs(w, 140, 24, 2, (8, 30), [(230, 90, 160), (90, 200, 230), (240, 230, 200)]))
    grunge = fractal(w, 140, 3, (20, 7, 3))
    write_png("texture/Grunge.png", w, 140, GREY,
              grey_rows(w, 140, lambda x, y: 255 * max(0.0, min(1.0, (grunge(x, y) - 0.3) * 2.2))))
    write_png("texture/Grungy.png", w, 140, RGB,
              tinted(w, 140, fractal(w, 140, 4, (24, 9, 3)), (60, 45, 30), (210, 190, 150)))
    hearts = []
    rnd = random.Random(5)
    spots = [(rnd.uniform(0, w), rnd.uniform(0, 202), rnd.uniform(10, 26)) for _ in range(22)]
    for y in range(202):
        row = []
        for x in range(w):
            colour = (250, 226, 232)
            for cx, cy, radius in spots:
                if heart_inside((x - cx) / radius, (cy - y) / radius):
                    colour = (220, 40 + int(radius * 3), 80)
            row.append(colour)
        hearts.append(row)
    write_png("texture/Hearts.png", w, 202, RGB, hearts)
    streaks = random.Random(6)
    lines = [streaks.uniform(-18, 18) for _ in range(210)]
    write_png("texture/Metal.png", w, 210, RGB,
              [[(150 + lines[y] + 20 * math.sin(x / 33.0),) * 3 for x in range(w)] for y in range(210)])
    write_png("texture/NightLights.png", w, 210, RGB,
              discs(w, 210, 40, 7, (4, 16), [(255, 210, 120), (255, 120, 60), (160, 200, 255)]))
    paper = fractal(w, 150, 8, (30, 5, 2))
    write_png("texture/Paper.png", w, 150, RGB,
              [[(225 + 25 * paper(x, y), 215 + 25 * paper(x, y), 190 + 20 * paper(x, y)) for x in range(w)]
               for y in range(150)])
    sky = random.Random(9)
    stars = [(sky.uniform(0, w), sky.uniform(0, 210), sky.uniform(0.6, 2.4)) for _ in range(90)]

    def star_light(x, y):
        light = 0.0
        for cx, cy, radius in stars:
            d = math.hypot(x - cx, y - cy)
            if d < radius * 3:
                light += 255 * math.exp(-(d / radius) ** 2)
        return light

    write_png("texture/Stars.png", w, 210, GREY, grey_rows(w, 210, star_light))
    sunshine = []
    for y in range(156):
        row = []
        for x in range(w):
            d = math.hypot(x - 170, y - 30)
            rays = 0.5 + 0.5 * math.cos(12 * math.atan2(y - 30, x - 170))
            k = max(0.0, 1 - d / 200) ** 1.5 * (0.75 + 0.25 * rays)
            row.append((40 + 215 * k, 30 + 200 * k, 20 + 120 * k))
        sunshine.append(row)
    write_png("texture/Sunshine.png", w, 156, RGB, sunshine)
    vintage = fractal(w, 140, 10, (28, 10, 4))
    rows = []
    for y in range(140):
        row = []
        for x in range(w):
            vignette = 1 - 0.6 * (((x - 105) / 105) ** 2 + ((y - 70) / 70) ** 2) / 2
            t = vintage(x, y) * vignette
            row.append((90 + 150 * t, 70 + 130 * t, 40 + 90 * t))
        rows.append(row)
    write_png("texture/VintageGrunge.png", w, 140, RGB, rows)
    def water(x, y):
        wave = 0.5 + 0.25 * math.sin(x / 9.0 + 2 * math.sin(y / 17.0)) + 0.25 * math.sin(y / 7.0 + 1.5 * math.sin(x / 23.0))
        return (20 + 40 * wave, 90 + 70 * wave, 150 + 80 * wave)

    write_png("texture/Water.png", w, 210, RGB, [[water(x, y) for x in range(w)] for y in range(210)])

    write_png("bokeh_template/circle.png", 256, 256, GREY, shape(256, lambda u, v: u * u + v * v <= 0.9 ** 2))
    write_png("bokeh_template/heart.png", 256, 256, GREY, shape(256, heart_inside))
    star = star_points(5, 0.95, 0.4)
    write_png("bokeh_template/star.png", 256, 256, GREY, shape(256, lambda u, v: polygon_inside(star, u, v)))
    triangle = [(0.0, 0.9), (-0.85, -0.7), (0.85, -0.7)]
    write_png("bokeh_template/triangle.png", 256, 256, GREY,
              shape(256, lambda u, v: polygon_inside(triangle, u, v)))
    write_png("bokeh_template/test.png", 22, 22, GREY,
              [[(x - 10.5) ** 2 + (y - 10.5) ** 2 <= 81 for x in range(22)] for y in range(22)], bit_depth=1)


if __name__ == "__main__":
    main()
