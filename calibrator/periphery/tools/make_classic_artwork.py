#!/usr/bin/env python3
"""Draws our own simple artwork for the main application's pictures that had
no file (display types and controls, the preparation checklist, workflow
backdrops, the step bar, tool buttons, cursors, the colorimeter, the logos,
the help viewer's icons)
into ../data, each at 1x and 2x (NAME.png, NAME@2x.png). Plain Python, no
libraries: every picture is a list of shapes in points, sampled per pixel
(small pictures four times in each direction and averaged). Run it once
after changing a drawing (with names, only those) and commit the PNG files."""
import math
import os
import struct
import sys
import zlib

INK = (60, 64, 70)
SCREEN = (90, 140, 200)
LIGHT = (235, 238, 242)
MID = (170, 176, 184)
GREEN = (60, 160, 80)
BLUE = (40, 110, 200)
WHITE = (255, 255, 255)
WARM = (240, 170, 80)
COOL = (140, 180, 240)
RED = (215, 60, 50)


# --- shapes: each answers whether a point (in points) lies inside ---------------------

def rect(l, t, w, h, c):
    return (lambda x, y: l <= x <= l + w and t <= y <= t + h, c)


def frame(l, t, w, h, k, c):
    return (lambda x, y: l <= x <= l + w and t <= y <= t + h and not (l + k < x < l + w - k and t + k < y < t + h - k), c)


def disc(cx, cy, r, c):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)


def ring(cx, cy, r, k, c):
    return (lambda x, y: (r - k) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)


def line(x0, y0, x1, y1, k, c):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        n = dx * dx + dy * dy
        t = 0 if n == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / n))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (k / 2) ** 2
    return (inside, c)


def polygon(points, c):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return (inside, c)


def shaded(shape_inside, colour_of):
    """A shape whose colour depends on the point."""
    return (shape_inside, colour_of)


# --- the drawings ------------------------------------------------------------------------

def display(kind, w, h, knobs=False):
    s = []
    cx = w / 2
    if kind == "CRT":
        s += [rect(w * .15, h * .08, w * .7, h * .7, INK), rect(w * .22, h * .14, w * .56, h * .54, SCREEN),
              rect(w * .3, h * .78, w * .4, h * .08, MID)]
    elif kind == "LCD":
        s += [rect(w * .08, h * .08, w * .84, h * .62, INK), rect(w * .11, h * .12, w * .78, h * .54, SCREEN),
              rect(cx - w * .04, h * .7, w * .08, h * .12, MID), rect(cx - w * .2, h * .82, w * .4, h * .05, MID)]
    elif kind == "Laptop":
        s += [rect(w * .18, h * .1, w * .64, h * .55, INK), rect(w * .21, h * .14, w * .58, h * .47, SCREEN),
              polygon([(w * .1, h * .8), (w * .9, h * .8), (w * .82, h * .66), (w * .18, h * .66)], MID)]
    else:  # Projector
        s += [line(w * .35, h * .45, w * .95, h * .1, max(1, w * .01), WARM),
              line(w * .35, h * .45, w * .95, h * .8, max(1, w * .01), WARM),
              rect(w * .08, h * .35, w * .36, h * .22, INK), disc(w * .36, h * .46, h * .07, SCREEN),
              rect(w * .12, h * .57, w * .05, h * .06, MID), rect(w * .33, h * .57, w * .05, h * .06, MID)]
    if knobs:
        for i in range(4):
            s.append(disc(w * (.3 + .13 * i), h * .93, h * .035, RED if i == 0 else INK))
    return s


