#!/usr/bin/env python3
"""Draws the demo's pictures into src/Demo: the photo-like demo photo (a lake under an evening sky:
bright sky and sun, dark foreground, shadows and highlights for the automatic enhancement to work on), the
offer page's background and the step animations. Needs ImageMagick's convert; the results are committed.
Run from anywhere."""
import math
import os
import random
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "Demo")


def write_ppm(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height) + rows)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ridge(x, seed, base, amplitude):
    return base + amplitude * (0.55 * math.sin(x * 0.006 + seed) + 0.3 * math.sin(x * 0.017 + 2 * seed)
                               + 0.15 * math.sin(x * 0.043 + 3 * seed))


def demo_photo(path):
    width, height = 1200, 800
    horizon = 470
    sun = (840, 300)
    random.seed(7)
    noise = [random.uniform(-9, 9) for _ in range(4096)]

    def sky(x, y):
        t = y / horizon
        colour = mix((58, 92, 150), (236, 170, 104), t ** 1.6)
        d = math.hypot(x - sun[0], y - sun[1])
        glow = math.exp(-d / 160.0)
        colour = mix(colour, (255, 236, 196), min(1.0, glow * 1.1))
        if d < 42:
            colour = (255, 250, 232)
        return colour

    def pixel(x, y):
        n = noise[(x * 31 + y * 17) % 4096]
        far = ridge(x, 1.3, 400, 45)
        near = ridge(x, 4.1, 455, 60)
        if y < min(far, horizon):
            r, g, b = sky(x, y)
        elif y < min(near, horizon):
            shade = (y - far) / 120.0
            r, g, b = mix((92, 96, 128), (58, 64, 84), min(1.0, shade))
        elif y < horizon:
            r, g, b = mix((44, 58, 48), (30, 40, 34), (y - near) / 90.0)
        elif y < 640:
            # The lake mirrors the sky, darker and rippled.
            mirror = 2 * horizon - y + int(4 * math.sin(x * 0.05 + y * 0.3))
            r, g, b = mix(sky(x, max(0, mirror)), (20, 30, 44), 0.35 + (y - horizon) / 500.0)
        else:
            # The dark foreground meadow, with a few lit blades of grass.
            t = (y - 640) / 160.0
            r, g, b = mix((34, 52, 26), (12, 20, 10), t)
            if (x * 7 + y * 13) % 97 == 0:
                r, g, b = mix((r, g, b), (170, 160, 90), 0.6)
        return (r + n, g + n, b + n)

    with tempfile.TemporaryDirectory() as folder:
        ppm = os.path.join(folder, "demo.ppm")
        write_ppm(ppm, width, height, pixel)
        subprocess.run(["convert", ppm, "-quality", "88", path], check=True)


def offer_picture(path):
    width, height = 960, 540

    def pixel(x, y):
        t = y / height
        colour = mix((30, 50, 78), (18, 30, 48), t)
        for cx, cy, radius, tint in ((200, 420, 260, (0, 120, 170)), (780, 140, 200, (0, 90, 140))):
            d = math.hypot(x - cx, y - cy)
            if d < radius:
                colour = mix(colour, tint, 0.25 * (1 - d / radius))
        return colour

    with tempfile.TemporaryDirectory() as folder:
        ppm = os.path.join(folder, "offer.ppm")
        write_ppm(ppm, width, height, pixel)
        subprocess.run(["convert", ppm, path], check=True)


def step_animation(path, step):
    """A pointer sliding over a panel with a slider whose knob follows it: one loop of six frames."""
    width, height = 240, 120
    with tempfile.TemporaryDirectory() as folder:
        frames = []
        for frame in range(6):
            knob = 40 + frame * 30

            def pixel(x, y, knob=knob):
                if 56 <= y <= 60 and 30 <= x <= 210:
                    return (0, 196, 255) if x <= knob else (90, 110, 140)
                if math.hypot(x - knob, y - 58) <= 8:
                    return (230, 240, 250)
                if 12 <= y <= 20 and 30 <= x <= 30 + 12 * step:
                    return (120, 140, 170)
                return (34, 55, 83)

            ppm = os.path.join(folder, "frame%d.ppm" % frame)
            write_ppm(ppm, width, height, pixel)
            frames.append(ppm)
        subprocess.run(["convert", "-delay", "40", "-loop", "0"] + frames + [path], check=True)


def main():
    demo_photo(os.path.join(OUT, "demo_rudid.jpg"))
    offer_picture(os.path.join(OUT, "offerDemo.png"))
    for step in range(1, 9):
        folder = os.path.join(OUT, "Step_%d" % step)
        os.makedirs(folder, exist_ok=True)
        step_animation(os.path.join(folder, "Step_%d.gif" % step), step)


if __name__ == "__main__":
    main()
