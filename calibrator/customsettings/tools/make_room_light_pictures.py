#!/usr/bin/env python3
"""Draws the room-light sheets' pictures (our own artwork) into ../data as PNG
at 1x and 2x: the colorimeter on the desk and the light meter at its three
places. Plain Python: shapes are drawn twice oversized and averaged down."""
import math
import os
import struct
import zlib

SS = 2  # oversampling

GREY = (0x5A, 0x5E, 0x66, 255)
DARK = (0x2B, 0x2E, 0x33, 255)
LIGHT = (0xD9, 0xDC, 0xE1, 255)
DESK = (0xC8, 0xB5, 0x9A, 255)
DESK_EDGE = (0xA8, 0x93, 0x76, 255)
RED = (0xD2, 0x23, 0x2A, 255)
WHITE = (0xF7, 0xF7, 0xF7, 255)
SCREEN = (0x3C, 0x6E, 0xA8, 255)


class Canvas:
    def __init__(self, w, h, scale):
        self.W, self.H = w, h
        self.s = scale * SS
        self.w, self.h = w * self.s, h * self.s
        self.px = [[(255, 255, 255, 0)] * self.w for _ in range(self.h)]

    def rect(self, x, y, w, h, color, radius=0):
        s = self.s
        x0, y0, x1, y1 = x * s, y * s, (x + w) * s, (y + h) * s
        r = radius * s
        for py in range(max(0, int(y0)), min(self.h, int(y1))):
            row = self.px[py]
            for px in range(max(0, int(x0)), min(self.w, int(x1))):
                if r:
                    cx = min(max(px + 0.5, x0 + r), x1 - r)
                    cy = min(max(py + 0.5, y0 + r), y1 - r)
                    if (px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2 > r * r:
                        continue
                row[px] = color

    def ellipse(self, x, y, rx, ry, color, top_half=False):
        s = self.s
        cx, cy, ax, ay = x * s, y * s, rx * s, ry * s
        for py in range(max(0, int(cy - ay)), min(self.h, int(cy + ay) + 1)):
            if top_half and py + 0.5 > cy:
                continue
            row = self.px[py]
            for px in range(max(0, int(cx - ax)), min(self.w, int(cx + ax) + 1)):
                if ((px + 0.5 - cx) / ax) ** 2 + ((py + 0.5 - cy) / ay) ** 2 <= 1:
                    row[px] = color

    def line(self, x0, y0, x1, y1, width, color):
        steps = int(math.hypot(x1 - x0, y1 - y0)) + 1
        for i in range(steps + 1):
            t = i / steps
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, color)

    def arrow(self, x0, y0, x1, y1, color):
        self.line(x0, y0, x1, y1, 6, color)
        a = math.atan2(y1 - y0, x1 - x0)
        for d in (2.6, -2.6):
            self.line(x1, y1, x1 + 18 * math.cos(a + d), y1 + 18 * math.sin(a + d), 6, color)

    def png(self, path):
        raw = bytearray()
        for y in range(0, self.h, SS):
            raw.append(0)
            for x in range(0, self.w, SS):
                acc = [0, 0, 0, 0]
                for dy in range(SS):
                    for dx in range(SS):
                        r, g, b, a = self.px[y + dy][x + dx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                if acc[3]:
                    raw += bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], acc[3] // (SS * SS)])
                else:
                    raw += b"\0\0\0\0"
        w, h = self.w // SS, self.h // SS

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            f.write(chunk(b"IEND", b""))


def desk_sensor(c):
    # A desk seen from above at an angle, the colorimeter lying on it face up
    # with its cable running off to the back.
    c.rect(10, 150, 314, 190, DESK_EDGE, 14)
    c.rect(10, 150, 314, 182, DESK, 14)
    c.line(167, 230, 196, 140, 6, DARK)
    c.line(196, 140, 206, 20, 6, DARK)
    c.ellipse(167, 240, 78, 44, DARK)
    c.ellipse(167, 234, 74, 40, GREY)
    c.ellipse(167, 232, 30, 17, LIGHT)
    c.ellipse(167, 232, 14, 8, WHITE)
    c.arrow(60, 120, 60, 40, RED)
    c.arrow(274, 120, 274, 40, RED)


def monitor(c, x, y, w, h):
    c.rect(x, y, w, h, DARK, 8)
    c.rect(x + 8, y + 8, w - 16, h - 24, SCREEN, 4)
    c.rect(x + w / 2 - 12, y + h, 24, 30, GREY)
    c.rect(x + w / 2 - 50, y + h + 30, 100, 10, GREY, 4)


def meter(c, x, y, dome_dir):
    # The hand-held meter: a body with its white dome facing dome_dir.
    dx, dy = dome_dir
    if dy:
        c.rect(x - 22, y - 14, 44, 28, GREY, 8)
        c.ellipse(x, y - 14 * dy, 18, 14, WHITE, top_half=dy < 0)
    else:
        c.rect(x - 14, y - 22, 28, 44, GREY, 8)
        c.ellipse(x + 14 * dx, y, 14, 18, WHITE)


def lxm_up(c):
    # Overhead lights, the meter at eye level with the dome facing them.
    for lx in (98, 188, 278):
        c.rect(lx - 34, 14, 68, 10, LIGHT, 4)
        c.rect(lx - 30, 24, 60, 4, (0xFF, 0xE8, 0x9A, 255))
    meter(c, 188, 200, (0, -1))
    c.arrow(188, 170, 188, 60, RED)
    c.ellipse(188, 300, 90, 14, (0, 0, 0, 40))


def lxm_backwards(c):
    # The meter in front of the display, dome facing the room (the viewer).
    monitor(c, 88, 30, 200, 140)
    meter(c, 188, 250, (0, 1))
    c.arrow(188, 282, 188, 322, RED)


def lxm_back(c):
    # The meter behind the monitor, dome facing the user (away from the wall).
    c.rect(0, 0, 376, 12, LIGHT)
    meter(c, 188, 60, (0, 1))
    monitor(c, 78, 110, 220, 150)
    c.arrow(330, 60, 330, 200, RED)


PICTURES = [
    ("image_calibration_desksensor", 334, 350, desk_sensor),
    ("image_calibration_LXM_Up", 376, 331, lxm_up),
    ("image_calibration_LXM_Backwards", 376, 331, lxm_backwards),
    ("image_calibration_LXM_Back", 376, 331, lxm_back),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    os.makedirs(out, exist_ok=True)
    for name, w, h, draw in PICTURES:
        for scale, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(w, h, scale)
            # Drawn in points; the canvas scales.
            draw(c)
            c.png(os.path.join(out, name + suffix + ".png"))


if __name__ == "__main__":
    main()
