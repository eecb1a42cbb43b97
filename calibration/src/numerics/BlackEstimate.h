// Estimate of a display's black offset (black level and flare) from its
// measured primary ramps: the XYZ offset that, subtracted from every level
// of the red, green and blue ramps, keeps each ramp's chromaticity most
// constant while the three primaries stay far apart. Found by a downhill
// simplex (Nelder-Mead) search in XYZ.
#pragma once

#include "Matrix3.h"

// CIE 1976 u', v'.
struct uvColor {
  double u, v;
};

void XYZ2uv(uvColor* out, const VEC3* in);

// Chromaticity spread of one 256-entry ramp (levels at 16k + 15) after
// subtracting offset; the mean u', v' go to u and v.
double _rss(VEC3 offset, const VEC3* ramp, double* u, double* v);
// The search's objective at the XYZ point: the three spreads over the
// (doubled) area of the triangle of the mean chromaticities.
double rss(const double* point, const VEC3* red, const VEC3* green, const VEC3* blue);
// Per column of the 4 x 4 vertex table, the rows of the smallest (low) and
// largest (high) values; low and high carry over between calls. Returns the
// row of the last new column minimum met, else current.
int order(double table[4][4], int* low, int* high, int current);
// The black offset of three 256-entry ramps, each component at least 0.
void simplex(const VEC3* red, const VEC3* green, const VEC3* blue, VEC3* black);
