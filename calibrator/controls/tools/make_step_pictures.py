#!/usr/bin/env python3
"""Draws our own state pictures of the classic wizard's step bar into ../data:
ProgressBarIncompleteTask (an open ring), ProgressBarCurrentTask (a blue
disc with a white arrow) and ProgressBarCompletedTask (a green disc with a
tick), 22 x 22 points, PNG at 1x and 2x. Uses the shape sampler of the stage
pictures' script."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "stages", "tools"))
from make_resource_pictures import Canvas  # noqa: E402

GREY = (150, 152, 155)
BLUE = (30, 110, 200)
GREEN = (46, 158, 68)
WHITE = (255, 255, 255)


def incomplete(c):
    c.circle(11, 11, 8, GREY, inner=6.4)


def current(c):
    c.circle(11, 11, 9, BLUE)
    c.line(8, 7, 13.5, 11, 2.2, WHITE)
    c.line(13.5, 11, 8, 15, 2.2, WHITE)


def completed(c):
    c.circle(11, 11, 9, GREEN)
    c.line(6.5, 11.5, 9.5, 14.5, 2.2, WHITE)
    c.line(9.5, 14.5, 15.5, 7.5, 2.2, WHITE)


def main():
    out = os.path.join(HERE, "..", "data")
    for name, draw in (("ProgressBarIncompleteTask", incomplete), ("ProgressBarCurrentTask", current),
                       ("ProgressBarCompletedTask", completed)):
        for scale, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(22, 22, scale)
            draw(c)
            c.png(os.path.join(out, name + suffix + ".png"))


if __name__ == "__main__":
    main()
