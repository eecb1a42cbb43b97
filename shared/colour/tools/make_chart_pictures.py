#!/usr/bin/env python3
"""Draws our own artwork for the gamut charts into ../data:

- CIE_Chart_light.png, @2x, @3x: the CIE 1931 xy chromaticity diagram, the
  spectral locus filled with its colours over a light ground with a grid every
  0.1. Each picture is exactly the chart's plot area at its scale
  (327 x 367 points, x 0 ... 0.8 left to right, y 0.9 ... 0 top to bottom),
  so that, centred in the plot area at its own pixel size, its chromaticities
  meet the plot's scales.
- Red_Primary, Green_Primary, Blue_Primary (.png, @2x, @3x): the markers put
  on a profile's primaries, 12 x 12 points, placed by their centres.

Plain Python. The locus is the CIE 1931 2 degree observer's, 380 to 700 nm in
steps of 10 nm."""
import os
import struct
import zlib

LOCUS = [
    (0.1741, 0.0050), (0.1738, 0.0049), (0.1733, 0.0048), (0.1726, 0.0048), (0.1714, 0.0051), (0.1689, 0.0069),
    (0.1644, 0.0109), (0.1566, 0.0177), (0.1440, 0.0297), (0.1241, 0.0578), (0.0913, 0.1327), (0.0454, 0.2950),
    (0.0082, 0.5384), (0.0139, 0.7502), (0.0743, 0.8338), (0.1547, 0.8059), (0.2296, 0.7543), (0.3016, 0.6923),
    (0.3731, 0.6245), (0.4441, 0.5547), (0.5125, 0.4866), (0.5752, 0.4242), (0.6270, 0.3725), (0.6658, 0.3340),
    (0.6915, 0.3083), (0.7079, 0.2920), (0.7190, 0.2809), (0.7260, 0.2740), (0.7300, 0.2700), (0.7320, 0.2680),
    (0.7334, 0.2666), (0.7344, 0.2656), (0.7347, 0.2653),
]
PLOT_W, PLOT_H = 327, 367
MAX_X, MAX_Y = 0.8, 0.9
GROUND = (246, 246, 246)
GRID = (214, 215, 216)
OUTLINE = (83, 86, 90)
SUB = 4  # sub-rows per pixel row for the locus's edge


def write_png(path, w, h, rows, alpha):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    kind = 6 if alpha else 2
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, kind, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def encode(v):
    v = max(0.0, min(1.0, v))
    v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return v


def colour_at(x, y):
    """The chromaticity's colour, brightest at its own hue, lightened."""
    if y <= 1e-6:
        y = 1e-6
    X, Y, Z = x / y, 1.0, (1 - x - y) / y
    r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z
    g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z
    b = 0.0557 * X - 0.2040 * Y + 1.0570 * Z
    low = min(r, g, b)
    if low < 0:
        r, g, b = r - low, g - low, b - low
    high = max(r, g, b, 1e-9)
    rgb = [encode(c / high) for c in (r, g, b)]
    return [255 * (0.45 + 0.55 * c) for c in rgb]


def spans(y):
    """The x ranges inside the closed locus on the line of chromaticity y."""
    xs = []
    n = len(LOCUS)
    for i in range(n):
        (x0, y0), (x1, y1) = LOCUS[i], LOCUS[(i + 1) % n]
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    xs.sort()
    return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]


def chart(scale, path):
    w, h = PLOT_W * scale, PLOT_H * scale
    px = lambda x: x / MAX_X * w  # chromaticity to pixel edge
    py = lambda y: (MAX_Y - y) / MAX_Y * h
    rows = []
    for j in range(h):
        cover = [0.0] * w
        for k in range(SUB):
            y = MAX_Y - (j + (k + 0.5) / SUB) / h * MAX_Y
            for a, b in spans(y):
                left, right = px(a), px(b)
                i0, i1 = int(left), min(int(right), w - 1)
                for i in range(i0, i1 + 1):
                    c = min(right, i + 1) - max(left, i)
                    if c > 0:
                        cover[i] += c / SUB
        yc = MAX_Y - (j + 0.5) / h * MAX_Y
        row = []
        for i in range(w):
            c = min(1.0, cover[i])
            if c > 0:
                fill = colour_at((i + 0.5) / w * MAX_X, yc)
                p = [GROUND[n] * (1 - c) + fill[n] * c for n in range(3)]
            else:
                p = list(GROUND)
            row.append(p)
        rows.append(row)

    # The grid every 0.1, its outer lines on the picture's edges.
    line = scale
    for n in range(9):
        x0 = min(int(round(px(n / 10))), w - line)
        for row in rows:
            for i in range(x0, x0 + line):
                row[i] = [v * 0.88 for v in row[i]] if row[i] != list(GROUND) else list(GRID)
    for n in range(10):
        y0 = min(int(round(py(n / 10))), h - line)
        for j in range(y0, y0 + line):
            rows[j] = [[v * 0.88 for v in p] if p != list(GROUND) else list(GRID) for p in rows[j]]

    # The locus's outline.
    width = 1.2 * scale
    pts = [(px(x), py(y)) for x, y in LOCUS]
    for a in range(len(pts)):
        (x0, y0), (x1, y1) = pts[a], pts[(a + 1) % len(pts)]
        dx, dy = x1 - x0, y1 - y0
        l2 = dx * dx + dy * dy or 1e-9
        for j in range(max(0, int(min(y0, y1) - width - 1)), min(h, int(max(y0, y1) + width + 2))):
            for i in range(max(0, int(min(x0, x1) - width - 1)), min(w, int(max(x0, x1) + width + 2))):
                cx, cy = i + 0.5, j + 0.5
                t = max(0.0, min(1.0, ((cx - x0) * dx + (cy - y0) * dy) / l2))
                d = ((cx - x0 - t * dx) ** 2 + (cy - y0 - t * dy) ** 2) ** 0.5
                c = max(0.0, min(1.0, width / 2 + 0.5 - d))
                if c > 0:
                    rows[j][i] = [rows[j][i][n] * (1 - c) + OUTLINE[n] * c for n in range(3)]

    out = [[int(round(max(0, min(255, v)))) for p in row for v in p] for row in rows]
    write_png(path, w, h, out, False)


def marker(scale, colour, path):
    size = 12 * scale
    centre = size / 2
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(4):
                for si in range(4):
                    x, y = (i + (si + 0.5) / 4) / scale, (j + (sj + 0.5) / 4) / scale
                    d = ((x - 6) ** 2 + (y - 6) ** 2) ** 0.5
                    if d <= 4.0:
                        p = colour
                    elif d <= 5.0:
                        p = (255, 255, 255)
                    elif d <= 6.0:
                        p = (40, 42, 46)
                    else:
                        continue
                    for n in range(3):
                        acc[n] += p[n]
                    acc[3] += 1
            if acc[3]:
                row += [int(round(acc[n] / acc[3])) for n in range(3)] + [int(round(255 * acc[3] / 16))]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    write_png(path, size, size, rows, True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, "..", "data")
    os.makedirs(data, exist_ok=True)
    for scale, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
        chart(scale, os.path.join(data, "CIE_Chart_light%s.png" % suffix))
        for name, colour in (("Red", (230, 30, 40)), ("Green", (30, 170, 60)), ("Blue", (40, 70, 220))):
            marker(scale, colour, os.path.join(data, "%s_Primary%s.png" % (name, suffix)))


if __name__ == "__main__":
    main()
