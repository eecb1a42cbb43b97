#!/usr/bin/env python3
"""Draws our own icons of the soft-proof window's tool column into ../data:
MagnifierButtonIcon, HandButtonIcon and FullScreenButtonIcon, 24 x 24 points,
PNG at 1x and 2x. Uses the shape sampler of the stage pictures' script."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "calibrator", "stages", "tools"))
from make_resource_pictures import Canvas  # noqa: E402

DARK = (45, 47, 52)
GLASS = (190, 215, 235)


def magnifier(c):
    c.line(14.5, 14.5, 21.5, 21.5, 3.6, DARK)
    c.circle(10, 10, 7.5, DARK, inner=5.6)
    c.circle(10, 10, 5.6, GLASS)
    c.line(7, 10, 13, 10, 1.6, DARK)
    c.line(10, 7, 10, 13, 1.6, DARK)


def hand(c):
    c.rect(6, 11, 12, 10, DARK, r=3)
    for x, top in ((6.2, 6), (9.2, 3.5), (12.2, 3), (15.2, 5)):
        c.rect(x, top, 2.6, 12 - top, DARK, r=1.3)
    c.line(3.5, 12, 7, 16.5, 2.6, DARK)


def fullscreen(c):
    c.rect(3, 5, 18, 14, DARK, r=1)
    c.rect(4.6, 6.6, 14.8, 10.8, (255, 255, 255))
    for (x0, y0, x1, y1) in ((7, 9, 10, 9), (7, 9, 7, 11), (17, 15, 14, 15), (17, 15, 17, 13)):
        c.line(x0, y0, x1, y1, 1.4, DARK)
    c.line(7.5, 9.5, 16.5, 14.5, 1.4, DARK)


def main():
    out = os.path.join(HERE, "..", "data")
    for name, draw in (("MagnifierButtonIcon", magnifier), ("HandButtonIcon", hand),
                       ("FullScreenButtonIcon", fullscreen)):
        for scale, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(24, 24, scale)
            draw(c)
            c.png(os.path.join(out, name + suffix + ".png"))


if __name__ == "__main__":
    main()
