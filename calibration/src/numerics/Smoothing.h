// Smoothing of sampled tone curves and polynomial fits.
//
// The constrained fits model a curve on 0 <= x <= 1 as
//   quartic: y = x + r4 (x^4 - x) + r3 (x^3 - x) + r2 (x^2 - x)
//   quintic: y = x + r5 (x^5 - x) + r4 (x^4 - x) + r3 (x^3 - x) + r2 (x^2 - x)
// so a fitted curve always runs through (0, 0) and (1, 1). Routines whose
// arrays are written x[1..n] take a pointer to the element before the first
// value (element 0 is not used).
#pragma once

// Statuses of the fits.
constexpr int kFitOK = 0;
constexpr int kFitSingular = 1;   // the normal equations have no unique solution
constexpr int kFitBadCount = 2;   // a point count outside what the routine holds

// The most points SmoothDataB and SmoothDataC take (one per table entry).
constexpr int kSmoothMaxPoints = 256;
// The most points lsqrpoly takes.
constexpr int kPolyMaxPoints = 64;

// Least-squares fit of the n values in[0..n-1] at x = i / (n - 1) by the
// constrained quartic (B) or quintic (C), evaluated at m points j / (m - 1)
// and clamped to 0..1. out may be in. A singular fit leaves r at zero, so the
// output is the identity line, and returns kFitSingular; a count outside
// 2..kSmoothMaxPoints writes nothing and returns kFitBadCount.
int SmoothDataB(const double* in, int n, double* out, int m);
int SmoothDataC(const double* in, int n, double* out, int m);

// Coefficients r[2..4] (r[2..5]) of the constrained quartic (quintic) through
// x[1..n], y[1..n]; r[0] = r[1] = 0. degree and tolerance are not used. A zero
// determinant sets every coefficient to 0 and returns kFitSingular.
int lsqrpoly4(int n, const double* x, const double* y, int degree, double* r);
int lsqrpoly5(int n, const double* x, const double* y, int degree, float tolerance, double* r);

// Determinants of the 3 x 3 and 4 x 4 matrices with the given columns, each
// indexed 1..3 (1..4).
double det3(const double* a, const double* b, const double* c);
double det4(const double* a, const double* b, const double* c, const double* d);

// Least-squares polynomial of the given degree through x[1..n], y[1..n]
// (orthonormal polynomials by the three-term recurrence). c[0..degree] get
// the coefficients in ascending powers and c[degree + 1] = 0; returns the
// degree. -1 (c untouched) for a degree below 1, a count outside
// degree + 1 .. kPolyMaxPoints, or x values too few distinct for the degree.
int lsqrpoly(int n, const double* x, const double* y, int degree, float tolerance, double* c);

// Index in 0..n-1 of the entry of the non-decreasing array values nearest to
// v; a tie goes to the neighbour across the last bisection point.
int Lookup(double v, const double* values, int n);

// Fills a 256-entry array linearly between the level positions 0, 15, 31,
// ..., 255.
void InterpArray(double* f);
// Fills a 256-entry array of a rising response between the same level
// positions along the power law through each pair of neighbouring levels (a
// straight line in log-log), and from 0 to 15 along the power law of levels
// 15 and 31. A chord lies above a convex response between its levels; the
// power law follows a display's response. A segment whose levels are not
// both positive and rising is filled linearly, as InterpArray does.
void InterpArrayPowerLaw(double* f);
// Entry 0 becomes 0 and entries 1..14 a straight line up to entry 15.
void Fill014(int* g);
// Scales the 256 entries by s, rounding to the nearest integer.
void ScaleArray(int* g, double s);
