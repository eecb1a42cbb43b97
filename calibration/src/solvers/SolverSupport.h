// What the calibration object's curve code and the solvers share: statuses,
// sample-count checks, the ramp layout and the fit of a post-calibration ramp
// into a corrected curve.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ColorTypes.h"
#include "Gamma.h"
#include "Spline.h"

// A sample count outside what the ramps and work arrays hold, or a missing
// sample array; nothing has been written.
constexpr int16_t kBadSampleCount = -5;
// The measurements are degenerate (coplanar primaries, a ramp whose top
// equals its black, a zero share): a value came out infinite or not a
// number. Nothing has been loaded.
constexpr int16_t kNonFiniteResult = -6;

// A stored white-point scale outside 0..255 (or all zero).
constexpr int16_t kBadWhitePointScale = -7;

// The most samples a ramp holds beside its black entry.
constexpr int kMaxSamples = kMaxRampEntries - 1;

// num samples fit a ramp and every array is there when num > 0.
bool ValidSampleCount(int num, std::initializer_list<const xyzColor*> arrays);

double Clamp01(double v);
xyzColor Sum3(const xyzColor& a, const xyzColor& b, const xyzColor& c);

// Stores num samples behind a black entry: ramp[0] = black, ramp[1..num].
void StoreRamp(xyzColor* ramp, const xyzColor& black, int num, const xyzColor* samples);

// The n values' normalised rise (v[i] - v[0]) / (v[n-1] - v[0]) fitted with a
// least-squares quartic, its ends set to 0 and 1, and resampled through the
// interpolating polynomial at the 256 inputs j / 255 (clamped to 0..1).
// 0 and out[256] filled; kBadSampleCount for n outside 5..kMaxRampEntries;
// kNonFiniteResult for a ramp without rise or a fit that fails.
int16_t FitCorrectedValues(const double* values, int n, double out[kGammaCorrectedPoints]);
// Writes the fitted values as the points (j / 255, out[j]) of a 256-point curve.
void StoreCorrectedCurve(CSpline* curve, const double out[kGammaCorrectedPoints]);

// The sampling rule shared by the curve families: false unless the tested
// curve has more than one point, chan is 0..2, numPoints at least 2 and
// points given; points[i] = curves[chan] at i / (numPoints - 1).
bool SampleCurves(const CSpline* tested, CSpline* const curves[3], int64_t chan, int64_t numPoints, double* points);

// Moves the three channels together in steps of 1/255 until their mean is
// within 2 % of target (at most 128 steps).
void AdjustRGB(rgbColor* rgb, double target);

// The green mean of a table (unsigned sum, integer division), for the
// near-black and near-white tests.
uint32_t GreenMean(const GammaTable& table);

// Response curve of one channel from n raw values (normalised rise, ends
// forced to 0 and 1, the rest clamped): y[0..n-1]. kBadSampleCount for n
// outside 2..kMaxRampEntries, kNonFiniteResult for a ramp without rise.
int16_t NormalisedResponse(const double* values, int n, double* y);
// Point i of response = (i / (n - 1), y[i]); of inverse the same exchanged.
void StoreResponse(CSpline* response, CSpline* inverse, const double* y, int n);

// The response curves uncRed..uncBlu (and inverses) from the channel ramps'
// own luminance; all three ramps must have the same count.
int16_t ResponseFromChannelRamps(Gamma& g);
// Stores post-calibration channel ramps with a synthetic grey (the channel
// sums, black first and the corrected white on top).
int16_t StoreCorrectedChannelRamps(Gamma& g, int num, const xyzColor* red, const xyzColor* green,
                                   const xyzColor* blue);
// The corrected curves from the post-calibration channel ramps of n entries.
int16_t CorrectedFromChannelRamps(Gamma& g, int n);
