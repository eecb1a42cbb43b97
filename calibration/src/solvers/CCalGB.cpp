// The grey-balanced solver's correction table.
//
// The 16 measured levels of each ramp stand for the drives 15, 31, ..., 255
// and are spread into 256-entry arrays indexed by drive; between the levels
// the channel shares follow the power law of their neighbours. One channel,
// J, is driven along its target curve; the two others, M and N, are driven
// at the levels where their share of the black-subtracted grey matches J's,
// so that every grey level has the chromaticity of the target white.
//
// The table is built on the scale it is loaded with: drive indices 0..255 in
// the 8-bit mode; 0..65535 in the 16-bit mode, where a level may fall
// between two drive indices and is found on the straight line between them.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "BlackEstimate.h"
#include "ColorConversions.h"
#include "Numerics.h"
#include "Smoothing.h"
#include "SolverSupport.h"
#include "Solvers.h"
#include "VideoCardUtils.h"

namespace {

constexpr int kN = 256;
constexpr int kLevelsPerRamp = 16;
constexpr int kRampCount = kLevelsPerRamp + 1;
constexpr int32_t kTableTooDark = -2;
constexpr int32_t kTableTooBright = -3;

// The scale of the table's entries and where an entry's value lies on the
// 256 drive indices of the working arrays.
struct TableScale {
  int top;  // 255 or 65535
  bool Fine() const { return top > 255; }
  double Position(int value) const { return value * 255.0 / top; }
  int Value(double position) const { return static_cast<int>(position * top / 255.0 + 0.5); }
};

VEC3 V(const xyzColor& c) { return VEC3{{c.X, c.Y, c.Z}}; }

// Determinant of the matrix whose rows are A, B, C.
double det(const VEC3& A, const VEC3& B, const VEC3& C) {
  const double* a = A.n;
  const double* b = B.n;
  const double* c = C.n;
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Three primaries span no colour volume when their determinant is within
// rounding of zero, relative to the product of their lengths.
bool Coplanar(const VEC3& A, const VEC3& B, const VEC3& C) {
  auto len = [](const VEC3& v) { return std::sqrt(v.n[0] * v.n[0] + v.n[1] * v.n[1] + v.n[2] * v.n[2]); };
  const double D = det(A, B, C);
  return !std::isfinite(D) || !(std::fabs(D) > 1e-9 * len(A) * len(B) * len(C));
}

// The amounts of each primary in G (Cramer's rule).
double fr(const VEC3& G, const VEC3& P1, const VEC3& P2, const VEC3& P3) { return det(G, P2, P3) / det(P1, P2, P3); }
double fg(const VEC3& G, const VEC3& P1, const VEC3& P2, const VEC3& P3) { return det(P1, G, P3) / det(P1, P2, P3); }
double fb(const VEC3& G, const VEC3& P1, const VEC3& P2, const VEC3& P3) { return det(P1, P2, G) / det(P1, P2, P3); }

// The first channel, in red, green, blue order, whose factor is the
// smallest (largest); M and N are the two others in that order.
void ChooseChannels(const double t[3], bool largest, int* J, int* M, int* N) {
  int j = 0;
  for (int c = 1; c < 3; ++c)
    if (largest ? t[c] > t[j] : t[c] < t[j]) j = c;
  *J = j;
  *M = j == 0 ? 1 : 0;
  *N = j == 2 ? 1 : 2;
}

// A share array's value at a position between its entries (the straight
// line between the two neighbours; the entry itself at a whole position).
double ShareAt(const double* f, double position) {
  const int k = static_cast<int>(position);
  if (k >= kN - 1) return f[kN - 1];
  const double t = position - k;
  return t == 0.0 ? f[k] : f[k] + t * (f[k + 1] - f[k]);
}

// The nearest entry k of a rising array, refined to where the straight line
// to its neighbour on v's side reaches v; the neighbour lies within lo..hi
// (hi may fall between entries).
double Refine(const double* f, int k, double v, double lo, double hi) {
  const double a = f[k];
  const double other = a < v ? std::min(k + 1.0, hi) : std::max(k - 1.0, lo);
  if (other == k) return k;
  const double b = ShareAt(f, other);
  if (a == b || (v - a) * (b - v) < 0) return k;
  return k + (other - k) * (v - a) / (b - a);
}

// The leading curve: for each input the index whose share is nearest to the
// target value (on the 16-bit scale the position between indices), smoothed
// through (0, 0) and (1, 1) and taken to the nearest table value.
void CalcGj(const double* f, int kmax, const CSpline* T, int n, int* G, const TableScale& scale) {
  double t[kN], u[kN], g[kN];
  for (int i = 0; i < n; ++i) {
    t[i] = Clamp01(T->GetYValX(static_cast<double>(i) / (n - 1)));
    u[i] = Clamp01((f[i] - f[0]) / (f[n - 1] - f[0]));
  }
  for (int i = 0; i < n; ++i) {
    const int k = Lookup(t[i], u, n);
    g[i] = (scale.Fine() ? Refine(u, k, t[i], 0, n - 1) : k) / kmax;
  }
  SmoothDataB(g, n, g, n);
  for (int i = 0; i < n; ++i) G[i] = static_cast<int>(g[i] * scale.top + 0.5);
}

// Climbs from index while the distance of f to target does not grow.
void SetWhiteIndex(int* index, const double* f, double target) {
  double previous = std::fabs(f[*index] - target);
  while (true) {
    const double d = std::fabs(f[*index] - target);
    if (d > previous) {
      --*index;
      return;
    }
    previous = d;
    if (++*index > kN - 1) {
      *index = kN - 1;
      return;
    }
  }
}

// The index in 0..last whose share relative to reference is nearest to s
// (the lowest on a tie).
int NearestShare(const double* f, int last, double reference, double s) {
  double best = 32767.0;
  int found = 0;
  for (int j = 0; j <= last; ++j) {
    const double d = std::fabs(f[j] / reference - s);
    if (d < best) {
      best = d;
      found = j;
    }
  }
  return found;
}

// The table value of a following channel whose share, relative to its
// share at its top position, matches s.
int FollowingLevel(const double* f, double top, double s, const TableScale& scale) {
  const double reference = ShareAt(f, top);
  const int j = NearestShare(f, static_cast<int>(top), reference, s);
  return scale.Fine() ? scale.Value(Refine(f, j, s * reference, 0, top)) : j;
}

// Smoothed relative to its top and taken to the nearest table value.
void SmoothFollowing(int* G, int n) {
  const int c = G[n - 1];
  double v[kN];
  for (int d = 0; d < n; ++d) v[d] = c != 0 ? static_cast<double>(G[d]) / c : 0.0;
  SmoothDataC(v, n, v, n);
  for (int d = 0; d < n; ++d) G[d] = static_cast<int>(v[d] * c + 0.5);
}

void CalcGmn(const int* GJ, int* GM, int* GN, int n, const double* fJ, const double* fM, const double* fN,
             const TableScale& scale) {
  const double Mmax = scale.Position(GM[n - 1]);
  const double Nmax = scale.Position(GN[n - 1]);
  for (int i = n - 2; i >= 0; --i) {
    const double s = ShareAt(fJ, scale.Position(GJ[i])) / fJ[n - 1];
    GM[i] = FollowingLevel(fM, Mmax, s, scale);
    GN[i] = FollowingLevel(fN, Nmax, s, scale);
  }
  SmoothFollowing(GM, n);
  SmoothFollowing(GN, n);
}

// 17 points: black and the 16 levels, each level's Y relative to full drive.
void LoadSpline(const VEC3* A, CSpline* curve, int n) {
  const double range = A[n - 1].n[1] - A[0].n[1];
  int m = 0;
  for (int d = 0; d < n; d += (d == 0 ? 15 : 16)) {
    curve->SetXY(m++, static_cast<double>(d) / (n - 1), Clamp01((A[d].n[1] - A[0].n[1]) / range));
  }
}

bool AllFinite(const double* f, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(f[i])) return false;
  return true;
}

}  // namespace

