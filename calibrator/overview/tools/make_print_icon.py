#!/usr/bin/env python3
"""Draws our own artwork for the results table's print button into ../data:
image_overview_print.png and @2x, a printer of 16 x 16 points (paper in,
the body, paper out). Plain Python: shapes are sampled four times per pixel
in each direction and averaged."""
import os
import struct
import zlib

BODY = (83, 86, 90)
PAPER = (255, 255, 255)
EDGE = (83, 86, 90)


def inside_rect(x, y, left, top, w, h):
    return left <= x <= left + w and top <= y <= top + h


def colour_at(x, y):
    # The sheet coming out, over the body's lower half, framed.
    if inside_rect(x, y, 4, 9, 8, 6):
        return PAPER if inside_rect(x, y, 4.8, 9.8, 6.4, 4.4) else EDGE
    if inside_rect(x, y, 1, 5, 14, 7):
        return BODY
    if inside_rect(x, y, 4, 1, 8, 4):
        return PAPER if inside_rect(x, y, 4.8, 1.8, 6.4, 3.2) else EDGE
    return None


def picture(scale, path):
    size = 16 * scale
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(4):
                for si in range(4):
                    c = colour_at((i + (si + 0.5) / 4) / scale, (j + (sj + 0.5) / 4) / scale)
                    if c:
                        for n in range(3):
                            acc[n] += c[n]
                        acc[3] += 1
            if acc[3]:
                row += [round(acc[n] / acc[3]) for n in range(3)] + [round(255 * acc[3] / 16)]
            else:
                row += [0, 0, 0, 0]
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    os.makedirs(data, exist_ok=True)
    picture(1, os.path.join(data, "image_overview_print.png"))
    picture(2, os.path.join(data, "image_overview_print@2x.png"))


if __name__ == "__main__":
    main()