def bar_option(kind, w, h):
    s = [rect(0, 0, w, h, LIGHT), frame(0, 0, w, h, 1, MID)]
    if kind == "Brightness":
        s += [disc(w / 2, h * .42, h * .16, WARM)]
        for a in range(8):
            r = math.radians(a * 45)
            s.append(line(w / 2 + math.cos(r) * h * .22, h * .42 + math.sin(r) * h * .22,
                          w / 2 + math.cos(r) * h * .32, h * .42 + math.sin(r) * h * .32, 2, WARM))
    elif kind == "Contrast":
        s += [disc(w / 2, h * .42, h * .28, INK), shaded(lambda x, y: x > w / 2 and (x - w / 2) ** 2 + (y - h * .42) ** 2 <= (h * .26) ** 2, WHITE)]
    elif kind == "KelvinPresets":
        for i, c in enumerate((WARM, WHITE, COOL)):
            s += [disc(w * (.28 + .22 * i), h * .42, h * .14, c), ring(w * (.28 + .22 * i), h * .42, h * .14, 1, INK)]
    elif kind == "KelvinSlider":
        s += [shaded(lambda x, y: w * .12 <= x <= w * .88 and h * .38 <= y <= h * .48,
                     lambda x, y: tuple(round(WARM[n] + (COOL[n] - WARM[n]) * (x - w * .12) / (w * .76)) for n in range(3))),
              disc(w * .6, h * .43, h * .1, INK)]
    else:  # RGBSliders
        for i, c in enumerate((RED, GREEN, BLUE)):
            y = h * (.22 + .2 * i)
            s += [rect(w * .12, y, w * .76, h * .06, c), disc(w * (.35 + .15 * i), y + h * .03, h * .07, INK)]
    s.append(rect(w * .2, h * .8, w * .6, h * .06, MID))
    return s


def kelvin_sliders(w, h):
    s = [rect(0, 0, w, h, LIGHT)]
    for i, c in enumerate((RED, GREEN, BLUE)):
        y = h * (.25 + .22 * i)
        s += [rect(w * .1, y, w * .8, h * .05, c), disc(w * (.45 + .08 * i), y + h * .025, h * .06, INK)]
    return s


def checklist(kind, w, h):
    s = [disc(w / 2, h / 2, w * .46, LIGHT), ring(w / 2, h / 2, w * .46, 2, MID)]
    if kind == "DisplayCtls":
        s += [rect(w * .22, h * .3, w * .56, h * .3, INK), rect(w * .26, h * .34, w * .48, h * .22, SCREEN)]
        s += [disc(w * (.35 + .15 * i), h * .7, w * .04, INK) for i in range(3)]
    elif kind == "Lighting":
        s += [disc(w / 2, h * .42, w * .18, WARM), rect(w * .42, h * .58, w * .16, h * .14, MID)]
    elif kind == "Plugin":
        s += [rect(w * .3, h * .38, w * .4, h * .26, INK), rect(w * .36, h * .26, w * .08, h * .12, MID),
              rect(w * .56, h * .26, w * .08, h * .12, MID), line(w / 2, h * .64, w / 2, h * .82, w * .06, INK)]
    else:  # Warmup
        s += [rect(w * .45, h * .2, w * .1, h * .45, MID), disc(w / 2, h * .7, w * .12, RED),
              rect(w * .47, h * .4, w * .06, h * .3, RED)]
    return s


def lighting(w, h):
    s = [rect(0, 0, w, h, LIGHT), disc(w / 2, h * .4, h * .18, WARM), rect(w * .45, h * .58, w * .1, h * .1, MID)]
    for a in range(12):
        r = math.radians(a * 30)
        s.append(line(w / 2 + math.cos(r) * h * .24, h * .4 + math.sin(r) * h * .24,
                      w / 2 + math.cos(r) * h * .34, h * .4 + math.sin(r) * h * .34, 3, WARM))
    s.append(rect(0, h * .85, w, h * .15, MID))
    return s


def backdrop(kind, w, h):
    tint = {"Display": SCREEN, "Expert": INK, "Corvasync": GREEN, "Wizard": BLUE}[kind]
    s = [shaded(lambda x, y: True, lambda x, y: tuple(round(245 - 20 * y / h) for _ in range(3))),
         rect(0, 0, w, h * .06, tint), rect(0, h * .94, w, h * .06, tint)]
    s += display("LCD", w, h)[:2] if kind == "Display" else []
    return s


