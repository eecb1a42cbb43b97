#!/usr/bin/env python3
"""Draws our own icon of the tune tab's Save button into ../data:
image_save, a floppy disk 24 x 24 points (PNG at 1x and 2x, black on
transparent, as the buttons tint their icons through the alpha). The canvas
is the one of the stages' artwork script."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "stages", "tools"))
from make_resource_pictures import Canvas  # noqa: E402

INK = (0, 0, 0)


def save(c):
    # Body with a cut corner, the shutter at the top and the label below.
    c.rect(3, 3, 18, 18, INK, r=2)
    c.rect(8, 4, 8, 6, (255, 255, 255))
    c.rect(13, 5, 2, 4, INK)
    c.rect(6, 13, 12, 6, (255, 255, 255), r=1)


if __name__ == "__main__":
    out = os.path.join(HERE, "..", "data")
    for scale, suffix in ((1, ""), (2, "@2x")):
        c = Canvas(24, 24, scale)
        save(c)
        c.png(os.path.join(out, "image_save" + suffix + ".png"))