bool CCalGB::CanCreateCalibration() {
  for (int c = 0; c < 4; ++c)
    if (mUncRampCount[c] <= 0) return false;
  return true;
}

int16_t CCalGB::SetSamplesRGBG(int num, xyzColor* red, xyzColor* green, xyzColor* blue, xyzColor* gray) {
  if (!ValidSampleCount(num, {red, green, blue, gray})) return kBadSampleCount;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int c = 0; c < 4; ++c) {
    mUncRampTime[c] = now;
    mUncRampCount[c] = num + 1;
  }
  StoreRamp(mRedRaw, mUncorrectedBlack, num, red);
  StoreRamp(mGrnRaw, mUncorrectedBlack, num, green);
  StoreRamp(mBluRaw, mUncorrectedBlack, num, blue);
  StoreRamp(mGraRaw, mUncorrectedBlack, num, gray);
  return 0;
}

int16_t CCalGB::SetSamplesG(int num, xyzColor* gray) {
  if (!ValidSampleCount(num, {gray})) return kBadSampleCount;
  mUncRampTime[kRampGray] = static_cast<int64_t>(std::time(nullptr));
  mUncRampCount[kRampGray] = num + 1;
  StoreRamp(mGraRaw, mUncorrectedBlack, num, gray);
  return 0;
}