def device(outline, arrows, w, h):
    cx, cy, r = w / 2, h / 2, w * .3
    if outline:
        s = [ring(cx, cy, r, max(2, w * .02), INK)]
        if arrows:
            for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
                x0, y0 = cx + dx * w * .48, cy + dy * h * .48
                x1, y1 = cx + dx * (r + w * .04), cy + dy * (r + h * .04)
                s.append(line(x0, y0, x1, y1, max(2, w * .02), RED))
        return s
    return [line(cx, cy, cx, 0, w * .05, INK), disc(cx, cy, r, INK), ring(cx, cy, r * .55, r * .12, MID),
            disc(cx, cy, r * .3, SCREEN)]


def printer(kind, w, h):
    if kind == "Tablet":
        return [rect(w * .25, h * .12, w * .5, h * .76, INK), rect(w * .29, h * .17, w * .42, h * .62, SCREEN),
                disc(w / 2, h * .83, w * .03, MID)]
    big = kind == "RetailPrinter"
    return [rect(w * .3, h * (.12 if big else .2), w * .4, h * .25, WHITE), frame(w * .3, h * (.12 if big else .2), w * .4, h * .25, 1.5, INK),
            rect(w * .12, h * .4, w * .76, h * (.4 if big else .3), INK), rect(w * .3, h * .6, w * .4, h * .25, WHITE),
            frame(w * .3, h * .6, w * .4, h * .25, 1.5, INK)]


def cie_chart(w, h):
    # A tongue of colours over a light grid: the chart the gamut views draw on.
    locus = [(.17, .0), (.08, .17), (.01, .5), (.07, .83), (.27, .7), (.45, .55), (.73, .27), (.17, .0)]
    pts = [(w * (.1 + .85 * x), h * (.95 - .9 * y)) for x, y in locus]
    inside = polygon(pts, None)[0]

    def colour(x, y):
        u, v = (x - w * .1) / (w * .85), (h * .95 - y) / (h * .9)
        r, g, b = max(0, u * 1.6), max(0, v * 1.3), max(0, 1 - u - v)
        m = max(r, g, b, 1e-6)
        return tuple(round(255 * min(1, c / m * .9 + .1)) for c in (r, g, b))
    s = [rect(0, 0, w, h, WHITE)]
    s += [rect(w * (.1 + .085 * i), 0, 1, h, LIGHT) for i in range(11)]
    s += [rect(0, h * (.05 + .09 * i), w, 1, LIGHT) for i in range(11)]
    s += [shaded(inside, colour), rect(w * .1, 0, 1.5, h * .95, INK), rect(w * .1, h * .95, w * .9, 1.5, INK)]
    return s


def check(w, h, back, mark=WHITE):
    return [disc(w / 2, h / 2, w * .46, back), line(w * .28, h * .52, w * .44, h * .68, w * .1, mark),
            line(w * .44, h * .68, w * .74, h * .34, w * .1, mark)]


def hand(closed, w, h):
    s = [rect(w * .25, h * .45, w * .55, h * .45, WHITE)]
    if not closed:
        s += [rect(w * (.25 + .14 * i), h * .1, w * .11, h * .4, WHITE) for i in range(4)]
    else:
        s += [rect(w * (.25 + .14 * i), h * .32, w * .11, h * .16, WHITE) for i in range(4)]
    return [(lambda f: (lambda x, y: any(sh[0](x - .8, y) or sh[0](x + .8, y) or sh[0](x, y - .8) or sh[0](x, y + .8) for sh in s), INK))(0)] + s


def magnifier(plus, w, h):
    s = [disc(w * .42, h * .42, w * .3, WHITE), ring(w * .42, h * .42, w * .3, w * .1, INK),
         line(w * .62, h * .62, w * .9, h * .9, w * .14, INK), rect(w * .28, h * .38, w * .28, h * .08, INK)]
    if plus:
        s.append(rect(w * .38, h * .28, w * .08, h * .28, INK))
    return s


def question(w, h):
    return [disc(w / 2, h / 2, w * .46, BLUE),
            shaded(lambda x, y: y < h * .45 and (w * .12) ** 2 <= (x - w / 2) ** 2 + (y - h * .36) ** 2 <= (w * .2) ** 2
                   and not (x < w / 2 and y > h * .36), WHITE),
            rect(w * .45, h * .44, w * .1, h * .14, WHITE), disc(w / 2, h * .72, w * .07, WHITE)]


