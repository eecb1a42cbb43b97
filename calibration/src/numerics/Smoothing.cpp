#include "Smoothing.h"

#include <cmath>

namespace {

// The normal equations of a constrained fit with k basis terms
// phi_j(x) = x^(p_j) - x, solved by Cramer's rule. a[1..k] receive the
// coefficients in the order of the powers given. Columns of the normal
// matrix are 1-based arrays, as det3 and det4 take them.
int ConstrainedFit(int n, const double* x, const double* y, const int* powers, int k, double* a) {
  double M[5][5] = {};  // M[column][row], both 1-based
  double b[5] = {};
  for (int i = 1; i <= n; ++i) {
    double phi[5] = {};
    for (int j = 1; j <= k; ++j) phi[j] = std::pow(x[i], powers[j - 1]) - x[i];
    for (int j = 1; j <= k; ++j) {
      b[j] += (y[i] - x[i]) * phi[j];
      for (int l = 1; l <= k; ++l) M[l][j] += phi[j] * phi[l];
    }
  }
  auto det = [k](double (&m)[5][5]) { return k == 3 ? det3(m[1], m[2], m[3]) : det4(m[1], m[2], m[3], m[4]); };
  double D = det(M);
  for (int j = 1; j <= k; ++j) a[j] = 0.0;
  // Hadamard's bound: |D| is at most the product of the column lengths. A
  // well-posed fit on 0..1 stays above 1e-12 of it; a rank-deficient one
  // (too few distinct x) leaves only rounding, far below.
  double bound = 1.0;
  for (int c = 1; c <= k; ++c) {
    double len2 = 0.0;
    for (int r = 1; r <= k; ++r) len2 += M[c][r] * M[c][r];
    bound *= std::sqrt(len2);
  }
  if (!std::isfinite(D) || !(std::fabs(D) > 1e-20 * bound)) return kFitSingular;
  double ak[5] = {};
  for (int j = 1; j <= k; ++j) {
    double Mj[5][5];
    for (int c = 1; c <= k; ++c)
      for (int r = 1; r <= k; ++r) Mj[c][r] = c == j ? b[r] : M[c][r];
    ak[j] = det(Mj) / D;
    if (!std::isfinite(ak[j])) return kFitSingular;
  }
  for (int j = 1; j <= k; ++j) a[j] = ak[j];
  return kFitOK;
}

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Shared body of SmoothDataB and SmoothDataC: highest is 4 or 5.
int SmoothData(const double* in, int n, double* out, int m, int highest) {
  if (n < 2 || n > kSmoothMaxPoints || m < 1) return kFitBadCount;
  double x[kSmoothMaxPoints + 1];
  double y[kSmoothMaxPoints + 1];
  for (int i = 0; i < n; ++i) {
    x[i + 1] = 1.0 * i / (n - 1);
    y[i + 1] = in[i];
  }
  double r[6] = {};
  int status = highest == 4 ? lsqrpoly4(n, x, y, 4, r) : lsqrpoly5(n, x, y, 5, 0.0f, r);
  for (int j = 0; j < m; ++j) {
    double t = m > 1 ? 1.0 * j / (m - 1) : 0.0;
    double v = t;
    for (int p = highest; p >= 2; --p) v += r[p] * (std::pow(t, p) - t);
    out[j] = Clamp01(v);
  }
  return status;
}

}  // namespace

int SmoothDataB(const double* in, int n, double* out, int m) { return SmoothData(in, n, out, m, 4); }

int SmoothDataC(const double* in, int n, double* out, int m) { return SmoothData(in, n, out, m, 5); }

double det3(const double* a, const double* b, const double* c) {
  return a[1] * (b[2] * c[3] - b[3] * c[2]) - b[1] * (a[2] * c[3] - a[3] * c[2]) + c[1] * (a[2] * b[3] - a[3] * b[2]);
}

double det4(const double* a, const double* b, const double* c, const double* d) {
  // Expansion along the first row; the minors are the 3 x 3 matrices of the
  // other columns without their first element.
  const double* cols[4] = {a, b, c, d};
  double sum = 0.0;
  double sign = 1.0;
  for (int skip = 0; skip < 4; ++skip) {
    double minor[3][4];
    int m = 0;
    for (int col = 0; col < 4; ++col) {
      if (col == skip) continue;
      for (int row = 2; row <= 4; ++row) minor[m][row - 1] = cols[col][row];
      ++m;
    }
    sum += sign * cols[skip][1] * det3(minor[0], minor[1], minor[2]);
    sign = -sign;
  }
  return sum;
}

int lsqrpoly4(int n, const double* x, const double* y, int, double* r) {
  const int powers[3] = {4, 3, 2};
  double a[5];
  int status = ConstrainedFit(n, x, y, powers, 3, a);
  r[0] = r[1] = 0.0;
  r[4] = a[1];
  r[3] = a[2];
  r[2] = a[3];
  return status;
}

int lsqrpoly5(int n, const double* x, const double* y, int, float, double* r) {
  const int powers[4] = {5, 4, 3, 2};
  double a[5];
  int status = ConstrainedFit(n, x, y, powers, 4, a);
  r[0] = r[1] = 0.0;
  r[5] = a[1];
  r[4] = a[2];
  r[3] = a[3];
  r[2] = a[4];
  return status;
}

