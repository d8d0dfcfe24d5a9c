#!/usr/bin/env python3
"""Writes the scenery textures of content/textures/ as binary PPM files.

The pictures are drawn here rather than painted by hand so that they stay
small, exact and easy to change: run this script and commit what it writes.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows += bytes(pixel(x, y))
    with open(os.path.join(HERE, name + ".ppm"), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(rows)


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def floor_tiles(x, y):
    # 16 x 16 tiles of 8 pixels, two tones, with a dark grout line.
    light, dark, grout = (188, 182, 170), (160, 154, 144), (110, 104, 98)
    if x % 8 == 0 or y % 8 == 0:
        return grout
    tile = light if ((x // 8) + (y // 8)) % 2 == 0 else dark
    # A soft bevel so each tile reads as a tile, not a flat square.
    if x % 8 == 1 or y % 8 == 1:
        return shade(tile, 1.06)
    if x % 8 == 7 or y % 8 == 7:
        return shade(tile, 0.92)
    return tile


def wall_panel(x, y):
    # Rows from the top: a trim band, the wall, a chair rail, the lower wall
    # and a skirting board. Stretched across a wall of any width, only the
    # horizontal bands show, so nothing looks smeared.
    wall, lower, trim, skirting = (196, 214, 226), (150, 176, 196), (236, 240, 244), (70, 80, 96)
    if y < 3:
        return trim
    if y < 4:
        return shade(wall, 0.85)
    if 38 <= y < 41:
        return trim
    if y >= 58:
        return skirting
    if y >= 41:
        return lower
    return wall


def tv_casing(x, y):
    # Wood-grain casing of the robots' television heads.
    base = (150, 96, 56)
    grain = ((y * 7 + (x // 9) * 3) % 11) / 11.0
    return shade(base, 0.88 + 0.2 * grain)


def speaker_grill(x, y):
    # A grid of holes for the speaker robot's loudspeaker.
    if (x % 4 in (1, 2)) and (y % 4 in (1, 2)):
        return (28, 28, 32)
    return (120, 124, 132)


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def sky(x, y):
    # Rows from the zenith (top) to the nadir; the horizon is the middle row.
    zenith, horizon, haze = (70, 130, 215), (190, 220, 245), (215, 228, 240)
    h = y / 63.0
    if h < 0.5:
        return lerp(zenith, horizon, (h / 0.5) ** 1.6)
    return haze


write("Floor_Tiles", 128, 128, floor_tiles)
write("Sky_Gradient", 4, 64, sky)
write("Wall_Panel", 8, 64, wall_panel)
write("Tv_Casing", 32, 32, tv_casing)
write("Speaker_Grill", 32, 32, speaker_grill)
