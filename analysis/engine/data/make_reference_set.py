#!/usr/bin/env python3
"""Writes the colour-accuracy test's own reference set.

Each colour is chosen as an sRGB value; its L*a*b* relative to D50 is
computed here: the sRGB curve undone, the sRGB primaries' matrix (D65
white), Bradford adaptation from D65 to D50 and the CIE 1976 L*a*b*
formulas. One line per colour: the name, then L*, a* and b* with four
decimals, separated by tabs.

    python3 make_reference_set.py > "PXR/Tavrel Reference.txt"
"""

COLOURS = [
    ("White", (255, 255, 255)),
    ("Grey80", (204, 204, 204)),
    ("Grey60", (153, 153, 153)),
    ("Grey40", (102, 102, 102)),
    ("Grey20", (51, 51, 51)),
    ("Red", (255, 0, 0)),
    ("Green", (0, 255, 0)),
    ("Blue", (0, 0, 255)),
    ("Cyan", (0, 255, 255)),
    ("Magenta", (255, 0, 255)),
    ("Yellow", (255, 255, 0)),
    ("Orange", (230, 130, 40)),
    ("SkinLight", (225, 185, 160)),
    ("SkinDark", (140, 95, 70)),
    ("Sky", (100, 150, 210)),
    ("Leaf", (90, 140, 60)),
    ("Violet", (120, 80, 160)),
    ("Olive", (128, 128, 40)),
]

SRGB_TO_XYZ = [
    (0.4124564, 0.3575761, 0.1804375),
    (0.2126729, 0.7151522, 0.0721750),
    (0.0193339, 0.1191920, 0.9503041),
]
BRADFORD = [
    (0.8951, 0.2664, -0.1614),
    (-0.7502, 1.7135, 0.0367),
    (0.0389, -0.0685, 1.0296),
]
D65 = (0.95047, 1.0, 1.08883)
D50 = (0.9642, 1.0, 0.8249)


def mul(m, v):
    return tuple(sum(m[i][j] * v[j] for j in range(3)) for i in range(3))


def inverse(m):
    (a, b, c), (d, e, f), (g, h, i) = m
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    return [
        ((e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det),
        ((f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det),
        ((d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det),
    ]


def linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def adapt(xyz):
    s, d = mul(BRADFORD, D65), mul(BRADFORD, D50)
    cone = mul(BRADFORD, xyz)
    return mul(inverse(BRADFORD), tuple(cone[k] * d[k] / s[k] for k in range(3)))


def lab(xyz):
    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = (f(xyz[k] / D50[k]) for k in range(3))
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def main():
    for name, rgb in COLOURS:
        L, a, b = lab(adapt(mul(SRGB_TO_XYZ, tuple(linear(v) for v in rgb))))
        # A value that rounds to zero is written without its sign.
        texts = [f"{v:.4f}".replace("-0.0000", "0.0000") for v in (L, a, b)]
        print("\t".join([name] + texts))


if __name__ == "__main__":
    main()
