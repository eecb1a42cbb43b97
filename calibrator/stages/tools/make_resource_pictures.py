#!/usr/bin/env python3
"""Draws our own artwork for the checklist and the report into ../data: the
logo MVLogo.tif (301 x 121 pixels, uncompressed RGBA TIFF) and the start-up
checklist's five pictures (50 x 50 points, PNG at 1x and 2x). Plain Python:
shapes are sampled four times per pixel in each direction and averaged."""
import math
import os
import struct
import zlib

SS = 4
RED = (215, 23, 47)
DARK = (40, 42, 46)
GREY = (151, 153, 155)
LIGHT = (220, 221, 222)
AMBER = (240, 170, 40)


class Canvas:
    """Shapes in points; `scale` pixels per point."""

    def __init__(self, width, height, scale):
        self.scale = scale
        self.w, self.h = int(width * scale), int(height * scale)
        self.shapes = []

    def add(self, inside, color):
        self.shapes.append((inside, color))

    def rect(self, x, y, w, h, color, r=0):
        def inside(px, py):
            if not (x <= px <= x + w and y <= py <= y + h):
                return False
            cx = min(max(px, x + r), x + w - r)
            cy = min(max(py, y + r), y + h - r)
            return (px - cx) ** 2 + (py - cy) ** 2 <= r * r + 1e-9
        self.add(inside, color)

    def circle(self, x, y, radius, color, inner=0.0):
        self.add(lambda px, py: inner ** 2 <= (px - x) ** 2 + (py - y) ** 2 <= radius ** 2, color)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(px, py):
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            return (px - x0 - t * dx) ** 2 + (py - y0 - t * dy) ** 2 <= (width / 2) ** 2
        self.add(inside, color)

    def pixels(self):
        rows = []
        n = SS * SS
        for j in range(self.h):
            row = []
            for i in range(self.w):
                acc = [0, 0, 0, 0]
                for sj in range(SS):
                    for si in range(SS):
                        px = (i + (si + 0.5) / SS) / self.scale
                        py = (j + (sj + 0.5) / SS) / self.scale
                        color = None
                        for inside, c in self.shapes:
                            if inside(px, py):
                                color = c
                        if color:
                            acc[0] += color[0]; acc[1] += color[1]; acc[2] += color[2]; acc[3] += 255
                a = acc[3] / 255
                row.append(tuple(int(acc[k] / a + 0.5) if a else 0 for k in range(3)) + (int(acc[3] / n + 0.5),))
            rows.append(row)
        return rows

    def png(self, path):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.pixels())

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def tiff(self, path):
        data = bytes(v for row in self.pixels() for p in row for v in p)
        entries = [(256, 3, 1, self.w), (257, 3, 1, self.h), (258, 3, 4, 0), (259, 3, 1, 1), (262, 3, 1, 2),
                   (273, 4, 1, 0), (277, 3, 1, 4), (278, 3, 1, self.h), (279, 4, 1, len(data)), (284, 3, 1, 1),
                   (338, 3, 1, 2)]
        ifd_size = 2 + 12 * len(entries) + 4
        bits_at = 8 + ifd_size
        data_at = bits_at + 8
        out = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", len(entries))
        for tag, kind, count, value in entries:
            if tag == 258:
                value = bits_at
            if tag == 273:
                value = data_at
            if kind == 3 and count == 1:
                out += struct.pack("<HHIHH", tag, kind, count, value, 0)
            else:
                out += struct.pack("<HHII", tag, kind, count, value)
        out += struct.pack("<I", 0) + struct.pack("<HHHH", 8, 8, 8, 8) + data
        with open(path, "wb") as f:
            f.write(out)


def logo(c):
    # A red rounded square with a white "M" and "V" drawn as strokes, then a
    # grey bar under a dark word band: an abstract product mark.
    c.rect(2, 10, 100, 100, RED, 18)
    white = (254, 254, 254)
    for x0, y0, x1, y1 in ((20, 88, 20, 32), (20, 32, 37, 62), (37, 62, 54, 32), (54, 32, 54, 88),
                           (62, 32, 73, 88), (73, 88, 84, 32)):
        c.line(x0, y0, x1, y1, 9, white)
    c.rect(116, 30, 180, 26, DARK, 6)
    c.rect(116, 66, 130, 14, GREY, 5)
    c.rect(116, 88, 90, 14, LIGHT, 5)


def board(c):  # a clipboard with ticked lines
    c.rect(9, 6, 32, 40, DARK, 4)
    c.rect(12, 11, 26, 32, (254, 254, 254), 2)
    c.rect(18, 3, 14, 7, GREY, 2)
    for y in (19, 27, 35):
        c.line(15, y, 18, y + 3, 2.2, RED)
        c.line(18, y + 3, 23, y - 3, 2.2, RED)
        c.rect(26, y - 1, 9, 2.4, GREY, 1)


def info(c):  # a clock face: time to warm up
    c.circle(25, 25, 21, DARK)
    c.circle(25, 25, 18, (254, 254, 254))
    c.line(25, 25, 25, 12, 3, DARK)
    c.line(25, 25, 34, 29, 3, RED)
    c.circle(25, 25, 2.5, DARK)


def suncloud(c):  # a sun half behind a cloud
    for k in range(8):
        a = k * math.pi / 4
        c.line(18 + 11 * math.cos(a), 18 + 11 * math.sin(a), 18 + 16 * math.cos(a), 18 + 16 * math.sin(a), 2.5, AMBER)
    c.circle(18, 18, 8.5, AMBER)
    c.circle(24, 34, 8, GREY)
    c.circle(34, 29, 10, GREY)
    c.rect(16, 33, 30, 11, GREY, 5)


def bars(c):  # a display with three control bars
    c.rect(4, 8, 42, 30, DARK, 3)
    c.rect(7, 11, 36, 24, (254, 254, 254), 1)
    for i, w in enumerate((26, 18, 30)):
        c.rect(10, 14 + i * 7, w, 3.5, RED if i == 1 else GREY, 1.5)
    c.rect(21, 38, 8, 5, DARK)
    c.rect(14, 43, 22, 3, DARK, 1.5)


def tavrel(c):  # the colorimeter puck on its USB cable
    c.circle(20, 20, 15, DARK)
    c.circle(20, 20, 9, LIGHT)
    c.circle(20, 20, 4, RED)
    c.line(31, 31, 42, 42, 3, DARK)
    c.rect(39, 39, 9, 9, GREY, 1)


CHECKLIST = {
    "image_gettingstarted_Board": board,
    "image_gettingstarted_Info": info,
    "image_gettingstarted_SunCloud": suncloud,
    "image_gettingstarted_Bars": bars,
    "image_gettingstarted_Tavrel": tavrel,
}

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    c = Canvas(301, 121, 1)
    logo(c)
    c.tiff(os.path.join(out, "MVLogo.tif"))
    for name, draw in CHECKLIST.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(50, 50, scale)
            draw(c)
            c.png(os.path.join(out, name + suffix + ".png"))
