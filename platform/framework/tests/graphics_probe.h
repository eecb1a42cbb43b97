// Small helpers for probing what a graphics drew: pictures filled with one
// colour, and questions about the pixels of a row or column.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "fw/graphics.h"
#include "fw/picture.h"

inline fw::Picture Filled(int w, int h, fw::Color c, double scale = 1) {
  fw::Picture p = fw::Picture::ForScale(w, h, scale);
  fw::Graphics& g = p.GetGraphics();
  g.SetDrawingColor(c);
  g.FillRectangle(0, 0, w, h);
  return p;
}

// Darkness of a pixel over white: 0 white, 255 black (average of the channels).
inline int Ink(const fw::Picture& p, int x, int y) {
  fw::Color c = p.Pixel(x, y);
  return 255 - (c.red + c.green + c.blue) / 3;
}

inline bool RowHasInk(const fw::Picture& p, int y, int x0, int x1, int threshold = 64) {
  for (int x = x0; x < x1; ++x)
    if (Ink(p, x, y) > threshold) return true;
  return false;
}

inline bool ColumnHasInk(const fw::Picture& p, int x, int y0, int y1, int threshold = 64) {
  for (int y = y0; y < y1; ++y)
    if (Ink(p, x, y) > threshold) return true;
  return false;
}

// The last row (from the top) in [y0, y1) holding ink, or -1.
inline int LastInkRow(const fw::Picture& p, int y0, int y1, int x0, int x1) {
  int last = -1;
  for (int y = y0; y < y1; ++y)
    if (RowHasInk(p, y, x0, x1)) last = y;
  return last;
}

inline int RightmostInkColumn(const fw::Picture& p, int x0, int x1, int y0, int y1) {
  int last = -1;
  for (int x = x0; x < x1; ++x)
    if (ColumnHasInk(p, x, y0, y1)) last = x;
  return last;
}

#define EXPECT_COLOR_NEAR(actual, r, g, b, tol)          \
  do {                                                   \
    fw::Color c_ = (actual);                             \
    EXPECT_NEAR(c_.red, (r), (tol)) << "red";            \
    EXPECT_NEAR(c_.green, (g), (tol)) << "green";        \
    EXPECT_NEAR(c_.blue, (b), (tol)) << "blue";          \
  } while (0)