def fullscreen(w, h):
    k = w * .1
    s = []
    for (x, y, dx, dy) in ((.15, .15, 1, 1), (.85, .15, -1, 1), (.15, .85, 1, -1), (.85, .85, -1, -1)):
        s += [line(w * x, h * y, w * (x + dx * .25), h * y, k, INK), line(w * x, h * y, w * x, h * (y + dy * .25), k, INK)]
    return s


def folder(w, h):
    return [rect(w * .1, h * .25, w * .35, h * .12, INK), rect(w * .1, h * .33, w * .8, h * .45, INK),
            rect(w * .14, h * .38, w * .72, h * .36, WARM)]


def clock(w, h):
    return [disc(w / 2, h / 2, w * .45, WHITE), ring(w / 2, h / 2, w * .45, w * .1, INK),
            line(w / 2, h / 2, w / 2, h * .22, w * .1, INK), line(w / 2, h / 2, w * .72, h / 2, w * .1, INK)]


def luminance_target(w, h):
    return [rect(0, 0, w, h, (128, 128, 128)), disc(w / 2, h / 2, w * .36, (0, 0, 0)), ring(w / 2, h / 2, w * .4, 2, WHITE)]


def logo(w, h, colours):
    s = []
    n = len(colours)
    for i, c in enumerate(colours):
        s.append(rect(w * i / n + 1, h * .15, w / n - 2, h * .7, c))
    return s


# The help viewer's contents tree, grip and toolbar: 16-point icons; a
# button's second state (the names ending in CR) is the same face in blue.

def book(opened, w, h):
    if not opened:
        return [rect(w * .2, h * .12, w * .62, h * .76, BLUE), rect(w * .2, h * .12, w * .12, h * .76, INK),
                rect(w * .74, h * .18, w * .08, h * .64, WHITE)]
    return [polygon([(w * .5, h * .3), (w * .06, h * .2), (w * .06, h * .82), (w * .5, h * .9)], BLUE),
            polygon([(w * .5, h * .3), (w * .94, h * .2), (w * .94, h * .82), (w * .5, h * .9)], BLUE),
            polygon([(w * .5, h * .32), (w * .12, h * .24), (w * .12, h * .76), (w * .5, h * .84)], WHITE),
            polygon([(w * .5, h * .32), (w * .88, h * .24), (w * .88, h * .76), (w * .5, h * .84)], WHITE),
            line(w * .5, h * .3, w * .5, h * .9, 1, INK)]


def page(w, h):
    s = [polygon([(w * .2, h * .08), (w * .62, h * .08), (w * .82, h * .28), (w * .82, h * .92), (w * .2, h * .92)], INK),
         polygon([(w * .26, h * .14), (w * .58, h * .14), (w * .76, h * .32), (w * .76, h * .86), (w * .26, h * .86)], WHITE),
         polygon([(w * .58, h * .14), (w * .76, h * .32), (w * .58, h * .32)], MID)]
    s += [rect(w * .34, h * (.44 + .14 * i), w * .34, h * .05, MID) for i in range(3)]
    return s


def grabber(w, h):
    s = [rect(0, 0, w, h, LIGHT)]
    s += [disc(w * (.3 + .2 * i), h * (.3 + .2 * j), w * .06, MID) for i in range(3) for j in range(3)]
    return s


def arrow(forward, c, w, h):
    def flip(points):
        return points if forward else [(w - x, y) for x, y in points]
    return [polygon(flip([(w * .12, h * .4), (w * .5, h * .4), (w * .5, h * .16), (w * .9, h * .5),
                          (w * .5, h * .84), (w * .5, h * .6), (w * .12, h * .6)]), c)]


def history(c, w, h):
    return [ring(w / 2, h / 2, w * .4, w * .12, c), line(w / 2, h / 2, w / 2, h * .26, w * .1, c),
            line(w / 2, h / 2, w * .68, h * .6, w * .1, c), polygon([(w * .02, h * .3), (w * .3, h * .3), (w * .1, h * .56)], c)]


