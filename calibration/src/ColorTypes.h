// The colour records shared across the library and with the host: three
// doubles each, 24 bytes a record.
#pragma once

#include <cstdint>

struct xyzColor {
  double X, Y, Z;
};

struct rgbColor {
  double R, G, B;
};

struct xyYColor {
  double x, y, Y;
};

struct LabColor {
  double L, a, b;
};

// Three s15.16 fixed-point numbers.
struct CMFixedXYZColor {
  int32_t X, Y, Z;
};

static_assert(sizeof(xyzColor) == 24 && sizeof(rgbColor) == 24, "host records are three doubles");