int lsqrpoly(int n, const double* x, const double* y, int degree, float, double* c) {
  constexpr int kMaxDegree = kPolyMaxPoints - 1;
  if (degree < 1 || degree > kMaxDegree || n < degree + 1 || n > kPolyMaxPoints) return -1;
  // Values of the last two orthonormal polynomials at the points, and their
  // power-basis coefficients.
  double pPrev[kPolyMaxPoints + 1] = {};
  double pCur[kPolyMaxPoints + 1];
  double q[kPolyMaxPoints + 1];
  double cPrev[kPolyMaxPoints + 1] = {};
  double cCur[kPolyMaxPoints + 1] = {};
  double cNew[kPolyMaxPoints + 1];
  double result[kPolyMaxPoints + 1] = {};

  const double rootN = std::sqrt(static_cast<double>(n));
  double alpha = 0.0;
  double s = 0.0;
  for (int i = 1; i <= n; ++i) {
    pCur[i] = 1.0 / rootN;
    alpha += x[i] * pCur[i] * pCur[i];
    s += y[i] * pCur[i];
  }
  cCur[0] = 1.0 / rootN;
  result[0] = s / rootN;
  double beta = rootN;

  for (int j = 1; j <= degree; ++j) {
    double norm2 = 0.0;
    double scale2 = 0.0;
    for (int i = 1; i <= n; ++i) {
      double xp = x[i] * pCur[i];
      q[i] = (x[i] - alpha) * pCur[i] - (j == 1 ? 0.0 : beta * pPrev[i]);
      norm2 += q[i] * q[i];
      scale2 += xp * xp;
    }
    double norm = std::sqrt(norm2);
    // Too few distinct x values for this degree: the new polynomial vanishes
    // at every point.
    if (!std::isfinite(norm) || !(norm > 1e-10 * std::sqrt(scale2))) return -1;
    for (int k = 0; k <= j; ++k) {
      double shifted = k > 0 ? cCur[k - 1] : 0.0;
      cNew[k] = (shifted - alpha * cCur[k] - (j == 1 ? 0.0 : beta * cPrev[k])) / norm;
    }
    double nextAlpha = 0.0;
    s = 0.0;
    for (int i = 1; i <= n; ++i) {
      pPrev[i] = pCur[i];
      pCur[i] = q[i] / norm;
      nextAlpha += x[i] * pCur[i] * pCur[i];
      s += y[i] * pCur[i];
    }
    for (int k = 0; k <= j; ++k) {
      cPrev[k] = cCur[k];
      cCur[k] = cNew[k];
      result[k] += s * cCur[k];
    }
    alpha = nextAlpha;
    beta = norm;
  }
  for (int k = 0; k <= degree; ++k) {
    if (!std::isfinite(result[k])) return -1;
  }
  for (int k = 0; k <= degree; ++k) c[k] = result[k];
  c[degree + 1] = 0.0;
  return degree;
}

int Lookup(double v, const double* values, int n) {
  if (n < 1 || v == 0.0) return 0;
  int lo = 0;
  int hi = n - 1;
  int mid = 0;
  while (hi - lo > 1) {
    mid = (lo + hi) / 2;
    if (values[mid] <= v)
      lo = mid;
    else
      hi = mid;
  }
  auto downOverEqual = [&] {
    while (mid > 0 && values[mid - 1] == values[mid]) --mid;
  };
  if (values[mid] == v) {
    downOverEqual();
    return mid;
  }
  if (values[mid] < v) {
    downOverEqual();
    if (mid == n - 1) return mid;
    return values[mid + 1] - v <= v - values[mid] ? mid + 1 : mid;
  }
  downOverEqual();
  if (mid == 0) return 0;
  return v - values[mid - 1] <= values[mid] - v ? mid - 1 : mid;
}

namespace {

// Segment 0 of the level positions runs from 0 to 15, segment s (1..15)
// from 16s - 1 to 16s + 15.
constexpr int SegmentStart(int s) { return s == 0 ? 0 : 16 * s - 1; }
constexpr int SegmentEnd(int s) { return 16 * s + 15; }

void FillLinear(double* f, int a, int b) {
  const int L = b - a;
  for (int k = 1; k < L; ++k) f[a + k] = static_cast<double>(k) / L * (f[b] - f[a]) + f[a];
}

// The exponent of the power law through the levels at positions a and b,
// or a negative value when they are not both positive and rising.
double PowerLawExponent(const double* f, int a, int b) {
  if (!(f[a] > 0.0) || !(f[b] >= f[a])) return -1.0;
  return std::log(f[b] / f[a]) / std::log(static_cast<double>(b) / a);
}

}  // namespace

void InterpArray(double* f) {
  for (int s = 0; s <= 15; ++s) FillLinear(f, SegmentStart(s), SegmentEnd(s));
}

void InterpArrayPowerLaw(double* f) {
  for (int s = 0; s <= 15; ++s) {
    const int a = SegmentStart(s), b = SegmentEnd(s);
    // Below the first level the law of the first two levels goes on to 0.
    const double p = s == 0 ? PowerLawExponent(f, 15, 31) : PowerLawExponent(f, a, b);
    if (p < 0.0 || (s == 0 && !(f[0] == 0.0))) {
      FillLinear(f, a, b);
      continue;
    }
    for (int k = a + 1; k < b; ++k) f[k] = f[b] * std::pow(static_cast<double>(k) / b, p);
  }
}

void Fill014(int* g) {
  g[0] = 0;
  for (int i = 1; i <= 14; ++i) g[i] = static_cast<int>(g[0] + i / 15.0 * (g[15] - g[0]) + 0.5);
}

void ScaleArray(int* g, double s) {
  for (int i = 0; i < 256; ++i) g[i] = static_cast<int>(g[i] * s + 0.5);
}