def home(w, h):
    return [polygon([(w * .5, h * .1), (w * .92, h * .5), (w * .08, h * .5)], INK),
            rect(w * .2, h * .48, w * .6, h * .42, INK), rect(w * .42, h * .64, w * .16, h * .26, WHITE)]


def index(w, h):
    s = []
    for i in range(4):
        y = h * (.18 + .2 * i)
        s += [rect(w * .12, y, w * .12, h * .1, BLUE), rect(w * .32, y, w * .56, h * .1, INK)]
    return s


def list_button(kind, w, h):
    s = [rect(w * .12, h * .12, w * .76, h * .76, WHITE), frame(w * .12, h * .12, w * .76, h * .76, 1, INK)]
    if kind in ("Coll", "Exp"):
        s.append(rect(w * .28, h * .44, w * .44, h * .12, INK))
        if kind == "Exp":
            s.append(rect(w * .44, h * .28, w * .12, h * .44, INK))
    elif kind == "Up":
        s.append(polygon([(w * .5, h * .26), (w * .76, h * .7), (w * .24, h * .7)], INK))
    else:  # Down
        s.append(polygon([(w * .5, h * .74), (w * .76, h * .3), (w * .24, h * .3)], INK))
    return s


def print_button(w, h):
    return [rect(w * .28, h * .1, w * .44, h * .3, WHITE), frame(w * .28, h * .1, w * .44, h * .3, 1, INK),
            rect(w * .08, h * .38, w * .84, h * .34, INK), rect(w * .28, h * .62, w * .44, h * .28, WHITE),
            frame(w * .28, h * .62, w * .44, h * .28, 1, INK), disc(w * .8, h * .48, w * .05, GREEN)]


def search(w, h):
    return page(w, h) + [(lambda f, c: (lambda x, y: f(x + w * .12, y + h * .12), c))(*shape)
                         for shape in magnifier(False, w * .8, h * .8)[:3]]


def letter_a(size, w, h):
    t, b = h * (.5 - size / 2), h * (.5 + size / 2)
    k = max(1.5, w * .14 * size)
    return [line(w * .5, t, w * (.5 - size * .4), b, k, INK), line(w * .5, t, w * (.5 + size * .4), b, k, INK),
            line(w * (.5 - size * .22), h * (.5 + size * .12), w * (.5 + size * .22), h * (.5 + size * .12), k * .8, INK)]


PICTURES = {}


def add(name, w, h, shapes):
    PICTURES[name] = (w, h, shapes)


for kind in ("CRT", "LCD", "Laptop", "Projector"):
    add(kind + "_Small", 100, 80, lambda w, h, k=kind: display(k, w, h))
    add(kind + "_Background", 300, 250, lambda w, h, k=kind: display(k, w, h))
    add(kind + "_Controls", 300, 250, lambda w, h, k=kind: display(k, w, h, knobs=True))
for kind in ("Brightness", "Contrast", "KelvinPresets", "KelvinSlider", "RGBSliders"):
    add("BarOption_" + kind, 120, 90, lambda w, h, k=kind: bar_option(k, w, h))
add("KelvinSliders", 300, 200, kelvin_sliders)
for kind in ("DisplayCtls", "Lighting", "Plugin", "Warmup"):
    add(kind + "_Small", 64, 64, lambda w, h, k=kind: checklist(k, w, h))
add("Lighting", 300, 200, lighting)
for kind in ("Display", "Expert", "Corvasync", "Wizard"):
    add("Backdrop_Workflow" + kind, 600, 400, lambda w, h, k=kind: backdrop(k, w, h))
add("SoftProofWorkflow", 300, 200, lambda w, h: display("LCD", w * .6, h) + [(lambda f, g: (lambda x, y: f(x - w * .55, y), g))(s[0], s[1]) for s in printer("HomePrinter", w * .45, h)])
for kind in ("HomePrinter", "RetailPrinter", "Tablet"):
    add(kind, 128, 128, lambda w, h, k=kind: printer(k, w, h))