int16_t CCalGB::SetCorrectedRGB(int num, xyzColor* red, xyzColor* green, xyzColor* blue) {
  if (int16_t s = StoreCorrectedChannelRamps(*this, num, red, green, blue)) return s;
  return CorrectedFromChannelRamps(*this, num + 1);
}

int32_t CCalGB::GetCorrection(GammaTable* table, int, int) {
  // The levels are fixed at 16k - 1: every ramp must hold exactly 16 samples.
  for (int c = 0; c < 4; ++c)
    if (mUncRampCount[c] != kRampCount) return kBadSampleCount;
  if (!mRedTarget || !mGreenTarget || !mBlueTarget) return kNonFiniteResult;

  const bool scaleMode = mWhitePointScaleRed != -1;
  const double scales[3] = {static_cast<double>(mWhitePointScaleRed), static_cast<double>(mWhitePointScaleGrn),
                            static_cast<double>(mWhitePointScaleBlu)};
  if (scaleMode)
    for (double s : scales)
      if (s < 0.0 || s > 255.0) return kBadWhitePointScale;

  xyzColor white = GetTargetWhitePoint();
  if (GetTargetKelvin() == -1)
    white = xyzColor{mUncorrectedWhite.X / mUncorrectedWhite.Y, 1.0, mUncorrectedWhite.Z / mUncorrectedWhite.Y};
  const VEC3 Xw = V(white);

  VEC3 ramps[4][kN] = {};  // grey, red, green, blue
  const xyzColor* raw[4] = {mGraRaw, mRedRaw, mGrnRaw, mBluRaw};
  const int levels = mUncRampCount[kRampRed] - 1;
  for (int k = 1; k <= levels; ++k)
    for (int r = 0; r < 4; ++r) ramps[r][16 * k - 1] = V(raw[r][k]);

  VEC3 P[3] = {V(mUncorrectedRed), V(mUncorrectedGreen), V(mUncorrectedBlue)};

  // White factors: how much of each primary the target white needs.
  const double D = det(P[0], P[1], P[2]);
  const double Dc[3] = {det(Xw, P[1], P[2]), det(P[0], Xw, P[2]), det(P[0], P[1], Xw)};
  if (Coplanar(P[0], P[1], P[2]) || !AllFinite(Dc, 3)) return kNonFiniteResult;
  double t[3];
  for (int c = 0; c < 3; ++c) {
    t[c] = D / Dc[c];
    if (!(t[c] > 0.0)) t[c] = 0.0;
  }
  int J, M, N;
  ChooseChannels(t, false, &J, &M, &N);
  double a = Dc[M] / Dc[J];
  double b = Dc[N] / Dc[J];
  if (!std::isfinite(a) || !std::isfinite(b)) return kNonFiniteResult;
  a = Clamp01(a);
  b = Clamp01(b);
  if (scaleMode) {
    ChooseChannels(scales, true, &J, &M, &N);
    if (scales[J] == 0.0) return kBadWhitePointScale;
  }

  VEC3 black;
  simplex(ramps[1], ramps[2], ramps[3], &black);
  for (VEC3& p : P)
    for (int k = 0; k < 3; ++k) p.n[k] -= black.n[k];
  if (Coplanar(P[0], P[1], P[2])) return kNonFiniteResult;
  VEC3 grey[kN] = {};
  for (int k = 1; k <= levels; ++k)
    for (int c = 0; c < 3; ++c) grey[16 * k - 1].n[c] = ramps[0][16 * k - 1].n[c] - black.n[c];

  double f[3][kN] = {};
  for (int s = 15; s < kN; s += 16) {
    f[0][s] = fr(grey[s], P[0], P[1], P[2]);
    f[1][s] = fg(grey[s], P[0], P[1], P[2]);
    f[2][s] = fb(grey[s], P[0], P[1], P[2]);
  }
  // Between the measured levels the shares follow the display's response,
  // not the chord, which lies above it and would drive every level low.
  for (auto& share : f) InterpArrayPowerLaw(share);
  const double fJtop = f[J][kN - 1];
  for (auto& share : f) {
    for (double& v : share) v /= fJtop;
    if (!AllFinite(share, kN)) return kNonFiniteResult;
  }
  // The following channels' shares must not vanish where they are matched.
  if (f[J][kN - 1] == f[J][0]) return kNonFiniteResult;

  const TableScale scale{Uses16BitTables() ? 65535 : 255};
  int G[3][kN] = {};
  const CSpline* targets[3] = {mRedTarget, mGreenTarget, mBlueTarget};
  CalcGj(f[J], 255, targets[J], kN, G[J], scale);

  // The white indices: where the following channels' shares meet the
  // target white's ratios, on the table's scale.
  int Mmax = 128, Nmax = 128;
  SetWhiteIndex(&Mmax, f[M], a);
  SetWhiteIndex(&Nmax, f[N], b);
  int topM = scale.Value(scale.Fine() ? Refine(f[M], Mmax, a, 128, 255) : Mmax);
  int topN = scale.Value(scale.Fine() ? Refine(f[N], Nmax, b, 128, 255) : Nmax);
  if (scaleMode) {
    topM = static_cast<int>(scales[M] / scales[J] * scale.top + 0.5);
    topN = static_cast<int>(scales[N] / scales[J] * scale.top + 0.5);
  }
  if (ShareAt(f[M], scale.Position(topM)) == 0.0 || ShareAt(f[N], scale.Position(topN)) == 0.0)
    return kNonFiniteResult;
  G[M][kN - 1] = topM;
  G[N][kN - 1] = topN;
  CalcGmn(G[J], G[M], G[N], kN, f[J], f[M], f[N], scale);

  for (auto& g : G) Fill014(g);
  if (scaleMode)
    for (auto& g : G) ScaleArray(g, scales[J] / 255);

  table->count = kN;
  for (int i = 0; i < kN; ++i) {
    GammaEntry& e = table->entries[i];
    e.red = static_cast<uint16_t>(G[0][i]);
    e.green = static_cast<uint16_t>(G[1][i]);
    e.blue = static_cast<uint16_t>(G[2][i]);
  }

  if (int16_t s = ResizeUncorrected(kRampCount)) return s;
  LoadSpline(ramps[1], uncRed, kN);
  LoadSpline(ramps[2], uncGrn, kN);
  LoadSpline(ramps[3], uncBlu, kN);

  if (int16_t s = ResizeCalibration(kGammaCorrectedPoints)) return s;
  for (int x = 0; x < kGammaCorrectedPoints; ++x) {
    const int k = x * (kN - 1) / 255;
    mRedCorrection->SetY(x, G[0][k] / static_cast<double>(scale.top));
    mGreenCorrection->SetY(x, G[1][k] / static_cast<double>(scale.top));
    mBlueCorrection->SetY(x, G[2][k] / static_cast<double>(scale.top));
  }

  // A quarter and three quarters of the range: 64 and 192 on the 8-bit
  // scale, 0x4000 and 0xC000 on the 16-bit one.
  const uint64_t unit = scale.Fine() ? 256 : 1;
  const uint64_t mean = GreenMean(*table);
  if (mean < 64 * unit) return kTableTooDark;
  if (mean > 192 * unit) return kTableTooBright;
  return 0;
}
