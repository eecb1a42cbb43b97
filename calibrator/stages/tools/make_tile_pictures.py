#!/usr/bin/env python3
"""Draws the stage tiles' pictures (our own artwork) into ../data as PNG at
1x (240 x 180 points) and 2x. Plain Python: shapes are drawn four times
oversized and averaged down, which smooths their edges."""
import math
import os
import struct
import sys
import zlib

W, H = 240, 180
SS = 4  # oversampling


class Canvas:
    def __init__(self, scale):
        self.s = scale * SS
        self.w, self.h = W * self.s, H * self.s
        self.px = [[(255, 255, 255, 0)] * self.w for _ in range(self.h)]

    def _pt(self, x, y):
        return x * self.s, y * self.s

    def rect(self, x, y, w, h, color, radius=0):
        x0, y0 = self._pt(x, y)
        x1, y1 = self._pt(x + w, y + h)
        r = radius * self.s
        for py in range(max(0, int(y0)), min(self.h, int(y1))):
            row = self.px[py]
            for px in range(max(0, int(x0)), min(self.w, int(x1))):
                if r:
                    cx = min(max(px + 0.5, x0 + r), x1 - r)
                    cy = min(max(py + 0.5, y0 + r), y1 - r)
                    if (px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2 > r * r:
                        continue
                row[px] = color(px / self.s, py / self.s) if callable(color) else color

    def circle(self, x, y, radius, color):
        cx, cy = self._pt(x, y)
        r = radius * self.s
        for py in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            for px in range(max(0, int(cx - r)), min(self.w, int(cx + r) + 1)):
                if (px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2 <= r * r:
                    self.px[py][px] = color

    def line(self, x0, y0, x1, y1, width, color):
        steps = int(math.hypot(x1 - x0, y1 - y0) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, color)

    def png(self, path):
        out_w, out_h = self.w // SS, self.h // SS
        raw = bytearray()
        for oy in range(out_h):
            raw.append(0)
            for ox in range(out_w):
                acc = [0, 0, 0, 0]
                for sy in range(SS):
                    row = self.px[oy * SS + sy]
                    for sx in range(SS):
                        r, g, b, a = row[ox * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = SS * SS
                if acc[3]:
                    raw += bytes((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], acc[3] // n))
                else:
                    raw += bytes((0, 0, 0, 0))

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", out_w, out_h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


DARK = (40, 42, 46, 255)
GREY = (151, 153, 155, 255)
LIGHT = (220, 221, 222, 255)
RED = (215, 23, 47, 255)
WHITE = (254, 254, 254, 255)


def spectrum(x0, width):
    def fill(x, _y):
        t = min(max((x - x0) / width, 0), 1)
        hue = t * 300
        c = 1.0
        h = hue / 60
        xx = c * (1 - abs(h % 2 - 1))
        r, g, b = [(c, xx, 0), (xx, c, 0), (0, c, xx), (0, xx, c), (xx, 0, c), (c, 0, xx)][int(h) % 6]
        return (int(60 + 180 * r), int(60 + 180 * g), int(60 + 180 * b), 255)
    return fill


def monitor(c, x, y, w, h, screen=None):
    c.rect(x, y, w, h, DARK, radius=6)
    c.rect(x + 6, y + 6, w - 12, h - 18, screen or spectrum(x + 6, w - 12), radius=2)
    c.rect(x + w / 2 - 8, y + h, 16, 14, GREY)
    c.rect(x + w / 2 - 30, y + h + 12, 60, 6, GREY, radius=3)


def calibrate(c):
    monitor(c, 30, 14, 180, 124)
    # The colorimeter hanging on the screen.
    c.line(120, 8, 120, 52, 3, DARK)
    c.circle(120, 70, 22, DARK)
    c.circle(120, 70, 15, WHITE)
    c.circle(120, 70, 7, RED)


def softproof(c):
    # A printer with its sheet...
    c.rect(18, 40, 130, 84, GREY, radius=8)
    c.rect(34, 14, 98, 34, WHITE)
    c.rect(34, 14, 98, 34, lambda x, y: LIGHT if int(y) % 8 < 2 else WHITE)
    c.rect(30, 104, 106, 50, WHITE)
    c.rect(40, 112, 86, 34, spectrum(40, 86))
    c.circle(128, 58, 5, RED)
    # ...and a phone beside it.
    c.rect(162, 34, 60, 120, DARK, radius=10)
    c.rect(167, 46, 50, 94, spectrum(167, 50), radius=2)
    c.circle(192, 147, 3, GREY)


def stepbystep(c):
    monitor(c, 30, 14, 180, 124, screen=WHITE)
    xs = [70, 120, 170]
    c.line(xs[0], 74, xs[2], 74, 4, LIGHT)
    for i, x in enumerate(xs):
        c.circle(x, 74, 16, RED if i == 0 else GREY)
        c.circle(x, 74, 9, WHITE)
    c.line(64, 74, 69, 80, 3, RED)
    c.line(69, 80, 78, 68, 3, RED)


def corvasync(c):
    monitor(c, 8, 30, 104, 80)
    monitor(c, 128, 30, 104, 80)
    c.circle(120, 70, 14, RED)
    c.line(112, 70, 128, 70, 4, WHITE)
    c.line(122, 64, 128, 70, 3, WHITE)
    c.line(122, 76, 128, 70, 3, WHITE)


def expertconsole(c):
    monitor(c, 30, 14, 180, 124, screen=WHITE)
    heights = [30, 52, 40, 70, 58, 84]
    for i, bh in enumerate(heights):
        c.rect(52 + i * 24, 122 - bh, 16, bh, RED if i == 3 else GREY)
    c.line(44, 124, 196, 124, 2, DARK)


def reminders(c):
    # A calendar page with a clock over its corner.
    c.rect(40, 26, 130, 128, DARK, radius=8)
    c.rect(46, 52, 118, 96, WHITE, radius=2)
    for ring in (70, 105, 140):
        c.rect(ring - 3, 16, 6, 20, GREY, radius=3)
    for row in range(4):
        for col in range(5):
            c.rect(54 + col * 22, 60 + row * 21, 16, 15, RED if (row, col) == (2, 3) else LIGHT, radius=2)
    c.circle(176, 130, 34, DARK)
    c.circle(176, 130, 28, WHITE)
    c.line(176, 130, 176, 110, 4, DARK)
    c.line(176, 130, 190, 138, 4, RED)
    c.circle(176, 130, 4, DARK)


PICTURES = {
    "image_welcome_calibrate": calibrate,
    "image_welcome_softproof": softproof,
    "image_workflow_stepbystep": stepbystep,
    "image_workflow_corvasync": corvasync,
    "image_workflow_expertconsole": expertconsole,
    "image_reminders": reminders,
}

if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    # Names on the command line draw only those pictures.
    wanted = sys.argv[1:] or list(PICTURES)
    for name, draw in PICTURES.items():
        if name not in wanted:
            continue
        for scale in (1, 2):
            c = Canvas(scale)
            draw(c)
            c.png(os.path.join(here, name + ("" if scale == 1 else "@2x") + ".png"))