add("image_Clock", 16, 16, clock)
add("CIE_Chart", 300, 300, cie_chart)
add("IDB_LuminanceTarget_Black", 200, 200, luminance_target)
add("Checkmark", 48, 48, lambda w, h: check(w, h, GREEN))
add("HandCursor", 16, 16, lambda w, h: hand(False, w, h))
add("HandClosedCursor", 16, 16, lambda w, h: hand(True, w, h))
add("MagnifierPlusCursor", 16, 16, lambda w, h: magnifier(True, w, h))
add("MagnifierMinusCursor", 16, 16, lambda w, h: magnifier(False, w, h))
add("QuestionButton24", 24, 24, question)
add("image_view_fullscreen", 24, 24, fullscreen)
add("image_view_open", 24, 24, folder)
add("TavrelXDevice", 200, 200, lambda w, h: device(False, False, w, h))
add("Tavrel5Device", 200, 200, lambda w, h: device(False, False, w, h)[:-1] + [disc(w / 2, h / 2, w * .09, GREEN)])
add("TavrelXOutline", 200, 200, lambda w, h: device(True, False, w, h))
add("TavrelXOutlineWithArrows", 200, 200, lambda w, h: device(True, True, w, h))
add("image_logo_morvaleen", 136, 18, lambda w, h: logo(w, h, [INK, INK, SCREEN, INK]))
add("image_logo_tavrelx2", 200, 34, lambda w, h: logo(w, h, [BLUE, SCREEN, GREEN, WARM, RED]))
add("BookBlue", 16, 16, lambda w, h: book(False, w, h))
add("BookBlueOpen", 16, 16, lambda w, h: book(True, w, h))
add("DocWhite", 16, 16, page)
add("Grabber", 16, 16, grabber)
for name, forward in (("NavBack", False), ("NavNext", True)):
    add(name, 16, 16, lambda w, h, f=forward: arrow(f, INK, w, h))
    add(name + "CR", 16, 16, lambda w, h, f=forward: arrow(f, BLUE, w, h))
add("NavHistory", 16, 16, lambda w, h: history(INK, w, h))
add("NavHistoryCR", 16, 16, lambda w, h: history(BLUE, w, h))
add("NavFind", 16, 16, lambda w, h: magnifier(False, w, h)[:3])  # the lens without its minus
add("NavHome", 16, 16, home)
add("NavIndex", 16, 16, index)
for kind in ("Coll", "Down", "Exp", "Up"):
    add("NavLst" + kind, 16, 16, lambda w, h, k=kind: list_button(k, w, h))
add("NavPrint", 16, 16, print_button)
add("NavSearch", 16, 16, search)
add("NavTsLarge", 16, 16, lambda w, h: letter_a(.84, w, h))
add("NavTsSmall", 16, 16, lambda w, h: letter_a(.56, w, h))


def render(name, scale, path):
    w, h, make = PICTURES[name]
    shapes = make(w, h)
    width, height = w * scale, h * scale
    samples = 4 if w * h <= 128 * 128 else 1
    rows = []
    for j in range(height):
        row = bytearray()
        for i in range(width):
            acc = [0, 0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    x, y = (i + (si + 0.5) / samples) / scale, (j + (sj + 0.5) / samples) / scale
                    for inside, colour in reversed(shapes):
                        if inside(x, y):
                            c = colour(x, y) if callable(colour) else colour
                            for n in range(3):
                                acc[n] += c[n]
                            acc[3] += 1
                            break
            k = samples * samples
            if acc[3]:
                row += bytes([round(acc[n] / acc[3]) for n in range(3)] + [round(255 * acc[3] / k)])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    """Draws every picture, or only those named on the command line."""
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    os.makedirs(data, exist_ok=True)
    names = sys.argv[1:] or sorted(PICTURES)
    for name in names:
        render(name, 1, os.path.join(data, name + ".png"))
        render(name, 2, os.path.join(data, name + "@2x.png"))


if __name__ == "__main__":
    main()
