#!/usr/bin/env python3
"""Draws the utility's About picture TX2UtilitySplash into ../data at 1x and
2x (TX2UtilitySplash.png, TX2UtilitySplash@2x.png): the navy gradient, the
three colour discs, the rule under them and, behind the copyright line (black
text at 12, 175, 581 x 20 points), a light band it can be read on. Plain
Python, no libraries; edges sampled four times in each direction and
averaged. Run it after changing the drawing and commit the PNG files."""
import os
import struct
import zlib

WIDTH, HEIGHT = 694, 232
NAVY_LEFT = (16, 32, 72)
NAVY_RIGHT = (35, 71, 151)
RULE = (200, 210, 235)
BAND = (222, 228, 242)
DISCS = [((90, 80), 30, (220, 60, 60)), ((136, 80), 30, (60, 190, 90)), ((182, 80), 30, (70, 110, 230))]


def colour_at(x, y):
    """The colour of the point (x, y) in points; the later shapes lie above."""
    t = x / (WIDTH - 1)
    c = tuple(round(a + (b - a) * t) for a, b in zip(NAVY_LEFT, NAVY_RIGHT))
    if 150 <= y < 154:
        c = RULE
    if 166 <= y < 204:
        c = BAND
    for (cx, cy), r, disc in DISCS:
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            c = disc
    return c


def near_disc_edge(x, y, scale):
    margin = 2.0 / scale
    for (cx, cy), r, _ in DISCS:
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if abs(d - r) <= margin:
            return True
    return False


def render(scale):
    w, h = WIDTH * scale, HEIGHT * scale
    rows = []
    for py in range(h):
        row = bytearray()
        for px in range(w):
            x, y = (px + 0.5) / scale, (py + 0.5) / scale
            if near_disc_edge(x, y, scale):
                acc = [0, 0, 0]
                for sy in range(4):
                    for sx in range(4):
                        c = colour_at((px + (sx + 0.5) / 4) / scale, (py + (sy + 0.5) / 4) / scale)
                        acc = [a + b for a, b in zip(acc, c)]
                c = tuple(round(a / 16) for a in acc)
            else:
                c = colour_at(x, y)
            row += bytes(c) + b"\xff"
        rows.append(bytes(row))
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    for scale, suffix in ((1, ""), (2, "@2x")):
        write_png(os.path.join(data, "TX2UtilitySplash" + suffix + ".png"), *render(scale))


if __name__ == "__main__":
    main()
